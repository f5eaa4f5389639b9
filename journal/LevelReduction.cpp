// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "journal/LevelReduction.h"

#include <algorithm>

namespace gazety {

namespace {

// Prefix sums over the points: a run [i, j] with its weighted median m
// costs sum mass |value - value m| in constant time.
class TRunCosts {
 public:
  explicit TRunCosts(const std::vector<TDemandPoint>& points)
      : points_(points),
        w_(points.size() + 1, 0),
        wv_(points.size() + 1, 0),
        sales_(points.size() + 1, 0),
        groupStart_(points.size(), 0) {
    for (std::size_t t = 0; t < points.size(); ++t) {
      w_[t + 1] = w_[t] + points[t].mass;
      wv_[t + 1] = wv_[t] + points[t].mass * static_cast<TExtended>(points[t].value);
      sales_[t + 1] = sales_[t] + points[t].sales;
      const bool sameGroup = t > 0 && points[t].weightGroup >= 0 && points[t].weightGroup == points[t - 1].weightGroup;
      groupStart_[t] = sameGroup ? groupStart_[t - 1] : t;
    }
  }

  // The first m whose mass from i reaches half the run's (the lower
  // weighted median), found by halving.
  std::size_t Median(std::size_t i, std::size_t j) const {
    const TExtended half = (w_[j + 1] - w_[i]) * kHalf;
    std::size_t lo = i, hi = j;
    while (lo < hi) {
      const std::size_t mid = lo + (hi - lo) / 2;
      if (w_[mid + 1] - w_[i] < half)
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo;
  }

  // The same median decided exactly where the run's masses are whole days
  // of one weight (no sell-out between its values): a tie, where the days
  // up to m are exactly half the run's, goes to the lower value.
  std::size_t ExactMedian(std::size_t i, std::size_t j) const {
    if (points_[i].weightGroup < 0 || groupStart_[j] > i) return Median(i, j);
    const std::int64_t total = sales_[j + 1] - sales_[i];
    std::size_t m = i;
    while (m < j && 2 * (sales_[m + 1] - sales_[i]) < total) ++m;
    return m;
  }

  // As a run [i, j] grows to the left its median only moves left: from
  // the median m of [i + 1, j] (or j), the median of [i, j].
  std::size_t MedianLeftOf(std::size_t i, std::size_t j, std::size_t m) const {
    const TExtended half = (w_[j + 1] - w_[i]) * kHalf;
    while (m > i && w_[m] - w_[i] >= half) --m;
    return m;
  }

  TExtended Cost(std::size_t i, std::size_t j) const { return CostWith(i, j, Median(i, j)); }

  TExtended CostWith(std::size_t i, std::size_t j, std::size_t m) const {
    const TExtended v = static_cast<TExtended>(points_[m].value);
    const TExtended below = v * (w_[m] - w_[i]) - (wv_[m] - wv_[i]);
    const TExtended above = (wv_[j + 1] - wv_[m + 1]) - v * (w_[j + 1] - w_[m + 1]);
    return below + above;
  }

  TExtended Mass(std::size_t i, std::size_t j) const { return w_[j + 1] - w_[i]; }

 private:
  const std::vector<TDemandPoint>& points_;
  std::vector<TExtended> w_, wv_;
  std::vector<std::int64_t> sales_;
  std::vector<std::size_t> groupStart_;  // the first point of t's weight group run
};

// One layer of the split: best[j] = min over i of previous[i - 1] +
// cost(i, j), i from `first` to j. The cost of a run satisfies the
// quadrangle inequality, so the best start (the last one on ties) never
// moves left as j grows: divide and conquer on j finds every start in
// O(n log n) cost evaluations.
void SplitLayer(const TRunCosts& costs, const std::vector<TExtended>& previous, std::size_t first, std::size_t jLow,
                std::size_t jHigh, std::size_t iLow, std::size_t iHigh, std::vector<TExtended>& best,
                std::vector<std::size_t>& start) {
  if (jLow > jHigh) return;
  const std::size_t j = jLow + (jHigh - jLow) / 2;
  const std::size_t from = std::max(iLow, first);
  const std::size_t to = std::min(iHigh, j);
  std::size_t bestI = from;
  TExtended bestCost = 0;
  bool any = false;
  std::size_t m = costs.Median(to, j);
  for (std::size_t i = to + 1; i-- > from;) {
    m = costs.MedianLeftOf(i, j, m);
    const TExtended c = previous[i - 1] + costs.CostWith(i, j, m);
    if (!any || c < bestCost) {
      bestCost = c;
      bestI = i;
      any = true;
    }
  }
  best[j] = bestCost;
  start[j] = bestI;
  if (j > jLow) SplitLayer(costs, previous, first, jLow, j - 1, iLow, bestI, best, start);
  SplitLayer(costs, previous, first, j + 1, jHigh, bestI, iHigh, best, start);
}

// The step function F (the share of demand at or below x) of the estimate
// against that of the table, over [from, to): the integral of
// |F(x) - C / days| x days, for C whole days at or below the level `from`.
struct TCumulative {
  const std::vector<TDemandPoint>& points;
  std::vector<TExtended> below;  // below[t]: the mass of points 0 .. t-1

