#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# gazety-cli against hostile input: a search that would never end is stopped
# with SIGINT (exit 130, state printed), the ends of the 32-bit range, bytes
# that are not text.
set -u
cli="$1"
work=$(mktemp -d)
trap '[ "$BASHPID" = "$$" ] && rm -rf "$work"' EXIT  # not in a forked copy (cli_interrupt.sh says why)
source "$(dirname "$0")/cli_script_helpers.sh"

interrupted_run() {  # name, then the CLI's arguments
  local name=$1; shift
  "$cli" --separator=, "$@" >"$work/out" 2>"$work/err" &
  local pid=$! tries=0
  until catches_sigint "$pid"; do
    tries=$((tries + 1))
    if [ $tries -gt 200 ] || ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.05
  done
  sleep 0.3  # well inside the search by now
  kill -INT "$pid" 2>/dev/null
  wait_for "$pid" 30; local code=$?
  check "$name: exit" 130 "$code"
  check "$name: progress maximum" "ProgressBar1.Max=2147483647" "$(sed -n 1p "$work/out")"
  check "$name: state printed" "ProgressBar1.Position= NCount1= NCount2= NCount3= MPD1= MPD2= MPD3= total=" \
    "$(sed -n '2,9p' "$work/out" | sed 's/=.*/=/' | tr '\n' ' ' | sed 's/ $//')"
  # No wrap: every quantity and the position are non-negative.
  check "$name: no negative quantity" "" "$(grep -E '^(NCount[123]|ProgressBar1.Position)=-' "$work/out")"
  # Only that the search goes plan by plan and is long.
  check "$name: stderr" "gazety-cli: demand up to 2147483647 copies: above 1048576 every plan is tried one by one" \
    "$(sed 's/, which takes.*//' "$work/err")"
}

interrupted_run "one huge level" shtuk2_6=2147483647
interrupted_run "one huge level, one thread" --threads=1 shtuk1_1=2147483647
interrupted_run "every level huge" $(for p in 1 2 3; do for i in 1 2 3 4 5 6; do echo "shtuk${p}_$i=2147483647"; done; done)

out=$("$cli" --separator=, $(for p in 1 2 3; do for i in 1 2 3 4 5 6; do echo "shtuk${p}_$i=-2147483648 dnej${p}_$i=-2147483648"; done; done) 2>&1); code=$?
check "most negative everywhere: exit" 0 "$code"
check "most negative everywhere: bound" "ProgressBar1.Max=0" "$(printf '%s\n' "$out" | sed -n 1p)"

err=$("$cli" --separator=, $'muk2=0,5\xff' 2>&1 >/dev/null); code=$?
check "invalid UTF-8: exit" 1 "$code"
check "invalid UTF-8: message" $'\'0,5\xff\' is not a valid floating point value.' "$err"

# --json with a text that is not UTF-8: still one valid JSON document, the
# bad byte written as U+FFFD.
out=$("$cli" --separator=, --json $'muk2=0,5\xff' 2>/dev/null); code=$?
check "invalid UTF-8, --json: exit" 1 "$code"
check "invalid UTF-8, --json: message" "'0,5\ufffd' is not a valid floating point value" \
  "$(printf '%s' "$out" | python3 -c 'import json, sys; print(ascii(json.load(sys.stdin)["error"]["message"])[1:-1])')"

long=$(head -c 100000 /dev/zero | tr '\0' '7')
err=$("$cli" --separator=, "dnej1_1=$long" 2>&1 >/dev/null); code=$?
check "100 kB level: exit" 1 "$code"
check "100 kB level: message" "'$long' is not a valid integer value." "$err"

finish "cli hostile input"
