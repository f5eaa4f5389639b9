#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# Compiles, without building, the Qt-free test, test-support and fuzz
# sources whose code depends on the processor's long double, as a processor
# without the x87 unit sees them: the host compiler with long double in the
# IEEE quad format (-mlong-double-128, arm64's long double: LDBL_MANT_DIG is
# 113, so every x87-only part drops out) and the portable extended backend
# (GAZETY_EXTENDED_PORTABLE, as -DGAZETY_EXTENDED=portable sets it). What
# only the x87 build declares and the rest still uses fails here, not first
# under `make test-arm64`. The sources: every such .cpp that mentions a
# long-double or backend condition or includes (at any depth) a header that
# does; in practice every Qt-free one, as all reach numeric/Extended.h.
#   portable_syntax.py [CXX]     (run from the source root; CXX: g++)
import concurrent.futures
import os
import pathlib
import re
import subprocess
import sys

MARKERS = re.compile(r"LDBL_MANT_DIG|LDBL_MAX_EXP|GAZETY_EXTENDED_PORTABLE|__SIZEOF_INT128__|__x86_64__|__i386__")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
FOLDERS = ("tests", "testsupport", "fuzz")
FLAGS = ["-std=c++20", "-fsyntax-only", "-Wall", "-Wextra", "-Werror", "-ffp-contract=off",
         "-mlong-double-128", "-DGAZETY_EXTENDED_PORTABLE", "-I."]


def conditional(path, seen):
    """Whether the file, or a project header it includes, depends on the
    long double or the backend."""
    if path in seen or not path.is_file():
        return False
    seen.add(path)
    text = path.read_text(encoding="utf-8", errors="replace")
    return bool(MARKERS.search(text)) or any(conditional(pathlib.Path(h), seen) for h in INCLUDE.findall(text))


def main():
    cxx = sys.argv[1] if len(sys.argv) > 1 else "g++"
    files = subprocess.run(["git", "ls-files", "-z", *[f"{d}/*.cpp" for d in FOLDERS]], capture_output=True,
                           text=True, check=True).stdout.split("\0")
    sources = []
    for name in filter(None, files):
        path = pathlib.Path(name)
        text = path.read_text(encoding="utf-8", errors="replace")
        if "floors_fixture" in path.parts or re.search(r"#\s*include\s*<Q", text) or '"window/' in text:
            continue  # the Qt part is not built without x87 (make test-arm64 builds without Qt)
        if conditional(path, set()):
            sources.append(name)

    def compile_one(name):
        run = subprocess.run([cxx, *FLAGS, name], capture_output=True, text=True)
        return name, run.returncode, run.stderr

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for name, code, err in pool.map(compile_one, sources):
            if code:
                failed += 1
                print(f"FAIL {name} without x87:\n{err}")
    print(f"portable syntax: {len(sources) - failed} of {len(sources)} sources compile without x87")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
