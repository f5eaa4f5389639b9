// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// gazety-cli's synopsis, options and exit codes as `--help` prints them and
// a usage error repeats them (cli/main.cpp); the README and the man page
// are held against it (tests/cli_synopsis.py).
#pragma once

#include <string_view>

namespace gazety {

// Holds the whole help text as one compile-time string. Adjacent literals join with nothing
// between them, so each piece carries its own \n; without it two lines would run together.
// Descriptions start in column 18: --journal=FILE, 14 characters after a two-space indent, still
// leaves one space before its text, while --scenario=FILE, with 15, leaves none and so has its
// text on the next line. In the synopsis the options from --weekday to --journal-share stand
// inside the brackets of --journal, which marks them as belonging to it. One example value is
// Cyrillic, so the string has more bytes than characters.
inline constexpr std::string_view kCliUsage =
    "usage: gazety-cli [--separator=C] [--trace] [--threads=N] [--scenario=FILE]...\n"
    "                  [--print-fields] [--explain] [--json] [--tolerance=X]\n"
    "                  [NAME=TEXT]... [--journal=FILE [--weekday=D] [--weeks=N] [--week]\n"
    "                  [--hours=HH:MM-HH:MM] [--arrivals=FILE] [--journal-share]]\n"
    "\n"
    "Runs the Calculate command once on the window's fields and prints the\n"
    "progress bar and the result fields afterwards.\n"
    "\n"
    "  --separator=C  decimal separator (one character); default: the\n"
    "                 locale's decimal point (LC_NUMERIC), or '.'\n"
    "  --trace        print every progress and improvement report\n"
    "  --threads=N    search threads (default: all hardware threads)\n"
    "  --scenario=FILE\n"
    "                 set edit fields from the NAME=TEXT lines of FILE ('-':\n"
    "                 standard input); later ones override earlier ones\n"
    "  --print-fields print the input texts as a scenario file, run nothing\n"
    "  --explain      after the usual lines, explain the plan: per paper what\n"
    "                 it sells, hands back and earns, and the near-optimal\n"
    "                 quantities\n"
    "  --json         print one JSON document instead of the usual lines\n"
    "  --tolerance=X  near-optimal means within X of the best total: a\n"
    "                 percentage of it (1%, the default) or an amount\n"
    "  --help         print this text\n"
    "  NAME=TEXT      set the text of an input field, e.g. pok1=0,5 shtuk2_6=60,\n"
    "                 or a paper's name, e.g. gazeta_1=Коммерсант\n"
    "  --journal=FILE fill the 36 demand fields from a sales journal (CSV), in\n"
    "                 command-line order with --scenario and NAME=TEXT\n"
    "  --weekday=D    only the journal's days of weekday D (1 Monday .. 7 Sunday)\n"
    "  --weeks=N      only the journal's last N weeks\n"
    "  --week         print the plan of each weekday from the journal, run nothing\n"
    "  --hours=HH:MM-HH:MM\n"
    "                 the opening hours the journal's sell-out minutes lie in\n"
    "                 (default 07:00-19:00)\n"
    "  --arrivals=FILE\n"
    "                 the share of a day's buyers in each opening hour, one\n"
    "                 whole-number weight per hour (default: an even day)\n"
    "  --journal-share\n"
    "                 fill slu4ij with the switching share the journal shows\n"
    "\n"
    "Exit: 0 done, 1 message or error (on stderr), 2 usage, 130 interrupted.\n";

}  // namespace gazety
