// What a plan expects to happen and how much a different quantity costs.
//
// Data flow: after a search, the prepared scenario and the plan found go in;
// out come (1) the plan's explanation per paper, taken from the same
// evaluation as EvaluatePlan (EvaluatePlanSteps), converted from
// percent-copies to copies; (2) for each paper the plan's total with that
// paper's quantity running over 0..searchBound and the other two fixed;
// (3) for each paper the contiguous run of quantities around the chosen one
// whose total stays within a tolerance of the plan's total. Everything is
// O(searchBound) evaluations; nothing here touches the search.
//
//   TPlanInsight insight = InsightOf(scenario, plan, TTolerance{});
//   insight.explanation.paper[0].sold      // copies sold to paper 1's buyers
//   insight.curve[1].points                // total against x2
//   insight.range[2].low, .high            // near-optimal x3
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/PlanOutcome.h"
#include "engine/Scenario.h"

namespace gazety {

// One paper of one plan. Amounts of copies are per day, in copies (the
// engine's percent-copies times 0.01, rounded to single); money is per day.
struct TPaperExplanation {
  std::int32_t quantity = 0;      // copies bought
  float demand = 0.0f;            // expected demand of the paper's own buyers
  float sold = 0.0f;              // sold to its own buyers
  float extra = 0.0f;             // sold to buyers who switched from the other two
  float leftover = 0.0f;          // handed back unsold, after allocation
  float leftoverBefore = 0.0f;    // unsold before the switching buyers came
  float shortage = 0.0f;          // own buyers who found it sold out
  float offered = 0.0f;           // of those, offered to the other papers (2 x spill)
  int rule = 7;                   // allocation rule applied to it (1 to 7)
  float sellOutPercent = 0.0f;    // chance of selling out, in percent
  float salesRevenue = 0.0f;      // (sold + extra) x prod
  float returnIncome = 0.0f;      // leftover x muk
  float purchaseCost = 0.0f;      // quantity x pok
  float profit = 0.0f;            // EvaluatePlan's profit, bit for bit
};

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

// How far below the plan's total a quantity may fall and still count as
// near-optimal: a percentage of |total| or an amount of money.
struct TTolerance {
  enum class Kind { Percent, Amount } kind = Kind::Percent;
  TExtended value = 1;  // not negative
};

// The tolerance in money for a plan with this total, in extended precision.
TExtended ToleranceAmount(const TTolerance& tolerance, float total);

// The quantities low..high of one paper, around the chosen one, whose totals
// (the other two fixed) are all at or above the plan's total minus the
// tolerance, with no overflow. The walk goes at most kRangeWalkLimit steps
// each way; an end that reached it is marked open (the run goes on beyond).
struct TNearOptimalRange {
  std::int32_t low = 0;
  std::int32_t high = 0;
  bool lowOpen = false;
  bool highOpen = false;
};

inline constexpr std::int32_t kRangeWalkLimit = 1 << 16;

TNearOptimalRange NearOptimalRange(const TPreparedScenario& scenario, const TPlanResult& plan, int paper,
                                   TExtended tolerance, std::int32_t walkLimit = kRangeWalkLimit);

// Everything above for one plan.
struct TPlanInsight {
  TPlanExplanation explanation;
  std::array<TProfitCurve, kPapers> curve;
  TTolerance tolerance;
  TExtended toleranceAmount = 0;
  std::array<TNearOptimalRange, kPapers> range;
};

TPlanInsight InsightOf(const TPreparedScenario& scenario, const TPlanResult& plan, const TTolerance& tolerance);

}  // namespace gazety
