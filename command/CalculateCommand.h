// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The Calculate command: field texts in, result texts and progress out.
//
// Reads the percentage, checks it (showing `InvalidShareMessage` and ending
// when it lies outside [0;100]), reads the prices, demand levels and day
// counts in the order of the field table (command/FieldTable.h), prepares
// the demand tables, sets the progress maximum and runs the plan search,
// writing every reported plan into the result fields in table order.
// Conversion, division and overflow failures leave it as exceptions
// (`EConvertError`, `EZeroDivide`, `EOverflow`) for the caller's error box.
// It keeps no state between runs. When asked, it leaves the scenario and
// the last plan reported in a TRunRecord (RunRecord.h) for the insight.
#pragma once

#include <string>

#include "command/FieldSet.h"
#include "command/RunRecord.h"
#include "insight/PlanInsight.h"
#include "engine/PlanSearch.h"

namespace gazety {

extern const char* const InvalidShareMessage;
extern const char* const InvalidShareCaption;

struct TCommandOptions {
  std::string separator = ",";      // the decimal separator in force
  const TStopFlag* stop = nullptr;  // a stop request ends the search early
  unsigned threads = 0;             // search threads; 0 = all hardware threads
  bool latestOnly = false;          // only the latest result is shown: the search
                                    // may leave out reports (TReportMode::LatestOnly)
  TRunRecord* record = nullptr;     // when set, receives the scenario and the last plan
};

enum class TCommandOutcome {
  Completed,      // the search ran to its end
  ShareRejected,  // the percentage message was shown; nothing else changed
  Stopped,        // a stop request ended the search; fields keep the last report
};

TCommandOutcome CalculateCommand(TFieldSet& fields, const TCommandOptions& options);

// Whether a run's plan can be explained: the run completed or was stopped
// (not ended by a failure or the percentage message) and reported a plan.
// The CLI and the window explain exactly these runs.
inline bool RunExplainable(TCommandOutcome outcome, bool failed, const TRunRecord& record) {
  return !failed && outcome != TCommandOutcome::ShareRejected && record.scenario && record.plan;
}

// How far the search of an explainable run got: a stopped one tried every
// plan whose first quantity lies below the last one it began.
inline TSearchReach ReachOf(TCommandOutcome outcome, const TRunRecord& record) {
  TSearchReach reach;
  reach.stopped = outcome == TCommandOutcome::Stopped;
  reach.x1 = record.x1.value_or(0);
  reach.bound = record.scenario ? record.scenario->searchBound : 0;
  return reach;
}

}  // namespace gazety
