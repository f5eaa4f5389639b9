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

// A receiving paper's day beside another paper's timed sell-out.
struct TSample {
  int paper = 0;
  std::int32_t sold = 0;
  bool soldOut = false;            // then `sold` is "at least"
  std::int64_t unservedTwice = 0;  // 2 x the sum of U_i / 2
  friend auto operator<=>(const TSample&, const TSample&) = default;
};

// Days whose counts would make the likelihood's sums too long are left out.
constexpr std::int32_t kLargestCount = 20000;
constexpr std::int64_t kLargestUnserved = 20000;

// e^-x for 0 <= x: halved until small, the series, squared back.
TExtended ExpNegative(TExtended x) {
  int halvings = 0;
  const TExtended small = ExtendedFromParts(false, 1, -4);
  while (x > small) {
    x = Scale(x, -1);
    ++halvings;
  }
  TExtended term = 1, sum = 1;
  for (int k = 1; k <= 18; ++k) {
    term = -term * x / static_cast<TExtended>(k);
    sum = sum + term;
  }
  while (halvings-- > 0) sum = sum * sum;
  return sum;
}

// A product of many small factors: a value and its binary exponent apart.
struct TScaledProduct {
  TExtended value = 1;
  std::int64_t exponent = 0;
  bool zero = false;
  void Multiply(TExtended factor) {
    if (!(factor > 0)) {
      zero = true;
      return;
    }
    value = value * factor;
    const TExtended low = ExtendedFromParts(false, 1, -256);
    while (value < low) {
      value = Scale(value, 256);
      exponent -= 256;
    }
  }
  bool Below(const TScaledProduct& other) const {
    if (zero || other.zero) return zero && !other.zero;
    // Both values lie in [2^-256, 1] after Multiply (or are 1).
    if (exponent != other.exponent) {
      return exponent < other.exponent ? value < Scale(other.value, other.exponent - exponent)
                                       : Scale(value, exponent - other.exponent) < other.value;
    }
    return value < other.value;
  }
  double Log() const {
    return zero ? -1e300 : std::log(ToDouble(value)) + static_cast<double>(exponent) * std::log(2.0);
  }
};

// One day's likelihood at share s: the switchers Poisson with mean s x.
// `buffer` is scratch space, kept between calls.
TExtended DayLikelihood(const TSample& day, const TDemandEstimate& own, TExtended share,
                        std::vector<TExtended>& buffer) {
  const TExtended mean = share * static_cast<TExtended>(day.unservedTwice) * kHalf;
  // buffer[k] = P(S = k) for k = 0 .. sold.
  buffer.assign(static_cast<std::size_t>(day.sold) + 1, 0);
  buffer[0] = ExpNegative(mean);
  for (std::size_t k = 1; k < buffer.size(); ++k) {
    buffer[k] = buffer[k - 1] * mean / static_cast<TExtended>(static_cast<std::int64_t>(k));
  }
  TExtended sum = 0;
  if (!day.soldOut) {
    for (const TDemandPoint& p : own.points) {
      if (p.value > day.sold) break;
      sum = sum + p.mass * buffer[static_cast<std::size_t>(day.sold - p.value)];
    }
    return sum;
  }
  // P(own + S >= sold) = the sum over own of P(S >= sold - own); buffer
  // becomes P(S < m) at m - 1.
  for (std::size_t k = 1; k < buffer.size(); ++k) buffer[k] = buffer[k] + buffer[k - 1];
  for (const TDemandPoint& p : own.points) {
    const TExtended atLeast =
        p.value >= day.sold ? TExtended(1) : TExtended(1) - buffer[static_cast<std::size_t>(day.sold - p.value - 1)];
    sum = sum + p.mass * (atLeast > 0 ? atLeast : TExtended(0));
  }
  return sum;
}

// The spread of the days with copies left at share s beyond what the model
// says (the unserved buyers are only estimated), as a Pearson dispersion of
// at least 1; and the standard error the share takes from the own demands'
// means, each read from a limited number of usual days.
struct TSpread {
  double dispersion = 1;
  double usualError = 0;
};

