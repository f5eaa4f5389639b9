#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# make lint: every check that needs no build, each run even when one before
# it failed, then one line per check. The floors of the code (and the floor
# check's own fixture, which must fail), clang-format 14 over every tracked
# .cpp and .h (make format mends it), the SPDX head of every source, script
# and build file, the test sources compiled for a processor without the
# x87 unit, and no seller's text outside words/ (a Cyrillic letter in a
# literal of product code; the check's own cases must be found).
set -u
cd "$(dirname "$0")/.."
failed=()
step() {  # name, command...
  local name=$1; shift
  echo "== $name"
  "$@" || failed+=("$name")
}
clang_format() {
  local version
  version=$(clang-format --version | sed -n 's/.*version \([0-9]*\)\..*/\1/p')
  if [ "$version" != 14 ]; then
    echo "clang-format 14 (Debian's) wanted, found ${version:-none}: its layout differs from other versions'" >&2
    return 1
  fi
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror --style=file
}
step floors python3 tests/floors.py .
step floors-self-test python3 tests/floors.py --self-test
step clang-format clang_format
step spdx-heads python3 scripts/spdx_heads.py
step without-x87 python3 scripts/portable_syntax.py
step words-only python3 scripts/words_only.py
step words-only-self-test python3 scripts/words_only.py --self-test
if [ ${#failed[@]} -gt 0 ]; then
  echo "make lint: failed: ${failed[*]}"
  exit 1
fi
echo "make lint: every check passed"
