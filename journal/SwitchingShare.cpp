// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "journal/SwitchingShare.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace gazety {

namespace {

struct TSample {
  int paper = 0;
  std::int64_t sold = 0;
  std::int64_t unservedTwice = 0;  // 2 x (the sum of U_i / 2)
};

}  // namespace

TSwitchingShare SwitchingShareOf(const TSalesJournal& journal, const TJournalFilter& filter) {
  TSwitchingShare result;
  const std::vector<TJournalRow> rows = FilterRows(journal, {0, filter.weeks, {}});
  std::array<std::int64_t, kPapers> usualCount{}, usualSum{};
  std::array<TExtended, kPapers> usualSquares{};
  std::vector<TSample> samples;
  for (const TJournalRow& row : rows) {
    // What each other paper's sell-out left unserved; nothing known for a
    // sell-out without a (readable) minute.
    std::array<std::optional<std::int64_t>, kPapers> unserved{};
    for (int i = 0; i < kPapers; ++i) {
      const auto& day = row.paper[static_cast<std::size_t>(i)];
      if (!day || !day->SoldOut() || day->bought == 0) {
        unserved[static_cast<std::size_t>(i)] = 0;
        continue;
      }
      const TDemandObservation seen = DayObservation(*day, filter.hours);
      if (!seen.censored) unserved[static_cast<std::size_t>(i)] = seen.value - day->bought;
    }
    for (int j = 0; j < kPapers; ++j) {
      const auto& day = row.paper[static_cast<std::size_t>(j)];
      if (!day || day->returned == 0) continue;
      std::int64_t twice = 0;
      bool known = true;
      for (int i = 0; i < kPapers; ++i) {
        if (i == j) continue;
        if (!unserved[static_cast<std::size_t>(i)]) known = false;
        twice += unserved[static_cast<std::size_t>(i)].value_or(0);
      }
      if (!known) continue;
      if (twice == 0) {
        ++usualCount[static_cast<std::size_t>(j)];
        usualSum[static_cast<std::size_t>(j)] += day->Sold();
        usualSquares[static_cast<std::size_t>(j)] =
            usualSquares[static_cast<std::size_t>(j)] +
            static_cast<TExtended>(day->Sold()) * static_cast<TExtended>(day->Sold());
      } else {
        samples.push_back({j, day->Sold(), twice});
      }
    }
  }
  result.days = static_cast<int>(samples.size());
  std::erase_if(samples,
                [&](const TSample& s) { return usualCount[static_cast<std::size_t>(s.paper)] < kShareMinUsualDays; });
  for (int j = 0; j < kPapers; ++j) {
    if (usualCount[static_cast<std::size_t>(j)] >= kShareMinUsualDays)
      result.usualDays += static_cast<int>(usualCount[static_cast<std::size_t>(j)]);
  }
  if (static_cast<int>(samples.size()) < kShareMinDays) return result;

  // s = sum (sold - usual) / sum (unservedTwice / 2), in exact sums.
  const auto usual = [&](int j) {
    return static_cast<TExtended>(usualSum[static_cast<std::size_t>(j)]) /
           static_cast<TExtended>(usualCount[static_cast<std::size_t>(j)]);
  };
  TExtended excess = 0, unservedTwice = 0;
  std::array<std::int64_t, kPapers> used{};
  for (const TSample& s : samples) {
    excess = excess + (static_cast<TExtended>(s.sold) - usual(s.paper));
    unservedTwice = unservedTwice + static_cast<TExtended>(s.unservedTwice);
    ++used[static_cast<std::size_t>(s.paper)];
  }
  if (!(unservedTwice > 0)) return result;
  result.known = true;
  result.unserved = unservedTwice * kHalf;
  const TExtended raw = excess * 2 / unservedTwice;
  result.share = raw < 0 ? TExtended(0) : raw > 1 ? TExtended(1) : raw;
  result.percent = static_cast<std::int32_t>(TruncateToInt64(result.share * 100 + kHalf));

  // The interval (shown only): the residuals' spread and the usual means'.
  double residuals = 0;
  for (const TSample& s : samples) {
    const double r = ToDouble(static_cast<TExtended>(s.sold) - usual(s.paper) -
                              raw * static_cast<TExtended>(s.unservedTwice) * kHalf);
    residuals += r * r;
  }
  const double n = static_cast<double>(samples.size());
  double variance = residuals * n / (n - 1);
  for (int j = 0; j < kPapers; ++j) {
    const double count = static_cast<double>(usualCount[static_cast<std::size_t>(j)]);
    if (used[static_cast<std::size_t>(j)] == 0 || count < 2) continue;
    const double mean = ToDouble(usual(j));
    const double spread =
        std::max(0.0, (ToDouble(usualSquares[static_cast<std::size_t>(j)]) - count * mean * mean) / (count - 1));
    const double weight = static_cast<double>(used[static_cast<std::size_t>(j)]);
    variance += weight * weight * spread / count;
  }
  const double error = 1.96 * std::sqrt(variance) / ToDouble(result.unserved);
  const double point = ToDouble(raw);
  result.low = std::clamp(point - error, 0.0, 1.0);
  result.high = std::clamp(point + error, 0.0, 1.0);
  return result;
}

}  // namespace gazety
