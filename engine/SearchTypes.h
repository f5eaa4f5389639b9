// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The words every part of the plan search shares: who hears the search
// (TSearchObserver), how it is asked to stop (TStopFlag), how it ended
// (TSearchEnd) and what the caller asks of it (TSearchOptions, including
// which reports the observer needs). Below the tables, the pipeline, the
// report sender and the search itself, which all include it.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/PlanOutcome.h"

namespace gazety {

class TSearchObserver {
 public:
  virtual ~TSearchObserver() = default;
  virtual void OnProgress(std::int32_t x1) = 0;
  virtual void OnImprovement(const TPlanResult& result) = 0;
};

// Which of the direct loop's reports the observer needs.
enum class TReportMode {
  // Every report, in order (a trace of the run).
  Every,
  // Only the latest is ever shown (the window, the plain CLI): the search
  // still makes every OnProgress call in order, and the reports it makes are
  // a subsequence of the direct loop's, each between the same progress steps
  // as there, that ends, in a run that completes, with the direct loop's last
  // report. Before a stop or a failure it may have made fewer.
  LatestOnly,
};

// A request to stop a running search, set from any thread or a signal handler.
using TStopFlag = std::atomic<bool>;

inline bool StopRequested(const TStopFlag* stop) { return stop != nullptr && stop->load(std::memory_order_relaxed); }

// How a search, or any part of one (a unit of work, building its tables),
// ended.
enum class TSearchEnd { Completed, Stopped };

struct TSearchOptions {
  const TStopFlag* stop = nullptr;  // checked often; may be null
  unsigned threads = 0;             // worker threads; 0 = all hardware threads
                                    // (small searches then stay on the caller's
                                    // thread); the observer is always called on
                                    // the caller's thread
  TReportMode reports = TReportMode::Every;
};

}  // namespace gazety
