// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "journal/JournalCsv.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "engine/LongSearch.h"
#include "numeric/NumberText.h"
#include "numeric/TextLines.h"
#include "numeric/Utf8.h"

namespace gazety {

namespace {

// Turns CSV bytes into journal rows sorted by date, or into a single problem with no rows, and
// writes rows back as CSV. Bytes first pass checks on the file as a whole, then go line by line:
// the header fixes the separator and the column layout, and each later line is split into cells,
// dated and read paper by paper. The first problem found ends the reading. Cells are views into
// the input bytes, so no text is copied until a problem or a journal needs it. One search limit is
// worked out per reading and bounds both the copies sold and the demand behind a sell-out minute.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The date, then two or three cells per paper: with three papers 7 cells, or 10 with the sell-out
// minutes.
constexpr std::size_t kColumns = 1 + 2 * kPapers;
constexpr std::size_t kTimedColumns = 1 + 3 * kPapers;

// Blanks go first, then one pair of quotes. Blanks inside the quotes stay, so a quoted " 20 " is
// later refused as a count. The result points into the caller's bytes.
std::string_view Trimmed(std::string_view cell) {
  while (!cell.empty() && (cell.front() == ' ' || cell.front() == '\t')) cell.remove_prefix(1);
  while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\t')) cell.remove_suffix(1);
  // The size check keeps a lone quote from serving as both ends. A cell with further quotes inside
  // is left as it is.
  if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"' &&
      cell.substr(1, cell.size() - 2).find('"') == std::string_view::npos) {
    cell = cell.substr(1, cell.size() - 2);
  }
  return cell;
}

// Splits at every separator, quoted or not; n separators give n + 1 cells, and an empty line gives
// one empty cell.
std::vector<std::string_view> Cells(std::string_view line, char separator) {
  std::vector<std::string_view> cells;
  for (;;) {
    const auto at = line.find(separator);
    cells.push_back(Trimmed(line.substr(0, at)));
    if (at == std::string_view::npos) return cells;
    line.remove_prefix(at + 1);
  }
}

// A cell as a problem names it: long cells are cut so that the text stays
// one readable line.
std::string Shown(std::string_view text) {
  std::string shown(text.substr(0, 40));
  if (text.size() > 40) shown.append("...");
  return shown;
}

// Cells split at the separator outside double quotes: how many cells a
// line would have if quotes could hide the separator.
std::size_t QuoteAwareCells(std::string_view line, char separator) {
  // A doubled quote flips the state twice and so changes nothing. With ',' the text "20,0",3
  // counts as 2 cells here but as 3 in Cells.
  std::size_t cells = 1;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == separator && !quoted) ++cells;
  }
  return cells;
}

// A whole number as a spreadsheet may write it: digits, then ',' or '.'
// and one or two zeros ("20,0", "20.00"); three digits after the point
// could be a thousands group and are not read. The digits alone, or the
// cell itself when it is no such number.
std::string_view WithoutZeroDecimals(std::string_view cell) {
  // With ';' as separator "20,0" gives "20", while "1.000" and "20." come back whole and ReadCount
  // then refuses them. With ',' as separator the comma form never gets here, because Cells has
  // already split it.
  const auto point = cell.find_first_of(",.");
  if (point == std::string_view::npos || point == 0) return cell;
  const std::string_view decimals = cell.substr(point + 1);
  if (decimals.empty() || decimals.size() > 2 || decimals.find_first_not_of('0') != std::string_view::npos) return cell;
  return cell.substr(0, point);
}

