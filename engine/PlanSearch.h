// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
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
// order and with the same values, for every scenario; with
// `TReportMode::LatestOnly` a subsequence of them (SearchTypes.h). Both stop
// early when `stop` is set; the calls made until then are a prefix of a full
// run's (a subsequence, for a latest-only run).
//
// Data flow of the fast search: PlanTables (per-paper values) -> PlanRegions
// (bounds over boxes of plans) -> PlanSearch.cpp: for a latest-only run
// whose plans cannot overflow, one best-first search over the whole cube
// (on the caller's thread and workers sharing one incumbent), then the
// progress steps with the answer among them; otherwise units of
// work, one per x1, each a walk over its regions in visiting order, on the
// caller's thread or on workers through SearchPipeline -> SearchReports ->
// observer.
#pragma once

#include "engine/PlanOutcome.h"
#include "engine/Scenario.h"
#include "engine/SearchTypes.h"

namespace gazety {

TSearchEnd SearchBestPlanDirect(const TPreparedScenario& scenario, TSearchObserver& observer,
                                const TSearchOptions& options = {});

TSearchEnd SearchBestPlan(const TPreparedScenario& scenario, TSearchObserver& observer,
                          const TSearchOptions& options = {});

// SearchBestPlan with its switches set (PlanSearchTuning.h), for the
// benchmarks and the differential tests; every setting gives the same
// observer calls.
struct TSearchTuning;
TSearchEnd SearchBestPlanTuned(const TPreparedScenario& scenario, TSearchObserver& observer,
                               const TSearchOptions& options, const TSearchTuning& tuning);

}  // namespace gazety
