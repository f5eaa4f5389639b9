#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# The floors of the code: FLOORS names, for every folder that holds sources,
# the folders it may use. This checks every include of every source file
# ("folder/x.h", <folder/x.h>, "../folder/x.h", in .cpp .h .hpp .inl .cc)
# and every target_link_libraries of the CMakeLists.txt files and
# tests/*.cmake (library targets map to the folder that defines them)
# against it, and fails on a source folder FLOORS does not name.
#   floors.py SOURCE_DIR          check a tree
#   floors.py --self-test         the fixture tree beside this script must fail
#                                 with exactly the faults it plants
import pathlib
import re
import sys

BOTTOM = ["numeric", "engine", "insight", "journal", "words", "command"]


def below(folder):
    return set(BOTTOM[: BOTTOM.index(folder)])


CORE = set(BOTTOM)
FLOORS = {folder: below(folder) for folder in BOTTOM}
FLOORS.update({
    # Side by side above command/: none of the three uses another.
    "cli": CORE,
    "window": CORE,
    "web": CORE,
    "app": CORE | {"window"},
    # The main-window fixture (FormFixture.h) includes window/Unit1.h; the
    # library itself is Qt-free.
    "testsupport": CORE | {"window"},
    "fuzz": CORE | {"testsupport", "cli"},
    "bench": CORE | {"testsupport", "cli"},
    "tests": CORE | {"cli", "window", "web", "app", "testsupport", "fuzz", "bench"},
})
# Known uses across the floors, each with the file or target that makes it,
# until it is mended (none today).
EXCEPTIONS = set()
# Folders inside a floor that are its own business, and who else may use
# them: the engine's face is at engine/'s top, its search's units below.
INTERNAL = {
    ("engine", "search"): {"tests", "bench", "fuzz", "testsupport"},
}
SOURCE_SUFFIXES = {".cpp", ".cc", ".h", ".hpp", ".inl"}
# Trees that are data, not code: fuzz seeds, the self-test's fixture.
SKIPPED_PARTS = {"corpus", "floors_fixture"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
LINK = re.compile(r"target_link_libraries\s*\(([^)]*)\)", re.S)
DEFINE = re.compile(r"add_(?:library|executable)\s*\(\s*([A-Za-z0-9_.:${}-]+)")
KEYWORDS = {"PUBLIC", "PRIVATE", "INTERFACE", "LINK_PUBLIC", "LINK_PRIVATE", "LINK_INTERFACE_LIBRARIES"}


def source_files(root):
    for top in sorted(root.iterdir()):
        if not top.is_dir() or top.name.startswith(("build", ".")):
            continue  # build trees and hidden folders hold no sources of ours
        for path in sorted(top.rglob("*")):
            rel = path.relative_to(root)
            if path.suffix in SOURCE_SUFFIXES and path.is_file() and not SKIPPED_PARTS & set(rel.parts):
                yield path, rel


def cmake_files(root):
    for path in [root / "CMakeLists.txt", *sorted(root.glob("*/CMakeLists.txt")), *sorted(root.glob("tests/*.cmake"))]:
        if path.is_file():
            yield path, path.relative_to(root)


def strip_comments(text):
    return "\n".join(line.split("#", 1)[0] for line in text.splitlines())


def check(root):
    failures = []
    source_folders = sorted({rel.parts[0] for _, rel in source_files(root)})
    for folder in source_folders:
        if folder not in FLOORS:
            failures.append(f"{folder}/: a source folder with no row in FLOORS (tests/floors.py)")

    def used(user, folder, place, what, key):
        if user not in FLOORS or folder == user or folder in FLOORS[user]:
            return
        if (key, folder) in EXCEPTIONS:
            return
        failures.append(f"{place}: {what} uses {folder}/ from {user}/")

    for path, rel in source_files(root):
        user = rel.parts[0]
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            name = m.group(2)
            # Where the compiler finds it: beside the file first (quoted
            # form), then from the source root (the include path).
            candidates = ([path.parent / name] if m.group(1) == '"' else []) + [root / name]
            target = next((c for c in candidates if c.exists()), None)
            if target is not None:
                try:
                    parts = target.resolve().relative_to(root.resolve()).parts
                except ValueError:
                    parts = ()  # outside the tree
                folder = parts[0] if len(parts) > 1 else None
                inner = tuple(parts[:2])
                if inner in INTERNAL and user != inner[0] and user not in INTERNAL[inner]:
                    failures.append(f"{rel}:{number}: {line.strip()} uses {'/'.join(inner)}/, "
                                    f"{inner[0]}/'s own units, from {user}/")
            else:
                first = pathlib.PurePosixPath(name).parts[0]
                folder = first if (root / first).is_dir() and first in FLOORS else None
            if folder is not None:
                used(user, folder, f"{rel}:{number}", line.strip(), rel.as_posix())

    # Library targets: the folder whose CMake file defines each.
    owner = {}
    texts = {}
    for path, rel in cmake_files(root):
        text = strip_comments(path.read_text(encoding="utf-8"))
        texts[rel] = text
        folder = rel.parts[0] if len(rel.parts) > 1 else None
        for name in DEFINE.findall(text):
            if folder and "$" not in name and "::" not in name:
                owner[name] = folder
    for rel, text in texts.items():
        user = rel.parts[0] if len(rel.parts) > 1 else None
        for m in LINK.finditer(text):
            words = m.group(1).split()
            target, libraries = words[0], [w for w in words[1:] if w not in KEYWORDS]
            number = text.count("\n", 0, m.start()) + 1
            for library in libraries:
                folder = owner.get(library)
                if folder is None:
                    continue  # not ours (Qt6::Widgets, GTest::gtest, Threads::Threads, ...)
                if user is None:
                    failures.append(f"{rel}:{number}: {target} links {library} outside any floor")
                else:
                    used(user, folder, f"{rel}:{number}", f"{target} links {library}, which", target)
    return failures


def self_test():
    """The fixture tree plants one fault of each kind; every one must be
    found, and nothing else."""
    root = pathlib.Path(__file__).resolve().parent / "floors_fixture"
    expected = sorted(line.strip() for line in (root / "EXPECTED").read_text(encoding="utf-8").splitlines()
                      if line.strip() and not line.startswith("#"))
    found = sorted(check(root))
    if found != expected:
        print("FAIL the floor check on its fixture tree")
        print("  expected:\n    " + "\n    ".join(expected))
        print("  found:\n    " + "\n    ".join(found))
        return 1
    print(f"floors self-test: the fixture's {len(expected)} planted faults found, nothing else")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) != 2:
        print("usage: floors.py SOURCE_DIR | --self-test", file=sys.stderr)
        return 2
    failures = check(pathlib.Path(sys.argv[1]))
    for f in failures:
        print("FAIL " + f)
    print(f"floors: {'clean' if not failures else f'{len(failures)} uses across the floors'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
