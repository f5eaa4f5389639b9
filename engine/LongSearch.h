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

#include "engine/search/SearchLimits.h"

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

// A duration as a front end says it: the largest unit that fits at least
// once and how many whole ones, or `beyond` past 2,000,000,000 years.
//   AboutDurationOf(10'800) -> {3, Hour}   AboutDurationOf(59) -> {59, Second}
enum class TDurationUnit { Year, Day, Hour, Minute, Second };
struct TAboutDuration {
  std::uint64_t count = 0;
  TDurationUnit unit = TDurationUnit::Second;
  bool beyond = false;
};

inline TAboutDuration AboutDurationOf(std::uint64_t seconds) {
  struct TUnit {
    std::uint64_t seconds;
    TDurationUnit unit;
  };
  constexpr TUnit kUnits[] = {{31'557'600, TDurationUnit::Year},
                              {86'400, TDurationUnit::Day},
                              {3'600, TDurationUnit::Hour},
                              {60, TDurationUnit::Minute},
                              {1, TDurationUnit::Second}};
  for (const TUnit& unit : kUnits) {
    if (seconds >= unit.seconds || unit.unit == TDurationUnit::Second) {
      const std::uint64_t count = seconds / unit.seconds;
      return {count, unit.unit, count > 2'000'000'000};
    }
  }
  return {};
}

}  // namespace gazety
