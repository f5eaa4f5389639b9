// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "journal/JournalDemand.h"

#include <algorithm>
#include <optional>

namespace gazety {

// Turns journal rows into a demand estimate and a table of levels for each paper. Rows are
// filtered by weeks and weekday, each paper's observed days become observations, and these go to
// the estimate, which is then reduced to levels. An observation is either an exact demand or, when
// censored, a sell-out whose full demand is unknown; a usable sell-out minute turns the second
// kind into the first. A weekday with too few observations borrows those of all weekdays. Rows
// must come sorted by date, since the last one is taken as the newest.
std::vector<TJournalRow> FilterRows(const TSalesJournal& journal, const TJournalFilter& filter) {
  std::vector<TJournalRow> kept;
  if (journal.rows.empty()) return kept;
  const TJournalDay newest = journal.rows.back().date;
  for (const TJournalRow& row : journal.rows) {
    // With weeks = 1 and a newest day of 20801, days above 20794 stay: seven days, the newest
    // included. The newest day is that of the whole journal, whatever its weekday. The 64-bit sums
    // keep a large number of weeks from overflowing.
    if (filter.weeks > 0 && static_cast<std::int64_t>(row.date) <=
                                static_cast<std::int64_t>(newest) - 7 * static_cast<std::int64_t>(filter.weeks))
      continue;
    if (filter.weekday != 0 && WeekdayOf(row.date) != filter.weekday) continue;
    kept.push_back(row);
  }
  return kept;
}

TDemandObservation DayObservation(const TPaperDay& day, const TOpeningHours& hours) {
  if (day.SoldOut() && day.SoldOutTimed()) {
    // When the minute yields no demand, the day falls through and stays a censored sell-out.
    if (const std::optional<std::int32_t> demand = DemandFromSellOut(hours, day.bought, day.soldOutAt)) {
      return {*demand, false};
    }
  }
  return {day.Sold(), day.SoldOut()};
}

namespace {

// Some paper (`paper` < 0) or the paper `paper` bought on some of `rows`.
bool Stocked(const std::vector<TJournalRow>& rows, int paper) {
  return std::any_of(rows.begin(), rows.end(), [&](const TJournalRow& row) {
    for (int k = 0; k < kPapers; ++k) {
      const auto& day = row.paper[static_cast<std::size_t>(k)];
      // An open day counts here too, although it gives no observation.
      if ((paper < 0 || paper == k) && day && day->bought > 0) return true;
    }
    return false;
  });
}

std::int32_t WorkedDays(const std::vector<TJournalRow>& rows) {
  // Each row is tested as a list of its own, so a day counts once however many papers were bought.
  return static_cast<std::int32_t>(
      std::count_if(rows.begin(), rows.end(), [](const TJournalRow& row) { return Stocked({row}, -1); }));
}

}  // namespace

std::vector<TDemandObservation> PaperObservations(const std::vector<TJournalRow>& rows, int paper,
                                                  const TOpeningHours* hours) {
  std::vector<TDemandObservation> observations;
  for (const TJournalRow& row : rows) {
    const auto& day = row.paper[static_cast<std::size_t>(paper)];
    if (day && day->Observed()) {
      // Without hours the minutes are ignored, and every sell-out stays censored at the copies
      // sold.
      observations.push_back(hours ? DayObservation(*day, *hours) : TDemandObservation{day->Sold(), day->SoldOut()});
    }
  }
  return observations;
}

namespace {

// The observations of paper `paper` with the switchers taken out at `share`.
std::vector<TDemandObservation> OwnObservations(const std::vector<TJournalRow>& rows, int paper,
                                                const TOpeningHours& hours, TExtended share) {
  std::vector<TDemandObservation> observations;
  for (const TJournalRow& row : rows) {
    const auto& day = row.paper[static_cast<std::size_t>(paper)];
    if (!day || !day->Observed()) continue;
    TDemandObservation seen = DayObservation(*day, hours);
    // Only a day with copies left is reduced; a sold-out paper keeps its observation.
    if (!day->SoldOut() && share > 0) {
      std::int64_t unservedTwice = 0;
      for (int i = 0; i < kPapers; ++i) {
        const auto& other = row.paper[static_cast<std::size_t>(i)];
        if (i == paper || !other || !other->SoldOut() || !other->SoldOutTimed()) continue;
        const TDemandObservation theirs = DayObservation(*other, hours);
        // A censored sell-out adds nothing, as the number of buyers it turned away is unknown.
        if (!theirs.censored) unservedTwice += theirs.value - other->bought;
      }
      // The unserved buyers are halved, one half for each of the two other papers, and the result
      // is rounded. At a share of 0.5, 15 bought and a demand of 23 leave 8 unserved: 0.5 * 8 / 2
      // = 2 switched, so 17 sold count as 15.
      const std::int64_t switched = TruncateToInt64(share * static_cast<TExtended>(unservedTwice) * kHalf + kHalf);
      // More switchers than copies sold would go below zero, so the demand stops at 0.
      seen.value = static_cast<std::int32_t>(std::max<std::int64_t>(0, seen.value - switched));
    }
    observations.push_back(seen);
  }
  return observations;
}

// The timed sell-outs among a paper's days on `rows`, the copies bought on
// them and the demand they stand for.
void CountTimed(const std::vector<TJournalRow>& rows, int paper, const TOpeningHours& hours, TPaperDemand& demand) {
  for (const TJournalRow& row : rows) {
    const auto& day = row.paper[static_cast<std::size_t>(paper)];
    if (!day || !day->SoldOut() || !day->SoldOutTimed()) continue;
    const TDemandObservation seen = DayObservation(*day, hours);
    // Skipped days add to none of the three sums, so copies and demand cover the same days and can
    // be compared.
    if (seen.censored) continue;
    ++demand.timedSellOuts;
    demand.timedCopies += day->bought;
    demand.timedDemand += seen.value;
  }
}

}  // namespace

TJournalDemand DemandFromJournal(const TSalesJournal& journal, const TJournalFilter& filter, TDemandMethod method) {
  TJournalDemand demand;
  demand.filter = filter;
  const std::vector<TJournalRow> rows = FilterRows(journal, filter);
  std::vector<TJournalRow> everyWeekday;
  // The same weeks with any weekday. FilterRows reads only the weeks and the weekday, so the other
  // fields may stay at their defaults.
  if (filter.weekday != 0) everyWeekday = FilterRows(journal, {0, filter.weeks, {}});
  for (int k = 0; k < kPapers; ++k) {
    TPaperDemand& paper = demand.paper[static_cast<std::size_t>(k)];
    // The plain sales as demand read no minutes.
    const TOpeningHours* hours = method == TDemandMethod::Censored ? &filter.hours : nullptr;
    const auto observe = [&](const std::vector<TJournalRow>& chosen) {
      return hours != nullptr && filter.switchingShare > 0 ? OwnObservations(chosen, k, *hours, filter.switchingShare)
                                                           : PaperObservations(chosen, k, hours);
    };
    std::vector<TDemandObservation> observations = observe(rows);
    // Other papers were bought on this weekday but this one never was, so no other weekdays are
    // borrowed: the table gets a single level holding all worked days. If no paper was bought at
    // all, the fallback below applies instead.
    if (filter.weekday != 0 && !Stocked(rows, k) && Stocked(rows, -1)) {
      paper.notStocked = true;
      paper.table.levels = 1;
      paper.table.dnej[0] = WorkedDays(rows);
      continue;
    }
    const bool fallback = filter.weekday != 0 && static_cast<int>(observations.size()) < kWeekdayMinDays;
    if (fallback) {
      observations = observe(everyWeekday);
      paper.fallback = true;
    }
    // Counts over the same rows the observations came from, or the sell-out figures would not
    // match the estimate.
    if (method == TDemandMethod::Censored) CountTimed(fallback ? everyWeekday : rows, k, filter.hours, paper);
    paper.estimate = method == TDemandMethod::Censored ? EstimateDemand(observations) : SalesAsDemand(observations);
    paper.days = paper.estimate.days;
    paper.sellOuts = paper.estimate.sellOuts;
    // Without observed days the table stays as it was created, and ReduceToLevels is never given
    // zero days.
    if (paper.days > 0) paper.table = ReduceToLevels(paper.estimate.points, paper.days);
  }
  return demand;
}

}  // namespace gazety
