#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# gazety-cli scenario files end to end: good files (comments, overrides,
# standard input, texts taken exactly, round trips through --print-fields
# under both separators) and bad ones (each a usage error, exit 2, with its
# exact message and nothing on standard output).
set -u
cli="$1"
source "$(dirname "$0")/cli_script_helpers.sh"
enter_scratch_folder

# --- good files: case | file bytes (printf format) | field | expected text
# A file name of its own per case; arguments after the file apply later.
while IFS='|' read -r name bytes fieldname expected; do
  printf "$bytes" > good.txt
  check "$name" "$expected" "$(field "$fieldname" --scenario=good.txt)"
done <<'TABLE'
comment and blank lines|# paper 1\n\n  \t\npok1=0,7\n|pok1|0,7
spaces kept|pok1= 0,5 \n|pok1| 0,5 
text holds '='|pok1=a=b\n|pok1|a=b
empty text|pok1=\n|pok1|
no final line break|prod2=3|prod2|3
CR LF endings|pok1=0,7\r\nprod1=2\r\n|prod1|2
byte-order mark skipped|\xef\xbb\xbfslu4ij=40\n|slu4ij|40
UTF-8 text|pok1=ноль\n|pok1|ноль
untouched field keeps default|pok1=0,7\n|muk3|0,4
'#' inside a text|pok1=#1\n|pok1|#1
TABLE

printf 'pok1=0,7\nprod1=2\n' > base.txt
check "argument after file overrides" "0,9" "$(field pok1 --scenario=base.txt pok1=0,9)"
check "file after argument overrides" "0,7" "$(field pok1 pok1=0,9 --scenario=base.txt)"
check "later file overrides" "5" "$(printf 'prod1=5\n' | field prod1 --scenario=base.txt --scenario=-)"
check "standard input" "0,65" "$(printf 'pok2=0,65\n' | field pok2 --scenario=-)"

# Round trips: the printed fields read back to the same fields and the same
# results, under either separator, for the defaults and for changed texts.
for sep in , .; do
  for changed in no yes; do
    extra=()
    [ "$changed" == yes ] && extra=(shtuk1_6=60 "pok2=0${sep}65" "dnej3_2= 12")
    "$cli" --separator="$sep" "${extra[@]}" --print-fields > printed.txt
    check "round trip '$sep' changed=$changed texts" "$(cat printed.txt)" \
      "$("$cli" --separator="$sep" --scenario=printed.txt --print-fields)"
    check "round trip '$sep' changed=$changed results" "$("$cli" --separator="$sep" "${extra[@]}" 2>&1; echo "rc=$?")" \
      "$("$cli" --separator="$sep" --scenario=printed.txt 2>&1; echo "rc=$?")"
  done
done
check "print-fields: heading, then the 46 fields" '# gazety scenario; decimal separator "."|47' \
  "$(LC_ALL=C "$cli" --print-fields | head -1)|$(LC_ALL=C "$cli" --print-fields | wc -l | tr -d ' ')"
check "print-fields: the heading names the separator in force" '# gazety scenario; decimal separator ","' \
  "$("$cli" --separator=, --print-fields | head -1)"

# A file means the same numbers under either separator: written under one,
# read under the other, its decimal texts (prices, percentage) follow the
# separator in force, its whole numbers stay; the results are the same.
for wrote in . ,; do
  reads=$([ "$wrote" == . ] && echo , || echo .)
  "$cli" --separator="$wrote" "muk1=0${wrote}2" "slu4ij=12${wrote}5" shtuk1_6=60 --print-fields > written.txt
  read_back() { "$cli" --separator="$reads" --scenario=written.txt --print-fields | sed -n "s/^$1=//p"; }
  check "written under '$wrote', read under '$reads': texts" "0${reads}2|12${reads}5|60" \
    "$(read_back muk1)|$(read_back slu4ij)|$(read_back shtuk1_6)"
  check "written under '$wrote', read under '$reads': results" \
    "$("$cli" --separator="$reads" "muk1=0${reads}2" "slu4ij=12${reads}5" shtuk1_6=60 2>&1; echo "rc=$?")" \
    "$("$cli" --separator="$reads" --scenario=written.txt 2>&1; echo "rc=$?")"
done
# A file without the separator on its first line (older ones, hand-written)
# reads as written; a NAME=TEXT argument is always in the separator in force.
printf '# gazety scenario\nmuk1=0.2\n' > old.txt
check "older heading: texts as written" "0.2" "$(field muk1 --scenario=old.txt)"
printf '# gazety scenario; decimal separator "."\nmuk1=0.2\n' > named.txt
check "argument after a named-separator file is taken as written" "0.3" "$(field muk1 --scenario=named.txt muk1=0.3)"
check "scenario text reaches the command" "'ноль' is not a valid floating point value.|1" \
  "$(printf 'pok1=ноль\n' | "$cli" --separator=, --scenario=- 2>&1 >/dev/null)|$?"

