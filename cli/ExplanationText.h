// The --explain text: the plan's per-paper table (what each paper is expected
// to sell, hand back and earn) and the near-optimal ranges, every number
// written with the project's decimal output and the separator in force.
#pragma once

#include <string>
#include <string_view>

#include "engine/PlanInsight.h"

namespace gazety {

// Lines ending in "\n".
std::string ExplanationText(const TPlanInsight& insight, std::string_view separator);

}  // namespace gazety
