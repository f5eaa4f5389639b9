// SPDX-License-Identifier: GPL-3.0-or-later
// The sales journal as CSV text, the form a seller can also open in a
// spreadsheet:
//
//   date,bought1,returned1,bought2,returned2,bought3,returned3
//   2026-12-14,20,3,15,0,,
//
// Reading (pure: bytes in, journal or one error out, nothing else touched):
// UTF-8, an optional byte-order mark, LF or CR LF line ends. The header line
// names the seven columns in this order and sets the separator: ',' or ';'
// (whichever it uses). Each further line is a day: an ISO date (YYYY-MM-DD)
// and per paper two whole numbers, or two empty cells for a paper not
// stocked that day, or the copies bought and an empty cell for an open day
// (handed back not known yet). Cells may be surrounded by spaces or by one pair of
// double quotes. Empty lines, and lines of empty cells only, are skipped;
// rows may come in any order and are kept by date.
// Errors name the line and the reason ("FILE:LINE: reason"): an unknown
// header, a wrong number of cells, a bad date, a date twice, a non-number,
// a negative count, more handed back than bought, copies handed back
// without copies bought. On an error the reader returns no journal.
//
// Writing: the header, then the rows by date with ',', LF line ends (an
// open day's returned cell stays empty); whatever is written reads back
// equal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "journal/SalesJournal.h"

namespace gazety {

inline constexpr std::string_view kJournalHeader = "date,bought1,returned1,bought2,returned2,bought3,returned3";

// The largest journal file read, in bytes (a ten-year journal is ~150 KiB).
inline constexpr std::size_t kJournalFileLimit = 16 * 1024 * 1024;

struct TJournalParse {
  TSalesJournal journal;
  std::string error;  // empty on success
  bool Ok() const { return error.empty(); }
};

TJournalParse ParseJournalText(std::string_view bytes, std::string_view fileName);

std::string WriteJournalText(const TSalesJournal& journal);

}  // namespace gazety