# --- bad files: case | file bytes (printf format) | message after "gazety-cli: "
while IFS='|' read -r name bytes message; do
  printf "$bytes" > bad.txt
  out=$("$cli" --separator=, --scenario=bad.txt pok1=1 2>err.txt); code=$?
  check "$name" "gazety-cli: $message|2|" "$(cat err.txt)|$code|$out"
done <<'TABLE'
unknown field|# c\nfoo=1\n|bad.txt:2: unknown field 'foo'
name with a space|pok1 =1\n|bad.txt:1: unknown field 'pok1 '
result field|pok1=1\ntotal=5\n|bad.txt:2: 'total' is a result field; only input fields can be set
line without '='|pok1 0,5\n|bad.txt:1: expected NAME=TEXT
indented comment|  # note\n|bad.txt:1: expected NAME=TEXT
same field twice|pok1=1\n\nprod1=2\npok1=3\n|bad.txt:4: 'pok1' set twice (first on line 1)
invalid UTF-8|pok1=1\npok2=\xff\n|bad.txt:2: invalid UTF-8
invalid UTF-8 in a comment|# \xc3\n|bad.txt:1: invalid UTF-8
overlong UTF-8|pok1=\xc0\xaf\n|bad.txt:1: invalid UTF-8
UTF-16 surrogate|pok1=\xed\xa0\x80\n|bad.txt:1: invalid UTF-8
NUL byte|pok1=1\n\npok2=1\0002\n|bad.txt:3: NUL byte
TABLE

# Whole-file problems.
bad_file() {  # name expected-message args...
  local name="$1" message="$2"; shift 2
  out=$("$cli" --separator=, "$@" 2>err.txt </dev/null); code=$?
  check "$name" "gazety-cli: $message|2|" "$(cat err.txt)|$code|$out"
}
bad_file "missing file" "nosuch.txt: cannot open: No such file or directory" --scenario=nosuch.txt
mkdir folder
bad_file "directory" "folder: is a directory" --scenario=folder
head -c $((1024 * 1024 + 1)) /dev/zero | tr '\0' '#' > big.txt
bad_file "over 1 MiB" "big.txt: larger than 1 MiB" --scenario=big.txt
check "over 1 MiB on standard input" "gazety-cli: <stdin>: larger than 1 MiB|2" \
  "$("$cli" --scenario=- <big.txt 2>&1 >/dev/null)|$?"
head -c $((1024 * 1024)) big.txt > limit.txt
check "exactly 1 MiB" "0" "$("$cli" --scenario=limit.txt --print-fields >/dev/null 2>&1; echo "$?")"
check "bad standard input" "gazety-cli: <stdin>:1: expected NAME=TEXT|2" \
  "$(printf 'x\n' | "$cli" --scenario=- 2>&1 >/dev/null)|$?"
if [ "$(id -u)" -ne 0 ]; then
  printf 'pok1=1\n' > locked.txt; chmod 000 locked.txt
  bad_file "unreadable file" "locked.txt: cannot open: Permission denied" --scenario=locked.txt
fi
err=$("$cli" --scenario= 2>&1 >/dev/null); code=$?
check "empty file name" "gazety-cli: --scenario takes a file name ('-' for standard input)|2" "$(head -1 <<<"$err")|$code"
# Arguments follow the files' NAME=TEXT rule, except that they may also set
# a result field's text, as a user may type into it in the window.
while IFS='|' read -r name argument message; do
  err=$("$cli" --separator=, "$argument" 2>&1 >/dev/null); code=$?
  check "argument: $name" "gazety-cli: $message|2" "$(head -1 <<<"$err")|$code"
done <<'TABLE'
unknown field|foo=1|unknown field 'foo'
name with a space|pok1 =1|unknown field 'pok1 '
blank paper name|gazeta_2= |'gazeta_2': a paper's name cannot be blank
TABLE
# A paper renamed: kept by --print-fields after the 46 fields, read back,
# and named by --explain.
"$cli" --separator=, "gazeta_3=Аргументы и факты" --print-fields >named.txt
check "renamed paper printed last" "gazeta_3=Аргументы и факты|48" "$(tail -1 named.txt)|$(wc -l <named.txt)"
check "renamed paper in the explanation" "Аргументы и факты  20..25" \
  "$("$cli" --separator=, --scenario=named.txt --explain | grep -o 'Аргументы и факты  20\.\.25')"
"$cli" --separator=, NCount1=7 MPD1=keep total=x pok1=bad >out.txt 2>err.txt; code=$?
check "result fields set by arguments keep their text when the run fails" \
  "NCount1=7|MPD1=keep|total=x|1|'bad' is not a valid floating point value." \
  "$(grep '^NCount1=' out.txt)|$(grep '^MPD1=' out.txt)|$(grep '^total=' out.txt)|$code|$(head -1 err.txt)"
check "argument text taken as written" " 0,5=" "$(field pok1 "pok1= 0,5=")"
bad_file "text that cannot be printed" "--print-fields: cannot write pok1: it holds a line break" \
  --print-fields "pok1=a
b"

finish "cli scenario"
