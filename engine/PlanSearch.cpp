// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "engine/PlanSearch.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/search/BestFirstSearch.h"
#include "engine/search/OrderedWalk.h"
#include "engine/search/PlanRegions.h"
#include "engine/PlanSearchTuning.h"
#include "engine/search/PlanSink.h"
#include "engine/search/PlanTables.h"
#include "engine/search/RowKernel.h"
#include "engine/search/SearchLimits.h"
#include "engine/search/SearchPipeline.h"
#include "engine/search/SearchReports.h"

namespace gazety {

TSearchEnd SearchBestPlanDirect(const TPreparedScenario& scenario, TSearchObserver& observer,
                                const TSearchOptions& options) {
  // 64-bit counters: a bound of 2147483647 must not wrap the loops.
  const std::int64_t bound = scenario.searchBound;
  float best = 0.0f;
  for (std::int64_t x1 = 0; x1 <= bound; ++x1) {
    if (StopRequested(options.stop)) return TSearchEnd::Stopped;
    observer.OnProgress(static_cast<std::int32_t>(x1));
    for (std::int64_t x2 = 0; x2 <= bound; ++x2) {
      if (StopRequested(options.stop)) return TSearchEnd::Stopped;
      for (std::int64_t x3 = 0; x3 <= bound; ++x3) {
        if (StopCheckDue(x3, kPlansPerStopCheck) && StopRequested(options.stop)) return TSearchEnd::Stopped;
        const TPlanResult r = EvaluatePlan(scenario, static_cast<std::int32_t>(x1), static_cast<std::int32_t>(x2),
                                           static_cast<std::int32_t>(x3));
        if (!(r.total < best)) {
          observer.OnImprovement(r);
          best = r.total;
        }
      }
    }
  }
  return TSearchEnd::Completed;
}

// ---------------------------------------------------------------------------
// The fast search.
//
// A plan's result comes from the tables when its total is finite, and from
// EvaluatePlan (the definition) otherwise, which then raises where it must.
// The tables hold ExpectPaper's and SpillOf's stored values per quantity
// (PlanTables.h); a row applies AllocateSpill's tests in AllocateSpill's
// order to them and evaluates each profit with PaperProfit's expression from
// the stored operands, so every profit and the total are bit-identical to
// EvaluatePlan's whenever that does not raise. When it raises, the fast total
// is non-finite: an overflowing stored value is +-inf, and every later step
// (sums, products with finite prices) keeps the total non-finite.
//
// Regions (PlanRegions.h) are boxes of plans with an upper bound of their
// totals; a region is skipped only where RegionMayOverflow is false, so a
// skipped region never holds the plan where the direct loop raises.
//
// Two walks use them: the visiting-order walk (OrderedWalk.h) and the
// best-first search (BestFirstSearch.h), each with its part of the argument;
// both evaluate rows with the row kernel (RowKernel.h).
// ---------------------------------------------------------------------------

namespace {

using namespace search_detail;

// Reports against the global best, through the caller's report sender.
class TCallerSink {
 public:
  TCallerSink(TReportSender& sender, const TStopFlag* stop) : sender_(sender), stop_(stop) {}
  void Report(const TPlanResult& r) {
    sender_.Report(r);
    best = r.total;
  }
  void Flush() { sender_.DeliverIfDue(); }
  void Refresh() {}
  bool Interrupted() const { return StopRequested(stop_); }
  float best = 0.0f;
  std::int64_t hintX2 = -1;

