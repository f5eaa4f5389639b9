# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# Shared by the gazety-cli test scripts (sourced): a scratch folder, a
# result table, and bounded waits on a process instead of fixed sleeps.
fails=0
passes=0

# gazety-cli's state after the default scenario under ",".
DEFAULTS_STATE="ProgressBar1.Max=50
ProgressBar1.Position=50
NCount1=20
NCount2=15
NCount3=20
MPD1=10
MPD2=7,39200067520142
MPD3=20
total=37,3920021057129"

# Makes the scratch folder $work and moves into it; it goes when the script
# ends (in the script itself, not in a forked copy: cli_interrupt.sh says
# why), files made read-only by a test included.
enter_scratch_folder() {
  work=$(mktemp -d)
  trap '[ "$BASHPID" = "$$" ] && { chmod -R u+rwx "$work"; rm -rf "$work"; }' EXIT
  cd "$work" || exit 1
}

check() {  # name expected actual
  if [ "$2" == "$3" ]; then passes=$((passes + 1)); else
    fails=$((fails + 1)); printf 'FAIL %s\n--- expected\n%s\n--- got\n%s\n' "$1" "$2" "$3"
  fi
}

# Prints the summary line and gives the script's exit status.
finish() {  # title
  echo "$1: $passes passed, $fails failed"
  [ "$fails" -eq 0 ]
}

# True once process $1 is $cli and has a handler for SIGINT (bit 1 of
# SigCgt). Until it has become $cli, it is the shell's forked copy, which may
# catch SIGINT too (bash does while it waits), and a signal sent then would
# hit the copy, not the program.
catches_sigint() {
  local mask
  [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$(readlink -f "$cli")" ] || return 1
  mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (( (16#$mask >> 1) & 1 ))
}

# True while a SIGINT sent to process $1 has not been taken by any of its
# threads yet (bit 1 of the process-wide pending set).
sigint_pending() {
  local mask
  mask=$(awk '/^ShdPnd:/ {print $2}' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (( (16#$mask >> 1) & 1 ))
}

# Polls `$2...` (a command) every 20 ms until it succeeds or $1 seconds pass.
wait_until() {
  local deadline=$((SECONDS + $1)); shift
  until "$@"; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.02
  done
}

# Waits up to $2 seconds for process $1 to end; kills it if it does not.
# Gives the process's exit status, or 124 when it had to be killed.
wait_for() {
  local pid=$1 deadline=$((SECONDS + $2))
  while kill -0 "$pid" 2>/dev/null; do
    if [ $SECONDS -ge $deadline ]; then kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; return 124; fi
    sleep 0.05
  done
  wait "$pid"
}

# The text of one field as --print-fields shows it after the given arguments
# (the calling script sets $cli).
field() {  # name args...
  local name="$1"; shift
  "$cli" --separator=, "$@" --print-fields | sed -n "s/^$name=//p"
}
