#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 gazety developers
# gazety-cli end to end: the default scenario, a usage error, an error exit.
set -u
cli="$1"
source "$(dirname "$0")/cli_script_helpers.sh"

out=$("$cli" --separator=, 2>&1); code=$?
check "defaults exit" 0 "$code"
check "defaults state" "$DEFAULTS_STATE" "$out"

out=$("$cli" --separator=, --trace 2>&1 | head -4)
check "trace starts" "progress 0
improvement 0 0 0 0 0 0 0
improvement 0 0 1 0 0 1 1
improvement 0 0 2 0 0 2 2" "$out"

"$cli" --separator=, nosuchfield=1 >/dev/null 2>&1; code=$?
check "unknown field exit" 2 "$code"
"$cli" --separator=, stray >/dev/null 2>&1; code=$?
check "stray argument exit" 2 "$code"

out=$("$cli" --separator=. 2>/dev/null | tail -1); code=$?
check "defaults under dot" "total=37.3920021057129" "$out"

err=$("$cli" --separator=. pok1=0,5 2>&1 >/dev/null); code=$?
check "dot separator exit" 1 "$code"
check "dot separator message" "'0,5' is not a valid floating point value." "$err"

err=$("$cli" --separator=, slu4ij=101 2>&1 >/dev/null); code=$?
check "percentage exit" 1 "$code"
check "percentage message" "Неверное значение для
лояльности покупателей!

введите значение [0;100]" "$err"

out=$("$cli" --separator=, "pok1=0,5 " shtuk1_6=60 2>/dev/null | head -1)
check "assignments apply" "ProgressBar1.Max=60" "$out"

finish "cli"
