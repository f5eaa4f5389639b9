// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// What the CLI prints about the plan after a run: nothing (plain output),
// the --explain text after the usual lines, or the --json document that
// replaces them. The insight is computed once, from the run's record, for a
// run that completed or was stopped and reported a plan.
#pragma once

#include <cstdio>
#include <exception>
#include <string>

#include "command/CalculateCommand.h"
#include "command/FieldSet.h"
#include "command/RunRecord.h"
#include "insight/PlanInsight.h"
#include "journal/JournalReview.h"

namespace gazety {

struct TInsightRequest {
  bool explain = false;
  bool json = false;
  TTolerance tolerance;                     // 1 % of the best total unless --tolerance says otherwise
  const TJournalReport* journal = nullptr;  // with --journal: its part follows
};

// How the command ended: its outcome, or the failure that ended it.
struct TRunEnd {
  TCommandOutcome outcome = TCommandOutcome::Completed;
  std::exception_ptr failure;
};

void PrintInsight(std::FILE* stream, const TMemoryFieldSet& fields, const TRunRecord& record, const TRunEnd& end,
                  const std::string& separator, const TInsightRequest& request);

}  // namespace gazety
