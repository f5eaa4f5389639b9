#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# The one package list of scripts/install-deps.sh, by group: `make run`
# installs only what building and running need, `make test` adds the test
# tools and the package checks, `make test-arm64` the cross compiler.
set -u
root="$1"
source "$(dirname "$0")/cli_script_helpers.sh"
deps="$root/scripts/install-deps.sh"
has() { bash "$deps" --print "${@:2}" | grep -qx "$1" && echo yes || echo no; }

for p in lintian poppler-utils qemu-user g++-aarch64-linux-gnu xvfb clang; do
  check "build group leaves out $p" "no" "$(has "$p" build)"
done
for p in g++ cmake qt6-base-dev libgtest-dev; do
  check "build group has $p" "yes" "$(has "$p" build)"
done
check "test and package have lintian and poppler" "yes|yes" \
  "$(has lintian test package)|$(has poppler-utils test package)"
check "web has emscripten and the browser's driver, build neither" "yes|yes|no" \
  "$(has emscripten web)|$(has chromium-driver web)|$(has emscripten build)"
check "arm64 has the cross compiler and qemu" "yes|yes" "$(has g++-aarch64-linux-gnu arm64)|$(has qemu-user arm64)"
check "no argument is the build group" "$(bash "$deps" --print build)" "$(bash "$deps" --print)"
check "unknown group" "2" "$(bash "$deps" --print nosuch 2>/dev/null; echo $?)"
# Each target asks for its groups (make -n: printed, nothing run).
groups_of() { make -n -C "$root" "$1" BUILD=/nonexistent-build 2>/dev/null | sed -n 's|.*install-deps.sh *||p' | head -1; }
check "make run installs build" "build" "$(groups_of run)"
check "make test installs build test package" "build test package" "$(groups_of test)"
check "make test-arm64 adds arm64" "build test package arm64" "$(groups_of test-arm64)"
check "make lint installs lint: clang-format, no Qt" "lint|yes|no" \
  "$(groups_of lint)|$(has clang-format lint)|$(has qt6-base-dev lint)"
finish "install-deps groups"
