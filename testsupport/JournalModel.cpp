// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "testsupport/JournalModel.h"

#include <algorithm>
#include <numeric>

namespace gazety::model {

namespace {

// Dividing by the greatest common divisor keeps the 64-bit terms small. A zero numerator comes out
// as 0/1, since gcd(0, den) is den; g is 0 only for 0/0.
TFraction Reduced(std::int64_t num, std::int64_t den) {
  const std::int64_t g = std::gcd(num, den);
  return g == 0 ? TFraction{0, 1} : TFraction{num / g, den / g};
}

}  // namespace

TFraction Add(TFraction a, TFraction b) { return Reduced(a.num * b.den + b.num * a.den, a.den * b.den); }
TFraction Divide(TFraction a, std::int64_t n) { return Reduced(a.num, a.den * n); }
double ToDouble(TFraction a) { return static_cast<double>(a.num) / static_cast<double>(a.den); }

std::map<std::int32_t, TFraction> RedistributeToTheRight(const std::vector<TModelDay>& days) {
  std::vector<TModelDay> line = days;
  // Position of a day on the line, doubled: a sell-out of v at 2v - 1.
  const auto position = [](const TModelDay& d) { return 2 * static_cast<std::int64_t>(d.sold) - (d.soldOut ? 1 : 0); };
  // With the doubled positions a sell-out of 5 (9) lands between sales of 4 (8) and sales of 5
  // (10).
  std::stable_sort(line.begin(), line.end(),
                   [&](const TModelDay& a, const TModelDay& b) { return position(a) < position(b); });
  const std::int64_t n = static_cast<std::int64_t>(line.size());
  std::vector<TFraction> mass(line.size(), TFraction{1, n});
  for (std::size_t i = 0; i < line.size(); ++i) {
    const std::size_t right = line.size() - i - 1;
    // The last day has nobody to its right, so it keeps its mass and Divide never gets a zero.
    if (!line[i].soldOut || right == 0) continue;
    const TFraction share = Divide(mass[i], static_cast<std::int64_t>(right));
    // The shares land before day j has its turn, so a later sell-out also passes on what it was
    // given. A sell-out of 3 followed by sales of 5 and 7 starts at 1/3 each; both sales end at
    // 1/3 + 1/6 = 1/2.
    for (std::size_t j = i + 1; j < line.size(); ++j) mass[j] = Add(mass[j], share);
    mass[i] = TFraction{0, 1};
  }
  std::map<std::int32_t, TFraction> result;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (mass[i].num == 0) continue;
    auto [it, inserted] = result.emplace(line[i].sold, mass[i]);
    if (!inserted) it->second = Add(it->second, mass[i]);
  }
  return result;
}

}  // namespace gazety::model
