#include "PlanSearch.h"

namespace gazety {

namespace {

bool StopRequested(const TSearchOptions& options) {
  return options.stop != nullptr && options.stop->load(std::memory_order_relaxed);
}

}  // namespace

TSearchEnd SearchBestPlanDirect(const TPreparedScenario& scenario, TSearchObserver& observer,
                                const TSearchOptions& options) {
  // 64-bit counters: a bound of 2147483647 must not wrap the loops.
  const std::int64_t bound = scenario.searchBound;
  float best = 0.0f;
  for (std::int64_t x1 = 0; x1 <= bound; ++x1) {
    if (StopRequested(options)) return TSearchEnd::Stopped;
    observer.OnProgress(static_cast<std::int32_t>(x1));
    for (std::int64_t x2 = 0; x2 <= bound; ++x2) {
      if (StopRequested(options)) return TSearchEnd::Stopped;
      for (std::int64_t x3 = 0; x3 <= bound; ++x3) {
        if ((x3 & 0xFFF) == 0xFFF && StopRequested(options)) return TSearchEnd::Stopped;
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

TSearchEnd SearchBestPlan(const TPreparedScenario& scenario, TSearchObserver& observer,
                          const TSearchOptions& options) {
  return SearchBestPlanDirect(scenario, observer, options);
}

}  // namespace gazety