// A count cell: 1 to 9 decimal digits, or a minus sign before them.
// None when the cell is fine, else the reason.
TJournalReason ReadCount(std::string_view cell, std::int32_t& value) {
  const std::string_view number = WithoutZeroDecimals(cell);
  const bool negative = !number.empty() && number.front() == '-';
  const std::string_view digits = negative ? number.substr(1) : number;
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return TJournalReason::NotWhole;
  }
  // Leading zeros don't use up the nine digits: "0000000012" is 12. For a cell of zeros only the
  // search finds nothing, and the minimum turns that into an empty rest, read as 0.
  const std::string_view significant = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
  if (significant.size() > 9) return TJournalReason::CountTooLarge;
  std::int32_t v = 0;
  // At most nine digits are left, so the largest value is 999999999 and the sum can't overflow 32
  // bits.
  for (char c : significant) v = v * 10 + (c - '0');
  // "-0" passes as 0. The caller's value is written only on success.
  if (negative && v != 0) return TJournalReason::Negative;
  value = v;
  return TJournalReason::None;
}

// DD.MM.YYYY, as a spreadsheet in a Russian locale writes a date.
std::optional<TJournalDay> DayFromDotted(std::string_view text) {
  // Only the length and the dots are checked here. "14.12.2026" is rearranged to "2026-12-14", and
  // DayFromIso then checks the digits and the calendar.
  if (text.size() != 10 || text[2] != '.' || text[5] != '.') return std::nullopt;
  std::string iso(text.substr(6, 4));
  iso.append("-").append(text.substr(3, 2)).append("-").append(text.substr(0, 2));
  return DayFromIso(iso);
}

// UTF-16 text: a byte-order mark, or a NUL in every other byte of the start.
bool LooksLikeUtf16(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return true;
  if (bytes.size() < 4) return false;
  // An even number of bytes, at most 64, so that reading the pair at i and i + 1 stays inside the
  // text.
  const std::size_t n = std::min<std::size_t>(bytes.size() & ~std::size_t{1}, 64);
  bool evenNul = true, oddNul = true;
  for (std::size_t i = 0; i < n; i += 2) {
    evenNul = evenNul && bytes[i] == '\0';
    oddNul = oddNul && bytes[i + 1] == '\0';
  }
  // ASCII text in UTF-16 has its NULs on one side of each pair only. If both sides are all NUL the
  // answer is no, and the NUL check on the line reports it instead.
  return evenNul != oddNul;
}

// Papers count from 0 in code and from 1 in the header: k = 1 gives "soldout2". The single digit
// holds for k up to 8.
std::string ColumnName(const char* name, int k) { return name + std::string(1, static_cast<char>('1' + k)); }

// The sell-out minute of a stocked paper's day; reason None when fine.
TJournalProblem ReadSellOut(std::string_view cell, int k, const TOpeningHours& hours, std::int32_t longSearch,
                            TPaperDay& day) {
  using R = TJournalReason;
  // The problem's texts are filled in before the checks, so each branch adds only what differs.
  // The checks run in order: DemandFromSellOut is asked only about a closed day with copies
  // bought, none returned and a minute within the hours.
  TJournalProblem problem;
  problem.column = ColumnName("soldout", k);
  const std::optional<TDayMinute> minute = MinuteFromClock(cell);
  problem.cell = minute ? ClockFromMinute(*minute) : Shown(cell);
  problem.other = ColumnName("returned", k);
  if (!minute) {
    problem.reason = R::SellOutNotTime;
  } else if (day.open) {
    problem.reason = R::SellOutOpenDay;
  } else if (day.returned > 0) {
    problem.reason = R::SellOutWithReturns;
    problem.count = day.returned;
  } else if (day.bought == 0) {
    problem.reason = R::SellOutNothingBought;
  } else if (!WithinHours(hours, *minute)) {
    problem.reason = R::SellOutOutsideHours;
    problem.other = OpeningHoursText(hours);
  } else if (const std::optional<std::int32_t> demand = DemandFromSellOut(hours, day.bought, *minute);
             demand && *demand > longSearch) {
    problem.reason = R::SellOutLongSearch;
    problem.count = *demand;
    problem.limit = longSearch;
  } else {
    // Also reached when DemandFromSellOut gives no demand at all: the minute is kept. On any
    // refusal the day's minute stays untouched.
    day.soldOutAt = *minute;
  }
  return problem;
}

}  // namespace

