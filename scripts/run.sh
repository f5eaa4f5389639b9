#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# Opens the window when a display is there; otherwise prints the default
# scenario's result through the CLI.
set -euo pipefail
build="${1:-build}"
if [ -x "$build/gazety" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  exec "$build/gazety"
fi
if [ -x "$build/gazety" ]; then
  echo "no display (DISPLAY/WAYLAND_DISPLAY unset): showing the default scenario through gazety-cli"
fi
exec "$build/gazety-cli"
