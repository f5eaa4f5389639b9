// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Expected outcome of one purchase plan: copies sold, shortage, leftovers,
// the spill-over of unmet demand between papers, each paper's profit and the
// total. All expectations are in percent-copies (copies x percentage weight).
//
// Every formula is evaluated in extended precision from single and integer
// operands and rounded to single once, when stored (StoreSingle), so the
// results are reproducible to the last bit. `EvaluatePlan` is the definition
// of a plan's result; faster searches must reproduce it exactly.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "numeric/FloatStore.h"
#include "numeric/RoundedFormulas.h"
#include "engine/Scenario.h"

namespace gazety {

struct TPaperOutcome {
  float sold = 0.0f;      // copies sold to the paper's own buyers
  float shortage = 0.0f;  // demand that found the paper sold out
  float leftover = 0.0f;  // unsold copies (reduced by spill-over sales)
  float spill = 0.0f;     // part of the shortage offered to each other paper
  float extra = 0.0f;     // copies sold to buyers of the other papers
};

// A plan: the quantities of papers 1, 2, 3.
using TPlanQuantities = std::array<std::int32_t, kPapers>;

// The plan x with paper k's quantity replaced by q.
inline TPlanQuantities WithQuantity(TPlanQuantities x, int paper, std::int32_t q) {
  x[paper] = q;
  return x;
}

struct TPlanResult {
  TPlanQuantities x{};                  // quantities of papers 1, 2, 3
  std::array<float, kPapers> profit{};  // expected daily profit per paper
  float total = 0.0f;
};

// Fills sold, shortage and leftover of one paper bought n times.
void ExpectPaper(const TDemandTable& table, std::int32_t n, TPaperOutcome& outcome);

// spill = (share x 0.5) x shortage, rounded to single.
float SpillOf(float share, float shortage);

// Sells the offered amounts a and b out of the receiving paper's leftover:
// fills `extra` and reduces `leftover`. Paper 1 is offered (a, b) = (spill 2,
// spill 3), paper 2 (spill 1, spill 3), paper 3 (spill 2, spill 1). With L
// the leftover before, exactly one of the allocation rules applies (zero
// tests exact; a + b formed in extended and compared with L unrounded):
//
//   rule  condition                  extra                  new leftover
//   1     a != 0, b != 0, a + b <= L  a + b, rounded         L - extra, rounded
//   2     a != 0, b != 0, a + b >  L  L                      0
//   3     a == 0, b != 0, b <= L      b                      L - b, rounded
//   4     a == 0, b != 0, b >  L      L                      0
//   5     b == 0, a != 0, a <= L      a                      L - a, rounded
//   6     b == 0, a != 0, a >  L      L                      0
//   7     a == 0, b == 0              0                      L unchanged
//
// "Rounded" is to single. The offer is sold as far as the unsold copies
// reach; when it does not fit, all of them are sold. Returns the rule applied.
int AllocateSpill(TPaperOutcome& receiver, float a, float b);

// (-n) x pok in extended precision: what the copies bought cost.
inline TExtended PurchaseCost(const TPaperPrices& price, std::int32_t n) {
  return static_cast<TExtended>(-static_cast<std::int64_t>(n)) * price.pok;
}

// ((sold + extra) x prod + leftover x muk) x 0.01 + cost in extended
// precision, rounded to single (+-inf or NaN beyond the single range). The
// one place this formula is named: PaperProfit stores it checked, the fast
// search unchecked; SingleOfLinear (numeric/RoundedFormulas.h) evaluates it
// the same on both extended backends.
inline float UncheckedProfit(const TPaperPrices& price, float sold, float extra, float leftover, TExtended cost) {
  return SingleOfLinear(sold, extra, price.prod, leftover, price.muk, kHundredth, cost);
}

// ((sold + extra) x prod + leftover x muk) x 0.01 + (-n) x pok, rounded.
float PaperProfit(const TPaperPrices& price, float sold, float extra, float leftover, std::int32_t n);

// profit1 + profit2 + profit3 in extended precision, rounded.
float PlanTotal(float p1, float p2, float p3);

// One plan's evaluation with everything it went through: each paper's
// outcome after allocation, its leftover before it, and the allocation rule
// applied to it. `result` is exactly EvaluatePlan's.
struct TPlanEvaluation {
  std::array<TPaperOutcome, kPapers> paper{};
  std::array<float, kPapers> leftoverBeforeAllocation{};
  std::array<int, kPapers> rule{};  // 1 to 7
  TPlanResult result;
};

// The whole plan, step by step. Raises EOverflow when a stored value leaves
// the single range.
TPlanEvaluation EvaluatePlanSteps(const TPreparedScenario& scenario, std::int32_t x1, std::int32_t x2, std::int32_t x3);

// The whole plan: the same evaluation as EvaluatePlanSteps, its result only.
TPlanResult EvaluatePlan(const TPreparedScenario& scenario, std::int32_t x1, std::int32_t x2, std::int32_t x3);

// EvaluatePlan's result, or nothing where it raises EOverflow.
std::optional<TPlanResult> EvaluatePlanOrOverflow(const TPreparedScenario& scenario, const TPlanQuantities& x);

}  // namespace gazety
