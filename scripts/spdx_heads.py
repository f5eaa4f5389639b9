#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# The SPDX head of every source, script and build file git tracks: a
# License-Identifier line and a FileCopyrightText line near the top (after a
# shebang or a doctype), in the file's own comment form. Lists the files
# without one and fails; --fix adds a missing FileCopyrightText line under
# the License-Identifier line, in that line's comment form (a file without
# either is left for a person to head, with its role comment).
#   spdx_heads.py [--fix]     (run from the source root)
import pathlib
import subprocess
import sys

LICENSE = "SPDX-License-Identifier: GPL-3.0-or-later"
COPYRIGHT = "SPDX-FileCopyrightText: 2026 gazety developers"
SUFFIXES = {".cpp", ".cc", ".h", ".hpp", ".inl", ".py", ".sh", ".cmake", ".mk", ".js", ".css", ".html"}
NAMES = {"CMakeLists.txt", "Makefile"}
HEAD_LINES = 8  # the head sits within the first lines


def tracked():
    out = subprocess.run(["git", "ls-files", "-z"], capture_output=True, text=True, check=True).stdout
    for name in out.split("\0"):
        path = pathlib.Path(name)
        if not name or "corpus" in path.parts or not path.is_file():
            continue
        if path.suffix in SUFFIXES or path.name in NAMES:
            yield path
        elif path.read_bytes()[:2] == b"#!":  # a script without a suffix (.ci/run)
            yield path


def main():
    fix = sys.argv[1:] == ["--fix"]
    missing = []
    for path in tracked():
        lines = path.read_text(encoding="utf-8").split("\n")
        head = lines[:HEAD_LINES]
        has_license = any(LICENSE in line for line in head)
        has_copyright = any("SPDX-FileCopyrightText:" in line for line in head)
        if has_license and has_copyright:
            continue
        if fix and has_license:
            i = next(i for i, line in enumerate(head) if LICENSE in line)
            lines.insert(i + 1, lines[i].replace(LICENSE, COPYRIGHT))
            path.write_text("\n".join(lines), encoding="utf-8")
            print(f"headed {path}")
            continue
        what = "FileCopyrightText" if has_license else "License-Identifier" if has_copyright else "SPDX head"
        missing.append(f"{path}: no {what} line")
    for m in missing:
        print("FAIL " + m)
    print(f"spdx heads: {'every file headed' if not missing else f'{len(missing)} files without'}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
