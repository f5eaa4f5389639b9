// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The visiting-order walk of the fast plan search: one unit of work per x1,
// its (x2, x3) regions split outermost quantity first so that their plans
// come in visiting order, skipped where their bound is below the running
// best, into a sink (the caller's, or a worker's kept plans).
//
// In visiting order (every observer; latest-only ones from the first unit
// where some plan may overflow). Work is cut into units, one per x1. A unit is searched against
// a running best of its own that starts at 0.0, like the direct loop's, and
// keeps every plan whose total is not below it. The direct loop's best when
// it reaches any plan of the unit is at least the unit's own best at that
// plan (it is the same maximum taken over more plans), so every plan the
// direct loop reports is among the kept ones, and a plan that is not kept can
// neither be reported nor change the best. Replaying the kept plans of each
// unit in visiting order against one global best, with the same test,
// therefore gives exactly the direct loop's reports (SearchPipeline.h). A
// worker's best may also start above 0.0: it carries over from the worker's
// earlier units and is raised to the caller's replayed best, and both are
// maxima over plans before the unit, so never above the direct loop's best
// there, and the argument holds. With one thread the unit is searched
// against the global best directly. Within a unit the regions are split
// outermost quantity first, so their plans come in visiting order, and a
// region whose bound is below the running best is skipped: the best only
// grows, so none of its plans could be kept now or later (ties are kept, the
// test is strict). Where a plan raises, every plan before it in visiting
// order was kept or skipped exactly as in the direct loop, so the reports
// before the exception are the same.
//
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/search/RowKernel.h"

namespace gazety::search_detail {

// Whether bounds of one kind pay: counts the bounds made and the regions
// they skipped. They pay until `trial` are counted, and then while at least
// 1 in `ratio` skipped; where they do not, only every `probe`-th region
// is worth one (so the counts keep following the landscape). The counts are
// halved each time kChunkWindow bounds are reached.
class TBoundTally {
 public:
  bool Pays(std::int64_t trial, std::int64_t ratio) const { return bounded_ < trial || skipped_ * ratio >= bounded_; }
  bool Worth(std::int64_t trial, std::int64_t ratio, std::int64_t probe = kChunkProbe) {
    return Pays(trial, ratio) || ++probe_ % probe == 0;
  }
  void Count(bool skipped) { Count(1, skipped ? 1 : 0); }
  // `bounded` at once, `skipped` of them skipped.
  void Count(std::int64_t bounded, std::int64_t skipped) {
    bounded_ += bounded;
    skipped_ += skipped;
    while (bounded_ >= kChunkWindow) {
      bounded_ /= 2;
      skipped_ /= 2;
    }
  }

 private:
  std::int64_t bounded_ = 0;
  std::int64_t skipped_ = 0;
  std::int64_t probe_ = 0;  // regions passed over while they do not pay
};

// The visiting-order walk of one unit (one x1) into a sink.
template <PlanSink Sink>
class TOrderedWalk {
 public:
  TOrderedWalk(const TSearchContext& ctx, Sink& sink) : ctx_(ctx), sink_(sink) {}

  TSearchEnd Unit(std::int64_t x1) {
    if (ctx_.lastOfUnit && x1 < ctx_.lastOfUnitEnd) return LastOfUnit(x1);
    if (ctx_.tables == nullptr) {
      for (std::int64_t x2 = 0; x2 <= ctx_.bound; ++x2) {
        if (sink_.Interrupted()) return TSearchEnd::Stopped;
        sink_.Refresh();
        if (EvaluateRow(ctx_, x1, x2, 0, ctx_.bound, sink_) == TSearchEnd::Stopped) return TSearchEnd::Stopped;
        sink_.Flush();
      }
      return TSearchEnd::Completed;
    }
    const TRegionTrees& trees = *ctx_.trees;
    return Visit(TRegion{{TRegionNode{0, x1}, trees.paper[1].Root(), trees.paper[2].Root()}});
  }

