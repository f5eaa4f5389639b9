// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The worker pipeline of the plan search: units of work on worker threads,
// their kept plans replayed in order on the caller's thread.
//
// A search is cut into units 0 .. units - 1 (the plan search uses one per
// x1). Workers take units in order, at most PipelineWindow(workers) ahead of
// the unit the caller replays, and search each with the unit function into a
// TKeptPlans sink. The sink hands kept plans over in blocks of kKeptBlock
// (when a block is full, and at the unit's Flush points); a unit holds at
// most kQueuedBlocks unreplayed blocks, beyond which its worker waits for
// the caller (back-pressure: memory stays bounded even when every plan is
// kept). The caller replays unit after unit: OnProgress(unit), then every
// kept plan whose total is not below the replay's running best (which
// starts at 0.0), through a TReportSender in the run's report mode. A unit that throws has its
// exception rethrown on the caller's thread once its kept plans are
// replayed. When the caller stops, fails or returns, the workers are
// abandoned and unwind at their next hand-over or interruption check.
//
// Why the replay gives the reports of one loop over all plans is the unit
// function's business (see PlanSearch.cpp): it must keep, in order, every
// plan whose total is not below the sink's `best`, and for a latest-only run
// at least the last of those in the unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "engine/PlanOutcome.h"
#include "engine/search/PlanSink.h"
#include "engine/search/SearchReports.h"
#include "engine/SearchTypes.h"

namespace gazety {

inline constexpr std::size_t kKeptBlock = 512;
inline constexpr std::size_t kQueuedBlocks = 4;

// Units in flight at once: twice the workers and two more, so that a worker
// finding its next unit blocked behind a slow one still has work.
constexpr std::int64_t PipelineWindow(unsigned workers) { return 2 * static_cast<std::int64_t>(workers) + 2; }

class TPipeline;

// Where a unit function puts the plans it keeps (a PlanSink).
class TKeptPlans {
 public:
  // Plans below this total need not be kept. Starts at 0.0 and carries over
  // from one unit to the next on the same worker; Refresh may raise it.
  float best = 0.0f;
  std::int64_t hintX2 = -1;  // carries over like `best`

  void Report(const TPlanResult& r) {
    best = r.total;
    if (latestOnly_) {
      // Only the last kept plan of a unit is ever delivered; a later one
      // replaces the one held.
      if (block_.empty()) {
        block_.push_back(r);
      } else {
        block_.back() = r;
      }
      return;
    }
    block_.push_back(r);
    if (block_.size() == kKeptBlock) Hand(false);
  }
  // A point where the caller may see the plans kept so far: hands them over
  // (for a latest-only run, when the report throttle is due).
  void Flush();
  // Raises `best` to the caller's replayed best (the best over all plans of
  // earlier units).
  void Refresh();
  // True when the search was asked to stop or the caller no longer waits.
  bool Interrupted() const;

 private:
  friend class TPipeline;
  TKeptPlans(TPipeline& pipeline, bool latestOnly);
  // The one hand-over of kept plans to the caller; `last` also ends the unit.
  void Hand(bool last, TSearchEnd end = TSearchEnd::Completed, std::exception_ptr error = nullptr);

  TPipeline& pipeline_;
  const bool latestOnly_;
  std::int64_t unit_ = 0;
  std::vector<TPlanResult> block_;
  TReportThrottle throttle_;
};
static_assert(PlanSink<TKeptPlans>);

using TUnitFunction = std::function<TSearchEnd(std::int64_t unit, TKeptPlans& kept)>;

// Runs units 0 .. units - 1 on `workers` threads and replays them on the
// calling thread. Returns nothing when no worker thread could be started
// (the caller then searches on its own thread).
// options.stop and options.reports are honoured; options.threads is not
// read (`workers` is the count).
std::optional<TSearchEnd> RunPipeline(std::int64_t units, unsigned workers, const TSearchOptions& options,
                                      const TUnitFunction& unit, TSearchObserver& observer);

}  // namespace gazety
