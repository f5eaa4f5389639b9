// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "engine/PlanOutcome.h"

#include "numeric/Exceptions.h"
#include "numeric/FloatStore.h"
#include "numeric/RoundedFormulas.h"

namespace gazety {

// Adds to what outcome already holds, so the caller passes a zeroed one. With n = 10 and two
// levels, 8 at weight 25 and 12 at weight 75, sold is 200 + 750 = 950, leftover 2 x 25 = 50 and
// shortage 2 x 75 = 150.
void ExpectPaper(const TDemandTable& table, std::int32_t n, TPaperOutcome& outcome) {
  const TExtended copies = static_cast<TExtended>(n);
  for (int i = 0; i < kLevels; ++i) {
    const std::int32_t d = table.shtuk[i];
    const TExtended w = table.weight[i];
    // Differences in 64 bits: levels near the ends of the 32-bit range
    // must not wrap.
    if (d >= n) {
      // Rounded to single at every level; one rounding after the loop could change the last bits.
      outcome.sold = StoreSingle(outcome.sold + copies * w);
      const std::int64_t missing = static_cast<std::int64_t>(d) - n;
      outcome.shortage = StoreSingle(outcome.shortage + static_cast<TExtended>(missing) * w);
    } else {
      outcome.sold = StoreSingle(outcome.sold + static_cast<TExtended>(d) * w);
      const std::int64_t unsold = static_cast<std::int64_t>(n) - d;
      outcome.leftover = StoreSingle(outcome.leftover + static_cast<TExtended>(unsold) * w);
    }
  }
}

// Half of the share goes to each of the two other papers: share 0.5 and shortage 150 give 37.5.
float SpillOf(float share, float shortage) { return StoreSingle((static_cast<TExtended>(share) * kHalf) * shortage); }

int AllocateSpill(TPaperOutcome& receiver, float a, float b) {
  // Kept aside because receiver.leftover is overwritten below.
  const float leftover = receiver.leftover;
  if (a == 0.0f && b == 0.0f) {
    receiver.extra = 0.0f;  // rule 7
    return 7;
  }
  if (a != 0.0f && b != 0.0f) {
    const TExtended offered = static_cast<TExtended>(a) + b;
    if (offered <= leftover) {
      receiver.extra = StoreSingle(offered);  // rule 1
      // Cannot go below zero: offered is at most leftover, itself a single, so rounding offered
      // cannot pass it. Leftover 30 with offers 10 and 15 gives extra 25 and leftover 5.
      receiver.leftover = StoreSingle(static_cast<TExtended>(leftover) - receiver.extra);
      return 1;
    }
  } else {
    const float offered = a != 0.0f ? a : b;
    if (offered <= leftover) {
      receiver.extra = offered;  // rules 5, 3
      receiver.leftover = StoreSingle(static_cast<TExtended>(leftover) - offered);
      return a != 0.0f ? 5 : 3;
    }
  }
  // Rules 2, 4, 6: all unsold copies are sold.
  receiver.extra = leftover;
  receiver.leftover = 0.0f;
  // Both offers being zero returned earlier, so a zero a here means b alone was offered.
  return a == 0.0f ? 4 : b == 0.0f ? 6 : 2;
}

// PurchaseCost is already negative, so it is added. Only an infinite result raises; a NaN is
// returned as it is.
float PaperProfit(const TPaperPrices& price, float sold, float extra, float leftover, std::int32_t n) {
  const float profit = UncheckedProfit(price, sold, extra, leftover, PurchaseCost(price, n));
  if (std::isinf(profit)) [[unlikely]]
    ThrowOverflow();  // as StoreSingle
  return profit;
}

// Three finite profits can still sum beyond the single range, hence a check of its own.
float PlanTotal(float p1, float p2, float p3) {
  const float total = SingleSum3(p1, p2, p3);
  if (std::isinf(total)) [[unlikely]]
    ThrowOverflow();  // as StoreSingle
  return total;
}

namespace {

// The one evaluation of a plan. `steps`, when not null, also receives what
// the plan went through; EvaluatePlan passes null, and inlining drops the
// recording.
inline TPlanResult Evaluate(const TPreparedScenario& scenario, std::int32_t x1, std::int32_t x2, std::int32_t x3,
                            TPlanEvaluation* steps) {
  const TPlanQuantities x{x1, x2, x3};
  std::array<TPaperOutcome, kPapers> paper{};
  for (int k = 0; k < kPapers; ++k) ExpectPaper(scenario.demand[k], x[k], paper[k]);
  // Every spill is fixed before any allocation, and AllocateSpill changes only the receiver's
  // extra and leftover, so the order of the three calls below does not affect the result.
  for (int k = 0; k < kPapers; ++k) paper[k].spill = SpillOf(scenario.share, paper[k].shortage);
  if (steps != nullptr) {
    // Must be copied here, since AllocateSpill reduces leftover.
    for (int k = 0; k < kPapers; ++k) steps->leftoverBeforeAllocation[k] = paper[k].leftover;
  }

  const int rule1 = AllocateSpill(paper[0], paper[1].spill, paper[2].spill);
  const int rule2 = AllocateSpill(paper[1], paper[0].spill, paper[2].spill);
  // Paper 2's spill comes first here, so rule 5 or 6 means only paper 2 made an offer, and rule 3
  // or 4 only paper 1.
  const int rule3 = AllocateSpill(paper[2], paper[1].spill, paper[0].spill);

  TPlanResult result;
  result.x = x;
  for (int k = 0; k < kPapers; ++k) {
    result.profit[k] = PaperProfit(scenario.price[k], paper[k].sold, paper[k].extra, paper[k].leftover, x[k]);
  }
  result.total = PlanTotal(result.profit[0], result.profit[1], result.profit[2]);
  if (steps != nullptr) {
    // Reached only when no step raised, so an overflow leaves these three fields unfilled.
    steps->paper = paper;
    steps->rule = {rule1, rule2, rule3};
    steps->result = result;
  }
  return result;
}

}  // namespace

TPlanEvaluation EvaluatePlanSteps(const TPreparedScenario& scenario, std::int32_t x1, std::int32_t x2,
                                  std::int32_t x3) {
  TPlanEvaluation steps;
  Evaluate(scenario, x1, x2, x3, &steps);
  return steps;
}

TPlanResult EvaluatePlan(const TPreparedScenario& scenario, std::int32_t x1, std::int32_t x2, std::int32_t x3) {
  return Evaluate(scenario, x1, x2, x3, nullptr);
}

// Turns only EOverflow into an empty result; any other exception still reaches the caller.
std::optional<TPlanResult> EvaluatePlanOrOverflow(const TPreparedScenario& scenario, const TPlanQuantities& x) {
  try {
    return Evaluate(scenario, x[0], x[1], x[2], nullptr);
  } catch (const EOverflow&) {
    return std::nullopt;
  }
}

}  // namespace gazety