 private:
  // `enclosing`: the bounds of the nearest enclosing region that has been
  // bounded (it cannot overflow, so neither can this one), or null.
  TSearchEnd Visit(const TRegion& box, const TRegionBounds* enclosing = nullptr) {
    if (StopCheckDue(++visits_, kRegionsPerStopCheck) && sink_.Interrupted()) return TSearchEnd::Stopped;
    const TRegionTrees& trees = *ctx_.trees;
    bool row = false;
    const int k = SplitPaper(box, row);
    TRegionBounds bounds;
    if (ctx_.prune && Bounded(box, k, row, enclosing != nullptr) &&
        (enclosing != nullptr || !RegionMayOverflow(ctx_.scenario, trees, box))) {
      const bool skip = BoundSkips(box, enclosing, bounds, [this](float bound) { return bound < sink_.best; });
      Count(box, k, enclosing != nullptr, skip);
      if (skip) return TSearchEnd::Completed;
      enclosing = &bounds;
    }
    if (row) return Row(box, enclosing);
    TRegion lower = box, upper = box;
    const bool both = Halves(trees.paper[k], box.node[k], lower.node[k], upper.node[k]);
    if (Visit(lower, enclosing) == TSearchEnd::Stopped) return TSearchEnd::Stopped;
    return both ? Visit(upper, enclosing) : TSearchEnd::Completed;
  }

  // The paper whose node a region is split on: the outermost quantity not
  // yet down to one, so that the halves come in visiting order; `row` when
  // that is paper 3's and small enough to be evaluated as a chunk.
  int SplitPaper(const TRegion& box, bool& row) const {
    int k = 0;
    while (k < kPapers - 1 && box.node[k].level == 0) ++k;
    row = k == kPapers - 1 && box.node[k].level <= ctx_.chunkLevel;
    return k;
  }

  // Which regions are worth a bound: the halves of a half rarely fare
  // better than it did, so only every third level of a quantity's tree is
  // bounded, besides whole rows and the chunks of a row; a row of at most
  // two chunks lends its own bounds to its chunks. Within an enclosing
  // bound, the parts of a row (its chunks, and its halves where their level
  // is bounded) are bounded only while such bounds pay, and so are rows:
  // where bounds rarely skip (landscapes of rounding noise) they cost about
  // as much as the plans, and then only every kChunkProbe-th is bounded, to
  // follow the landscape (TBoundTally). A row is bounded whatever its tally
  // while its parts are not: its bounds then serve as theirs, and, tighter
  // than an enclosing box's, let the row kernel drop plans sooner. Which
  // regions are bounded changes only the work: a region is skipped only on
  // bounds that hold for every plan of it (BoundSkips), and one left
  // unbounded is walked against the enclosing region's bounds, which do too
  // (the row kernel drops a plan only where they show it below the best).
  bool Bounded(const TRegion& box, int k, bool row, bool bounded) {
    const TRegionNode node = box.node[k];
    const int rowLevel = ctx_.trees->paper[kPapers - 1].RootLevel();
    if (k != kPapers - 1) return node.level % 3 == 0;
    if (!bounded) return row || node.level == rowLevel || node.level % 3 == 0;
    if (node.level == rowLevel) {
      return !parts_.Pays(ctx_.chunkTrial, kChunkPayRatio) || rows_.Worth(ctx_.chunkTrial, kRowPayRatio);
    }
    if (row && rowLevel <= ctx_.chunkLevel + 1) return false;
    return (row || node.level % 3 == 0) && parts_.Worth(ctx_.chunkTrial, kChunkPayRatio);
  }
  // A region's bounds, and whether `skippable` holds for its total. Within
  // an enclosing bound paper 3's comes first, and the sum with the
  // enclosing bounds of papers 1 and 2 (which hold for every plan of the
  // region too, and the rounded sum is monotone in each term) may show the
  // region skippable before the other two are found (`bounds` is then not
  // filled).
  template <class Skippable>
  bool BoundSkips(const TRegion& box, const TRegionBounds* enclosing, TRegionBounds& bounds, Skippable skippable) {
    const TRegionTrees& trees = *ctx_.trees;
    if (enclosing == nullptr) {
      bounds = RegionPaperBounds(ctx_.scenario, trees, box);
      return skippable(bounds.total);
    }
    const TBoxBounds paper(ctx_.scenario, trees, box);
    bounds.profit[2] = paper.Paper(2);
    if (skippable(SingleSum3(enclosing->profit[0], enclosing->profit[1], bounds.profit[2]))) return true;
    bounds.profit[0] = paper.Paper(0);
    bounds.profit[1] = paper.Paper(1);
    bounds.total = SingleSum3(bounds.profit[0], bounds.profit[1], bounds.profit[2]);
    return skippable(bounds.total);
  }

