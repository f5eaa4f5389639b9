// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "engine/search/PlanTables.h"

#include <algorithm>
#include <cmath>

#include "engine/search/SearchLimits.h"
#include "numeric/Exceptions.h"
#include "numeric/FloatStore.h"
#include "numeric/RoundedFormulas.h"
#include "numeric/UpperBounds.h"

namespace gazety {

namespace {

bool Finite(float v) { return std::isfinite(v); }

// Both calls in the try block may raise EOverflow. The entry then goes back to its defaults with
// only `overflows` set, so its zero figures mean nothing and readers must test the flag first, as
// the maxima loop in BuildPlanTables does.
void FillEntry(const TPreparedScenario& scenario, const TLinearTerms& terms, int k, std::int64_t n,
               TPaperEntry& entry) {
  const std::int32_t quantity = static_cast<std::int32_t>(n);
  TPaperOutcome outcome;
  try {
    ExpectPaper(scenario.demand[k], quantity, outcome);
    entry.spill = SpillOf(scenario.share, outcome.shortage);
  } catch (const EOverflow&) {
    entry = TPaperEntry{};
    entry.overflows = true;
    return;
  }
  const TPaperPrices& price = scenario.price[k];
  entry.sold = outcome.sold;
  entry.leftover = outcome.leftover;
  entry.cost = PurchaseCost(price, quantity);
  // AllocateSpill rules 2/4/6: extra = leftover, leftover = 0.
  entry.saturated = UncheckedProfit(price, entry.sold, entry.leftover, 0.0f, entry.cost);
  // Rule 7: extra = 0, leftover unchanged.
  entry.unoffered = UncheckedProfit(price, entry.sold, 0.0f, entry.leftover, entry.cost);
  entry.upperBase = LinearBaseOf(entry.sold, terms, static_cast<double>(entry.cost));
}

}  // namespace

// BuildPlanTables stores the result as `prune`, so a single NaN or infinite input turns off
// skipping for the whole search.
bool FiniteInputs(const TPreparedScenario& scenario) {
  if (!Finite(scenario.share)) return false;
  for (int k = 0; k < kPapers; ++k) {
    const TPaperPrices& p = scenario.price[k];
    if (!Finite(p.pok) || !Finite(p.prod) || !Finite(p.muk)) return false;
    for (float w : scenario.demand[k].weight) {
      if (!Finite(w)) return false;
    }
  }
  return true;
}

// For a in [0, 2] and b in [1, 3] the sums are 1 and 5, so offLo is min(0, 1, 1) = 0 and offHi is
// max(2, 3, 5) = 5; `unoffered` is false because b cannot be 0.
TOfferSpan OfferSpan(TOfferRange a, TOfferRange b) {
  TOfferSpan span;
  span.unoffered = a.min <= 0.0f && 0.0f <= a.max && b.min <= 0.0f && 0.0f <= b.max;
  // Where both sums are exact in double, the same choices among the same
  // values in double (std::max and std::min pick the same operand where
  // they compare equal), converted once.
  double sumHiExact = 0, sumLoExact = 0;
  if (ExactSingleSum(a.max, b.max, sumHiExact) && ExactSingleSum(a.min, b.min, sumLoExact)) [[likely]] {
    span.offHiDouble = std::max({static_cast<double>(a.max), static_cast<double>(b.max), sumHiExact});
    span.offHi = ExtendedFromDouble(span.offHiDouble);
    span.offLoDouble = std::min({static_cast<double>(a.min), static_cast<double>(b.min), sumLoExact});
    span.offLo = ExtendedFromDouble(span.offLoDouble);
    span.extraLo = std::min({a.min, b.min, static_cast<float>(sumLoExact)});
    span.extraHi = std::max({a.max, b.max, static_cast<float>(sumHiExact)});
    return span;
  }
  // The double ends keep their NaN on this path, which is how HiAbove, HiBelow and LoAtMost know
  // to compare the extended ends instead.
  const TExtended sumHi = static_cast<TExtended>(a.max) + b.max;
  const TExtended sumLo = static_cast<TExtended>(a.min) + b.min;
  span.offHi = std::max({static_cast<TExtended>(a.max), static_cast<TExtended>(b.max), sumHi});
  span.offLo = std::min({static_cast<TExtended>(a.min), static_cast<TExtended>(b.min), sumLo});
  span.extraLo = std::min({a.min, b.min, static_cast<float>(sumLo)});
  span.extraHi = std::max({a.max, b.max, static_cast<float>(sumHi)});
  return span;
}

TPaper3Offer Paper3Offer(const TPaperEntry& e1, const TPaperEntry& e2) {
  const float a = e2.spill;
  const float b = e1.spill;
  TPaper3Offer offer;
  // Written as a negated equality so that a NaN spill counts as offered; its `fitsFrom` is then
  // compared and fails, which selects the saturated profit.
  offer.offered = !(a == 0.0f && b == 0.0f);
  if (a != 0.0f && b != 0.0f) {  // rules 1, 2
    double exact = 0;
    if (ExactSingleSum(a, b, exact)) [[likely]] {
      // The test value rounds up while `extra` rounds to nearest, so they can differ. Spills
      // 16777216 and 1 sum to 16777217, which no single holds: `fitsFrom` is 16777218 and `extra`
      // 16777216. A leftover of 16777216 is rightly refused, but testing against `extra` would
      // accept it.
      offer.fitsFrom = SingleAtOrAbove(exact);
      offer.extra = static_cast<float>(exact);
    } else {
      const TExtended amount = static_cast<TExtended>(a) + b;
      offer.fitsFrom = SingleAtOrAbove(amount);
      offer.extra = static_cast<float>(amount);
    }
  } else if (offer.offered) {
    // Just one spill is nonzero here and it is already a single, so the amount tested and the
    // amount sold are the same.
    offer.extra = a != 0.0f ? a : b;  // rules 3 to 6
    offer.fitsFrom = offer.extra;
  }
  return offer;
}

// Expects freshly constructed tables: `anyOverflows` and the maxima only accumulate and are not
// reset here. After Stopped the tables are partly filled, with the maxima, `fastEnd3` and `prune`
// not yet set, so they must not be searched.
TSearchEnd BuildPlanTables(const TPreparedScenario& scenario, const TStopFlag* stop, TPlanTables& tables) {
  const std::int64_t size = static_cast<std::int64_t>(scenario.searchBound) + 1;
  tables.size = size;
  for (int k = 0; k < kPapers; ++k) {
    tables.terms[k] = LinearTermsOf(scenario.price[k].prod, scenario.price[k].muk, static_cast<double>(kHundredth));
    tables.paper[k].assign(static_cast<std::size_t>(size), TPaperEntry{});
    for (std::int64_t n = 0; n < size; ++n) {
      // The count restarts for each paper and the first look comes at n = 1023, so a bound of 300
      // fills its tables without looking at `stop`.
      if (StopCheckDue(n, kEntriesPerStopCheck) && StopRequested(stop)) return TSearchEnd::Stopped;
      FillEntry(scenario, tables.terms[k], k, n, tables.paper[k][static_cast<std::size_t>(n)]);
    }
  }
  for (int k = 0; k < kPapers; ++k) {
    for (const TPaperEntry& e : tables.paper[k]) {
      tables.anyOverflows = tables.anyOverflows || e.overflows;
      if (e.overflows) continue;
      const float leftover = e.leftover < 0 ? -e.leftover : e.leftover;
      if (e.upperBase.Magnitude() > tables.baseMagnitudeMax[k]) tables.baseMagnitudeMax[k] = e.upperBase.Magnitude();
      if (leftover > tables.leftoverAbsMax[k]) tables.leftoverAbsMax[k] = leftover;
    }
  }
  const std::vector<TPaperEntry>& third = tables.paper[2];
  // Stays at `size` when no entry overflows. Otherwise the first one ends the range, even if later
  // quantities are fine: an overflow at 40 gives 40, whatever 41 holds.
  tables.fastEnd3 = size;
  for (std::int64_t n = 0; n < size; ++n) {
    if (third[static_cast<std::size_t>(n)].overflows) {
      tables.fastEnd3 = n;
      break;
    }
  }
  tables.prune = FiniteInputs(scenario);
  return TSearchEnd::Completed;
}

}  // namespace gazety
