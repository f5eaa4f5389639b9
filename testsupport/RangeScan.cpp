// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "testsupport/RangeScan.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace gazety::test_support {

// Fills a table of flags, one per quantity, by evaluating the plan with only this paper changed,
// then widens the range from the chosen quantity over that table, downwards and upwards.
TNearOptimalRange ScanNearOptimalRange(const TPreparedScenario& scenario, const TPlanResult& plan, int paper,
                                       TExtended tolerance, std::int32_t walkLimit) {
  const TExtended floor = static_cast<TExtended>(plan.total) - tolerance;
  std::vector<bool> near(static_cast<std::size_t>(scenario.searchBound) + 1);
  for (std::int32_t q = 0; q <= scenario.searchBound; ++q) {
    const std::optional<TPlanResult> r = EvaluatePlanOrOverflow(scenario, WithQuantity(plan.x, paper, q));
    // An overflow gives no result, so that quantity ends a run as a poor total does.
    near[static_cast<std::size_t>(q)] = r && static_cast<TExtended>(r->total) >= floor;
  }
  const std::int32_t chosen = plan.x[paper];
  TNearOptimalRange range{chosen, chosen, false, false};
  while (range.low > 0 && near[static_cast<std::size_t>(range.low - 1)]) {
    // Tested once the next neighbour is known to be near: chosen 10, limit 3 and 6 near stop at 7,
    // open.
    if (chosen - range.low == walkLimit) {
      range.lowOpen = true;
      break;
    }
    --range.low;
  }
  while (range.high < scenario.searchBound && near[static_cast<std::size_t>(range.high + 1)]) {
    if (range.high - chosen == walkLimit) {
      range.highOpen = true;
      break;
    }
    ++range.high;
  }
  return range;
}

}  // namespace gazety::test_support
