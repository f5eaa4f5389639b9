#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# Installs the Debian packages the project needs, from the one list below,
# split into groups by what needs them. Arguments name the groups; none
# means `build`:
#
#   scripts/install-deps.sh                  # build: building and running
#   scripts/install-deps.sh build test package
#   scripts/install-deps.sh --print build    # the group's packages, one a line
#
#   build        compiler, CMake, Qt, GoogleTest: what `make run` needs
#   test         what the suite reads and checks with (make test, make fuzz)
#   package      the Debian package and its checks (lintian, dpkg-shlibdeps)
#   arm64        the cross compiler and emulator of make test-arm64
#   screenshots  a virtual X server with a window manager (make screenshots-x11)
#   web          emscripten, node and headless Chromium with its driver (make web,
#                make test-web)
#   format       clang-format (make format)
#   lint         clang-format 14, the compiler and git (make lint: no build)
#
# Idempotent: apt-get runs only when a package is missing.
set -euo pipefail

declare -A GROUPS_OF=(
  [build]="make cmake ninja-build g++ pkg-config dpkg-dev
           libgtest-dev
           qt6-base-dev qt6-qpa-plugins libgl-dev qt6-svg-dev qt6-translations-l10n
           nlohmann-json3-dev python3"
  [test]="clang libclang-rt-14-dev poppler-utils
          desktop-file-utils appstream groff-base file"
  [package]="lintian dpkg-dev file"
  [arm64]="g++-aarch64-linux-gnu qemu-user googletest"
  [screenshots]="xvfb openbox x11-apps x11-utils imagemagick fonts-dejavu-core"
  [web]="make cmake ninja-build python3 nlohmann-json3-dev
         emscripten nodejs chromium chromium-driver python3-selenium poppler-utils"
  [format]="clang-format"
  [lint]="clang-format g++ python3 git"
)

# Installs the packages of one group that are missing (any group of the
# table above; a new group is one more row).
install_group() {
  local group="$1"
  if [ -z "${GROUPS_OF[$group]+set}" ]; then
    echo "install-deps.sh: unknown group '$group' (groups: ${!GROUPS_OF[*]})" >&2
    return 2
  fi
  local missing=() p
  for p in ${GROUPS_OF[$group]}; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing ($group): ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  if [ -z "${APT_UPDATED:-}" ]; then
    $sudo apt-get update -qq
    APT_UPDATED=1
  fi
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

print_only=""
if [ "${1:-}" == "--print" ]; then print_only=1; shift; fi
groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(build)
for group in "${groups[@]}"; do
  if [ -n "$print_only" ]; then
    if [ -z "${GROUPS_OF[$group]+set}" ]; then
      echo "install-deps.sh: unknown group '$group' (groups: ${!GROUPS_OF[*]})" >&2
      exit 2
    fi
    printf '%s\n' ${GROUPS_OF[$group]}
  else
    install_group "$group"
  fi
done
