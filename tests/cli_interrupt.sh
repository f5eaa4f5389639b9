#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# gazety-cli and Ctrl-C. The first SIGINT stops the search and the state is
# printed in full, also when a second SIGINT follows at once (`timeout -s INT`
# sends one to the program and one to its process group); a SIGINT more than
# a second after the first ends the program at once.
set -u
cli="$1"
work=$(mktemp -d -p "$PWD" cli_interrupt.XXXXXX)
# Only this shell cleans up: a copy of it forked for a background job that a
# signal catches before it becomes gazety-cli must not take the folder away.
trap '[ "$BASHPID" = "$$" ] && { exec 3>&- 4<&-; rm -rf "$work"; }' EXIT
source "$(dirname "$0")/cli_script_helpers.sh"

never_ends=(--separator=, --threads=2 shtuk2_6=2147483647)
# What it says at once: the search will be long.
readonly kLong="gazety-cli: demand up to 2147483647 copies: above 1048576 every plan is tried one by one, which takes more than 2000000000 years; Ctrl-C stops it"
# Every price zero: every plan ties the best, so --trace writes a line per plan.
tie_flood=(--separator=, --trace)
for p in 1 2 3; do tie_flood+=("pok$p=0" "prod$p=0" "muk$p=0"); done

# The names of the nine state lines at the end of $1, one line.
state_shape() {
  tail -n 9 "$1" | sed 's/=.*/=/' | tr '\n' ' ' | sed 's/ $//'
}
readonly kState="ProgressBar1.Max= ProgressBar1.Position= NCount1= NCount2= NCount3= MPD1= MPD2= MPD3= total="

check_stopped_state() {  # name exit-code output-file progress-maximum [stderr]
  check "$1: exit" 130 "$2"
  check "$1: state printed in full" "$kState" "$(state_shape "$3")"
  check "$1: progress maximum" "ProgressBar1.Max=$4" "$(grep '^ProgressBar1.Max=' "$3")"
  check "$1: stderr" "${5:-}" "$(cat "$work/err")"
}

# 1. Two signals back to back while the search runs. The second may merge
# with the first or arrive while the first is handled; either way nothing
# is lost. Repeated, as the interleaving differs from run to run.
for run in 1 2 3 4 5 6; do
  "$cli" "${never_ends[@]}" >"$work/out" 2>"$work/err" &
  pid=$!
  wait_until 10 catches_sigint "$pid"
  kill -INT "$pid"; kill -INT "$pid"
  wait_for "$pid" 30; code=$?
  check_stopped_state "back to back, run $run" "$code" "$work/out" 2147483647 "$kLong"
done

# 2. The same as a new user tries it: `timeout -s INT`.
for run in 1 2 3 4; do
  timeout -s INT 1 "$cli" "${never_ends[@]}" >"$work/out" 2>"$work/err"; code=$?
  check "timeout, run $run: exit of timeout" 124 "$code"
  check "timeout, run $run: state printed in full" "$kState" "$(state_shape "$work/out")"
done

# Starts the tie flood with its standard output on a pipe that nobody reads,
# and waits until the pipe is full, so that the program stays blocked in a
# write for as long as the test likes: the first interrupt is then still
# being handled when the second arrives, whatever the machine's speed.
start_blocked() {
  rm -f "$work/fifo"; mkfifo "$work/fifo"
  exec 3<>"$work/fifo"  # a reader that never reads
  "$cli" "${tie_flood[@]}" >"$work/fifo" 2>"$work/err" &
  pid=$!
  written() { (( $(awk '/^wchar:/ {print $2}' "/proc/$pid/io" 2>/dev/null || echo 0) >= 65536 )); }
  wait_until 30 written
}

# Reads everything still in the pipe and what the program writes until it
# ends; gives its exit status.
drain() {
  exec 4<"$work/fifo"; exec 3>&-
  timeout 30 cat <&4 >"$work/out"
  exec 4<&-
  wait_for "$pid" 30
}

interrupt_handled() {
  kill -INT "$pid"
  wait_until 10 eval '! sigint_pending "$pid"'
}

# 3. A second interrupt while the first is still being handled (the state
# print is blocked on the full pipe): the print completes once read.
start_blocked
interrupt_handled
kill -INT "$pid"
drain; code=$?
check_stopped_state "second interrupt at once" "$code" "$work/out" 50

# 4. A deliberate second Ctrl-C later (the program is still blocked on the
# full pipe): it ends the program at once, without the print it is stuck in.
start_blocked
interrupt_handled
sleep 1.2  # the grace after the first interrupt is one second
kill -0 "$pid" 2>/dev/null; check "later second interrupt: running before it" 0 $?
kill -INT "$pid"
wait_for "$pid" 10; code=$?
check "later second interrupt: ends at once, killed by SIGINT" 130 "$code"
exec 3>&-

finish "cli interrupt"
