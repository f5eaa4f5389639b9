/*
 * Evaluates one paper's neighbouring quantities, with the other two fixed, to find how far the
 * chosen one can move within a money tolerance. ToleranceAmount turns a percentage into that money
 * amount. NearOptimalRange then steps down and up separately, each walk ending at its first miss,
 * so good totals beyond a dip are left out.
 */
#include "engine/NearOptimalRange.h"

#include <array>
#include <cmath>

#include "numeric/Exceptions.h"
#include "numeric/FloatStore.h"

namespace gazety {

namespace {

// EvaluatePlan's total, or nothing when the plan overflows.
bool TotalOf(const TPreparedScenario& scenario, std::array<std::int32_t, kPapers> x, int paper, std::int32_t q,
             float& total) {
  x[paper] = q;
  try {
    total = EvaluatePlan(scenario, x[0], x[1], x[2]).total;
    return true;
  } catch (const EOverflow&) {
    return false;
  }
}

}  // namespace

// The absolute value keeps the tolerance positive for a losing plan: 1 percent of a total of -250
// gives 2.5.
long double ToleranceAmount(const TTolerance& tolerance, float total) {
  if (tolerance.kind == TTolerance::Kind::Amount) return tolerance.value;
  return tolerance.value * kHundredth * std::fabs(static_cast<long double>(total));
}

TNearOptimalRange NearOptimalRange(const TPreparedScenario& scenario, const TPlanResult& plan, int paper,
                                   long double tolerance, std::int32_t walkLimit) {
  const long double floor = static_cast<long double>(plan.total) - tolerance;
  const std::int32_t chosen = plan.x[paper];
  auto near = [&](std::int32_t q) {
    float total = 0.0f;
    // An overflowing plan counts as a miss, so it ends the walk instead of raising.
    return TotalOf(scenario, plan.x, paper, q, total) && total >= floor;
  };

  TNearOptimalRange range;
  range.low = chosen;
  for (std::int32_t steps = 0;; ++steps) {
    // Tested before the step limit, so an end at 0 is never marked open.
    if (range.low <= 0) break;
    if (steps == walkLimit) {
      range.lowOpen = near(range.low - 1);  // open only where the run goes on
      break;
    }
    if (!near(range.low - 1)) break;
    --range.low;
  }
  range.high = chosen;
  for (std::int32_t steps = 0;; ++steps) {
    if (range.high >= scenario.searchBound) break;
    if (steps == walkLimit) {
      range.highOpen = near(range.high + 1);  // open only where the run goes on
      break;
    }
    if (!near(range.high + 1)) break;
    ++range.high;
  }
  return range;
}

}  // namespace gazety
