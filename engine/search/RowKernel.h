// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The row kernel of the fast plan search, shared by its two walks: the
// search's context, a receiving paper's profit from the tables following
// AllocateSpill's tests in AllocateSpill's order, plans through EvaluatePlan
// one by one, and one row (x1, x2) over the tables with the early drop of a
// plan whose profits known so far and the bounds of the others cannot reach
// the best. Every profit and total it computes is bit-identical to
// EvaluatePlan's wherever that does not raise (PlanSearch.cpp says why).
#pragma once

#include <bit>
#include <cstdint>

#include "engine/PlanOutcome.h"
#include "engine/search/PlanRegions.h"
#include "engine/search/PlanSink.h"
#include "engine/search/PlanTables.h"
#include "engine/Scenario.h"
#include "engine/search/SearchLimits.h"
#include "engine/SearchTypes.h"
#include "numeric/UpperBounds.h"

namespace gazety::search_detail {

struct TSearchContext {
  const TPreparedScenario& scenario;
  std::int64_t bound;
  const TPlanTables* tables;    // null: every plan through EvaluatePlan
  const TRegionTrees* trees;    // with the tables
  bool prune;                   // regions may be skipped by their bounds
  std::int64_t budgetMinPlans;  // TSearchTuning::bestFirstBudgetMinPlans
  // The visiting-order walk reports only each unit's last best plan in the
  // units below lastOfUnitEnd (a latest-only observer, pruning on, no plan
  // of those units can overflow; OrderedWalk.h).
  bool lastOfUnit = false;
  std::int64_t lastOfUnitEnd = 0;
  // The total of a plan of the cube (the incumbent of a best-first search
  // that gave up), or 0.0: no unit's last best below it is reported
  // (OrderedWalk.h, LastOfUnit).
  float lastOfUnitFloor = 0.0f;
  // That plan's x2, or -1: the row each unit's walk begins with.
  std::int64_t lastOfUnitHintX2 = -1;
  // The visiting-order walk's chunks and its trial of their bounds
  // (TSearchTuning::orderedChunkLevel, chunkTrial).
  int chunkLevel = kOrderedChunkLevel;
  std::int64_t chunkTrial = kChunkTrial;
};

// What a receiving paper sells in a plan, as AllocateSpill decides it: a
// fitting offer's `extra` (rules 1, 3, 5), or a profit known from its entry
// (`fixed`: rule 7's unoffered, a saturating offer's saturated).
struct TReceipt {
  bool fitted = false;
  float extra = 0.0f;
  float fixed = 0.0f;
};
inline float ProfitOf(const TPaperPrices& price, const TPaperEntry& e, TReceipt r) {
  return r.fitted ? FittedProfit(price, e, r.extra) : r.fixed;
}
// A single at least ProfitOf's (FittedProfitUpper), where the tables hold
// the terms.
inline float ProfitUpperOf(const TLinearTerms& terms, const TPaperEntry& e, TReceipt r) {
  return r.fitted ? SingleAtOrAbove(FittedProfitUpper(terms, e, r.extra)) : r.fixed;
}

// The receipt of a paper with entry e offered a and b (b != 0, or NaN),
// following AllocateSpill's tests in AllocateSpill's order.
inline TReceipt ReceiptOfferedB(const TPaperEntry& e, float a, float b) {
  if (a != 0.0f) {  // rules 1, 2
    double exact = 0;
    if (ExactSingleSum(a, b, exact)) [[likely]]
      return exact <= e.leftover ? TReceipt{true, static_cast<float>(exact), 0.0f} : TReceipt{false, 0.0f, e.saturated};
    const TExtended offered = static_cast<TExtended>(a) + b;
    return offered <= e.leftover ? TReceipt{true, static_cast<float>(offered), 0.0f}
                                 : TReceipt{false, 0.0f, e.saturated};
  }
  return b <= e.leftover ? TReceipt{true, b, 0.0f} : TReceipt{false, 0.0f, e.saturated};  // rules 3, 4
}
inline float ProfitOfferedB(const TPaperPrices& price, const TPaperEntry& e, float a, float b) {
  return ProfitOf(price, e, ReceiptOfferedB(e, a, b));
}

// The same for any a and b.
inline float ProfitOffered(const TPaperPrices& price, const TPaperEntry& e, float a, float b) {
  if (a == 0.0f && b == 0.0f) return e.unoffered;  // rule 7
  if (b != 0.0f) return ProfitOfferedB(price, e, a, b);
  return a <= e.leftover ? FittedProfit(price, e, a) : e.saturated;  // rules 5, 6
}

template <PlanSink Sink>
inline void OfferPlan(const TSearchContext& ctx, std::int64_t x1, std::int64_t x2, std::int64_t x3, Sink& sink) {
  const TPlanResult r = EvaluatePlan(ctx.scenario, static_cast<std::int32_t>(x1), static_cast<std::int32_t>(x2),
                                     static_cast<std::int32_t>(x3));
  if (!(r.total < sink.best)) sink.Report(r);
}

// Plans (x1, x2, from .. to) one by one through EvaluatePlan.
template <PlanSink Sink>
TSearchEnd EvaluateRow(const TSearchContext& ctx, std::int64_t x1, std::int64_t x2, std::int64_t from, std::int64_t to,
                       Sink& sink) {
  for (std::int64_t x3 = from; x3 <= to; ++x3) {
    if (StopCheckDue(x3, kPlansPerStopCheck)) {
      if (sink.Interrupted()) return TSearchEnd::Stopped;
      sink.Flush();  // a row may take hours: let the caller see its reports
    }
    OfferPlan(ctx, x1, x2, x3, sink);
  }
  return TSearchEnd::Completed;
}

// What the plans of a chunk must reach: the bounds of its profits (they may
// be an enclosing region's), the best, and the first test's threshold for
// both (Sum3Threshold of papers 1 and 2's bounds and the best, and the
// single below it). Found when the bar is set, not for each plan: a chunk's
// best changes only where one of its plans reaches it. One cache per thread
// (a worker's chunks follow one another) keeps the last threshold, so the
// chunks of a box, which share their bounds, find it made.
class TChunkBar {
 public:
  TChunkBar(const TRegionBounds& bounds, float best) : bounds_(bounds) { Set(best); }
  void Set(float best) {
    best_ = best;
    static thread_local TCache cache;
    const std::uint32_t b1 = std::bit_cast<std::uint32_t>(bounds_.profit[0]);
    const std::uint32_t b2 = std::bit_cast<std::uint32_t>(bounds_.profit[1]);
    const std::uint32_t bb = std::bit_cast<std::uint32_t>(best);
    if (!cache.valid || cache.profit1 != b1 || cache.profit2 != b2 || cache.best != bb) [[unlikely]] {
      const float threshold = Sum3Threshold(bounds_.profit[0], bounds_.profit[1], best);
      cache = TCache{true, b1, b2, bb, threshold, SingleBelow(threshold)};
    }
    threshold_ = cache.threshold;
    below_ = cache.below;
  }
  const TRegionBounds& Bounds() const { return bounds_; }
  float Best() const { return best_; }
  // p3 < Threshold() exactly where SingleSum3(bound 1, bound 2, p3) < Best();
  // Below() is the single below it, as a double.
  float Threshold() const { return threshold_; }
  double Below() const { return below_; }

