// Switches of the fast plan search, for the benchmark and the differential
// tests. `SearchBestPlan` uses the defaults; every combination gives the same
// observer calls as `SearchBestPlanDirect`.
#pragma once

#include <cstdint>

#include "engine/PlanSearch.h"

namespace gazety {

struct TSearchTuning {
  bool tables = true;  // per-paper tables (up to kTableBoundLimit)
  bool prune = true;   // skip plans whose upper bound is below the best
  bool lastOfUnit = true;  // latest-only observers: each unit walked backwards
  // With options.threads == 0, searches of fewer plans run on the caller's
  // thread alone: below about 2^21 plans (B = 127) the whole search takes a
  // few milliseconds, less than starting the workers and handing their kept
  // plans over costs. An explicit thread count is always honoured.
  std::uint64_t minPlansForThreads = 1u << 21;
};

// How often long loops look at the stop request (and a long row hands its
// kept plans over). Each is a power of two, small enough that the loop
// answers a stop well within 50 ms even where every step is an EvaluatePlan.
inline constexpr std::int64_t kPlansPerStopCheck = 1 << 12;    // plans in a row
inline constexpr std::int64_t kEntriesPerStopCheck = 1 << 10;  // table entries
inline constexpr std::int64_t kChunksPerStopCheck = 1 << 4;    // bound chunks of paper 3

// True on every `interval`-th step i (0-based) of a loop.
inline constexpr bool StopCheckDue(std::int64_t i, std::int64_t interval) { return (i + 1) % interval == 0; }

// Largest searchBound that gets per-paper tables (about 48 bytes per
// quantity and paper); above it every plan goes through EvaluatePlan. Such a
// search cannot finish in any useful time anyway; it only has to stop.
inline constexpr std::int32_t kTableBoundLimit = 1 << 16;

TSearchEnd SearchBestPlanTuned(const TPreparedScenario& scenario, TSearchObserver& observer,
                               const TSearchOptions& options, const TSearchTuning& tuning);

}  // namespace gazety
