// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/JournalCsv.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "numeric/NumberText.h"
#include "numeric/TextLines.h"
#include "numeric/Utf8.h"

namespace gazety {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kColumns = 1 + 2 * kPapers;

std::string_view Trimmed(std::string_view cell) {
  while (!cell.empty() && (cell.front() == ' ' || cell.front() == '\t')) cell.remove_prefix(1);
  while (!cell.empty() && (cell.back() == ' ' || cell.back() == '\t')) cell.remove_suffix(1);
  if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"' &&
      cell.substr(1, cell.size() - 2).find('"') == std::string_view::npos) {
    cell = cell.substr(1, cell.size() - 2);
  }
  return cell;
}

std::vector<std::string_view> Cells(std::string_view line, char separator) {
  std::vector<std::string_view> cells;
  for (;;) {
    const auto at = line.find(separator);
    cells.push_back(Trimmed(line.substr(0, at)));
    if (at == std::string_view::npos) return cells;
    line.remove_prefix(at + 1);
  }
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  // Long cells are cut so that an error stays one readable line.
  quoted.append(text.substr(0, 40));
  if (text.size() > 40) quoted.append("...");
  quoted.push_back('\'');
  return quoted;
}

// A count cell: 1 to 9 decimal digits, or a minus sign before them.
// Empty when the cell is fine, else the reason.
std::string ReadCount(std::string_view cell, std::string_view column, std::int32_t& value) {
  const bool negative = !cell.empty() && cell.front() == '-';
  const std::string_view digits = negative ? cell.substr(1) : cell;
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::string(column) + " " + Quoted(cell) + " is not a whole number";
  }
  const std::string_view significant = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
  if (significant.size() > 9) return std::string(column) + " " + Quoted(cell) + " is too large";
  std::int32_t v = 0;
  for (char c : significant) v = v * 10 + (c - '0');
  if (negative && v != 0) return std::string(column) + " is negative (" + std::string(cell) + ")";
  value = v;
  return "";
}

}  // namespace

TJournalParse ParseJournalText(std::string_view bytes, std::string_view fileName) {
  TJournalParse result;
  const auto fail = [&](int line, const std::string& reason) {
    result.journal.rows.clear();
    result.error = std::string(fileName);
    if (line > 0) result.error.append(":").append(std::to_string(line));
    result.error.append(": ").append(reason);
    return result;
  };
  if (bytes.size() > kJournalFileLimit) return fail(0, "larger than 16 MiB");
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());

  char separator = 0;
  std::map<TJournalDay, int> dateLine;
  int lineNumber = 0;
  while (!bytes.empty()) {
    ++lineNumber;
    std::string_view line = TakeLine(bytes);
    if (line.find('\0') != std::string_view::npos) return fail(lineNumber, "NUL byte");
    if (!IsValidUtf8(line)) return fail(lineNumber, "invalid UTF-8");

    if (separator == 0) {
      if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
      const char candidate = line.find(';') != std::string_view::npos ? ';' : ',';
      const std::vector<std::string_view> names = Cells(line, candidate);
      const std::vector<std::string_view> expected = Cells(kJournalHeader, ',');
      if (names != expected) {
        return fail(lineNumber, "unknown header (expected '" + std::string(kJournalHeader) + "', ',' or ';')");
      }
      separator = candidate;
      continue;
    }
    const std::vector<std::string_view> cells = Cells(line, separator);
    if (std::all_of(cells.begin(), cells.end(), [](std::string_view c) { return c.empty(); })) continue;
    if (cells.size() != kColumns) {
      return fail(lineNumber, std::to_string(cells.size()) + " cells, expected " + std::to_string(kColumns));
    }
    TJournalRow row;
    const std::optional<TJournalDay> date = DayFromIso(cells[0]);
    if (!date) return fail(lineNumber, "date " + Quoted(cells[0]) + " is not a date YYYY-MM-DD");
    row.date = *date;
    const auto [seen, inserted] = dateLine.emplace(row.date, lineNumber);
    if (!inserted) {
      return fail(lineNumber,
                  "date " + std::string(cells[0]) + " twice (first on line " + std::to_string(seen->second) + ")");
    }
    for (int k = 0; k < kPapers; ++k) {
      const std::string_view boughtCell = cells[static_cast<std::size_t>(1 + 2 * k)];
      const std::string_view returnedCell = cells[static_cast<std::size_t>(2 + 2 * k)];
      std::string boughtName = "bought", returnedName = "returned";
      boughtName.push_back(static_cast<char>('1' + k));
      returnedName.push_back(static_cast<char>('1' + k));
      if (boughtCell.empty() && returnedCell.empty()) continue;
      if (boughtCell.empty()) return fail(lineNumber, boughtName + " is empty but " + returnedName + " is not");
      TPaperDay day;
      // Copies bought without copies handed back: an open day.
      day.open = returnedCell.empty();
      std::string reason = ReadCount(boughtCell, boughtName, day.bought);
      if (reason.empty() && !day.open) reason = ReadCount(returnedCell, returnedName, day.returned);
      if (!reason.empty()) return fail(lineNumber, reason);
      if (day.returned > day.bought) {
        return fail(lineNumber, "more handed back than bought (" + returnedName + " " + IntegerToText(day.returned) +
                                    " > " + boughtName + " " + IntegerToText(day.bought) + ")");
      }
      row.paper[static_cast<std::size_t>(k)] = day;
    }
    result.journal.rows.push_back(row);
  }
  if (separator == 0) return fail(0, "no header line (expected '" + std::string(kJournalHeader) + "')");
  std::sort(result.journal.rows.begin(), result.journal.rows.end(),
            [](const TJournalRow& a, const TJournalRow& b) { return a.date < b.date; });
  return result;
}

std::string WriteJournalText(const TSalesJournal& journal) {
  std::vector<const TJournalRow*> rows;
  rows.reserve(journal.rows.size());
  for (const TJournalRow& row : journal.rows) rows.push_back(&row);
  std::sort(rows.begin(), rows.end(), [](const TJournalRow* a, const TJournalRow* b) { return a->date < b->date; });
  std::string out(kJournalHeader);
  out += '\n';
  for (const TJournalRow* row : rows) {
    out += IsoFromDay(row->date);
    for (const std::optional<TPaperDay>& paper : row->paper) {
      out += ',';
      if (paper) out += IntegerToText(paper->bought);
      out += ',';
      if (paper && !paper->open) out += IntegerToText(paper->returned);
    }
    out += '\n';
  }
  return out;
}

}  // namespace gazety
