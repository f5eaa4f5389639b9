#include "engine/PlanTables.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/PlanSearchTuning.h"
#include "numeric/Exceptions.h"
#include "numeric/FloatStore.h"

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
  entry.cost = PurchaseCost(price, quantity);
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
  TExtended s = 0, l = 0, p = 0, fixedProfit[kPapers] = {};
  for (int k = 0; k < kPapers; ++k) {
    for (const TPaperEntry& e : tables.paper[k]) {
      if (e.overflows) continue;
      if (!Finite(e.saturated) || !Finite(e.unoffered)) return false;
      s = std::max(s, Abs(static_cast<TExtended>(e.sold)));
      l = std::max(l, Abs(static_cast<TExtended>(e.leftover)));
      p = std::max(p, Abs(static_cast<TExtended>(e.spill)));
      fixedProfit[k] = std::max({fixedProfit[k], Abs(static_cast<TExtended>(e.saturated)),
                                 Abs(static_cast<TExtended>(e.unoffered))});
    }
  }
  constexpr TExtended kMargin = ExtendedFromParts(false, 0x8147ae147ae147ae, -63);  // 1.01
  const TExtended extra = (2 * p + l) * kMargin;
  const TExtended newLeftover = (l + extra) * kMargin;
  const TExtended quantity = static_cast<TExtended>(tables.size);
  TExtended total = 0;
  for (int k = 0; k < kPapers; ++k) {
    const TPaperPrices& price = scenario.price[k];
    const TExtended fitted = ((s + extra) * Abs(static_cast<TExtended>(price.prod)) +
                                newLeftover * Abs(static_cast<TExtended>(price.muk))) *
                                   kHundredth +
                               quantity * Abs(static_cast<TExtended>(price.pok));
    total += std::max(fitted, fixedProfit[k]) * kMargin;
  }
  constexpr TExtended kLimit = ExtendedFromParts(false, 0xf0bdc21abb48db20, 59);  // 1e37; FLT_MAX is about 3.4e38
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

namespace {

// A second bound for rules 1, 3, 5, tight where prod and muk are close (the
// corner above then counts the copies sold from the leftover twice, once as
// extra at prod and once as leftover at muk). With extra x in [eLo, eTop]
// and the new leftover n = round(L - x) = L - x + r:
//   V = ((S + x) prod + n muk) c + cost
//     = (S prod + L muk + x (prod - muk) + r muk) c + cost,
// c the extended 0.01, S sold. |r| is at most half an ulp of |L - x| (plus
// the extended rounding before it, and 2^-150 when subnormal): rMax below.
// So V <= W = (S prod + L muk + xW (prod - muk) + rMax |muk|) c + cost with
// xW the end of [eLo, eTop] that favours prod - muk. The profit is
// round(F), F the extended evaluation of V: each of its few operations errs
// by at most 2^-64 of a partial result, so |F - V| < 2^-60 Mag with Mag the
// sum of the magnitudes below; computing W errs by as little. Hence
// F <= W + 2^-55 Mag, and rounding to single is monotone.
float FittedProfitBound(const TPaperPrices& price, const TPaperEntry& e, float eLo, float eTop) {
  const TExtended sold = e.sold, leftover = e.leftover, prod = price.prod, muk = price.muk;
  const TExtended lo = eLo, hi = eTop;
  const TExtended margin = prod - muk;
  const TExtended xW = margin >= 0 ? hi : lo;
  const TExtended span = std::max(Abs(leftover - lo), Abs(leftover - hi));
  const TExtended rMax = span * ExtendedFromParts(false, 0x1000001, -48) + ExtendedFromParts(false, 1, -149);
  const TExtended xAbs = std::max(Abs(lo), Abs(hi));
  const TExtended mag = ((Abs(sold) + xAbs) * Abs(prod) + (Abs(leftover) + xAbs) * Abs(muk) +
                           xAbs * Abs(margin) + rMax * Abs(muk)) *
                              kHundredth +
                          Abs(e.cost);
  const TExtended w = (sold * prod + leftover * muk + xW * margin + rMax * Abs(muk)) * kHundredth + e.cost;
  return static_cast<float>(w + mag * ExtendedFromParts(false, 1, -55));
}

}  // namespace

