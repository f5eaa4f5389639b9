#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# gazety-cli with a sales journal end to end: the demand fields filled in
# command-line order, the filters, --week, the journal parts of --explain
# and --json, and bad journals and flags (usage errors, exit 2).
set -u
cli="$1"
source "$(dirname "$0")/cli_script_helpers.sh"
enter_scratch_folder

# Two weeks from Monday 2026-12-07. Paper 1 sells 10 with 2 back on
# weekdays and sells out at 14 on Saturdays and Sundays; paper 2 sells 5
# of 6 on Mondays only; paper 3 is never stocked.
{
  echo 'date;bought1;returned1;bought2;returned2;bought3;returned3'
  for day in 07 08 09 10 11 12 13 14 15 16 17 18 19 20; do
    case $day in
      12|13|19|20) p1='14;0' ;;
      *) p1='12;2' ;;
    esac
    case $day in 07|14) p2='6;1' ;; *) p2=';' ;; esac
    echo "2026-12-$day;$p1;$p2;;"
  done
} > journal.csv

# Paper 1 over all days: 10 on 10 days, at least 14 on 4 (the largest sale
# with copies left is 10, so the sell-outs are placed at 14).
check "levels of paper 1" "10 14 0 0 0 0" "$(for r in 1 2 3 4 5 6; do field shtuk1_$r --journal=journal.csv; done | xargs)"
check "days of paper 1" "10 4 0 0 0 0" "$(for r in 1 2 3 4 5 6; do field dnej1_$r --journal=journal.csv; done | xargs)"
check "paper 3 never stocked keeps its fields" "$(field shtuk3_2)" "$(field shtuk3_2 --journal=journal.csv)"
check "argument after the journal overrides" "99" "$(field shtuk1_1 --journal=journal.csv shtuk1_1=99)"
check "journal after an argument overrides" "10" "$(field shtuk1_1 shtuk1_1=99 --journal=journal.csv)"
check "filter after the journal applies" "5" "$(field dnej1_1 --journal=journal.csv --weeks=1)"
check "weekday fallback (2 Saturdays < 4 days)" "10" "$(field dnej1_1 --journal=journal.csv --weekday=6)"
check "last week only" "5 2" "$(echo $(field dnej1_1 --journal=journal.csv --weeks=1) $(field dnej1_2 --journal=journal.csv --weeks=1))"

week=$("$cli" --separator=, --journal=journal.csv --week)
check "--week exit" "0" "$?"
check "--week rows" "11" "$(printf '%s\n' "$week" | wc -l)"
check "--week Monday" "Monday 14* 2* 0 10 5 0" "$(printf '%s\n' "$week" | awk '$1=="Monday" {print $1, $2, $3, $4, $5, $6, $7}')"

explain=$("$cli" --separator=, --journal=journal.csv --explain)
check "--explain journal warning" "1" "$(printf '%s\n' "$explain" | grep -c '^warning: известия sold out on 4 of 14 days, and never had copies left above 10; demand above 14 copies was never seen$')"
check "--explain learning order" "1" "$(printf '%s\n' "$explain" | grep -c '^  learning order: 17 copies on 11 days')"
check "--explain actual" "1" "$(printf '%s\n' "$explain" | grep -c '^actual: the 14 days brought ')"
check "--explain distribution" "1" "$(printf '%s\n' "$explain" | grep -c "^  the plan's 10th percentile day .*; of the days .* % fell below the one, .* % rose above the other$")"
check "--json journal part" "14 4 17" "$("$cli" --journal=journal.csv --json | python3 -c '
import json, sys
j = json.load(sys.stdin)["journal"]
p = j["papers"][0]
print(j["actual"]["days"], p["sell_out_days"], p["warning"]["learning_order"])')"
check "--json without --journal has no journal part" "False" "$("$cli" --json | python3 -c 'import json, sys; print("journal" in json.load(sys.stdin))')"

