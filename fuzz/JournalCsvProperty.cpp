// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The journal-reader property: arbitrary bytes as a journal file either
// give one error that names the file, a line that exists and a reason, and
// no rows; or a journal whose rows are the file's non-empty data lines, by
// strictly rising date, each paper's counts whole with 0 <= handed back
// <= bought, a sell-out minute only on a sell-out of at least one copy and
// within the opening hours, that written back (with the soldout columns
// exactly when some day has a minute) reads as the same journal. From an accepted
// journal, each paper's censored estimate has positive masses on rising
// values adding up to 1, its six levels keep the days used, and (for up to
// ten days) it equals the redistribution model of testsupport/JournalModel.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzTargets.h"
#include "fuzz/PropertySupport.h"
#include "journal/JournalCsv.h"
#include "journal/JournalDemand.h"
#include "words/JournalReason.h"
#include "testsupport/JournalModel.h"

namespace gazety::fuzz {

namespace {

constexpr std::string_view kFileName = "days.csv";

// The lines of the file as the format reads them: LF ends a line, a CR
// before it belongs to the ending, a byte-order mark at the start is skipped.
std::vector<std::string_view> Lines(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const auto end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  }
  return lines;
}

// Whether every cell of `line`, split at `separator`, is empty once spaces,
// tabs and one pair of quotes around it are taken off.
bool OnlyEmptyCells(std::string_view line, char separator) {
  std::size_t start = 0;
  for (;;) {
    const auto at = line.find(separator, start);
    std::string_view cell = line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    const auto first = cell.find_first_not_of(" \t");
    cell = first == std::string_view::npos ? std::string_view()
                                           : cell.substr(first, cell.find_last_not_of(" \t") - first + 1);
    if (!cell.empty() && cell != "\"\"") return false;
    if (at == std::string_view::npos) return true;
    start = at + 1;
  }
}

}  // namespace