// Why the bounds hold. Write L for the receiver's leftover before
// allocation. Exactly one allocation rule applies, and for each rule that can
// apply the bound includes a value at least as large as the profit:
//  - rule 7 (a = b = 0): profit = `unoffered`.
//  - rules 2, 4, 6 (the offer a, b or a + b exceeds L): profit = `saturated`.
//  - rules 1, 3, 5 (the offer fits, offer <= L): the extra sold is b, a or
//    round(a + b), and at most L because the offer is at most L, L is a
//    single and rounding to nearest is monotone; with extra in [eLo, eHi] it
//    lies in [eLo, eTop], eTop = min(eHi, L), and the new leftover
//    round(L - extra) in [round(L - eTop), round(L - eLo)].
//    The profit round((((S + extra) prod + leftover muk) 0.01) + cost) is,
//    operation by operation, monotone in extra (increasing if prod >= 0,
//    decreasing otherwise) and in the new leftover (by the sign of muk):
//    every extended operation is correctly rounded and so monotone in each
//    operand, and so is the final rounding to single. The same expression at
//    the worst corner of that box is an upper bound.
// Needs finite values throughout (guaranteed where pruning is enabled).
float ProfitBound(const TPaperPrices& price, const TPaperEntry& e, bool unoffered, bool saturated, bool fitted,
                  float eLo, float eHi) {
  const float leftover = e.leftover;
  bool any = false;
  float bound = 0.0f;
  auto take = [&](float v) {
    if (!any || v > bound) bound = v;
    any = true;
  };
  if (unoffered) take(e.unoffered);
  if (saturated) take(e.saturated);
  if (fitted && eLo <= leftover) {
    const float eTop = std::min(eHi, leftover);
    const float newLeftoverHi = static_cast<float>(static_cast<TExtended>(leftover) - eLo);
    const float newLeftoverLo = static_cast<float>(static_cast<TExtended>(leftover) - eTop);
    const float corner = UncheckedProfit(price, e.sold, price.prod >= 0.0f ? eTop : eLo,
                                         price.muk >= 0.0f ? newLeftoverHi : newLeftoverLo, e.cost);
    take(std::min(corner, FittedProfitBound(price, e, eLo, eTop)));
  }
  // No rule possible means no plan; stay on the safe side all the same.
  return any ? bound : std::numeric_limits<float>::infinity();
}

// Offers a in `a`, b in `b`: rule 7 needs 0 in both ranges; every offer is
// at most offHi = max(a.max, b.max, a.max + b.max) and at least offLo (the
// same with the minima; extended sums are monotone), so rules 2/4/6 need
// offHi > L and rules 1/3/5 need offLo <= L; the extra of a fitting offer
// (b, a or round(a + b)) lies between the same combinations rounded.
float ReceiverProfitBound(const TPaperPrices& price, const TPaperEntry& e, TOfferRange a, TOfferRange b) {
  const bool unoffered = a.min <= 0.0f && 0.0f <= a.max && b.min <= 0.0f && 0.0f <= b.max;
  const TExtended sumHi = static_cast<TExtended>(a.max) + b.max;
  const TExtended sumLo = static_cast<TExtended>(a.min) + b.min;
  const TExtended offHi = std::max({static_cast<TExtended>(a.max), static_cast<TExtended>(b.max), sumHi});
  const TExtended offLo = std::min({static_cast<TExtended>(a.min), static_cast<TExtended>(b.min), sumLo});
  const float eLo = std::min({a.min, b.min, static_cast<float>(sumLo)});
  const float eHi = std::max({a.max, b.max, static_cast<float>(sumHi)});
  return ProfitBound(price, e, unoffered, offHi > e.leftover, offLo <= e.leftover, eLo, eHi);
}

int TPlanTables::OfferClass3(float extra) const {
  // The last class whose lower edge is <= extra; extra lies within the edges.
  const auto it = std::upper_bound(offerEdges3.begin() + 1, offerEdges3.end() - 1, extra);
  return static_cast<int>(it - offerEdges3.begin()) - 1;
}

TPaper3Offer Paper3Offer(const TPlanTables& tables, const TPaperEntry& e1, const TPaperEntry& e2) {
  const float a = e2.spill;
  const float b = e1.spill;
  TPaper3Offer offer;
  offer.offered = !(a == 0.0f && b == 0.0f);
  if (a != 0.0f && b != 0.0f) {
    offer.amount = static_cast<TExtended>(a) + b;  // rules 1, 2
    offer.extra = static_cast<float>(offer.amount);
  } else if (offer.offered) {
    offer.extra = a != 0.0f ? a : b;  // rules 3 to 6
    offer.amount = offer.extra;
  }
  if (offer.offered && tables.prune) offer.offerClass = tables.OfferClass3(offer.extra);
  return offer;
}

