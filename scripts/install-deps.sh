#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, run and test.
#   scripts/install-deps.sh [GROUP]...
# The one list of packages, split into groups; with no GROUP every group is
# installed. Idempotent: apt-get runs only when a package is missing.
set -euo pipefail

declare -A GROUPS_OF
# Build the programs and the window.
GROUPS_OF[build]="make cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev qt6-svg-dev
  nlohmann-json3-dev qt6-translations-l10n python3"
# Run the tests, the fuzz targets and the screenshots.
GROUPS_OF[test]="libgtest-dev clang libclang-rt-14-dev"
# Check the installed tree and the Debian package.
GROUPS_OF[package]="lintian poppler-utils
  desktop-file-utils appstream groff-base dpkg-dev file"
# Cross-build for arm64 and run under qemu-user.
GROUPS_OF[arm64]="g++-aarch64-linux-gnu qemu-user googletest"
# The page: the library compiled to WebAssembly, node for the CLI and the
# worker, headless Chromium driven through chromedriver for its tests.
GROUPS_OF[web]="make cmake ninja-build python3 nlohmann-json3-dev
  emscripten nodejs chromium chromium-driver python3-selenium poppler-utils"
ALL_GROUPS="build test package arm64 web"

groups=("$@")
[ ${#groups[@]} -eq 0 ] && read -r -a groups <<< "$ALL_GROUPS"

missing=()
for g in "${groups[@]}"; do
  if [ -z "${GROUPS_OF[$g]+set}" ]; then
    echo "install-deps.sh: unknown group '$g' (groups: $ALL_GROUPS)" >&2
    exit 2
  fi
  for p in ${GROUPS_OF[$g]}; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      case " ${missing[*]-} " in *" $p "*) ;; *) missing+=("$p") ;; esac
    fi
  done
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
