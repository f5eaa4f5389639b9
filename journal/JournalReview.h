// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// What the journal says about a plan: where the data cannot see, and how
// the days went against what the plan expects.
//
// Blind spots: a paper that sold out on more than half of its days, or
// whose largest sell-out lies at or above every day with copies left over
// (the estimate's completion was needed), never showed demand above the
// largest value the journal has seen: the largest sale with copies left
// over or the largest sell-out, whichever is larger. The learning order
// buys step = max(1, ceil(q / 5)) copies more than q, the larger of
// that value and the plan's own quantity, on ceil(3 x days / sell-outs)
// days (3 to 14): about three of them would have sold out before, and now
// show how far demand goes. Its cost is the expected total of the plan less
// that of the plan with this paper at the learning order, both evaluated on
// the journal's own table (EvaluatePlan): an upper bound, since the table
// puts no demand above the largest value seen.
//
// The days against the plan: each day's actual profit from the prices in
// force, sold x sale price + handed back x return price - bought x
// purchase price over the papers stocked that day with copies bought (days
// with none, and days with an open paper, are left out), their mean and the share of days
// on which some paper sold out.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/PlanOutcome.h"
#include "engine/Scenario.h"
#include "journal/JournalDemand.h"
#include "journal/SwitchingShare.h"

namespace gazety {

struct TBlindSpot {
  bool blind = false;
  bool mostlySoldOut = false;  // sold out on more than half of its days
  bool topSoldOut = false;     // the largest sell-out lies above every plain sale
  std::int32_t largestSellOut = 0;
  std::int32_t largestSeen = 0;    // the largest sale or sell-out: demand above it was never seen
  std::int32_t learningOrder = 0;  // above both largestSeen and the plan's quantity
  int learningDays = 0;
  bool costKnown = false;   // false where an evaluation overflows
  float costPerDay = 0.0f;  // expected profit given up on a learning day
  float cost = 0.0f;        // over the learning days
};

std::array<TBlindSpot, kPapers> BlindSpotsOf(const TJournalDemand& demand, const TPreparedScenario& table,
                                             const TPlanQuantities& plan);

struct TDayProfit {
  TJournalDay date = 0;
  float profit = 0.0f;
  bool soldOut = false;  // some paper sold out that day
};

struct TDaysAgainstPlan {
  std::vector<TDayProfit> days;  // in date order
  float mean = 0.0f;             // mean actual profit a day
  int soldOutDays = 0;
};

TDaysAgainstPlan DaysAgainstPlan(const std::vector<TJournalRow>& rows, const std::array<TPaperPrices, kPapers>& prices);

// One weekday's plan from its days (command/JournalFields runs it).
struct TWeekdayPlan {
  int weekday = 0;  // 1 (Monday) .. 7
  TJournalDemand demand;
  std::optional<TPlanResult> plan;       // when the run completed
  std::vector<std::string> resultTexts;  // the seven result texts after the run
  std::string error;                     // the message or error box text of a failed run
};

// The journal beside a run (command/JournalFields fills it).
struct TJournalReport {
  TJournalDemand demand;
  bool sellOutTimes = false;                // some day of the journal has a sell-out minute
  TSwitchingShare share;                    // with sellOutTimes
  bool planKnown = false;                   // the run left a table and a plan
  std::array<TBlindSpot, kPapers> blind{};  // with planKnown
  TDaysAgainstPlan days;                    // with the run's prices; empty without a table
  float expectedTotal = 0.0f;               // the plan's total (by the model), with planKnown
  bool byDaysKnown = false;
  float expectedByDays = 0.0f;             // the plan's mean day by day
  float p10 = 0.0f, p90 = 0.0f;            // the plan's 10th and 90th percentile day, with byDaysKnown
  int daysBelowP10 = 0, daysAboveP90 = 0;  // journal days whose actual profit fell below / rose above them
};

}  // namespace gazety