namespace {

// Paper 3's chunk bounds. A row's offer to paper 3 (a = spill 2, b = spill 1)
// is fixed; when it is not zero, the extra sold if it fits is a, b or
// round(a + b), all within [eLo, eHi] below. Class j holds the offers whose
// extra lies in [edge j, edge j+1]: such an offer o can exceed L only if its
// extra (o itself, or round(o) >= L) reaches L, and can fit only if the
// extra's lower edge is <= L.
TSearchEnd BuildPaper3Bounds(const TPreparedScenario& scenario, const TStopFlag* stop, TPlanTables& t) {
  const TOfferRange a = t.spillRange[1];
  const TOfferRange b = t.spillRange[0];
  const float eLo = std::min({a.min, b.min, static_cast<float>(static_cast<TExtended>(a.min) + b.min)});
  const float eHi = std::max({a.max, b.max, static_cast<float>(static_cast<TExtended>(a.max) + b.max)});
  t.offerEdges3.resize(kOfferClasses + 1);
  for (int j = 0; j <= kOfferClasses; ++j) {
    const TExtended step = (static_cast<TExtended>(eHi) - eLo) * j / kOfferClasses;
    t.offerEdges3[j] = std::clamp(static_cast<float>(eLo + step), eLo, eHi);
  }
  t.offerEdges3[0] = eLo;
  t.offerEdges3[kOfferClasses] = eHi;

  const std::int64_t chunks = t.Chunks3();
  const std::vector<TPaperEntry>& third = t.paper[2];
  t.chunkSpill3.assign(static_cast<std::size_t>(chunks), TOfferRange{});
  t.paper3Bound.assign(static_cast<std::size_t>((kOfferClasses + 1) * chunks), 0.0f);
  t.paper3RowBound.assign(kOfferClasses + 1, -std::numeric_limits<float>::infinity());
  for (std::int64_t c = 0; c < chunks; ++c) {
    if (StopCheckDue(c, kChunksPerStopCheck) && StopRequested(stop)) return TSearchEnd::Stopped;
    const std::int64_t from = c * kPlanChunk;
    const std::int64_t to = std::min(t.fastEnd3, from + kPlanChunk);
    TOfferRange spill{third[static_cast<std::size_t>(from)].spill, third[static_cast<std::size_t>(from)].spill};
    for (int j = 0; j <= kOfferClasses; ++j) {
      float bound = -std::numeric_limits<float>::infinity();
      for (std::int64_t n = from; n < to; ++n) {
        const TPaperEntry& e = third[static_cast<std::size_t>(n)];
        if (j == 0) spill = TOfferRange{std::min(spill.min, e.spill), std::max(spill.max, e.spill)};
        const float v = j == kOfferClasses
                            ? e.unoffered
                            : ProfitBound(scenario.price[2], e, false, t.offerEdges3[j + 1] >= e.leftover, true,
                                          t.offerEdges3[j], t.offerEdges3[j + 1]);
        bound = std::max(bound, v);
      }
      t.paper3Bound[static_cast<std::size_t>(j * chunks + c)] = bound;
      t.paper3RowBound[j] = std::max(t.paper3RowBound[j], bound);
    }
    t.chunkSpill3[static_cast<std::size_t>(c)] = spill;
  }
  return TSearchEnd::Completed;
}

}  // namespace

TSearchEnd BuildPlanTables(const TPreparedScenario& scenario, const TStopFlag* stop, TPlanTables& tables) {
  const std::int64_t size = static_cast<std::int64_t>(scenario.searchBound) + 1;
  tables.size = size;
  for (int k = 0; k < kPapers; ++k) {
    tables.paper[k].assign(static_cast<std::size_t>(size), TPaperEntry{});
    for (std::int64_t n = 0; n < size; ++n) {
      if (StopCheckDue(n, kEntriesPerStopCheck) && StopRequested(stop)) return TSearchEnd::Stopped;
      FillEntry(scenario, k, n, tables.paper[k][static_cast<std::size_t>(n)]);
    }
  }
  for (const std::vector<TPaperEntry>& entries : tables.paper) {
    for (const TPaperEntry& e : entries) tables.anyOverflows = tables.anyOverflows || e.overflows;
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
  if (!tables.prune) return TSearchEnd::Completed;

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
  return BuildPaper3Bounds(scenario, stop, tables);
}

}  // namespace gazety
