#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# Runs `gazety-screenshots --screen` under Xvfb with openbox, once per screen
# size, in a Russian locale. Stops only the servers it started, by their ids.
set -euo pipefail
program="$1"
dir="$2"
run_on() {  # display size name
  local display="$1" size="$2" name="$3"
  Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
  local xvfb=$!
  for _ in $(seq 50); do DISPLAY="$display" xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  DISPLAY="$display" openbox >/dev/null 2>&1 &
  local wm=$!
  sleep 1
  local rc=0
  DISPLAY="$display" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 QT_QPA_PLATFORM=xcb "$program" --screen "$dir" "$name" || rc=$?
  kill "$wm" "$xvfb" 2>/dev/null || true
  wait "$wm" "$xvfb" 2>/dev/null || true
  return $rc
}
run_on :91 1280x900 screen-1280x900
run_on :92 1024x768 screen-1024x768
