// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Switches of the fast plan search, for the benchmark and the differential
// tests (`SearchBestPlanTuned`, declared in PlanSearch.h above this header).
// `SearchBestPlan` uses the defaults; every combination gives the same
// observer calls as `SearchBestPlanDirect`.
#pragma once

#include <cstdint>

#include "engine/search/SearchLimits.h"

namespace gazety {

struct TSearchTuning {
  bool tables = true;     // per-paper tables (up to kTableBoundLimit)
  bool prune = true;      // skip regions whose upper bound is below the best
  bool bestFirst = true;  // latest-only runs: one best-first search of the cube
  // Latest-only runs without it (or after it gave up): the visiting-order
  // walk reports each unit's last best plan only.
  bool lastOfUnit = true;
  // With options.threads == 0, searches of fewer plans run on the caller's
  // thread alone: below about 2^21 plans (B = 127) the whole search takes a
  // few milliseconds, less than starting the workers and handing their kept
  // plans over costs. An explicit thread count is always honoured.
  std::uint64_t minPlansForThreads = 1u << 21;
  // The best-first search of a cube of at least this many plans gives up
  // once it has evaluated 1/kBestFirstBudgetShare of them (0: any cube, as
  // the tests use to reach the hand-over on small ones).
  std::int64_t bestFirstBudgetMinPlans = kBestFirstBudgetMinPlans;
  // The visiting-order walk's rows come in chunks of 2^orderedChunkLevel
  // plans, each bounded on its own while chunkTrial of those bounds show
  // they pay (SearchLimits.h); the tests lower both to reach the chunks'
  // every mode on small cubes.
  int orderedChunkLevel = kOrderedChunkLevel;
  std::int64_t chunkTrial = kChunkTrial;
};

}  // namespace gazety
