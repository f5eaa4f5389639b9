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
  // With options.threads == 0, smaller searches run on the caller's thread
  // alone. An explicit thread count is always honoured.
  std::uint64_t minPlansForThreads = 1u << 21;
};

// Largest searchBound that gets per-paper tables (about 48 bytes per
// quantity and paper); above it every plan goes through EvaluatePlan. Such a
// search cannot finish in any useful time anyway; it only has to stop.
inline constexpr std::int32_t kTableBoundLimit = 1 << 16;

TSearchEnd SearchBestPlanTuned(const TPreparedScenario& scenario, TSearchObserver& observer,
                               const TSearchOptions& options, const TSearchTuning& tuning);

}  // namespace gazety