 private:
  struct TCache {
    bool valid = false;
    std::uint32_t profit1 = 0, profit2 = 0, best = 0;  // the bits it was found for
    float threshold = 0.0f;
    double below = 0;
  };
  const TRegionBounds& bounds_;
  float best_ = 0.0f;
  float threshold_ = 0.0f;
  double below_ = 0;
};

// One row (x1, x2) over the tables: e1 and e2 do not overflow, x3 runs within
// 0 .. fastEnd3 - 1.
class TRowKernel {
 public:
  TRowKernel(const TSearchContext& ctx, const TPaperEntry& e1, const TPaperEntry& e2)
      : t_(*ctx.tables),
        price1_(ctx.scenario.price[0]),
        price2_(ctx.scenario.price[1]),
        price3_(ctx.scenario.price[2]),
        e1_(e1),
        e2_(e2),
        // Offers: paper 1 receives a = spill 2, b = spill 3; paper 2 receives
        // a = spill 1, b = spill 3; paper 3 receives a = spill 2, b = spill 1.
        a1_(e2.spill),
        a2_(e1.spill),
        // Paper 3's offer is fixed for the row; only its leftover varies.
        offer3_(Paper3Offer(e1, e2)),
        // Read by the first test on the x87 unit only (where
        // kLinearUpperBoundPays is false): not made for every chunk elsewhere.
        upper3_(kLinearUpperBoundPays
                    ? TOfferedUpper{}
                    : TOfferedUpper(t_.terms[2], offer3_.extra, t_.baseMagnitudeMax[2], t_.leftoverAbsMax[2])) {}

