// What one run of the Calculate command leaves for explaining its result:
// the prepared scenario once it exists and the last plan written into the
// result fields. The command fills it when asked to (TCommandOptions::record);
// the CLI and the window turn it into a plan insight afterwards.
#pragma once

#include <optional>

#include "engine/PlanOutcome.h"
#include "engine/Scenario.h"

namespace gazety {

struct TRunRecord {
  std::optional<TPreparedScenario> scenario;
  std::optional<TPlanResult> plan;  // the last plan reported, if any
};

}  // namespace gazety
