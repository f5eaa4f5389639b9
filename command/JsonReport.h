// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The --json document of one run: the input texts, the progress bar, the
// outcome, the result texts as the window shows them with their values as
// numbers, a failure as an error object, and for a completed or stopped run
// the plan's explanation, near-optimal ranges and profit curves. Built with
// nlohmann::json (keys in the order written here).
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "command/FieldSet.h"
#include "command/RunRecord.h"
#include "insight/PlanInsight.h"

namespace gazety {

struct TJsonError {
  std::string kind;     // "percentage", "conversion", "division_by_zero", "overflow", "error"
  std::string message;  // the exact message
  std::string shown;    // the text the CLI prints on stderr (the error box's text)
};

struct TJsonRun {
  std::string separator;
  std::string outcome;  // "completed", "stopped", "percentage_message", "error"
  std::int32_t progressMax = 0;
  std::int32_t progressPosition = 0;
  const TRunRecord* record = nullptr;
  const TPlanInsight* insight = nullptr;  // null when there is nothing to explain
  std::optional<TJsonError> error;
};

nlohmann::ordered_json JsonReport(const TFieldSet& fields, const TJsonRun& run);

}  // namespace gazety