  const TPaperEntry& Third(std::int64_t x3) const { return t_.paper[2][static_cast<std::size_t>(x3)]; }

  // Each paper's profit in the plan whose paper 3 has entry e3, unchecked.
  float Profit1(const TPaperEntry& e3) const { return ProfitOf(price1_, e1_, Receipt1(e3)); }
  float Profit2(const TPaperEntry& e3) const { return ProfitOf(price2_, e2_, Receipt2(e3)); }
  float Profit3(const TPaperEntry& e3) const { return ProfitOf(price3_, e3, Receipt3(e3)); }
  // What each paper sells in that plan, as AllocateSpill decides it.
  TReceipt Receipt1(const TPaperEntry& e3) const {
    return e3.spill != 0.0f ? ReceiptOfferedB(e1_, a1_, e3.spill) : TReceipt{false, 0.0f, Alone(0)};
  }
  TReceipt Receipt2(const TPaperEntry& e3) const {
    return e3.spill != 0.0f ? ReceiptOfferedB(e2_, a2_, e3.spill) : TReceipt{false, 0.0f, Alone(1)};
  }
  TReceipt Receipt3(const TPaperEntry& e3) const {
    if (!offer3_.offered) return TReceipt{false, 0.0f, e3.unoffered};
    return offer3_.fitsFrom <= e3.leftover ? TReceipt{true, offer3_.extra, 0.0f} : TReceipt{false, 0.0f, e3.saturated};
  }
  static float Total(float p1, float p2, float p3) { return SingleSum3(p1, p2, p3); }

  // The profits and total of plan (x1, x2, x3), unchecked. (Inlined into
  // the walks' loops: where nearly every plan is evaluated, a call per plan
  // costs a sixth of the walk.)
  [[gnu::always_inline]] float Total(std::int64_t x3, float& p1, float& p2, float& p3) const {
    const TPaperEntry& e3 = Third(x3);
    p1 = Profit1(e3);
    p2 = Profit2(e3);
    p3 = Profit3(e3);
    return Total(p1, p2, p3);
  }