TSpread SpreadOf(const std::vector<TSample>& samples, const std::array<TDemandEstimate, kPapers>& own,
                 const std::array<std::vector<TDemandObservation>, kPapers>& usual, double share) {
  std::array<double, kPapers> mean{}, variance{}, used{};
  for (int j = 0; j < kPapers; ++j) {
    for (const TDemandPoint& p : own[static_cast<std::size_t>(j)].points)
      mean[static_cast<std::size_t>(j)] += ToDouble(p.mass) * p.value;
    for (const TDemandPoint& p : own[static_cast<std::size_t>(j)].points) {
      const double d = p.value - mean[static_cast<std::size_t>(j)];
      variance[static_cast<std::size_t>(j)] += ToDouble(p.mass) * d * d;
    }
  }
  TSpread spread;
  double sum = 0, unserved = 0;
  int n = 0;
  for (const TSample& s : samples) {
    used[static_cast<std::size_t>(s.paper)] += 1;
    unserved += static_cast<double>(s.unservedTwice) / 2;
    if (s.soldOut) continue;
    const double switched = share * static_cast<double>(s.unservedTwice) / 2;
    const double expected = mean[static_cast<std::size_t>(s.paper)] + switched;
    const double scatter = variance[static_cast<std::size_t>(s.paper)] + switched;
    if (!(scatter > 0)) continue;
    sum += (s.sold - expected) * (s.sold - expected) / scatter;
    ++n;
  }
  spread.dispersion = n > 1 ? std::max(1.0, sum / (n - 1)) : 1.0;
  double error = 0;
  for (int j = 0; j < kPapers; ++j) {
    const double days = static_cast<double>(usual[static_cast<std::size_t>(j)].size());
    if (days > 0)
      error += used[static_cast<std::size_t>(j)] * used[static_cast<std::size_t>(j)] *
               variance[static_cast<std::size_t>(j)] / days;
  }
  spread.usualError = unserved > 0 ? std::sqrt(error) / unserved : 0;
  return spread;
}

}  // namespace

