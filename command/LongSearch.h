// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Searches that go plan by plan: above kTableBoundLimit the search has no
// per-paper tables and no bounds, and evaluates every one of the (B + 1)^3
// plans, which for such B takes years. The front ends say so at once, with
// an estimate from the direct loop's rate on one thread (about 9 million
// plans a second on the machine the project is measured on):
//   PlanByPlan(66000) -> false     PlanByPlan(1048577) -> true
//   PlanByPlanSeconds(1048577, 2) -> about 6.4e10 (some 2,000 years)
#pragma once

#include <cstdint>

#include "engine/SearchLimits.h"

namespace gazety {

inline constexpr bool PlanByPlan(std::int64_t searchBound) { return searchBound > kTableBoundLimit; }

// Whole seconds, saturating at 2^63.
inline std::uint64_t PlanByPlanSeconds(std::int64_t searchBound, unsigned threads) {
  constexpr std::uint64_t kPlansPerSecond = 9'000'000;
  const std::uint64_t side = static_cast<std::uint64_t>(searchBound) + 1;
  const std::uint64_t perSecond = kPlansPerSecond * (threads == 0 ? 1 : threads);
  // side^3 / perSecond without overflow: side < 2^31.
  const std::uint64_t square = side * side;  // < 2^62
  const std::uint64_t limit = std::uint64_t{1} << 63;
  if (square / perSecond > limit / side) return limit;
  return square / perSecond * side + (square % perSecond) * side / perSecond;
}

}  // namespace gazety
