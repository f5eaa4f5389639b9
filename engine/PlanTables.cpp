#include "PlanTables.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Exceptions.h"
#include "FloatStore.h"

namespace gazety {

namespace {

bool Finite(float v) { return std::isfinite(v); }

void FillEntry(const TPreparedScenario& scenario, int k, std::int64_t n, TPaperEntry& entry) {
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
  entry.cost = static_cast<long double>(-static_cast<std::int64_t>(quantity)) * price.pok;
  // AllocateSpill rules 2/4/6: extra = leftover, leftover = 0.
  entry.saturated = UncheckedProfit(price, entry.sold, entry.leftover, 0.0f, entry.cost);
  // Rule 7: extra = 0, leftover unchanged.
  entry.unoffered = UncheckedProfit(price, entry.sold, 0.0f, entry.leftover, entry.cost);
}

// Pruning is only sound when no plan can overflow (a skipped plan must not
// be one that raises). With finite inputs, bound every value a plan stores
// from the table magnitudes:
//   |spill| <= P, |leftover| <= L, |sold| <= S (over entries that do not
//   overflow themselves);
//   extra is a, b, round(a + b) or the leftover: |extra| <= 2P + L =: E;
//   the new leftover is round(L - extra) or 0 or L: |.| <= L + E =: N;
//   a fitted profit is at most ((S + E)|prod| + N|muk|) 0.01 + n|pok|, the
//   precomputed profits are in the table;
//   |total| <= the sum of the three profit bounds.
// With a margin of 1 % for every rounding, all of these must stay well below
// the single range.
bool NoPlanCanOverflow(const TPreparedScenario& scenario, const TPlanTables& tables) {
  long double s = 0.0L, l = 0.0L, p = 0.0L, fixedProfit[kPapers] = {};
  for (int k = 0; k < kPapers; ++k) {
    for (const TPaperEntry& e : tables.paper[k]) {
      if (e.overflows) continue;
      if (!Finite(e.saturated) || !Finite(e.unoffered)) return false;
      s = std::max(s, std::fabs(static_cast<long double>(e.sold)));
      l = std::max(l, std::fabs(static_cast<long double>(e.leftover)));
      p = std::max(p, std::fabs(static_cast<long double>(e.spill)));
      fixedProfit[k] = std::max({fixedProfit[k], std::fabs(static_cast<long double>(e.saturated)),
                                 std::fabs(static_cast<long double>(e.unoffered))});
    }
  }
  constexpr long double kMargin = 1.01L;
  const long double extra = (2.0L * p + l) * kMargin;
  const long double newLeftover = (l + extra) * kMargin;
  const long double quantity = static_cast<long double>(tables.size);
  long double total = 0.0L;
  for (int k = 0; k < kPapers; ++k) {
    const TPaperPrices& price = scenario.price[k];
    const long double fitted = ((s + extra) * std::fabs(static_cast<long double>(price.prod)) +
                                newLeftover * std::fabs(static_cast<long double>(price.muk))) *
                                   0.01L +
                               quantity * std::fabs(static_cast<long double>(price.pok));
    total += std::max(fitted, fixedProfit[k]) * kMargin;
  }
  constexpr long double kLimit = 1e37L;  // FLT_MAX is about 3.4e38
  return extra < kLimit && newLeftover < kLimit && total * kMargin < kLimit;
}

}  // namespace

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

// Why the bound holds. Write L for the receiver's leftover before
// allocation. Exactly one allocation rule applies, and for each rule that can
// apply with offers in the given ranges the bound includes a value at least
// as large as the profit:
//  - rule 7 (a = b = 0): needs 0 in both ranges; profit = `unoffered`.
//  - rules 2, 4, 6 (the offer a, b or a + b exceeds L): every offer is at
//    most offHi = max(a.max, b.max, a.max + b.max) (extended sums are
//    monotone), so offHi > L; profit = `saturated`.
//  - rules 1, 3, 5 (the offer fits, offer <= L): every offer is at least
//    offLo, so offLo <= L. The extra sold is b, a or round(a + b), hence in
//    [eLo, eHi] (rounding to nearest is monotone), and at most L because the
//    offer is at most L and L is a single. The new leftover round(L - extra)
//    therefore lies in [round(L - eTop), round(L - eLo)].
//    The profit round((((S + extra) prod + leftover muk) 0.01) + cost) is,
//    operation by operation, monotone in extra (increasing if prod >= 0,
//    decreasing otherwise) and in the new leftover (by the sign of muk):
//    every extended operation is correctly rounded and so monotone in each
//    operand, and so is the final rounding to single. Evaluating the same
//    expression at the worst corner of the box gives an upper bound.
// Needs finite values throughout (guaranteed where pruning is enabled).
float ReceiverProfitBound(const TPaperPrices& price, const TPaperEntry& e, TOfferRange a, TOfferRange b) {
  const float leftover = e.leftover;
  bool any = false;
  float bound = 0.0f;
  auto take = [&](float v) {
    if (!any || v > bound) bound = v;
    any = true;
  };
  if (a.min <= 0.0f && 0.0f <= a.max && b.min <= 0.0f && 0.0f <= b.max) take(e.unoffered);

  const long double offHi = std::max({static_cast<long double>(a.max), static_cast<long double>(b.max),
                                      static_cast<long double>(a.max) + b.max});
  if (offHi > leftover) take(e.saturated);

  const long double offLo = std::min({static_cast<long double>(a.min), static_cast<long double>(b.min),
                                      static_cast<long double>(a.min) + b.min});
  if (offLo <= leftover) {
    const float eLo = std::min({a.min, b.min, static_cast<float>(static_cast<long double>(a.min) + b.min)});
    const float eHi = std::max({a.max, b.max, static_cast<float>(static_cast<long double>(a.max) + b.max)});
    const float eTop = std::min(eHi, leftover);
    const float newLeftoverHi = static_cast<float>(static_cast<long double>(leftover) - eLo);
    const float newLeftoverLo = static_cast<float>(static_cast<long double>(leftover) - eTop);
    take(UncheckedProfit(price, e.sold, price.prod >= 0.0f ? eTop : eLo,
                         price.muk >= 0.0f ? newLeftoverHi : newLeftoverLo, e.cost));
  }
  // No rule can apply only if the ranges are empty; stay on the safe side.
  return any ? bound : std::numeric_limits<float>::infinity();
}

TBuildEnd BuildPlanTables(const TPreparedScenario& scenario, const TStopFlag* stop, TPlanTables& tables) {
  const std::int64_t size = static_cast<std::int64_t>(scenario.searchBound) + 1;
  tables.size = size;
  for (int k = 0; k < kPapers; ++k) {
    tables.paper[k].assign(static_cast<std::size_t>(size), TPaperEntry{});
    for (std::int64_t n = 0; n < size; ++n) {
      if ((n & 0x3FF) == 0x3FF && stop != nullptr && stop->load(std::memory_order_relaxed)) return TBuildEnd::Stopped;
      FillEntry(scenario, k, n, tables.paper[k][static_cast<std::size_t>(n)]);
    }
  }
  const std::vector<TPaperEntry>& third = tables.paper[2];
  tables.fastEnd3 = size;
  for (std::int64_t n = 0; n < size; ++n) {
    if (third[static_cast<std::size_t>(n)].overflows) {
      tables.fastEnd3 = n;
      break;
    }
  }

  tables.prune = FiniteInputs(scenario) && NoPlanCanOverflow(scenario, tables);
  if (!tables.prune) return TBuildEnd::Built;

  for (int k = 0; k < kPapers; ++k) {
    bool first = true;
    TOfferRange& range = tables.spillRange[k];
    for (const TPaperEntry& e : tables.paper[k]) {
      if (e.overflows) continue;
      if (first || e.spill < range.min) range.min = e.spill;
      if (first || e.spill > range.max) range.max = e.spill;
      first = false;
    }
  }
  // Paper 3 receives paper 2's spill as a and paper 1's as b.
  tables.paper3SuffixBound.assign(static_cast<std::size_t>(tables.fastEnd3), 0.0f);
  float suffix = -std::numeric_limits<float>::infinity();
  for (std::int64_t n = tables.fastEnd3 - 1; n >= 0; --n) {
    const float bound =
        ReceiverProfitBound(scenario.price[2], third[static_cast<std::size_t>(n)], tables.spillRange[1], tables.spillRange[0]);
    suffix = std::max(suffix, bound);
    tables.paper3SuffixBound[static_cast<std::size_t>(n)] = suffix;
  }
  return TBuildEnd::Built;
}

}  // namespace gazety
