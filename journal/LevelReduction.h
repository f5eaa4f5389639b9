// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// A demand distribution written into the window's six levels and their day
// counts.
//
// At most six values: the values themselves. More: the values are split
// into six runs of neighbouring values and each run is replaced by its
// lower weighted median, the split chosen (by dynamic programming over all
// splits) to move as little demand as possible: the least sum of
// mass x |value - level|, the Wasserstein distance W between the estimate
// and the table. The cost of a run satisfies the quadrangle inequality, so
// each of the five steps of the programme finds its best split points by
// divide and conquer, O(n log n) run costs (a run's median by halving over
// the prefix masses), instead of trying every split. A median tie (the
// masses up to a value exactly half the run's) goes to the lower value,
// decided in whole days where the run's masses are whole days of one weight
// (no sell-out between its values).
//
// Day counts: whole days adding up to the days used, chosen to keep the
// distance W between the estimate and the table as written (levels and
// whole day counts) least: on each stretch between two neighbouring levels
// the table's share at or below the lower one is C / days, and each C is
// the whole number that keeps that stretch's part of W least (the larger on
// ties, so the smaller level gets the day).
//
// Why this measure: a paper's expected copies sold when q are bought,
// E[min(D, q)], moves by at most W for every q, so every plan's expected
// profit moves by at most (sale price - return price) x W per paper
// (without switching buyers), and the plan from the table loses at most
// twice that against the plan from the whole estimate. `shift` reports W of
// the table as written, in copies. Unused rows keep level 0 with 0 days.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Scenario.h"
#include "journal/DemandEstimate.h"

namespace gazety {

struct TLevelTable {
  std::array<std::int32_t, kLevels> shtuk{};
  std::array<std::int32_t, kLevels> dnej{};
  int levels = 0;       // rows in use
  TExtended shift = 0;  // Wasserstein distance from the estimate to the table as written, in copies
};

TLevelTable ReduceToLevels(const std::vector<TDemandPoint>& points, std::int32_t days);

}  // namespace gazety