void CheckJournalCsv(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = AsText(data, size);
  const std::string where = "the journal " + Escaped(bytes);
  const TJournalParse got = ParseJournalText(bytes, kFileName);
  const std::string error = got.Ok() ? std::string() : JournalProblemText(got.problem, TLanguage::English);
  const std::vector<std::string_view> lines = Lines(bytes);

  if (!got.Ok()) {
    Require(got.journal.rows.empty(), "a rejected journal still has rows: " + where);
    const std::string prefix = std::string(kFileName) + ":";
    Require(error.starts_with(prefix), "the error " + Escaped(error) + " does not name the file: " + where);
    const std::string_view rest = std::string_view(error).substr(prefix.size());
    if (rest.starts_with(" ")) {
      Require(rest.size() > 1, "the error has no reason: " + where);
      return;
    }
    std::int64_t line = 0;
    std::size_t at = 0;
    while (at < rest.size() && rest[at] >= '0' && rest[at] <= '9' && line < 1'000'000'000)
      line = line * 10 + (rest[at++] - '0');
    Require(at > 0 && line >= 1 && line <= static_cast<std::int64_t>(lines.size()),
            "the error " + Escaped(error) + " names no line of the file: " + where);
    Require(rest.substr(at).starts_with(": ") && rest.size() > at + 2, "the error has no reason: " + where);
    return;
  }

  // The rows are the data lines that hold something.
  std::size_t header = 0;
  while (header < lines.size() && lines[header].find_first_not_of(" \t") == std::string_view::npos) ++header;
  Require(header < lines.size(), "accepted without a header: " + where);
  // A first line `sep=C` names the separator; the header follows it.
  const bool named =
      header == 0 && lines[0].size() == 5 && (lines[0].starts_with("sep=") || lines[0].starts_with("SEP="));
  const char separator = named ? lines[0][4] : lines[header].find(';') != std::string_view::npos ? ';' : ',';
  if (named) {
    ++header;
    while (header < lines.size() && lines[header].find_first_not_of(" \t") == std::string_view::npos) ++header;
  }
  std::size_t dataLines = 0;
  for (std::size_t n = header + 1; n < lines.size(); ++n) dataLines += OnlyEmptyCells(lines[n], separator) ? 0 : 1;
  Require(got.journal.rows.size() == dataLines, Num(static_cast<std::int64_t>(got.journal.rows.size())) +
                                                    " rows from " + Num(static_cast<std::int64_t>(dataLines)) +
                                                    " data lines: " + where);
  for (std::size_t r = 0; r < got.journal.rows.size(); ++r) {
    const TJournalRow& row = got.journal.rows[r];
    Require(r == 0 || got.journal.rows[r - 1].date < row.date, "rows not by rising date: " + where);
    for (const auto& paper : row.paper) {
      if (!paper) continue;
      Require(paper->returned >= 0 && paper->returned <= paper->bought && paper->bought <= kJournalCountLimit,
              "counts out of bounds on " + IsoFromDay(row.date) + ": " + where);
      Require(!paper->SoldOutTimed() ||
                  (paper->returned == 0 && paper->bought > 0 && WithinHours(TOpeningHours{}, paper->soldOutAt)),
              "a sell-out minute where none can be on " + IsoFromDay(row.date) + ": " + where);
    }
  }
  const std::string written = WriteJournalText(got.journal);
  Require(written.starts_with(HasSellOutTimes(got.journal) ? kJournalTimedHeader : kJournalHeader) &&
              written[HasSellOutTimes(got.journal) ? kJournalTimedHeader.size() : kJournalHeader.size()] == '\n',
          "written with the wrong header: " + Escaped(written) + ": " + where);
  const TJournalParse again = ParseJournalText(written, "written");
  Require(again.Ok() && again.journal == got.journal,
          "the journal written as " + Escaped(written) +
              " does not read back: " + Escaped(JournalProblemText(again.problem, TLanguage::English)) + ": " + where);

  const TJournalDemand demand = DemandFromJournal(got.journal, {});
  for (int k = 0; k < kPapers; ++k) {
    const TPaperDemand& paper = demand.paper[static_cast<std::size_t>(k)];
    const std::vector<TDemandObservation> observations = PaperObservations(got.journal.rows, k, &demand.filter.hours);
    Require(paper.days == static_cast<int>(observations.size()), "days used differ: " + where);
    if (paper.days == 0) continue;
    TExtended sum = 0;
    for (std::size_t i = 0; i < paper.estimate.points.size(); ++i) {
      Require(paper.estimate.points[i].mass > 0 &&
                  (i == 0 || paper.estimate.points[i - 1].value < paper.estimate.points[i].value),
              "estimate of paper " + Num(k + 1) + " not positive on rising values: " + where);
      sum = sum + paper.estimate.points[i].mass;
    }
    Require(Abs(sum - 1) < ExtendedFromParts(false, 1, -40),
            "estimate of paper " + Num(k + 1) + " does not add up to 1: " + where);
    std::int64_t days = 0;
    for (std::int32_t d : paper.table.dnej) days += d;
    Require(days == paper.days, "the six levels of paper " + Num(k + 1) + " lose days: " + where);
    if (observations.size() > 10) continue;
    std::vector<model::TModelDay> modelDays;
    for (const TDemandObservation& o : observations) modelDays.push_back({o.value, o.censored});
    const auto want = model::RedistributeToTheRight(modelDays);
    Require(want.size() == paper.estimate.points.size(),
            "estimate of paper " + Num(k + 1) + " has other values than the model: " + where);
    auto it = want.begin();
    for (const TDemandPoint& p : paper.estimate.points) {
      const double m = model::ToDouble(it->second);
      Require(p.value == it->first && std::abs(ToDouble(p.mass) - m) <= 1e-15,
              "estimate of paper " + Num(k + 1) + " differs from the model at " + Num(p.value) + ": " + where);
      ++it;
    }
  }
}

}  // namespace gazety::fuzz