  // Whether a chunk is worth the row kernel's early drop (TotalAtLeast)
  // rather than every plan's total: the drop's tests cost about a third of
  // what the three profits do, and pay only where most plans fail the first
  // of them. Where more than half pass it (landscapes of rounding noise,
  // whose bounds lie above every total), the plain totals are the faster
  // way through, and only every kDropProbe-th chunk is taken with the drop,
  // to follow the landscape. Either way every plan whose total may be kept
  // is evaluated and kept alike: the drop leaves out only plans it shows
  // below the threshold, and the plain loop tests each total against it.
  bool DropWorth() { return drops_.Worth(ctx_.chunkTrial, kDropPayRatio, kDropProbe); }

  // What a bound made within an enclosing one counts toward.
  void Count(const TRegion& box, int k, bool bounded, bool skipped) {
    if (!bounded || k != kPapers - 1) return;
    const bool whole = box.node[k].level == ctx_.trees->paper[kPapers - 1].RootLevel();
    (whole ? rows_ : parts_).Count(skipped);
  }

  // A chunk of a row. `bounds`, where given, bound the chunk's profits (they
  // may be an enclosing region's), and no plan of it can overflow: plans
  // whose bounds fall below the best are left unfinished
  // (TRowKernel::TotalAtLeast).
  TSearchEnd Row(const TRegion& box, const TRegionBounds* bounds) {
    const TRegionTree& third = ctx_.trees->paper[2];
    const std::int64_t x1 = box.node[0].index, x2 = box.node[1].index;
    const std::int64_t from = third.First(box.node[2]), to = third.Last(box.node[2]);
    sink_.Refresh();
    const TPaperEntry& e1 = Entry(ctx_, 0, x1);
    const TPaperEntry& e2 = Entry(ctx_, 1, x2);
    if (bounds != nullptr && DropWorth()) {
      const TRowKernel row(ctx_, e1, e2);
      TChunkBar bar(*bounds, sink_.best);
      std::int64_t deep = 0;
      for (std::int64_t x3 = from; x3 <= to; ++x3) {
        float p1, p2, p3, total;
        if (row.TotalAtLeast(x3, bar, p1, p2, p3, total, deep)) {
          sink_.Report(Plan(x1, x2, x3, p1, p2, p3, total));
          bar.Set(sink_.best);
        }
      }
      drops_.Count(to - from + 1, to - from + 1 - deep);
      if (to == ctx_.bound) sink_.Flush();
      return TSearchEnd::Completed;
    }
    std::int64_t rest = from;  // plans from here on go through EvaluatePlan
    if (!e1.overflows && !e2.overflows) {
      const TRowKernel row(ctx_, e1, e2);
      const std::int64_t end = std::min(to + 1, ctx_.tables->fastEnd3);
      for (std::int64_t x3 = from; x3 < end; ++x3) {
        float p1, p2, p3;
        const float total = row.Total(x3, p1, p2, p3);
        if (__builtin_expect(!(total < sink_.best) || std::isinf(total), 0)) {
          if (std::isfinite(total)) {
            sink_.Report(Plan(x1, x2, x3, p1, p2, p3, total));
          } else {
            OfferPlan(ctx_, x1, x2, x3, sink_);
          }
        }
      }
      rest = std::max(from, end);
    }
    if (rest <= to && EvaluateRow(ctx_, x1, x2, rest, to, sink_) == TSearchEnd::Stopped) return TSearchEnd::Stopped;
    if (to == ctx_.bound) sink_.Flush();
    return TSearchEnd::Completed;
  }

