#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# A long fuzz campaign: every target given runs for SECONDS at the lowest
# priority, all at once, each on its own growing corpus (started from the
# committed seeds). With RUNS (CAMPAIGN_RUNS) above 0 a target stops once it
# has made that many executions, leaving its share of the processors to the
# targets that have not. The campaign build has UBSan only (about twice the speed
# of ASan); afterwards every corpus input and every finding is replayed
# through REPLAY (the replay program of the ASan + UBSan build), so a fault
# that only ASan sees still shows. Prints one line per target: executions,
# coverage (libFuzzer's cov: and ft:), corpus size, findings.
#
#   fuzz/campaign.sh CAMPAIGN_BUILD REPLAY SECONDS RUNS NAME:CORPUS...
# (one NAME:CORPUS per row of fuzz/FuzzTargets.h; the program is NAME_fuzzer,
# its seeds fuzz/corpus/CORPUS)
set -u
build=$1 replay=$2 seconds=$3 runs=$4; shift 4
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
mkdir -p "$build/logs"

for row in "$@"; do
  t=${row%%:*}_fuzzer seeds=fuzz/corpus/${row#*:}
  mkdir -p "$build/corpus/$t" "$build/findings/$t"
  # Decimal output checks every 4 bytes on their own: short inputs give the
  # same singles per second in many more executions.
  max_len=4096
  [ "$t" = decimal_output_fuzzer ] && max_len=64
  # A finding stops libFuzzer; keep fuzzing until the time (or the runs)
  # are up.
  (
    end=$((SECONDS + seconds)) round=0 done=0
    while [ $SECONDS -lt $end ] && { [ "$runs" -eq 0 ] || [ $done -lt "$runs" ]; }; do
      limit=()
      [ "$runs" -gt 0 ] && limit=(-runs=$((runs - done)))
      round=$((round + 1))
      nice -n 19 "$build/$t" -max_total_time=$((end - SECONDS)) "${limit[@]}" -timeout=30 -rss_limit_mb=2048 \
        -max_len=$max_len -print_final_stats=1 -artifact_prefix="$build/findings/$t/" \
        -dict=fuzz/number_texts.dict "$build/corpus/$t" "$seeds" >"$build/logs/$t.$round.log" 2>&1
      n=$(awk '/^stat::number_of_executed_units:/ {print $NF}' "$build/logs/$t.$round.log")
      done=$((done + ${n:-0}))
    done
  ) &
done
wait

status=0
printf '%-24s %14s %7s %8s %8s %9s\n' target executions cov ft corpus findings
for row in "$@"; do
  t=${row%%:*}_fuzzer
  runs=0 cov=- ft=-
  for log in "$build/logs/$t".*.log; do
    n=$(awk '/^stat::number_of_executed_units:/ {print $NF}' "$log")
    runs=$((runs + ${n:-0}))
    last=$(grep -E '^#[0-9]+' "$log" | tail -1)
    [[ $last =~ cov:\ ([0-9]+)\ ft:\ ([0-9]+) ]] && cov=${BASH_REMATCH[1]} ft=${BASH_REMATCH[2]}
  done
  corpus=$(find "$build/corpus/$t" -type f | wc -l)
  findings=$(find "$build/findings/$t" -type f | wc -l)
  printf '%-24s %14s %7s %8s %8s %9s\n' "$t" "$runs" "$cov" "$ft" "$corpus" "$findings"
  # The replay under ASan + UBSan: the whole grown corpus, then each finding.
  "$replay" "${t%_fuzzer}" "$build/corpus/$t" >/dev/null || status=1
  for f in "$build/findings/$t"/*; do
    [ -f "$f" ] || continue
    echo "finding: $f"
    "$replay" "${t%_fuzzer}" "$f" || status=1
  done
done
exit $status
