// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// What a plan expects to happen and how much a different quantity costs.
//
// Data flow: after a search, the prepared scenario and the plan found go in;
// out come (1) the plan's explanation per paper, taken from the same
// evaluation as EvaluatePlan (EvaluatePlanSteps), converted from
// percent-copies to copies; (2) for each paper the plan's total with that
// paper's quantity running over 0..searchBound and the other two fixed;
// (3) for each paper the contiguous run of quantities around the chosen one
// whose total stays within a tolerance of the plan's total (NearOptimalRange.h);
// (4) the plan day by day (DayByDay.h) and (5) a safer plan in the box of the
// ranges (SaferPlan.h). (1) to (4) are O(searchBound) evaluations, (5) is
// bounded by its evaluation limit; nothing here touches the search.
//
//   TPlanInsight insight = InsightOf(scenario, plan, TTolerance{});
//   insight.explanation.paper[0].sold      // copies sold to paper 1's buyers
//   insight.curve[1].points                // total against x2
//   insight.range[2].low, .high            // near-optimal x3
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "insight/DayByDay.h"
#include "insight/NearOptimalRange.h"
#include "engine/PlanOutcome.h"
#include "insight/SaferPlan.h"
#include "engine/Scenario.h"

namespace gazety {

// One paper of one plan. Amounts of copies are per day, in copies (the
// engine's percent-copies times 0.01, rounded to single); money is per day.
struct TPaperExplanation {
  std::int32_t quantity = 0;    // copies bought
  float demand = 0.0f;          // expected demand of the paper's own buyers
  float sold = 0.0f;            // sold to its own buyers
  float extra = 0.0f;           // sold to buyers who switched from the other two
  float leftover = 0.0f;        // handed back unsold, after allocation
  float leftoverBefore = 0.0f;  // unsold before the switching buyers came
  float shortage = 0.0f;        // own buyers who found it sold out
  float offered = 0.0f;         // of those, offered to the other papers (2 x spill)
  std::int32_t rule = 7;        // allocation rule applied to it (1 to 7)
  float sellOutPercent = 0.0f;  // chance of selling out, in percent
  float salesRevenue = 0.0f;    // (sold + extra) x prod
  float returnIncome = 0.0f;    // leftover x muk
  float purchaseCost = 0.0f;    // quantity x pok
  float profit = 0.0f;          // EvaluatePlan's profit, bit for bit
};

// How a fact is written: whole copies, a count without unit, expected
// copies, a chance in percent, or money.
enum class TFactKind { WholeCopies, Index, Copies, Percent, Money };

// One fact of a paper's explanation as every presenter shows it: the member
// holding it (a decimal or a whole number) and its key in the JSON document.
// Its labels live with the presenters' words, in tables that follow this one
// (FactLabels.h): English in cli/EnglishLabels.h, Russian in
// words/InsightLabels.h.
struct TExplanationFact {
  std::string_view jsonKey;
  TFactKind kind = TFactKind::Copies;
  float TPaperExplanation::*decimal = nullptr;
  std::int32_t TPaperExplanation::*whole = nullptr;
};

// The facts in the order every presenter lists them. A new fact is a member
// above, its computation in ExplainPlan, one row here and its label in each
// label table.
inline constexpr TExplanationFact kPaperFacts[] = {
    {"quantity", TFactKind::WholeCopies, nullptr, &TPaperExplanation::quantity},
    {"expected_demand", TFactKind::Copies, &TPaperExplanation::demand},
    {"sold", TFactKind::Copies, &TPaperExplanation::sold},
    {"extra", TFactKind::Copies, &TPaperExplanation::extra},
    {"leftover", TFactKind::Copies, &TPaperExplanation::leftover},
    {"leftover_before_allocation", TFactKind::Copies, &TPaperExplanation::leftoverBefore},
    {"shortage", TFactKind::Copies, &TPaperExplanation::shortage},
    {"offered_to_others", TFactKind::Copies, &TPaperExplanation::offered},
    {"allocation_rule", TFactKind::Index, nullptr, &TPaperExplanation::rule},
    {"sell_out_percent", TFactKind::Percent, &TPaperExplanation::sellOutPercent},
    {"sales_revenue", TFactKind::Money, &TPaperExplanation::salesRevenue},
    {"return_income", TFactKind::Money, &TPaperExplanation::returnIncome},
    {"purchase_cost", TFactKind::Money, &TPaperExplanation::purchaseCost},
    {"profit", TFactKind::Money, &TPaperExplanation::profit},
};

namespace fact_table {

constexpr bool OneMemberEach() {
  for (const TExplanationFact& f : kPaperFacts) {
    if ((f.decimal == nullptr) == (f.whole == nullptr)) return false;
    if ((f.whole != nullptr) != (f.kind == TFactKind::WholeCopies || f.kind == TFactKind::Index)) return false;
  }
  return true;
}

constexpr bool Distinct() {
  for (std::size_t i = 0; i < std::size(kPaperFacts); ++i) {
    for (std::size_t j = i + 1; j < std::size(kPaperFacts); ++j) {
      const TExplanationFact& a = kPaperFacts[i];
      const TExplanationFact& b = kPaperFacts[j];
      if (a.jsonKey == b.jsonKey) return false;
      if (a.decimal != nullptr && a.decimal == b.decimal) return false;
      if (a.whole != nullptr && a.whole == b.whole) return false;
    }
  }
  return true;
}

}  // namespace fact_table

static_assert(fact_table::OneMemberEach(), "a fact needs exactly one member, of the type its kind writes");
static_assert(fact_table::Distinct(), "two facts share a member or a key");
// Every member is 4 bytes; a member without a row changes the size.
static_assert(std::size(kPaperFacts) * 4 == sizeof(TPaperExplanation), "a member of TPaperExplanation has no fact");

struct TPlanExplanation {
  std::array<TPaperExplanation, kPapers> paper{};
  TPlanResult result;  // EvaluatePlan's result, bit for bit
};

// The explanation of any plan. Raises EOverflow where EvaluatePlan does.
TPlanExplanation ExplainPlan(const TPreparedScenario& scenario, const TPlanQuantities& x);

struct TCurvePoint {
  std::int32_t quantity = 0;
  float total = 0.0f;     // EvaluatePlan's total; 0 when it overflowed
  bool overflow = false;  // the plan's evaluation raised EOverflow
};

struct TProfitCurve {
  std::vector<TCurvePoint> points;  // ascending quantities
};

// Above this many points a curve is sampled evenly (keeping the chosen
// quantity and its neighbours).
inline constexpr std::size_t kCurvePointLimit = 20000;

// The plan's total with paper k's quantity replaced by each of 0..searchBound
// (or an even sample of them), the other two fixed.
TProfitCurve ProfitCurve(const TPreparedScenario& scenario, const TPlanQuantities& x, int paper,
                         std::size_t pointLimit = kCurvePointLimit);

// How far the search that found the plan got. A stopped search searched
// every plan whose first quantity is below `x1` (of 0..bound); its plan is
// the best found so far, and everything relative to it says so.
struct TSearchReach {
  bool stopped = false;
  std::int32_t x1 = 0;
  std::int32_t bound = 0;
};

// Whole percent of the plans a stopped search went through (rounded down).
std::int32_t SearchedPercent(const TSearchReach& reach);

// Everything above for one plan, its day-by-day view and a safer plan.
struct TPlanInsight {
  TSearchReach reach;
  TPlanExplanation explanation;
  std::array<TProfitCurve, kPapers> curve;
  TTolerance tolerance;
  TExtended toleranceAmount = 0;
  std::array<TNearOptimalRange, kPapers> range;
  TDayByDay days;
  TSaferPlan safer;
};

// `stop` ends the safer plan's search early (its status is then Stopped).
TPlanInsight InsightOf(const TPreparedScenario& scenario, const TPlanResult& plan, const TTolerance& tolerance,
                       const TSearchReach& reach = {}, const std::atomic<bool>* stop = nullptr);

}  // namespace gazety