  // The same, where the bar's bounds bound papers 1 and 2's profits over the
  // plans of a chunk of the row, and only a total of at least its best matters:
  // false, without the rest, as soon as the profits known so far and the
  // bounds of the others show the total is below it. Paper 3's profit comes
  // first (its offer is the row's, the cheapest), then paper 1's. The total
  // is (p1 + p2) + p3 in extended, rounded; each rounded sum is monotone in
  // each operand, so round((w1 + w2) + p3) and round((p1 + w2) + p3) bound
  // it from above (where p1 <= w1 and p2 <= w2).
  //
  // The first test, with both of its other terms the chunk's, is a
  // comparison with the bar's threshold (Sum3Threshold): p3 < t exactly
  // where the sum is below the best. A bound of p3 in double at or below the
  // single below t drops the plan before p3 is known: on the x87 unit the
  // row's bound for paper 3's offer (TOfferedUpper, three operations where
  // the profit takes about ten with a store to single), and where the
  // profit costs more still (kLinearUpperBoundPays: the portable backend,
  // whose profits that cancel take the integer path) the same tests run
  // first on the three bounds, each at least its profit, so they drop only
  // plans the profits would, and the profits follow for the plans that
  // pass.
  // (The first test is inlined into the callers' loops, the rest is not:
  // on a flat landscape the first drops nearly every plan.)
  //
  // `deep` counts the plans that pass the first test (the callers weigh
  // the drop's worth by it).
  [[gnu::always_inline]] bool TotalAtLeast(std::int64_t x3, const TChunkBar& bar, float& p1, float& p2, float& p3,
                                           float& total, std::int64_t& deep) const {
    const TPaperEntry& e3 = Third(x3);
    const TReceipt r3 = Receipt3(e3);
    if constexpr (kLinearUpperBoundPays) {
      float u3 = r3.fixed;
      if (r3.fitted) {
        const double v3 = FittedProfitUpper(t_.terms[2], e3, r3.extra);
        if (v3 <= bar.Below()) [[likely]]
          return false;
        u3 = SingleAtOrAbove(v3);
      } else if (u3 < bar.Threshold()) {
        return false;
      }
      ++deep;
      return BoundsReachBest(e3, r3, u3, bar.Bounds(), bar.Best(), p1, p2, p3, total);
    }
    if (r3.fitted) {
      if (upper3_.AtOrBelow(e3.upperBase, SingleDifference(e3.leftover, r3.extra), bar.Below())) [[likely]]
        return false;
      p3 = FittedProfit(price3_, e3, r3.extra);
    } else {
      p3 = r3.fixed;
    }
    if (p3 < bar.Threshold()) return false;
    ++deep;
    const TRegionBounds& bounds = bar.Bounds();
    const float best = bar.Best();
    p1 = Profit1(e3);
    if (SingleSum3(p1, bounds.profit[1], p3) < best) return false;
    p2 = Profit2(e3);
    total = Total(p1, p2, p3);
    return !(total < best);
  }

 private:
  // The second and third tests on the bounds, then the profits.
  [[gnu::noinline]] bool BoundsReachBest(const TPaperEntry& e3, TReceipt r3, float u3, const TRegionBounds& bounds,
                                         float best, float& p1, float& p2, float& p3, float& total) const {
    const TReceipt r1 = Receipt1(e3);
    const float u1 = ProfitUpperOf(t_.terms[0], e1_, r1);
    if (SingleSum3(u1, bounds.profit[1], u3) < best) return false;
    const TReceipt r2 = Receipt2(e3);
    if (SingleSum3(u1, ProfitUpperOf(t_.terms[1], e2_, r2), u3) < best) return false;
    p3 = ProfitOf(price3_, e3, r3);
    p1 = ProfitOf(price1_, e1_, r1);
    p2 = ProfitOf(price2_, e2_, r2);
    total = Total(p1, p2, p3);
    return !(total < best);
  }

  const TPlanTables& t_;
  const TPaperPrices& price1_;
  const TPaperPrices& price2_;
  const TPaperPrices& price3_;
  const TPaperEntry& e1_;
  const TPaperEntry& e2_;
  const float a1_;
  const float a2_;
  // Papers 1 and 2 when paper 3 spills nothing: fixed for the row, found
  // when first needed (most chunks have no such plan, and a profit of equal
  // sale and return prices is an integer evaluation on the portable backend).
  float Alone(int k) const {
    if (!aloneKnown_[k]) [[unlikely]] {
      alone_[k] = k == 0 ? ProfitOffered(price1_, e1_, a1_, 0.0f) : ProfitOffered(price2_, e2_, a2_, 0.0f);
      aloneKnown_[k] = true;
    }
    return alone_[k];
  }
  mutable float alone_[2] = {0.0f, 0.0f};
  mutable bool aloneKnown_[2] = {false, false};
  const TPaper3Offer offer3_;
  const TOfferedUpper upper3_;  // paper 3's bound for the row's offer
};

inline TPlanResult Plan(std::int64_t x1, std::int64_t x2, std::int64_t x3, float p1, float p2, float p3, float total) {
  return TPlanResult{{static_cast<std::int32_t>(x1), static_cast<std::int32_t>(x2), static_cast<std::int32_t>(x3)},
                     {p1, p2, p3},
                     total};
}

inline const TPaperEntry& Entry(const TSearchContext& ctx, int k, std::int64_t n) {
  return ctx.tables->paper[k][static_cast<std::size_t>(n)];
}

}  // namespace gazety::search_detail
