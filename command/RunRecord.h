// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// What one run of the Calculate command leaves for explaining its result:
// the prepared scenario once it exists, the last plan written into the
// result fields and how far the search got. The command fills it when asked to (TCommandOptions::record);
// the CLI and the window turn it into a plan insight afterwards.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/PlanOutcome.h"
#include "engine/Scenario.h"

namespace gazety {

struct TRunRecord {
  std::optional<TPreparedScenario> scenario;
  std::optional<TPlanResult> plan;  // the last plan reported, if any
  std::optional<std::int32_t> x1;   // the last first quantity the search began
};

}  // namespace gazety
