#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# The floors of the code: a folder includes only its own files and those of
# the folders before it in FLOORS (the README's Layout lists them in this
# order), so no include runs from a lower floor up to a higher one.
#   include_floors.py SOURCE_DIR
import pathlib
import re
import sys

FLOORS = ["numeric", "engine", "insight", "journal", "words", "command", "cli", "window", "app", "web",
          "testsupport", "bench", "fuzz", "tests"]
root = pathlib.Path(sys.argv[1])
failures = []
for floor in FLOORS:
    allowed = set(FLOORS[: FLOORS.index(floor) + 1])
    for path in sorted((root / floor).rglob("*")):
        if path.suffix not in (".h", ".cpp") or "corpus" in path.parts:
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = re.match(r'\s*#\s*include\s+"([a-z]+)/', line)
            if m and m.group(1) in FLOORS and m.group(1) not in allowed:
                failures.append(f"{path.relative_to(root)}:{number}: includes {m.group(1)}/ from {floor}/")
for f in failures:
    print("FAIL " + f)
print(f"include floors: {0 if failures else 1} passed, {1 if failures else 0} failed")
sys.exit(1 if failures else 0)
