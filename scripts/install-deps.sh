#!/usr/bin/env bash
# Installs the Debian packages the project needs to build, run and test.
# Idempotent: apt-get runs only when a package is missing.
set -euo pipefail

PACKAGES=(
  make cmake ninja-build g++ pkg-config
  libgtest-dev
  qt6-base-dev qt6-qpa-plugins libgl-dev
  nlohmann-json3-dev
  clang libclang-rt-14-dev
  qt6-svg-dev
  qt6-translations-l10n
  lintian poppler-utils
  desktop-file-utils appstream groff-base dpkg-dev file
  python3
  g++-aarch64-linux-gnu qemu-user googletest
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
