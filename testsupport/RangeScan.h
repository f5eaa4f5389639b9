// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The near-optimal range of one paper by brute force: every quantity
// 0..searchBound judged first (EvaluatePlan's total, the others fixed, at or
// above the plan's total minus the tolerance, no overflow), then a walk from
// the chosen quantity while the neighbour is near. An end is open where the
// walk stopped at its limit while the run goes on. The reference the engine's
// NearOptimalRange is checked against, by the insight tests and the fuzz
// property alike.
#pragma once

#include <cstdint>
#include <limits>

#include "insight/PlanInsight.h"
#include "engine/PlanOutcome.h"
#include "engine/Scenario.h"

namespace gazety::test_support {

TNearOptimalRange ScanNearOptimalRange(const TPreparedScenario& scenario, const TPlanResult& plan, int paper,
                                       TExtended tolerance,
                                       std::int32_t walkLimit = std::numeric_limits<std::int32_t>::max());

}  // namespace gazety::test_support
