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
// starts at 0.0), through a TReportSender. A unit that throws has its
// exception rethrown on the caller's thread once its kept plans are
// replayed. When the caller stops, fails or returns, the workers are
// abandoned and unwind at their next hand-over or interruption check.
//
// Why the replay gives the reports of one loop over all plans is the unit
// function's business (see PlanSearch.cpp): it must keep, in order, every
// plan whose total is not below the sink's `best`, and with a latest-only
// observer at least the last of those in the unit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/PlanOutcome.h"
#include "engine/PlanSearch.h"

namespace gazety {

inline constexpr std::size_t kKeptBlock = 512;
inline constexpr std::size_t kQueuedBlocks = 4;

// Units in flight at once: twice the workers and two more, so that a worker
// finding its next unit blocked behind a slow one still has work.
constexpr std::int64_t PipelineWindow(unsigned workers) { return 2 * static_cast<std::int64_t>(workers) + 2; }

class TPipeline;

// Where a unit function puts the plans it keeps.
class TKeptPlans {
 public:
  // Plans below this total need not be kept. Starts at 0.0 and carries over
  // from one unit to the next on the same worker; Refresh may raise it.
  float best = 0.0f;
  // Free for the unit function: carries over like `best` (the plan search
  // keeps the x2 of the last unit's best there).
  std::int64_t hintX2 = -1;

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
    if (block_.size() == kKeptBlock) Hand();
  }
  // A point where the caller may see the plans kept so far: hands them over
  // (for a latest-only observer, at most every kLatestReportInterval).
  void Flush();
  // Raises `best` to the caller's replayed best (the best over all plans of
  // earlier units).
  void Refresh();
  // True when the search was asked to stop or the caller no longer waits.
  bool Interrupted() const;

 private:
  friend class TPipeline;
  TKeptPlans(TPipeline& pipeline, bool latestOnly);
  void Hand();

  TPipeline& pipeline_;
  const bool latestOnly_;
  std::int64_t unit_ = 0;
  std::vector<TPlanResult> block_;
  std::int64_t lastHand_ = 0;  // steady clock ticks
};

using TUnitFunction = std::function<TSearchEnd(std::int64_t unit, TKeptPlans& kept)>;

// Runs units 0 .. units - 1 on `workers` threads and replays them on the
// calling thread. Returns nothing when no worker thread could be started
// (the caller then searches on its own thread).
std::optional<TSearchEnd> RunPipeline(std::int64_t units, unsigned workers, const TStopFlag* stop,
                                      const TUnitFunction& unit, TSearchObserver& observer);

}  // namespace gazety