TSwitchingShare SwitchingShareOf(const TSalesJournal& journal, const TJournalFilter& filter) {
  TSwitchingShare result;
  const std::vector<TJournalRow> rows = FilterRows(journal, {0, filter.weeks, {}});
  std::array<std::vector<TDemandObservation>, kPapers> usual;
  std::vector<TSample> samples;
  for (const TJournalRow& row : rows) {
    // What each other paper's sell-out left unserved; nothing known for a
    // sell-out without a (readable) minute.
    std::array<std::optional<std::int64_t>, kPapers> unserved{};
    for (int i = 0; i < kPapers; ++i) {
      const auto& day = row.paper[static_cast<std::size_t>(i)];
      if (day && day->open) continue;  // not known yet whether it sold out
      if (!day || !day->SoldOut() || day->bought == 0) {
        unserved[static_cast<std::size_t>(i)] = 0;
        continue;
      }
      const TDemandObservation seen = DayObservation(*day, filter.hours);
      if (!seen.censored) unserved[static_cast<std::size_t>(i)] = seen.value - day->bought;
    }
    for (int j = 0; j < kPapers; ++j) {
      const auto& day = row.paper[static_cast<std::size_t>(j)];
      if (!day || !day->Observed()) continue;
      std::int64_t twice = 0;
      bool known = true;
      for (int i = 0; i < kPapers; ++i) {
        if (i == j) continue;
        if (!unserved[static_cast<std::size_t>(i)]) known = false;
        twice += unserved[static_cast<std::size_t>(i)].value_or(0);
      }
      if (!known) continue;
      if (twice == 0) {
        usual[static_cast<std::size_t>(j)].push_back(DayObservation(*day, filter.hours));
      } else if (day->bought <= kLargestCount && twice <= kLargestUnserved) {
        samples.push_back({j, day->Sold(), day->SoldOut(), twice});
      }
    }
  }
  result.days = static_cast<int>(samples.size());
  std::erase_if(samples, [&](const TSample& s) {
    return static_cast<int>(usual[static_cast<std::size_t>(s.paper)].size()) < kShareMinUsualDays;
  });
  for (const auto& days : usual) {
    if (static_cast<int>(days.size()) >= kShareMinUsualDays) result.usualDays += static_cast<int>(days.size());
  }
  if (static_cast<int>(samples.size()) < kShareMinDays) return result;

  std::array<TDemandEstimate, kPapers> own;
  for (int j = 0; j < kPapers; ++j)
    own[static_cast<std::size_t>(j)] = EstimateDemand(usual[static_cast<std::size_t>(j)]);
  std::vector<TExtended> buffer;
  // A day no share explains (it sold less than its own demand ever was) says nothing.
  std::erase_if(samples, [&](const TSample& s) {
    const TDemandEstimate& estimate = own[static_cast<std::size_t>(s.paper)];
    return !(DayLikelihood(s, estimate, 1, buffer) > 0) && !(DayLikelihood(s, estimate, 0, buffer) > 0);
  });
  if (static_cast<int>(samples.size()) < kShareMinDays) return result;

  // Days alike (the same paper, sales and unserved buyers) counted once
  // with their number: a long journal repeats them often.
  std::vector<std::pair<TSample, int>> distinct;
  {
    std::vector<TSample> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    for (const TSample& s : sorted) {
      if (distinct.empty() || distinct.back().first != s) distinct.emplace_back(s, 0);
      ++distinct.back().second;
    }
  }
  // The likelihood at whole percentages, each found once when first asked.
  std::array<std::optional<TScaledProduct>, 101> likelihood{};
  const auto at = [&](int percent) -> const TScaledProduct& {
    auto& cached = likelihood[static_cast<std::size_t>(percent)];
    if (!cached) {
      cached = TScaledProduct{};
      const TExtended share = static_cast<TExtended>(percent) * kHundredth;
      for (const auto& [s, count] : distinct) {
        const TExtended day = DayLikelihood(s, own[static_cast<std::size_t>(s.paper)], share, buffer);
        for (int n = 0; n < count; ++n) cached->Multiply(day);
      }
    }
    return *cached;
  };
  // Every fifth percentage, then each one around the best of them.
  int best = 0;
  for (int percent = 5; percent <= 100; percent += 5) {
    if (at(best).Below(at(percent))) best = percent;
  }
  const int coarse = best;
  for (int percent = std::max(0, coarse - 4); percent <= std::min(100, coarse + 4); ++percent) {
    if (at(best).Below(at(percent)) || (percent < best && !at(percent).Below(at(best)))) best = percent;
  }
  if (at(best).zero) return result;
  TExtended unservedTwice = 0;
  for (const TSample& s : samples) unservedTwice = unservedTwice + static_cast<TExtended>(s.unservedTwice);
  result.known = true;
  result.unserved = unservedTwice * kHalf;
  result.percent = best;
  result.share = static_cast<TExtended>(best) * kHundredth;
  // The interval (shown only): the percentages within the likelihood-ratio
  // bound, widened by the days' dispersion (a quasi-likelihood).
  const TSpread spread = SpreadOf(samples, own, usual, best / 100.0);
  const double bound = 3.84 * spread.dispersion;
  const double top = at(best).Log();
  int low = best, high = best;
  while (low > 0 && 2 * (top - at(low - 1).Log()) <= bound) --low;
  while (high < 100 && 2 * (top - at(high + 1).Log()) <= bound) ++high;
  // Widened by the error of the usual means, each side on its own.
  const double widen = 1.96 * spread.usualError, point = best / 100.0;
  result.low = std::max(0.0, point - std::hypot(point - low / 100.0, widen));
  result.high = std::min(1.0, point + std::hypot(high / 100.0 - point, widen));
  // Every share from 0 to 100 % fits: the journal cannot tell it.
  result.fitsAny = result.low <= 0 && result.high >= 1;
  result.known = !result.fitsAny;
  return result;
}

}  // namespace gazety
