// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "journal/LevelReduction.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace gazety {

std::vector<std::int32_t> WholeShares(const std::vector<TExtended>& masses, std::int32_t total) {
  TExtended sum = 0;
  for (TExtended m : masses) sum = sum + m;
  std::vector<std::int32_t> shares(masses.size(), 0);
  std::vector<TExtended> remainder(masses.size(), 0);
  std::int64_t given = 0;
  for (std::size_t i = 0; i < masses.size(); ++i) {
    const TExtended exact = sum > 0 ? masses[i] * static_cast<TExtended>(total) / sum : TExtended(0);
    const std::int64_t whole = TruncateToInt64(exact);
    shares[i] = static_cast<std::int32_t>(whole);
    remainder[i] = exact - static_cast<TExtended>(whole);
    given += whole;
  }
  std::vector<std::size_t> order(masses.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return remainder[a] > remainder[b]; });
  for (std::size_t i = 0; given < total && !order.empty(); ++i, ++given) ++shares[order[i % order.size()]];
  return shares;
}

TLevelTable ReduceToLevels(const std::vector<TDemandPoint>& points, std::int32_t days) {
  TLevelTable table;
  const std::size_t n = points.size();
  std::vector<std::int32_t> levelValue;
  std::vector<TExtended> levelMass;
  if (n <= static_cast<std::size_t>(kLevels)) {
    for (const TDemandPoint& p : points) {
      levelValue.push_back(p.value);
      levelMass.push_back(p.mass);
    }
  } else {
    // Prefix sums of mass and mass x value: a run [i, j] with its weighted
    // median m costs sum mass |value - value m| in constant time.
    std::vector<TExtended> w(n + 1, 0), wv(n + 1, 0);
    for (std::size_t t = 0; t < n; ++t) {
      w[t + 1] = w[t] + points[t].mass;
      wv[t + 1] = wv[t] + points[t].mass * static_cast<TExtended>(points[t].value);
    }
    // The weighted median of [i, j]: the first m whose mass from i reaches
    // half the run's.
    const auto medianOf = [&](std::size_t i, std::size_t j) {
      const TExtended half = (w[j + 1] - w[i]) * kHalf;
      std::size_t m = i;
      while (m < j && w[m + 1] - w[i] < half) ++m;
      return m;
    };
    const auto costOf = [&](std::size_t i, std::size_t j, std::size_t m) {
      const TExtended v = static_cast<TExtended>(points[m].value);
      const TExtended below = v * (w[m] - w[i]) - (wv[m] - wv[i]);
      const TExtended above = (wv[j + 1] - wv[m + 1]) - v * (w[j + 1] - w[m + 1]);
      return below + above;
    };
    // best[k][j]: the least cost of splitting values 0..j into k+1 runs.
    const TExtended kInfinite = ExtendedFromParts(false, 1, 16000);
    std::vector<std::vector<TExtended>> best(kLevels, std::vector<TExtended>(n, kInfinite));
    std::vector<std::vector<std::size_t>> start(kLevels, std::vector<std::size_t>(n, 0));
    for (std::size_t j = 0; j < n; ++j) best[0][j] = costOf(0, j, medianOf(0, j));
    for (int k = 1; k < kLevels; ++k) {
      for (std::size_t j = static_cast<std::size_t>(k); j < n; ++j) {
        // As the run [i, j] grows to the left its median only moves left.
        std::size_t m = j;
        for (std::size_t i = j + 1; i-- > static_cast<std::size_t>(k);) {
          const TExtended half = (w[j + 1] - w[i]) * kHalf;
          while (m > i && w[m] - w[i] >= half) --m;
          const TExtended c = best[static_cast<std::size_t>(k - 1)][i - 1] + costOf(i, j, m);
          if (c < best[static_cast<std::size_t>(k)][j]) {
            best[static_cast<std::size_t>(k)][j] = c;
            start[static_cast<std::size_t>(k)][j] = i;
          }
        }
      }
    }
    table.shift = best[kLevels - 1][n - 1];
    std::size_t j = n - 1;
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (int k = kLevels - 1; k >= 0; --k) {
      const std::size_t i = k == 0 ? 0 : start[static_cast<std::size_t>(k)][j];
      runs.emplace_back(i, j);
      if (i > 0) j = i - 1;
    }
    std::reverse(runs.begin(), runs.end());
    for (const auto& [i, last] : runs) {
      levelValue.push_back(points[medianOf(i, last)].value);
      levelMass.push_back(w[last + 1] - w[i]);
    }
  }
  const std::vector<std::int32_t> shares = WholeShares(levelMass, days);
  table.levels = static_cast<int>(levelValue.size());
  for (std::size_t r = 0; r < levelValue.size(); ++r) {
    table.shtuk[r] = levelValue[r];
    table.dnej[r] = shares[r];
  }
  return table;
}

}  // namespace gazety
