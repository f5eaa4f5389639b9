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

#include "numeric/FloatStore.h"
#include "engine/Scenario.h"

namespace gazety {

struct TPaperOutcome {
  float sold = 0.0f;      // copies sold to the paper's own buyers
  float shortage = 0.0f;  // demand that found the paper sold out
  float leftover = 0.0f;  // unsold copies (reduced by spill-over sales)
  float spill = 0.0f;     // part of the shortage offered to each other paper
  float extra = 0.0f;     // copies sold to buyers of the other papers
};

struct TPlanResult {
  std::array<std::int32_t, kPapers> x{};  // quantities of papers 1, 2, 3
  std::array<float, kPapers> profit{};    // expected daily profit per paper
  float total = 0.0f;
};

// Fills sold, shortage and leftover of one paper bought n times.
void ExpectPaper(const TDemandTable& table, std::int32_t n, TPaperOutcome& outcome);

// spill = (share x 0.5) x shortage, rounded to single.
float SpillOf(float share, float shortage);

// Sells the offered amounts a and b out of the receiving paper's leftover:
// fills `extra` and reduces `leftover`. Returns the rule applied (1 to 7).
int AllocateSpill(TPaperOutcome& receiver, float a, float b);

// (-n) x pok in extended precision: what the copies bought cost.
inline long double PurchaseCost(const TPaperPrices& price, std::int32_t n) {
  return static_cast<long double>(-static_cast<std::int64_t>(n)) * price.pok;
}

// ((sold + extra) x prod + leftover x muk) x 0.01 + cost in extended
// precision, before the rounding to single. The one place this formula is
// written: PaperProfit stores it checked, the fast search unchecked.
inline long double ProfitExtended(const TPaperPrices& price, float sold, float extra, float leftover,
                                  long double cost) {
  const long double revenue =
      (static_cast<long double>(sold) + extra) * price.prod + static_cast<long double>(leftover) * price.muk;
  return revenue * kHundredth + cost;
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
TPlanEvaluation EvaluatePlanSteps(const TPreparedScenario& scenario, std::int32_t x1, std::int32_t x2,
                                  std::int32_t x3);

// The whole plan: EvaluatePlanSteps(...).result.
TPlanResult EvaluatePlan(const TPreparedScenario& scenario, std::int32_t x1, std::int32_t x2, std::int32_t x3);

}  // namespace gazety
