// Exhaustive search for the best purchase plan.
//
// Every plan (x1, x2, x3) with each quantity in 0..searchBound is visited in
// lexicographic order (x3 fastest). The observer hears `OnProgress(x1)` once
// per outer quantity, and `OnImprovement(r)` for every plan whose total is
// not below the best total so far (which starts at 0.0), so ties go to the
// later plan and the last report of a run is the answer.
//
// `SearchBestPlanDirect` is the definition: `EvaluatePlan` for every plan in
// visiting order. `SearchBestPlan` gives the same observer calls, in the same
// order and with the same values, for every scenario; for an observer that
// asks for the latest report only, a subsequence of them (see LatestOnly).
// Both stop early when `stop` is set; the calls made until then are a prefix
// of a full run's (a subsequence, for a latest-only observer).
//
// Data flow of the fast search: PlanTables (per-paper values and pruning
// bounds) -> units of work, one per x1 (PlanSearch.cpp) -> on the caller's
// thread, or on workers through SearchPipeline -> SearchReports -> observer.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/PlanOutcome.h"
#include "engine/Scenario.h"

namespace gazety {

class TSearchObserver {
 public:
  virtual ~TSearchObserver() = default;
  virtual void OnProgress(std::int32_t x1) = 0;
  virtual void OnImprovement(const TPlanResult& result) = 0;
  // True when the observer only ever shows the latest report (the window,
  // the plain CLI). `SearchBestPlan` may then leave out reports: it still
  // makes every OnProgress call, and the reports it makes are a subsequence
  // of the direct loop's that holds, for every x1, the last report the direct
  // loop makes there (so the run ends with the same report). Whatever it
  // delivers before a stop was reported by the direct loop before that point.
  virtual bool LatestOnly() const { return false; }
};

// A request to stop a running search, set from any thread or a signal handler.
using TStopFlag = std::atomic<bool>;

inline bool StopRequested(const TStopFlag* stop) {
  return stop != nullptr && stop->load(std::memory_order_relaxed);
}

// How a search, or any part of one (a unit of work, building its tables),
// ended.
enum class TSearchEnd { Completed, Stopped };

struct TSearchOptions {
  const TStopFlag* stop = nullptr;  // checked often; may be null
  unsigned threads = 0;             // worker threads; 0 = all hardware threads
                                    // (small searches then stay on the caller's
                                    // thread); the observer is always called on
                                    // the caller's thread
};

TSearchEnd SearchBestPlanDirect(const TPreparedScenario& scenario, TSearchObserver& observer,
                                const TSearchOptions& options = {});

TSearchEnd SearchBestPlan(const TPreparedScenario& scenario, TSearchObserver& observer,
                          const TSearchOptions& options = {});

}  // namespace gazety