  // The last plan of the unit, in visiting order, with the unit's largest
  // total M, where M is not below the sink's best at the unit's start (its
  // floor); nothing else is reported. For latest-only observers, in the
  // units where no plan can overflow (TSearchContext::lastOfUnit, below
  // lastOfUnitEnd), so no plan raises and every total is exact and finite.
  //
  // Why this is enough. The direct loop's best when it reaches the unit is
  // at least the floor (see above). Within the unit its best before that
  // last plan is at most M, so it reports the plan: the one report is one
  // of the direct loop's. A plan of the unit after it has a total below M,
  // so the direct loop's last report in the unit is this plan or an earlier
  // one; the one that matters to a latest-only observer is the last of the
  // whole search, which is this plan of the last unit whose M is the
  // largest of all (and not below 0.0). Replayed against one best in unit
  // order (single thread, or the pipeline), the unit's plan is reported
  // exactly when M is not below every earlier unit's M and 0.0, so the last
  // report is that plan.
  //
  // Where the units from lastOfUnitEnd on are walked forward (some plan
  // there may overflow), the replayed best after the units below it is the
  // same as the direct loop's there: the largest of 0.0 and every M, as
  // each unit reported its M where that was not below it. The forward units
  // then keep every plan their own best does not exclude, as above, so from
  // there the replay makes the direct loop's reports exactly, up to the plan
  // that raises; and where the direct loop's last report lies below
  // lastOfUnitEnd, it is the last plan with the largest total of its unit,
  // which that unit reported, and nothing after it was.
  //
  // How. The regions are walked in reverse visiting order (upper halves
  // first, rows backwards), and a plan becomes the candidate only when its
  // total is at least the floor and strictly above the candidate's (which
  // comes later in visiting order): the candidate is always the last plan
  // of the walked part with that part's largest total. A region whose bound
  // is below the floor holds no plan that may be kept, and once there is a
  // candidate, one whose bound is not above its total holds none that could
  // replace it: both are skipped. This prunes the ties that the forward
  // walk must keep, as all of them are reports there. A stop in mid-unit
  // reports nothing: a candidate from the unit's tail need not be the
  // unit's.
  //
  // The floor may be raised to the total T of any plan of the cube
  // (TSearchContext::lastOfUnitFloor: what a best-first search that gave up
  // had found). A unit then reports only where M is at least T as well.
  // Each report is still one of the direct loop's: an earlier unit that
  // reported nothing had its M below T, so below this unit's M, or below
  // the best of a unit that reported, as before; so M is not below any
  // earlier plan's total. The last unit with the largest total G still
  // reports: T is some plan's total, so G is at least T. Every unit after
  // it has M below G, as before. So the last report is the same plan; the
  // units whose M lies below T (most of them, where T is near G) are
  // skipped on their bounds instead of walked up to their own best.
  TSearchEnd LastOfUnit(std::int64_t x1) {
    sink_.Refresh();
    floor_ = sink_.best < ctx_.lastOfUnitFloor ? ctx_.lastOfUnitFloor : sink_.best;
    found_ = false;
    HeadStart(x1);
    const TRegionTrees& trees = *ctx_.trees;
    if (VisitLast(TRegion{{TRegionNode{0, x1}, trees.paper[1].Root(), trees.paper[2].Root()}}, nullptr) ==
        TSearchEnd::Stopped) {
      return TSearchEnd::Stopped;
    }
    if (found_) {
      sink_.Report(last_);
      sink_.hintX2 = last_.x[1];
    }
    sink_.Flush();
    return TSearchEnd::Completed;
  }

  // The head start: the largest total R of one row of the unit (where the
  // last unit this sink walked found its best, or the best-first search's
  // incumbent) raises the floor. The unit's largest total M is at least R,
  // so where R is above the floor the unit reports, as it would have, and a
  // plan or region below R cannot hold M: skipping them leaves the
  // candidate the last plan with total M.
  void HeadStart(std::int64_t x1) {
    const std::int64_t x2 = sink_.hintX2 >= 0 ? sink_.hintX2 : ctx_.lastOfUnitHintX2;
    if (x2 < 0 || x2 > ctx_.bound) return;
    const TRowKernel row(ctx_, Entry(ctx_, 0, x1), Entry(ctx_, 1, x2));
    for (std::int64_t x3 = 0; x3 <= ctx_.bound; ++x3) {
      float p1, p2, p3;
      const float total = row.Total(x3, p1, p2, p3);
      if (total > floor_) floor_ = total;
    }
  }