  explicit TCumulative(const std::vector<TDemandPoint>& p) : points(p), below(p.size() + 1, 0) {
    for (std::size_t t = 0; t < p.size(); ++t) below[t + 1] = below[t] + p[t].mass;
  }

  // days x the distance over [from, to) with C days at or below `from`.
  TExtended Gap(std::int32_t from, std::int32_t to, std::int64_t c, std::int32_t days) const {
    TExtended sum = 0;
    // The first point above `from`; F is below[t] on [value t-1, value t).
    std::size_t t =
        static_cast<std::size_t>(std::upper_bound(points.begin(), points.end(), from,
                                                  [](std::int32_t v, const TDemandPoint& p) { return v < p.value; }) -
                                 points.begin());
    std::int32_t x = from;
    const TExtended target = static_cast<TExtended>(c);
    while (x < to) {
      const std::int32_t next = t < points.size() ? std::min(points[t].value, to) : to;
      const TExtended f = below[t] * static_cast<TExtended>(days);
      sum = sum + Abs(f - target) * static_cast<TExtended>(static_cast<std::int64_t>(next) - x);
      x = next;
      ++t;
    }
    return sum;
  }
};

}  // namespace

TLevelTable ReduceToLevels(const std::vector<TDemandPoint>& points, std::int32_t days) {
  TLevelTable table;
  const std::size_t n = points.size();
  if (n == 0 || days <= 0) return table;
  std::vector<std::int32_t> levelValue;
  if (n <= static_cast<std::size_t>(kLevels)) {
    for (const TDemandPoint& p : points) levelValue.push_back(p.value);
  } else {
    const TRunCosts costs(points);
    // best[k][j]: the least cost of splitting values 0..j into k+1 runs.
    std::vector<std::vector<TExtended>> best(kLevels, std::vector<TExtended>(n, 0));
    std::vector<std::vector<std::size_t>> start(kLevels, std::vector<std::size_t>(n, 0));
    for (std::size_t j = 0; j < n; ++j) best[0][j] = costs.Cost(0, j);
    for (std::size_t k = 1; k < static_cast<std::size_t>(kLevels); ++k) {
      SplitLayer(costs, best[k - 1], k, k, n - 1, k, n - 1, best[k], start[k]);
    }
    std::size_t j = n - 1;
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (int k = kLevels - 1; k >= 0; --k) {
      const std::size_t i = k == 0 ? 0 : start[static_cast<std::size_t>(k)][j];
      runs.emplace_back(i, j);
      if (i > 0) j = i - 1;
    }
    std::reverse(runs.begin(), runs.end());
    for (const auto& [i, last] : runs) levelValue.push_back(points[costs.ExactMedian(i, last)].value);
  }

  // The day counts: at or below level r the table holds C_r days, and on
  // [level r, level r+1) it is C_r / days against the estimate's F. Each
  // C_r is chosen alone for the least distance on its stretch (a convex
  // function of C_r; the larger C_r on ties); as F only grows, the C_r
  // grow with r. Below the lowest level and from the highest one on the
  // table is 0 and 1 whatever the counts.
  const TCumulative cumulative(points);
  const std::size_t levels = levelValue.size();
  std::vector<std::int64_t> atOrBelow(levels, days);
  TExtended distance = 0;  // x days
  for (std::size_t r = 0; r + 1 < levels; ++r) {
    const std::int32_t from = levelValue[r], to = levelValue[r + 1];
    const auto gap = [&](std::int64_t c) { return cumulative.Gap(from, to, c, days); };
    std::int64_t lo = r == 0 ? 0 : atOrBelow[r - 1], hi = days;
    // The largest c with gap(c) <= gap(c - 1): the last point of the fall.
    while (lo < hi) {
      const std::int64_t mid = lo + (hi - lo + 1) / 2;
      if (gap(mid) <= gap(mid - 1))
        lo = mid;
      else
        hi = mid - 1;
    }
    atOrBelow[r] = lo;
    distance = distance + gap(lo);
  }
  const TExtended scale = static_cast<TExtended>(days);
  for (const TDemandPoint& p : points) {
    if (p.value < levelValue.front())
      distance = distance + p.mass * scale * static_cast<TExtended>(levelValue.front() - p.value);
    if (p.value > levelValue.back())
      distance = distance + p.mass * scale * static_cast<TExtended>(p.value - levelValue.back());
  }
  table.shift = distance / scale;
  table.levels = static_cast<int>(levels);
  for (std::size_t r = 0; r < levels; ++r) {
    table.shtuk[r] = levelValue[r];
    table.dnej[r] = static_cast<std::int32_t>(atOrBelow[r] - (r == 0 ? 0 : atOrBelow[r - 1]));
  }
  return table;
}

}  // namespace gazety
