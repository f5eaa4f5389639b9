#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# gazety-cli with sell-out minutes in the journal: a journal without them
# reads as before whatever the hours, a timed sell-out fills the demand it
# stands for, --hours and --arrivals and their errors, the switching share
# from the journal (--journal-share) where it can and cannot be told, and
# the sell-out part of --explain and --json.
set -u
cli="$1"
source "$(dirname "$0")/cli_script_helpers.sh"
enter_scratch_folder

printf 'date,bought1,returned1,bought2,returned2,bought3,returned3\n2026-12-07,12,2,6,1,,\n2026-12-08,14,0,6,0,,\n' > plain.csv
check "a journal without minutes ignores the hours" \
  "$("$cli" --separator=, --journal=plain.csv --print-fields)" \
  "$("$cli" --separator=, --journal=plain.csv --hours=06:00-22:00 --print-fields)"

# Paper 1 sells out at 11:00 of an even 07:00-19:00 day with 20 bought:
# about 58 asked; one day with copies left shows 15.
{
  echo 'date;bought1;returned1;soldout1;bought2;returned2;soldout2;bought3;returned3;soldout3'
  echo '2026-12-07;20;0;11:00;;;;;;'
  echo '2026-12-08;20;5;;;;;;;'
} > timed.csv
check "a timed sell-out stands for its demand" "15 58" \
  "$(echo $(field shtuk1_1 --journal=timed.csv) $(field shtuk1_2 --journal=timed.csv))"
check "a later closing reads the same minute as less" "15 48" \
  "$(echo $(field shtuk1_1 --journal=timed.csv --hours=07:00-17:00) $(field shtuk1_2 --journal=timed.csv --hours=07:00-17:00))"
printf '# buyers by hour\n6 6 1 1 1 1 1 1 1 1 1 1\n' > morning.txt
check "a morning profile: gone by 11:00 stands for less" "15 31" \
  "$(echo $(field shtuk1_1 --journal=timed.csv --arrivals=morning.txt) $(field shtuk1_2 --journal=timed.csv --arrivals=morning.txt))"

out=$("$cli" --journal=timed.csv --hours=12:00-19:00 2>&1); code=$?
check "a minute outside the hours: exit" "2" "$code"
check "a minute outside the hours: message" \
  "gazety-cli: timed.csv:2: soldout1 11:00 is outside the opening hours 12:00-19:00" "$out"
out=$("$cli" --journal=timed.csv --hours=19:00-07:00 2>&1 | head -1); code=${PIPESTATUS[0]}
check "hours closing before they open" \
  "gazety-cli: --hours: the opening hours 19:00-07:00 close before they open" "$out"
printf '1 2 3\n' > short.txt
out=$("$cli" --journal=timed.csv --arrivals=short.txt 2>&1); code=$?
check "a profile of the wrong length: exit" "2" "$code"
check "a profile of the wrong length: message" \
  "gazety-cli: short.txt: the arrival profile names 3 hours, the opening hours 07:00-19:00 have 12" "$out"
out=$("$cli" --hours=07:00-19:00 2>&1 | head -1)
check "--hours without a journal" "gazety-cli: --hours, --arrivals and --journal-share need --journal" "$out"

# Too few days for the share: said on stderr, slu4ij kept.
check "share unknown keeps slu4ij" "30" "$(field slu4ij --journal=timed.csv --journal-share 2>/dev/null)"
out=$("$cli" --separator=, --journal=timed.csv --journal-share --print-fields 2>&1 >/dev/null)
case "$out" in
  "gazety-cli: --journal-share: the journal cannot tell it yet: "*"; slu4ij left as it is") ok=yes ;;
  *) ok="$out" ;;
esac
check "share unknown says why" "yes" "$ok"

# Forty days: paper 1 sells out at 11:00 on thirty of them (about 38
# buyers turned away, 19 each way); paper 2 sells 8..12 on its usual days
# and about 8 more beside paper 1's sell-outs: a share near 40 %.
{
  echo 'date,bought1,returned1,soldout1,bought2,returned2,soldout2,bought3,returned3,soldout3'
  for d in $(seq 0 39); do
    date=$(date -u -d "2026-01-01 + $d days" +%F)
    extra=$(( d % 3 * 2 + 8 ))
    if [ $((d % 4)) -eq 0 ]; then echo "$date,30,10,,40,$((40 - extra)),,,,"
    else echo "$date,20,0,11:00,40,$((40 - extra - 8)),,,,"; fi
  done
} > share.csv
share=$(field slu4ij --journal=share.csv --journal-share 2>/dev/null)
case "$share" in [34][0-9]) ok=yes ;; *) ok="$share" ;; esac
check "share from the journal fills slu4ij" "yes" "$ok"
check "a typed share after the journal stays" "25" "$(field slu4ij --journal=share.csv --journal-share slu4ij=25)"
explain=$("$cli" --separator=, --journal=share.csv --explain)
case "$explain" in *"switching share from the journal: "*" % (95 % interval "*) ok=yes ;; *) ok=no ;; esac
check "--explain shows the share" "yes" "$ok"
case "$explain" in *"sell-outs with a minute 30 (600 copies bought, standing for demand of 1740)"*) ok=yes ;; *) ok=no ;; esac
check "--explain shows the demand the minutes stand for" "yes" "$ok"
json=$("$cli" --separator=, --journal=share.csv --json)
check "--json names the minutes" "30 1740" \
  "$(python3 -c 'import json,sys; p=json.load(sys.stdin)["journal"]["sell_out_minutes"]["papers"][0]; print(p["sell_outs_with_minute"], p["demand"])' <<< "$json")"
json=$("$cli" --separator=, --journal=plain.csv --json)
check "--json of a journal without minutes has no such part" "False" \
  "$(python3 -c 'import json,sys; print("sell_out_minutes" in json.load(sys.stdin)["journal"])' <<< "$json")"

finish cli_sellout
