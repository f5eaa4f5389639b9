// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// How much a different quantity of one paper costs: the tolerance below
// the plan's total that still counts as near-optimal, and the contiguous run
// of quantities around the chosen one whose total (the other two fixed)
// stays within it. O(width of the run) EvaluatePlan calls.
#pragma once

#include <cstdint>

#include "engine/PlanOutcome.h"
#include "engine/Scenario.h"

namespace gazety {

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

}  // namespace gazety
