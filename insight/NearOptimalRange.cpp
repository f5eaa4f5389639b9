// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "insight/NearOptimalRange.h"

#include <cmath>
#include <optional>

#include "numeric/FloatStore.h"

namespace gazety {

// Turns a tolerance into money, then walks one paper's quantity away from the chosen one, down and
// then up, a copy at a time. Each step re-evaluates the plan with the other two fixed. The first
// total below the floor, or an overflow, ends that side, so near-optimal quantities beyond such a
// gap are left out.
TExtended ToleranceAmount(const TTolerance& tolerance, float total) {
  if (tolerance.kind == TTolerance::Kind::Amount) return tolerance.value;
  return tolerance.value * kHundredth * Abs(static_cast<TExtended>(total));
}

TNearOptimalRange NearOptimalRange(const TPreparedScenario& scenario, const TPlanResult& plan, int paper,
                                   TExtended tolerance, std::int32_t walkLimit) {
  const TExtended floor = static_cast<TExtended>(plan.total) - tolerance;
  const std::int32_t chosen = plan.x[paper];
  auto near = [&](std::int32_t q) {
    const std::optional<TPlanResult> r = EvaluatePlanOrOverflow(scenario, WithQuantity(plan.x, paper, q));
    return r && r->total >= floor;
  };

  TNearOptimalRange range;
  range.low = chosen;
  for (std::int32_t steps = 0;; ++steps) {
    if (range.low <= 0) break;
    // With a limit of 3 and 10 chosen, low stops at 7 and one more evaluation, of 6, decides
    // lowOpen.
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