 private:
  TReportSender& sender_;
  const TStopFlag* stop_;
};
static_assert(PlanSink<TCallerSink>);

TSearchEnd SearchOnCallerThread(const TSearchContext& ctx, const TSearchOptions& options, TSearchObserver& observer) {
  TReportSender sender(observer, options.reports);
  TCallerSink sink(sender, options.stop);
  TOrderedWalk<TCallerSink> walk(ctx, sink);
  try {
    for (std::int64_t x1 = 0; x1 <= ctx.bound; ++x1) {
      if (StopRequested(options.stop)) {
        sender.Deliver();
        return TSearchEnd::Stopped;
      }
      sender.Progress(static_cast<std::int32_t>(x1));
      if (walk.Unit(x1) == TSearchEnd::Stopped) {
        sender.Deliver();
        return TSearchEnd::Stopped;
      }
    }
  } catch (...) {
    sender.Deliver();  // the reports made before the failure stand
    throw;
  }
  sender.Deliver();
  return TSearchEnd::Completed;
}

unsigned ThreadCount(const TPreparedScenario& scenario, const TSearchOptions& options, const TSearchTuning& tuning,
                     bool finiteInputs) {
  // A NaN total (possible only with non-finite inputs) breaks the replay
  // argument above (NaN is not ordered); such searches run on one thread.
  if (!finiteInputs) return 1;
#ifdef GAZETY_SINGLE_THREADED
  // Built without worker threads; the answer does not depend on their count.
  static_cast<void>(scenario), static_cast<void>(options), static_cast<void>(tuning);
  return 1;
#else
  constexpr unsigned kMaxThreads = 64;
  if (options.threads != 0) return std::min(options.threads, kMaxThreads);
  const std::uint64_t side = static_cast<std::uint64_t>(scenario.searchBound) + 1;
  const bool small = side < (1u << 21) && side * side * side < tuning.minPlansForThreads;
  if (small) return 1;
  return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
#endif
}

}  // namespace

TSearchEnd SearchBestPlanTuned(const TPreparedScenario& scenario, TSearchObserver& observer,
                               const TSearchOptions& options, const TSearchTuning& tuning) {
  const std::int64_t bound = scenario.searchBound;
  if (bound < 0) return TSearchEnd::Completed;

  TPlanTables tables;
  TRegionTrees trees;
  const bool useTables = tuning.tables && bound <= kTableBoundLimit;
  if (useTables) {
    if (BuildPlanTables(scenario, options.stop, tables) == TSearchEnd::Stopped) return TSearchEnd::Stopped;
    BuildRegionTrees(scenario, tables, trees);
    if (StopRequested(options.stop)) return TSearchEnd::Stopped;
  }

  const bool finiteInputs = FiniteInputs(scenario);
  const bool prune = useTables && tuning.prune && tables.prune;
  // Latest-only searches need not make every report where no plan can
  // overflow: the best-first search, or each unit's last best plan. Where
  // some plan may, each unit's last best plan below the first unit that
  // may hold one, and every report from there on (OrderedWalk.h).
  std::int64_t exactUnits = 0;
  if (prune && options.reports == TReportMode::LatestOnly) {
    exactUnits = FirstUnitMayOverflow(scenario, trees, OverflowTestBudget(bound));
  }
  const bool latestExact = exactUnits > bound;
  TSearchContext ctx{scenario,
                     bound,
                     useTables ? &tables : nullptr,
                     useTables ? &trees : nullptr,
                     prune,
                     tuning.bestFirstBudgetMinPlans};
  ctx.chunkLevel = tuning.orderedChunkLevel;
  ctx.chunkTrial = tuning.chunkTrial;
  const unsigned threads = ThreadCount(scenario, options, tuning, finiteInputs);
  if (latestExact && tuning.bestFirst) {
    float incumbent = 0.0f;
    std::int64_t incumbentX2 = -1;
    if (const std::optional<TSearchEnd> end =
            SearchBestFirst(ctx, options.stop, threads, observer, incumbent, incumbentX2)) {
      return *end;
    }
    ctx.lastOfUnitFloor = incumbent;  // what it found is not thrown away
    ctx.lastOfUnitHintX2 = incumbentX2;
  }
  ctx.lastOfUnit = exactUnits > 0 && tuning.lastOfUnit;
  ctx.lastOfUnitEnd = exactUnits;
  if (threads > 1) {
    const TUnitFunction unit = [&ctx](std::int64_t x1, TKeptPlans& kept) {
      return TOrderedWalk<TKeptPlans>(ctx, kept).Unit(x1);
    };
    if (const std::optional<TSearchEnd> end = RunPipeline(bound + 1, threads, options, unit, observer)) return *end;
  }
  return SearchOnCallerThread(ctx, options, observer);
}

TSearchEnd SearchBestPlan(const TPreparedScenario& scenario, TSearchObserver& observer, const TSearchOptions& options) {
  return SearchBestPlanTuned(scenario, observer, options, TSearchTuning{});
}

}  // namespace gazety
