// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "journal/JournalDemand.h"

#include <algorithm>

namespace gazety {

std::vector<TJournalRow> FilterRows(const TSalesJournal& journal, const TJournalFilter& filter) {
  std::vector<TJournalRow> kept;
  if (journal.rows.empty()) return kept;
  const TJournalDay newest = journal.rows.back().date;
  for (const TJournalRow& row : journal.rows) {
    if (filter.weeks > 0 && static_cast<std::int64_t>(row.date) <=
                                static_cast<std::int64_t>(newest) - 7 * static_cast<std::int64_t>(filter.weeks))
      continue;
    if (filter.weekday != 0 && WeekdayOf(row.date) != filter.weekday) continue;
    kept.push_back(row);
  }
  return kept;
}

namespace {

// Some paper (`paper` < 0) or the paper `paper` bought on some of `rows`.
bool Stocked(const std::vector<TJournalRow>& rows, int paper) {
  return std::any_of(rows.begin(), rows.end(), [&](const TJournalRow& row) {
    for (int k = 0; k < kPapers; ++k) {
      const auto& day = row.paper[static_cast<std::size_t>(k)];
      if ((paper < 0 || paper == k) && day && day->bought > 0) return true;
    }
    return false;
  });
}

std::int32_t WorkedDays(const std::vector<TJournalRow>& rows) {
  return static_cast<std::int32_t>(
      std::count_if(rows.begin(), rows.end(), [](const TJournalRow& row) { return Stocked({row}, -1); }));
}

}  // namespace

std::vector<TDemandObservation> PaperObservations(const std::vector<TJournalRow>& rows, int paper) {
  std::vector<TDemandObservation> observations;
  for (const TJournalRow& row : rows) {
    const auto& day = row.paper[static_cast<std::size_t>(paper)];
    if (day && day->Observed()) observations.push_back({day->Sold(), day->SoldOut()});
  }
  return observations;
}

TJournalDemand DemandFromJournal(const TSalesJournal& journal, const TJournalFilter& filter, TDemandMethod method) {
  TJournalDemand demand;
  demand.filter = filter;
  const std::vector<TJournalRow> rows = FilterRows(journal, filter);
  std::vector<TJournalRow> everyWeekday;
  if (filter.weekday != 0) everyWeekday = FilterRows(journal, {0, filter.weeks});
  for (int k = 0; k < kPapers; ++k) {
    TPaperDemand& paper = demand.paper[static_cast<std::size_t>(k)];
    std::vector<TDemandObservation> observations = PaperObservations(rows, k);
    if (filter.weekday != 0 && !Stocked(rows, k) && Stocked(rows, -1)) {
      paper.notStocked = true;
      paper.table.levels = 1;
      paper.table.dnej[0] = WorkedDays(rows);
      continue;
    }
    if (filter.weekday != 0 && static_cast<int>(observations.size()) < kWeekdayMinDays) {
      observations = PaperObservations(everyWeekday, k);
      paper.fallback = true;
    }
    paper.estimate = method == TDemandMethod::Censored ? EstimateDemand(observations) : SalesAsDemand(observations);
    paper.days = paper.estimate.days;
    paper.sellOuts = paper.estimate.sellOuts;
    if (paper.days > 0) paper.table = ReduceToLevels(paper.estimate.points, paper.days);
  }
  return demand;
}

}  // namespace gazety
