// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "insight/PlanInsight.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "numeric/Exceptions.h"
#include "numeric/FloatStore.h"

namespace gazety {

namespace {

// Percent-copies to copies, for showing only (never raises).
float Copies(TExtended percentCopies) { return static_cast<float>(percentCopies * kHundredth); }

}  // namespace

// Evaluates the plan once and reads each figure from those steps, so the parts agree with the
// result; only the demand and the selling-out chance are summed here, from the demand table.
TPlanExplanation ExplainPlan(const TPreparedScenario& scenario, const TPlanQuantities& x) {
  const TPlanEvaluation steps = EvaluatePlanSteps(scenario, x[0], x[1], x[2]);
  TPlanExplanation explanation;
  explanation.result = steps.result;
  for (int k = 0; k < kPapers; ++k) {
    const TDemandTable& table = scenario.demand[k];
    const TPaperPrices& price = scenario.price[k];
    const TPaperOutcome& outcome = steps.paper[k];
    TPaperExplanation& paper = explanation.paper[k];

    TExtended demand = 0;
    TExtended allWeight = 0;
    TExtended sellOutWeight = 0;
    // Weights are in percent, so demand comes out in percent-copies. Levels 100, 200 and 300 with
    // weights 20, 50 and 30 give 21000, shown as 210 copies; a quantity of 200 sells out with
    // weight 80 of 100.
    for (int i = 0; i < kLevels; ++i) {
      const TExtended w = table.weight[i];
      demand += static_cast<TExtended>(table.shtuk[i]) * w;
      allWeight += w;
      // A level equal to the quantity sells it out, as in ExpectPaper.
      if (table.shtuk[i] >= x[k]) sellOutWeight += w;
    }

    paper.quantity = x[k];
    paper.demand = Copies(demand);
    paper.sold = Copies(outcome.sold);
    paper.extra = Copies(outcome.extra);
    paper.leftover = Copies(outcome.leftover);
    paper.leftoverBefore = Copies(steps.leftoverBeforeAllocation[k]);
    paper.shortage = Copies(outcome.shortage);
    paper.offered = Copies(TExtended(2) * outcome.spill);
    paper.rule = steps.rule[k];
    // Dividing by the summed weights keeps this a share even where they do not add up to 100; a
    // table with no weight at all gives NaN instead of a division by zero.
    paper.sellOutPercent =
        allWeight == 0 ? std::numeric_limits<float>::quiet_NaN() : static_cast<float>(sellOutWeight / allWeight * 100);
    // The three parts of the profit formula, as UncheckedProfit groups them.
    paper.salesRevenue =
        static_cast<float>((static_cast<TExtended>(outcome.sold) + outcome.extra) * price.prod * kHundredth);
    paper.returnIncome = static_cast<float>(static_cast<TExtended>(outcome.leftover) * price.muk * kHundredth);
    paper.purchaseCost = static_cast<float>(-PurchaseCost(price, x[k]));
    paper.profit = steps.result.profit[k];
  }
  return explanation;
}

// Picks the quantities first, every one or an even sample, then evaluates the plan at each, so the
// points come out ascending and without repeats.
TProfitCurve ProfitCurve(const TPreparedScenario& scenario, const TPlanQuantities& x, int paper,
                         std::size_t pointLimit) {
  const std::int64_t bound = scenario.searchBound;
  std::vector<std::int64_t> quantities;
  // A limit below 2 also takes the full curve, since the sampling divides by pointLimit - 1.
  if (static_cast<std::uint64_t>(bound) + 1 <= pointLimit || pointLimit < 2) {
    quantities.reserve(static_cast<std::size_t>(bound) + 1);
    for (std::int64_t q = 0; q <= bound; ++q) quantities.push_back(q);
  } else {
    const std::int64_t steps = static_cast<std::int64_t>(pointLimit) - 1;
    quantities.reserve(pointLimit + 3);
    // Both ends are hit exactly: bound 100 with a limit of 5 gives 0, 25, 50, 75, 100. The product
    // is taken in 64 bits before the division.
    for (std::int64_t i = 0; i <= steps; ++i) quantities.push_back(i * bound / steps);
    // Up to three points come on top of the limit, hence the reserve above. For a chosen 40 they
    // are 39, 40 and 41; 64 bits keep the + 1 from overflowing.
    for (std::int64_t q = std::int64_t{x[paper]} - 1; q <= std::int64_t{x[paper]} + 1; ++q) {
      if (q >= 0 && q <= bound) quantities.push_back(q);
    }
    std::sort(quantities.begin(), quantities.end());
    // std::unique drops only adjacent repeats, so it relies on the sort before it.
    quantities.erase(std::unique(quantities.begin(), quantities.end()), quantities.end());
  }

  TProfitCurve curve;
  curve.points.reserve(quantities.size());
  for (const std::int64_t q : quantities) {
    TCurvePoint point;
    point.quantity = static_cast<std::int32_t>(q);
    const std::optional<TPlanResult> r = EvaluatePlanOrOverflow(scenario, WithQuantity(x, paper, point.quantity));
    // An overflowing quantity keeps its point, so readers must check the flag before using the
    // total of 0.
    point.overflow = !r;
    point.total = r ? r->total : 0.0f;
    curve.points.push_back(point);
  }
  return curve;
}

std::int32_t SearchedPercent(const TSearchReach& reach) {
  if (!reach.stopped) return 100;
  const std::int64_t done = std::max<std::int64_t>(0, reach.x1);
  // The bound + 1 counts the first quantities 0..bound: x1 = 50 with bound 199 gives 5000 / 200 =
  // 25.
  return static_cast<std::int32_t>(done * 100 / (std::int64_t{reach.bound} + 1));
}

// The order matters: the ranges need the tolerance in money, and the safer plan needs the ranges
// and the days. Only that last step is handed `stop`; the curves and ranges run to their end
// regardless.
TPlanInsight InsightOf(const TPreparedScenario& scenario, const TPlanResult& plan, const TTolerance& tolerance,
                       const TSearchReach& reach, const std::atomic<bool>* stop) {
  TPlanInsight insight;
  insight.reach = reach;
  insight.explanation = ExplainPlan(scenario, plan.x);
  insight.tolerance = tolerance;
  insight.toleranceAmount = ToleranceAmount(tolerance, plan.total);
  for (int k = 0; k < kPapers; ++k) {
    insight.curve[k] = ProfitCurve(scenario, plan.x, k);
    insight.range[k] = NearOptimalRange(scenario, plan, k, insight.toleranceAmount);
  }
  const TDayKinds kinds = DayKindsOf(scenario);
  insight.days = DayByDayOf(kinds, plan.x);
  insight.safer = SaferPlanOf(scenario, kinds, plan, insight.days, insight.range, insight.toleranceAmount, stop);
  return insight;
}

}  // namespace gazety
