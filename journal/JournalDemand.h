// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The demand table a journal gives for a choice of days: the filter (all
// days, one weekday, the last N weeks), then per paper its days, the
// censored estimate (DemandEstimate) and its six levels (LevelReduction).
//
// "The last N weeks" are counted back from the journal's newest day: the
// days after (newest - 7 N). A weekday filter with fewer than
// kWeekdayMinDays days of a paper takes that paper's days of every weekday
// (within the weeks filter) instead, and says so (`fallback`): a handful of
// days is too few for a table of its own. But a paper never stocked on the
// weekday while the seller worked that weekday (other papers were bought)
// is not stocked that day (`notStocked`): its table is demand 0 on every
// such day, so its plan is 0, and it has no days to review. Otherwise a
// paper with no day in the choice has no table (`days == 0`); its fields
// are left as they are.
#pragma once

#include <array>
#include <vector>

#include "journal/DemandEstimate.h"
#include "journal/LevelReduction.h"
#include "journal/SalesJournal.h"

namespace gazety {

inline constexpr int kWeekdayMinDays = 4;

struct TJournalFilter {
  int weekday = 0;  // 0: every day; 1 (Monday) .. 7 (Sunday)
  int weeks = 0;    // 0: every week; N: the last N weeks
};

// The rows the filter keeps, in date order.
std::vector<TJournalRow> FilterRows(const TSalesJournal& journal, const TJournalFilter& filter);

// A paper's observations on `rows` (days it was stocked, open days left out).
std::vector<TDemandObservation> PaperObservations(const std::vector<TJournalRow>& rows, int paper);

struct TPaperDemand {
  int days = 0;             // days used; 0: no table
  int sellOuts = 0;         // of them sell-outs
  bool fallback = false;    // too few days on the weekday: every weekday's used
  bool notStocked = false;  // never stocked on the weekday: the table is demand 0, days == 0
  TDemandEstimate estimate;
  TLevelTable table;
};

struct TJournalDemand {
  TJournalFilter filter;
  std::array<TPaperDemand, kPapers> paper{};
};

enum class TDemandMethod { Censored, SalesAsDemand };

TJournalDemand DemandFromJournal(const TSalesJournal& journal, const TJournalFilter& filter,
                                 TDemandMethod method = TDemandMethod::Censored);

}  // namespace gazety
