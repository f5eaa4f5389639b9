#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# Runs two gazety-cli builds on the same cases and compares their stdout,
# stderr and exit codes byte for byte.
#   scripts/compare-cli.sh [--short] "REFERENCE CLI" "CANDIDATE CLI"
# Each CLI is a command line (e.g. "qemu-aarch64 -L /usr/aarch64-linux-gnu
# build-arm64/gazety-cli"). Cases: the defaults, shtuk1_6=300 with one and
# two threads, and all nine prices 0 with every largest demand 130 (a tie
# flood), each plain, --trace, --explain and --json. --short: the defaults
# and shtuk1_6=300 (one thread), plain and --trace. --random=N: N more
# random scenarios (seeded, the same every time; some with a bad number or
# a percentage out of range), each plain, --trace, --explain and --json.
# --one-thread-flood: the tie flood with one thread only (for a candidate
# built without threads, where --threads changes nothing on its side and the
# flood's --trace is the longest case by far).
set -u
short=0 random=0 oneThreadFlood=0
while [ $# -gt 2 ]; do
  case $1 in
    --short) short=1 ;;
    --random=*) random=${1#--random=} ;;
    --one-thread-flood) oneThreadFlood=1 ;;
    *) break ;;
  esac
  shift
done
[ $# -eq 2 ] || { echo "usage: $0 [--short] [--random=N] [--one-thread-flood] REFERENCE_CLI CANDIDATE_CLI" >&2; exit 2; }
reference=$1 candidate=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
zero="pok1=0 prod1=0 muk1=0 pok2=0 prod2=0 muk2=0 pok3=0 prod3=0 muk3=0 shtuk1_6=130 shtuk2_6=130 shtuk3_6=130"
rc=0
run() {  # name, arguments...
  local name=$1; shift
  $reference --separator=, "$@" > "$work/ref.out" 2> "$work/ref.err"; echo "exit $?" >> "$work/ref.err"
  $candidate --separator=, "$@" > "$work/new.out" 2> "$work/new.err"; echo "exit $?" >> "$work/new.err"
  if cmp -s "$work/ref.out" "$work/new.out" && cmp -s "$work/ref.err" "$work/new.err"; then
    echo "same     $name ($(wc -c < "$work/ref.out") bytes)"
  else
    echo "DIFFERS  $name"; rc=1
  fi
}
modes="plain trace explain json"
[ $short -eq 1 ] && modes="plain trace"
flag() { case $1 in plain) ;; *) echo "--$1" ;; esac; }
for m in $modes; do run "default_$m" $(flag $m); done
for t in 1 2; do
  [ $short -eq 1 ] && [ $t -eq 2 ] && break
  for m in $modes; do run "s300_t${t}_$m" --threads=$t $(flag $m) shtuk1_6=300; done
  [ $short -eq 1 ] && continue
  [ $oneThreadFlood -eq 1 ] && [ $t -eq 2 ] && continue
  for m in $modes; do run "zero130_t${t}_$m" --threads=$t $(flag $m) $zero; done
done

# Random scenarios: every input field drawn, prices with two decimals.
price() { local c=$((RANDOM % 400)); printf '%d,%02d' $((c / 100)) $((c % 100)); }
RANDOM=26
for ((i = 1; i <= random; i++)); do
  args=("slu4ij=$((RANDOM % 101))")
  for k in 1 2 3; do
    args+=("pok$k=$(price)" "prod$k=$(price)" "muk$k=$(price)")
    for r in 1 2 3 4 5 6; do args+=("shtuk${k}_$r=$((RANDOM % 70))" "dnej${k}_$r=$((RANDOM % 40))"); done
  done
  case $((i % 10)) in
    3) args+=("pok2=0,5x") ;;       # the conversion error
    7) args+=("slu4ij=150") ;;      # the percentage message
  esac
  for m in plain trace explain json; do run "random${i}_$m" $(flag $m) "${args[@]}"; done
done
exit $rc
