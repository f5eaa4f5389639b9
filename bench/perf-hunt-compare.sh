#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# Times gazety-cli builds side by side on the shapes a perf hunt found:
#   bench/perf-hunt-compare.sh HUNT_OUTPUT NAME=CLI [NAME=CLI]...
# HUNT_OUTPUT is what gazety_perf_hunt printed (its ARGS lines name each
# shape and its arguments); each CLI runs every shape once, as a user runs
# it (latest report only, all hardware threads), and the table gives the
# wall seconds beside the hunt's own columns (its direct-loop estimate).
set -euo pipefail
hunt=$1; shift
names=(); clis=()
for pair in "$@"; do names+=("${pair%%=*}"); clis+=("${pair#*=}"); done

header="| shape | direct loop |"; rule="|---|---:|"
for name in "${names[@]}"; do header+=" $name |"; rule+="---:|"; done
echo "$header"; echo "$rule"
# the hunt's "direct loop" column, wherever its table has it
column=$(grep -m1 '^| shape |' "$hunt" | awk -F'|' '{for (i = 1; i <= NF; ++i) if ($i ~ /direct loop/) print i}')
grep '^ARGS ' "$hunt" | while IFS='|' read -r label args; do
  shape=${label#ARGS }; shape=${shape% }
  direct=-  # a random hunt's table has no such column, nor every shape it lists
  if [ -n "$column" ]; then
    direct=$(grep -F "| $shape |" "$hunt" | head -1 | awk -F'|' -v c="$column" '{gsub(/ /,"",$c); print $c}' || true)
  fi
  row="| $shape | $direct |"
  for cli in "${clis[@]}"; do
    start=$(date +%s%N)
    # shellcheck disable=SC2086  # the arguments are one word each
    "$cli" $args > /dev/null 2>&1 || true  # an overflow ends a run as it should
    row+=" $(awk -v ns=$(( $(date +%s%N) - start )) 'BEGIN {printf "%.3f", ns / 1e9}') |"
  done
  echo "$row"
done