# Sold 10 of 10 twice, then 20 of 30: demand of 20 was seen, so the warning
# is about demand above 20, and the learning order lies above the plan too.
printf 'date,bought1,returned1,bought2,returned2,bought3,returned3\n2026-03-02,10,0,,,,\n2026-03-03,10,0,,,,\n2026-03-04,30,10,,,,\n' > seen.csv
explain=$("$cli" --separator=, --journal=seen.csv --explain)
check "warning above the largest value seen" "1" "$(printf '%s\n' "$explain" | grep -c '^warning: известия sold out on 2 of 3 days; demand above 20 copies was never seen$')"
planned=$("$cli" --journal=seen.csv NCount1=0 | sed -n 's/^NCount1=//p')
learning=$(printf '%s\n' "$explain" | sed -n 's/^  learning order: \([0-9]*\) copies.*/\1/p')
check "learning order above the plan and 20" "yes" "$([ "$learning" -gt "$planned" ] && [ "$learning" -gt 20 ] && echo yes)"

# Days with nothing bought and open days say nothing about demand.
printf 'date,bought1,returned1,bought2,returned2,bought3,returned3\n2026-03-02,0,0,,,,\n2026-03-03,12,2,,,,\n2026-03-04,15,,,,,\n' > quiet.csv
check "no sell-out from 0 bought or an open day" "1 0" "$("$cli" --journal=quiet.csv --json | python3 -c '
import json, sys
p = json.load(sys.stdin)["journal"]["papers"][0]
print(p["days"], p["sell_out_days"])')"

# The seller's spreadsheet: sep=;, DD.MM.YYYY, a trailing separator, 20,0.
printf 'sep=;\r\ndate;bought1;returned1;bought2;returned2;bought3;returned3;\r\n07.12.2026;12,0;2;;;;;\r\n' > sheet.csv
check "a spreadsheet's journal reads" "10" "$(field shtuk1_1 --journal=sheet.csv)"

# A journal of a header alone fills nothing and says so; the run goes on.
printf 'date,bought1,returned1,bought2,returned2,bought3,returned3\n' > header.csv
out=$("$cli" --journal=header.csv 2>err.txt); code=$?
check "header only: exit" "0" "$code"
check "header only: said" "gazety-cli: header.csv: no days, only the header: nothing filled" "$(cat err.txt)"
check "header only: fields as they were" "$(field shtuk1_2)" "$(field shtuk1_2 --journal=header.csv 2>/dev/null)"

# --- bad journals and flags: case | arguments | exact stderr first line
printf 'date,bought1,returned1,bought2,returned2,bought3,returned3\n2026-12-01,5,6,,,,\n' > bad.csv
printf 'date,bought1,returned1,bought2,returned2,bought3,returned3\n2026-12-01,5,1,,,,\n2026-12-02,999999999,0,,,,\n' > typo.csv
while IFS='|' read -r name args expected; do
  # shellcheck disable=SC2086
  out=$("$cli" $args 2>err.txt); code=$?
  check "$name: exit" "2" "$code"
  check "$name: stdout" "" "$out"
  check "$name: message" "$expected" "$(head -n 1 err.txt)"
done <<'TABLE'
bad row|--journal=bad.csv|gazety-cli: bad.csv:2: more handed back than bought (returned1 6 > bought1 5)
count for years|--journal=typo.csv|gazety-cli: typo.csv:3: bought1 999999999 less returned1 0 sold more than 1048576 copies: the search would take longer than a minute; the largest count that runs at once is 1048576
missing file|--journal=none.csv|gazety-cli: none.csv: cannot open: No such file or directory
twice|--journal=journal.csv --journal=journal.csv|gazety-cli: --journal given twice
weekday 8|--journal=journal.csv --weekday=8|gazety-cli: --weekday takes 1 (Monday) to 7 (Sunday)
weeks 0|--journal=journal.csv --weeks=0|gazety-cli: --weeks takes a whole number from 1 to 9999
no journal|--week|gazety-cli: --week, --weekday and --weeks need --journal
week with json|--journal=journal.csv --week --json|gazety-cli: --week goes with --journal and --weeks alone
TABLE

finish cli_journal
