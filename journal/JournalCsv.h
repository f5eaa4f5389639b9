// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The sales journal as CSV text, the form a seller can also open in a
// spreadsheet:
//
//   date,bought1,returned1,bought2,returned2,bought3,returned3
//   2026-12-14,20,3,15,0,,
//
// or, with the minute each sell-out happened (journal/SellOutHour.h),
//
//   date,bought1,returned1,soldout1,bought2,returned2,soldout2,bought3,returned3,soldout3
//   2026-12-14,20,3,,15,0,11:40,,,
//
// Reading (pure: bytes in, journal or one problem out, nothing else
// touched): UTF-8, an optional byte-order mark, LF or CR LF line ends. The
// header line names the seven (or ten) columns in this order and sets the separator:
// ',' or ';' (whichever it uses), unless a first line `sep=C` (as a
// spreadsheet writes it) names it. A spreadsheet's own ways are read too: a
// separator at the end of each line, dates DD.MM.YYYY, whole numbers
// written with a decimal part of one or two zeros ("20,0", "20.00"). Each
// further line is a day: a date (YYYY-MM-DD or DD.MM.YYYY)
// and per paper two whole numbers, or two empty cells for a paper not
// stocked that day, or the copies bought and an empty cell for an open day
// (handed back not known yet). Cells may be surrounded by spaces or by one pair of
// double quotes. Empty lines, and lines of empty cells only, are skipped;
// rows may come in any order and are kept by date.
// Problems name the line and the reason (words/JournalReason: "FILE:LINE:
// reason"): an unknown header, a wrong number of cells (and whether quotes
// hold the separator), a bad date, a date twice, a non-number, a negative
// count, more handed back than bought, copies handed back without copies
// bought, a count of copies sold too large for the search to finish in a
// minute (kLongSearchCount); a sell-out minute that is not HH:MM, on a day
// with copies handed back, not handed back yet or nothing bought, on a
// paper not stocked, outside the opening hours, or standing for a demand
// too large for the search; a UTF-16 file or one whose lines end with CR
// alone is named as such. On a problem the reader returns no journal.
//
// Writing: the header, then the rows by date with ',', LF line ends (an
// open day's returned cell stays empty); the soldout columns only when
// some day has a minute, so a journal without them is written exactly as
// before. Whatever is written reads back equal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "journal/SalesJournal.h"

namespace gazety {

inline constexpr std::string_view kJournalHeader = "date,bought1,returned1,bought2,returned2,bought3,returned3";
inline constexpr std::string_view kJournalTimedHeader =
    "date,bought1,returned1,soldout1,bought2,returned2,soldout2,bought3,returned3,soldout3";

// The largest journal file read, in bytes (a ten-year journal is ~150 KiB).
inline constexpr std::size_t kJournalFileLimit = 16 * 1024 * 1024;

// Why a journal was refused or could not be saved; words/JournalReason
// gives its text in English (the CLI) and Russian (the window), with the
// parts below filled in.
enum class TJournalReason {
  None,
  TooLarge,             // the file as a whole: more than kJournalFileLimit bytes
  Utf16,                // the file as a whole: UTF-16 (a byte-order mark or NUL bytes in every other place)
  CarriageReturnsOnly,  // the file as a whole: lines end with CR alone
  NulByte,
  InvalidUtf8,
  NoHeader,
  UnknownHeader,
  CellCount,              // {count} cells, {limit} expected
  QuotedSeparator,        // {count}, {limit}, {separator}: quotes that would hide the separator
  BadDate,                // {cell}
  DateTwice,              // {cell}, {first}
  NotWhole,               // {column}, {cell}
  CountTooLarge,          // {column}, {cell}
  Negative,               // {column}, {cell}
  MoreReturned,           // {column} {count} > {other} {count2}
  ReturnedWithoutBought,  // {column} empty, {other} not
  LongSearch,             // {column} {count} less {other} {count2} sold; {limit}: the most that runs at once
  SellOutNotTime,         // {column}, {cell}
  SellOutWithoutPaper,    // {column} given, {other} empty
  SellOutOpenDay,         // {column} {cell}, {other} empty
  SellOutWithReturns,     // {column} {cell}, {other} {count}
  SellOutNothingBought,   // {column} {cell}
  SellOutOutsideHours,    // {column} {cell}, {other}: the opening hours
  SellOutLongSearch,      // {column} {cell} stands for {count}; {limit}
  IsDirectory,
  CannotOpen,  // {system}: the system's error
  CannotRead,
  CannotCreateTemporary,
  CannotWrite,
  CannotSetPermissions,
  CannotFlush,
  CannotClose,
  CannotReplace,
};

struct TJournalProblem {
  TJournalReason reason = TJournalReason::None;
  std::string file;           // the file named
  int line = 0;               // 0: the file as a whole
  std::string column, other;  // the columns named ("bought1", "returned1")
  std::string cell;           // the cell's text (cut to 40 characters and "..." where quoted)
  std::int64_t count = 0, count2 = 0, limit = 0;
  int firstLine = 0;    // DateTwice: the line the date was first on
  int systemError = 0;  // errno of the file's reasons
  char separator = 0;   // QuotedSeparator
  bool Ok() const { return reason == TJournalReason::None; }
};

struct TJournalParse {
  TSalesJournal journal;
  TJournalProblem problem;  // reason None on success
  bool Ok() const { return problem.Ok(); }
};

// The largest count of copies sold that the search takes on at once: above
// it the search goes plan by plan for longer than about a minute
// (engine/LongSearch.h).
std::int32_t LongSearchCount();

// Sell-out minutes are checked against `hours`.
TJournalParse ParseJournalText(std::string_view bytes, std::string_view fileName, const TOpeningHours& hours = {});

// Whether some day of `journal` has a sell-out minute.
bool HasSellOutTimes(const TSalesJournal& journal);

// The first day with a sell-out minute outside `hours` (ISO date); empty
// when there is none.
std::string SellOutOutsideHours(const TSalesJournal& journal, const TOpeningHours& hours);

std::string WriteJournalText(const TSalesJournal& journal);

}  // namespace gazety