bool HasSellOutTimes(const TSalesJournal& journal) {
  return std::any_of(journal.rows.begin(), journal.rows.end(), [](const TJournalRow& row) {
    return std::any_of(row.paper.begin(), row.paper.end(),
                       [](const std::optional<TPaperDay>& day) { return day && day->SoldOutTimed(); });
  });
}

std::string SellOutOutsideHours(const TSalesJournal& journal, const TOpeningHours& hours) {
  // Goes in row order, so the day found is the earliest only when the rows are sorted by date, as
  // ParseJournalText leaves them.
  for (const TJournalRow& row : journal.rows) {
    for (const auto& day : row.paper) {
      if (day && day->SoldOutTimed() && !WithinHours(hours, day->soldOutAt)) return IsoFromDay(row.date);
    }
  }
  return "";
}

std::int32_t LongSearchCount() {
  // The largest count whose search still runs within a minute.
  constexpr std::uint64_t kMinute = 60;
  // Binary search: lo is always an accepted count and the answer lies between lo and hi. It relies
  // on the search time not falling as the count grows.
  std::int32_t lo = 0, hi = kJournalCountLimit;
  while (lo < hi) {
    // Rounds up, so that lo = mid always moves on: for 4 and 5 it tries 5, where rounding down
    // would try 4 forever.
    const std::int32_t mid = lo + (hi - lo + 1) / 2;
    if (!PlanByPlan(mid) || PlanByPlanSeconds(mid, 1) <= kMinute)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

TJournalParse ParseJournalText(std::string_view bytes, std::string_view fileName, const TOpeningHours& hours) {
  TJournalParse result;
  const auto fail = [&](int line, TJournalProblem problem) {
    // Rows read before the problem are dropped, so a caller never sees half a journal.
    result.journal.rows.clear();
    problem.file = std::string(fileName);
    problem.line = line;
    result.problem = std::move(problem);
    return result;
  };
  const auto failWith = [&](int line, TJournalReason reason) {
    TJournalProblem problem;
    problem.reason = reason;
    return fail(line, std::move(problem));
  };
  using R = TJournalReason;
  if (bytes.size() > kJournalFileLimit) return failWith(0, R::TooLarge);
  if (LooksLikeUtf16(bytes)) return failWith(0, R::Utf16);
  if (bytes.find('\n') == std::string_view::npos) {
    const auto cr = bytes.find('\r');
    // A CR as the very last byte is let through: that is a single line with its end, not several
    // lines run together.
    if (cr != std::string_view::npos && cr + 1 < bytes.size()) return failWith(0, R::CarriageReturnsOnly);
  }
  // Left in place, the mark would become part of the first column name and the header would not
  // match.
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());

  // 0 means that the header has not been accepted yet; this is what tells header lines from day
  // lines below.
  char separator = 0;
  bool timed = false;  // the header names the soldout columns
  char named = 0;      // the separator a first line `sep=C` names
  const std::int32_t longSearch = LongSearchCount();
  std::map<TJournalDay, int> dateLine;
  int lineNumber = 0;
  while (!bytes.empty()) {
    ++lineNumber;
    std::string_view line = TakeLine(bytes);
    // Tested before UTF-8, because a NUL byte is valid UTF-8 and would pass that check.
    if (line.find('\0') != std::string_view::npos) return failWith(lineNumber, R::NulByte);
    if (!IsValidUtf8(line)) return failWith(lineNumber, R::InvalidUtf8);

    if (separator == 0) {
      if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
      if (named == 0 && lineNumber == 1 && line.size() == 5 && (line.starts_with("sep=") || line.starts_with("SEP=")) &&
          (line[4] == ',' || line[4] == ';')) {
        named = line[4];
        continue;
      }
      // A separator named by the first line wins; otherwise one ';' anywhere in the header decides
      // for ';'.
      const char candidate = named != 0 ? named : line.find(';') != std::string_view::npos ? ';' : ',';
      std::vector<std::string_view> names = Cells(line, candidate);
      // A separator at the end of the header leaves one extra empty name, which is dropped before
      // comparing.
      if ((names.size() == kColumns + 1 || names.size() == kTimedColumns + 1) && names.back().empty()) names.pop_back();
      timed = names == Cells(kJournalTimedHeader, ',');
      if (names != Cells(kJournalHeader, ',') && !timed) return failWith(lineNumber, R::UnknownHeader);
      separator = candidate;
      continue;
    }
    std::vector<std::string_view> cells = Cells(line, separator);
    // Comes before the cell count, so a line such as ",,," is skipped however many separators it
    // has.
    if (std::all_of(cells.begin(), cells.end(), [](std::string_view c) { return c.empty(); })) continue;
    // For 2026-12-14,"20,0",3,15,0,, the plain split gives 8 cells and the quote-aware one 7.
    // Testing this before the cell count names the quotes as the cause. With an odd number of
    // quotes the last one would hide the rest of the line, so no comparison is made.
    if (std::count(line.begin(), line.end(), '"') % 2 == 0 && cells.size() != QuoteAwareCells(line, separator)) {
      // Quotes around a separator: in a spreadsheet one cell, here more.
      TJournalProblem problem;
      problem.reason = R::QuotedSeparator;
      problem.count = static_cast<std::int64_t>(cells.size());
      problem.limit = static_cast<std::int64_t>(timed ? kTimedColumns : kColumns);
      problem.separator = separator;
      return fail(lineNumber, std::move(problem));
    }
    // A spreadsheet's separator at the end of the line.
    const std::size_t columns = timed ? kTimedColumns : kColumns;
    // Only one cell too many is dropped. In a line of the right length an empty last cell belongs
    // to the last paper.
    if (cells.size() == columns + 1 && cells.back().empty()) cells.pop_back();
    if (cells.size() != columns) {
      TJournalProblem problem;
      problem.reason = R::CellCount;
      problem.count = static_cast<std::int64_t>(cells.size());
      problem.limit = static_cast<std::int64_t>(columns);
      return fail(lineNumber, std::move(problem));
    }
    TJournalRow row;
    std::optional<TJournalDay> date = DayFromIso(cells[0]);
    if (!date) date = DayFromDotted(cells[0]);
    if (!date) {
      TJournalProblem problem;
      problem.reason = R::BadDate;
      problem.cell = Shown(cells[0]);
      return fail(lineNumber, std::move(problem));
    }
    row.date = *date;
    // The key is the day number, so one date written in both forms is still caught. emplace leaves
    // the earlier entry alone, which gives the line it was first on.
    const auto [seen, inserted] = dateLine.emplace(row.date, lineNumber);
    if (!inserted) {
      TJournalProblem problem;
      problem.reason = R::DateTwice;
      problem.cell = std::string(cells[0]);
      problem.firstLine = seen->second;
      return fail(lineNumber, std::move(problem));
    }
    for (int k = 0; k < kPapers; ++k) {
      const std::size_t width = timed ? 3 : 2;
      // For the second paper (k = 1) with minutes the cells are 4, 5 and 6; without minutes they
      // are 3 and 4.
      const std::string_view boughtCell = cells[1 + width * static_cast<std::size_t>(k)];
      const std::string_view returnedCell = cells[2 + width * static_cast<std::size_t>(k)];
      const std::string_view soldOutCell = timed ? cells[3 + width * static_cast<std::size_t>(k)] : std::string_view();
      const std::string boughtName = ColumnName("bought", k), returnedName = ColumnName("returned", k);
      TJournalProblem problem;
      if (boughtCell.empty() && returnedCell.empty()) {
        // The paper's entry stays empty, which marks it as not stocked. A minute alone is refused,
        // as there is nothing it could belong to.
        if (soldOutCell.empty()) continue;
        problem.reason = R::SellOutWithoutPaper;
        problem.column = ColumnName("soldout", k);
        problem.other = boughtName;
        return fail(lineNumber, std::move(problem));
      }
      if (boughtCell.empty()) {
        problem.reason = R::ReturnedWithoutBought;
        problem.column = boughtName;
        problem.other = returnedName;
        return fail(lineNumber, std::move(problem));
      }
      TPaperDay day;
      // Copies bought without copies handed back: an open day.
      day.open = returnedCell.empty();
      problem.reason = ReadCount(boughtCell, day.bought);
      problem.column = boughtName;
      problem.cell = problem.reason == R::Negative ? std::string(boughtCell) : Shown(boughtCell);
      // The returned cell is read only after the bought cell passed, so the leftmost bad cell is
      // the one named.
      if (problem.Ok() && !day.open) {
        problem.reason = ReadCount(returnedCell, day.returned);
        problem.column = returnedName;
        problem.cell = problem.reason == R::Negative ? std::string(returnedCell) : Shown(returnedCell);
      }
      if (!problem.Ok()) return fail(lineNumber, std::move(problem));
      if (day.returned > day.bought) {
        problem.reason = R::MoreReturned;
        problem.column = returnedName;
        problem.count = day.returned;
        problem.other = boughtName;
        problem.count2 = day.bought;
        return fail(lineNumber, std::move(problem));
      }
      // A count of copies sold that would keep the search busy for years
      // is a typo: refused before any run.
      if (!day.open && day.Sold() > longSearch) {
        problem.reason = R::LongSearch;
        problem.column = boughtName;
        problem.count = day.bought;
        problem.other = returnedName;
        problem.count2 = day.returned;
        problem.limit = longSearch;
        return fail(lineNumber, std::move(problem));
      }
      if (!soldOutCell.empty()) {
        // Must follow the counts: ReadSellOut judges the minute by the day's open mark, bought and
        // returned.
        problem = ReadSellOut(soldOutCell, k, hours, longSearch, day);
        if (!problem.Ok()) return fail(lineNumber, std::move(problem));
      }
      row.paper[static_cast<std::size_t>(k)] = day;
    }
    // A line with a date and no papers is kept as a day with nothing stocked.
    result.journal.rows.push_back(row);
  }
  // Reached by an empty file, or one with only blank lines or a sep line. A header without days is
  // a valid, empty journal.
  if (separator == 0) return failWith(0, R::NoHeader);
  std::sort(result.journal.rows.begin(), result.journal.rows.end(),
            [](const TJournalRow& a, const TJournalRow& b) { return a.date < b.date; });
  return result;
}

std::string WriteJournalText(const TSalesJournal& journal) {
  // Pointers are sorted, so the caller's journal keeps its order and no row is copied.
  std::vector<const TJournalRow*> rows;
  rows.reserve(journal.rows.size());
  for (const TJournalRow& row : journal.rows) rows.push_back(&row);
  std::sort(rows.begin(), rows.end(), [](const TJournalRow* a, const TJournalRow* b) { return a->date < b->date; });
  // A single minute anywhere gives every row the soldout cells, because the header holds for all
  // lines.
  const bool timed = HasSellOutTimes(journal);
  std::string out(timed ? kJournalTimedHeader : kJournalHeader);
  out += '\n';
  for (const TJournalRow* row : rows) {
    out += IsoFromDay(row->date);
    for (const std::optional<TPaperDay>& paper : row->paper) {
      // The commas are written whether or not there is a value, so each row has as many cells as
      // the header. An open day with 15 bought becomes "15,".
      out += ',';
      if (paper) out += IntegerToText(paper->bought);
      out += ',';
      if (paper && !paper->open) out += IntegerToText(paper->returned);
      if (timed) out += ',';
      if (timed && paper && paper->SoldOutTimed()) out += ClockFromMinute(paper->soldOutAt);
    }
    out += '\n';
  }
  return out;
}

}  // namespace gazety
