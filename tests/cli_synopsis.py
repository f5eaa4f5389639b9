#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# The one source of gazety-cli's synopsis and exit codes is its usage text
# (`gazety-cli --help`, kCliUsage in words/CliUsage.h); the README's Command line
# section and the man page's SYNOPSIS and EXIT STATUS must say the same:
# the same options with the same arguments in the same order, and the same
# exit codes.
#   cli_synopsis.py GAZETY_CLI SOURCE_DIR
import re
import subprocess
import sys

cli, root = sys.argv[1], sys.argv[2]
failures = []


def check(name, expected, actual):
    if expected != actual:
        failures.append(f"{name}\n  --help:  {expected}\n  found:   {actual}")


def tokens(text):
    """The options and their argument names, in order, brackets left out."""
    return re.findall(r"--[a-z-]+(?:=[A-Za-z0-9.]+)?|NAME=TEXT", text)


usage = subprocess.run([cli, "--help"], capture_output=True, text=True).stdout
synopsis = usage.split("\n\n")[0]
codes = re.search(r"^Exit: (.*)$", usage, re.M).group(1)
exit_codes = re.findall(r"\b(\d+) ", codes + " ")

readme = open(f"{root}/README.md", encoding="utf-8").read()
section = readme.split("## Command line", 1)[1].split("\n## ", 1)[0]
block = "\n".join(line for line in section.splitlines() if line.startswith("    "))
check("README synopsis", tokens(synopsis), tokens(block))
prose = " ".join(section.split("\n\n")[2].split())
check("README exit codes", exit_codes,
      [a or b for a, b in re.findall(r"\bExit (\d+)|, (\d+) (?:after|on|when)", prose)])

man = open(f"{root}/data/gazety-cli.1.in", encoding="utf-8").read()
man_synopsis = man.split(".SH SYNOPSIS", 1)[1].split(".SH ", 1)[0]
plain = re.sub(r"^\.(?:RB|IR|RI|B|BR) ", "", man_synopsis, flags=re.M)
plain = plain.replace("\\-", "-").replace("\\c\n", "").replace("\\&", "").replace(" = ", "=").replace("\n", " ")
plain = re.sub(r"=\s+", "=", plain)
check("man page synopsis", tokens(synopsis), tokens(plain))
man_exit = man.split(".SH EXIT STATUS", 1)[1].split(".SH ", 1)[0]
check("man page exit codes", exit_codes, re.findall(r"^\.B (\d+)$", man_exit, re.M))

for f in failures:
    print("FAIL " + f)
print(f"cli synopsis: {4 - len(failures)} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
