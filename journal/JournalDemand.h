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
//
// Switchers: on a day another paper sold out at a noted minute and this
// one had copies left, what it sold holds the buyers who switched to it;
// with the filter's share they are taken out (rounded half up, never below
// 0), so the table is of the paper's own buyers, as the model wants it.
// (A paper's own timed sell-out is left as it is: its switchers came only
// after the other's sell-out, and its minute already speaks of its rate.)
//
// A sell-out with its minute (journal/SellOutHour.h) is an observation of
// the demand it stands for under the filter's opening hours and arrival
// profile, not a censored one: only sell-outs without a minute stay "at
// least what was bought" (and only they count in `sellOuts`, the blind
// spots and the learning order).
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "journal/DemandEstimate.h"
#include "journal/LevelReduction.h"
#include "journal/SalesJournal.h"
#include "journal/SellOutHour.h"

namespace gazety {

inline constexpr int kWeekdayMinDays = 4;

struct TJournalFilter {
  // {weekday, weeks} as before the hours were added still reads the same.
  TJournalFilter(int weekdayChosen = 0, int weeksChosen = 0, TOpeningHours hoursChosen = {}, TExtended shareChosen = 0)
      : weekday(weekdayChosen), weeks(weeksChosen), hours(std::move(hoursChosen)), switchingShare(shareChosen) {}
  int weekday = 0;      // 0: every day; 1 (Monday) .. 7 (Sunday)
  int weeks = 0;        // 0: every week; N: the last N weeks
  TOpeningHours hours;  // how a sell-out minute is read
  // The switching share in force (slu4ij x 0.01): the buyers another
  // paper's timed sell-out sent to this one, about share x U / 2 of its
  // unserved U, are taken out of this one's demand, since the model adds
  // them again. 0: nothing taken out.
  TExtended switchingShare = 0;
};

// The rows the filter keeps, in date order.
std::vector<TJournalRow> FilterRows(const TSalesJournal& journal, const TJournalFilter& filter);

// A paper's observations on `rows` (days it was stocked, open days left
// out); sell-out minutes read under `hours`, or left unread without them.
std::vector<TDemandObservation> PaperObservations(const std::vector<TJournalRow>& rows, int paper,
                                                  const TOpeningHours* hours = nullptr);

// The demand a journal day's paper stands for: what it sold with copies
// left over, what a timed sell-out stands for, or (censored) what was
// bought on a sell-out without a minute. For an observed day.
TDemandObservation DayObservation(const TPaperDay& day, const TOpeningHours& hours);

struct TPaperDemand {
  int days = 0;                  // days used; 0: no table
  int sellOuts = 0;              // of them sell-outs without a minute (censored)
  int timedSellOuts = 0;         // sell-outs with a minute, read as observations
  std::int64_t timedCopies = 0;  // the copies bought on those days
  std::int64_t timedDemand = 0;  // and the demand they stand for
  bool fallback = false;         // too few days on the weekday: every weekday's used
  bool notStocked = false;       // never stocked on the weekday: the table is demand 0, days == 0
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
