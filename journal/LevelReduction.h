// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// A demand distribution written into the window's six levels and their day
// counts.
//
// At most six values: the values themselves. More: the values are split
// into six runs of neighbouring values and each run is replaced by its
// weighted median, the split chosen (by dynamic programming over all
// splits) to move as little demand as possible: the least sum of
// mass x |value - level|, the Wasserstein distance W between the estimate
// and the table. Why this measure: a paper's expected copies sold when q are
// bought, E[min(D, q)], moves by at most W for every q, so every plan's
// expected profit moves by at most (sale price - return price) x W per
// paper (without switching buyers), and the plan from the table loses at
// most twice that against the plan from the whole estimate. `shift` reports
// W in copies.
//
// Day counts: each level's share of the days used, rounded to whole days by
// the largest remainders (ties to the smaller level) so that they add up to
// the days used. Unused rows keep level 0 with 0 days.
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
  TExtended shift = 0;  // Wasserstein distance moved by the reduction, in copies (0 when exact)
};

TLevelTable ReduceToLevels(const std::vector<TDemandPoint>& points, std::int32_t days);

// Whole shares of `total` in proportion to `masses` (adding up to 1), by the
// largest remainders, earlier entries first on ties.
std::vector<std::int32_t> WholeShares(const std::vector<TExtended>& masses, std::int32_t total);

}  // namespace gazety