  // What a region's bound must exceed (be at least, before a candidate) to
  // hold a plan that could become the candidate.
  bool Skippable(float bound) const { return found_ ? !(bound > last_.total) : bound < floor_; }

  TSearchEnd VisitLast(const TRegion& box, const TRegionBounds* enclosing) {
    if (StopCheckDue(++visits_, kRegionsPerStopCheck) && sink_.Interrupted()) return TSearchEnd::Stopped;
    const TRegionTrees& trees = *ctx_.trees;
    bool row = false;
    const int k = SplitPaper(box, row);
    TRegionBounds bounds;
    if (Bounded(box, k, row, enclosing != nullptr)) {
      const bool skip = BoundSkips(box, enclosing, bounds, [this](float bound) { return Skippable(bound); });
      Count(box, k, enclosing != nullptr, skip);
      if (skip) return TSearchEnd::Completed;
      enclosing = &bounds;
    } else if (enclosing != nullptr && Skippable(enclosing->total)) {
      return TSearchEnd::Completed;  // the candidate rose since the enclosing region was entered
    }
    if (row) {
      RowLast(box, enclosing);
      return TSearchEnd::Completed;
    }
    TRegion lower = box, upper = box;
    if (Halves(trees.paper[k], box.node[k], lower.node[k], upper.node[k]) &&
        VisitLast(upper, enclosing) == TSearchEnd::Stopped) {
      return TSearchEnd::Stopped;
    }
    return VisitLast(lower, enclosing);
  }

  // A chunk of a row, last plan first; `bounds`, where given, bound its
  // profits (TRowKernel::TotalAtLeast drops a plan as soon as they show it
  // cannot reach the threshold).
  void RowLast(const TRegion& box, const TRegionBounds* bounds) {
    const TRegionTree& third = ctx_.trees->paper[2];
    const std::int64_t x1 = box.node[0].index, x2 = box.node[1].index;
    const std::int64_t from = third.First(box.node[2]), to = third.Last(box.node[2]);
    const TRowKernel row(ctx_, Entry(ctx_, 0, x1), Entry(ctx_, 1, x2));
    if (bounds != nullptr && DropWorth()) {
      // Once there is a candidate, a plan must be above its total (the
      // single above it is the bar): ties, which the walk passes over, fail
      // the row kernel's first tests instead of being evaluated.
      TChunkBar bar(*bounds, found_ ? SingleAbove(last_.total) : floor_);
      std::int64_t deep = 0;
      for (std::int64_t x3 = to; x3 >= from; --x3) {
        float p1, p2, p3, total;
        if (!row.TotalAtLeast(x3, bar, p1, p2, p3, total, deep)) continue;
        if (found_ && !(total > last_.total)) continue;
        last_ = Plan(x1, x2, x3, p1, p2, p3, total);
        found_ = true;
        bar.Set(SingleAbove(total));
      }
      drops_.Count(to - from + 1, to - from + 1 - deep);
      return;
    }
    for (std::int64_t x3 = to; x3 >= from; --x3) {
      float p1, p2, p3;
      const float total = row.Total(x3, p1, p2, p3);
      if (total < (found_ ? last_.total : floor_)) continue;
      if (found_ && !(total > last_.total)) continue;
      last_ = Plan(x1, x2, x3, p1, p2, p3, total);
      found_ = true;
    }
  }

  const TSearchContext& ctx_;
  Sink& sink_;
  std::int64_t visits_ = 0;
  // The bounds of rows, and of their parts, made within an enclosing bound.
  TBoundTally rows_;
  TBoundTally parts_;
  // The plans taken with the early drop, and those it dropped at its first test.
  TBoundTally drops_;
  // LastOfUnit's floor and candidate.
  float floor_ = 0.0f;
  bool found_ = false;
  TPlanResult last_{};
};

}  // namespace gazety::search_detail
