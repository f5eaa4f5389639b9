#include "engine/PlanSearch.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/PlanRegions.h"
#include "engine/PlanSearchTuning.h"
#include "engine/PlanSink.h"
#include "engine/PlanTables.h"
#include "engine/SearchLimits.h"
#include "engine/SearchPipeline.h"
#include "engine/SearchReports.h"

namespace gazety {

TSearchEnd SearchBestPlanDirect(const TPreparedScenario& scenario, TSearchObserver& observer,
                                const TSearchOptions& options) {
  // 64-bit counters: a bound of 2147483647 must not wrap the loops.
  const std::int64_t bound = scenario.searchBound;
  float best = 0.0f;
  for (std::int64_t x1 = 0; x1 <= bound; ++x1) {
    if (StopRequested(options.stop)) return TSearchEnd::Stopped;
    observer.OnProgress(static_cast<std::int32_t>(x1));
    for (std::int64_t x2 = 0; x2 <= bound; ++x2) {
      if (StopRequested(options.stop)) return TSearchEnd::Stopped;
      for (std::int64_t x3 = 0; x3 <= bound; ++x3) {
        if (StopCheckDue(x3, kPlansPerStopCheck) && StopRequested(options.stop)) return TSearchEnd::Stopped;
        const TPlanResult r = EvaluatePlan(scenario, static_cast<std::int32_t>(x1), static_cast<std::int32_t>(x2),
                                           static_cast<std::int32_t>(x3));
        if (!(r.total < best)) {
          observer.OnImprovement(r);
          best = r.total;
        }
      }
    }
  }
  return TSearchEnd::Completed;
}

// ---------------------------------------------------------------------------
// The fast search.
//
// A plan's result comes from the tables when its total is finite, and from
// EvaluatePlan (the definition) otherwise, which then raises where it must.
// The tables hold ExpectPaper's and SpillOf's stored values per quantity
// (PlanTables.h); a row applies AllocateSpill's tests in AllocateSpill's
// order to them and evaluates each profit with PaperProfit's expression from
// the stored operands, so every profit and the total are bit-identical to
// EvaluatePlan's whenever that does not raise. When it raises, the fast total
// is non-finite: an overflowing stored value is +-inf, and every later step
// (sums, products with finite prices) keeps the total non-finite.
//
// Regions (PlanRegions.h) are boxes of plans with an upper bound of their
// totals; a region is skipped only where RegionMayOverflow is false, so a
// skipped region never holds the plan where the direct loop raises.
//
// Two walks use them.
//
// In visiting order (every observer; latest-only ones where some plan may
// overflow). Work is cut into units, one per x1. A unit is searched against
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
// Best first (latest-only observers, where no plan of the cube can
// overflow). The direct loop's last report is the last plan, in visiting
// order, of the largest total M, when M is not below 0.0 (ties go to the
// later plan, so no later plan reaches M), and no report at all otherwise.
// One depth-first search over the whole cube finds it: the incumbent is a
// (total, position) pair that starts at (0.0, before the first plan), a
// plan replaces it when its total is higher or equal and its position later,
// and a region is skipped when its bound is below the incumbent's total, or
// equal to it and its last plan not after the incumbent's. Of the two halves
// of a region the one with the higher bound is searched first (the later one
// on a tie), so a good incumbent is found early. Then every progress step is
// made in order, with that one report right after the step of its x1: a
// subsequence of the direct loop's calls that ends in its last report. A
// stop before the search has ended reports nothing. The search runs on as
// many threads as the visiting-order walk would, sharing the incumbent
// (TBestFirst); the largest pair does not depend on who finds it.
// ---------------------------------------------------------------------------

namespace {

struct TSearchContext {
  const TPreparedScenario& scenario;
  std::int64_t bound;
  const TPlanTables* tables;  // null: every plan through EvaluatePlan
  const TRegionTrees* trees;  // with the tables
  bool prune;                 // regions may be skipped by their bounds
};

// Profit of a receiving paper with entry e, offered a and b (b != 0, or NaN),
// following AllocateSpill's tests in AllocateSpill's order.
inline float ProfitOfferedB(const TPaperPrices& price, const TPaperEntry& e, float a, float b) {
  if (a != 0.0f) {
    const TExtended offered = static_cast<TExtended>(a) + b;  // rules 1, 2
    return offered <= e.leftover ? FittedProfit(price, e, static_cast<float>(offered)) : e.saturated;
  }
  return b <= e.leftover ? FittedProfit(price, e, b) : e.saturated;  // rules 3, 4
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
        // Papers 1 and 2 when paper 3 spills nothing: fixed for the row.
        p1Alone_(ProfitOffered(price1_, e1, a1_, 0.0f)),
        p2Alone_(ProfitOffered(price2_, e2, a2_, 0.0f)),
        // Paper 3's offer is fixed for the row; only its leftover varies.
        offer3_(Paper3Offer(e1, e2)) {}

  const TPaperEntry& Third(std::int64_t x3) const { return t_.paper[2][static_cast<std::size_t>(x3)]; }

  // Each paper's profit in the plan whose paper 3 has entry e3, unchecked.
  float Profit1(const TPaperEntry& e3) const {
    return e3.spill != 0.0f ? ProfitOfferedB(price1_, e1_, a1_, e3.spill) : p1Alone_;
  }
  float Profit2(const TPaperEntry& e3) const {
    return e3.spill != 0.0f ? ProfitOfferedB(price2_, e2_, a2_, e3.spill) : p2Alone_;
  }
  float Profit3(const TPaperEntry& e3) const {
    if (!offer3_.offered) return e3.unoffered;
    return offer3_.amount <= e3.leftover ? FittedProfit(price3_, e3, offer3_.extra) : e3.saturated;
  }
  static float Total(float p1, float p2, float p3) {
    return static_cast<float>(static_cast<TExtended>(p1) + p2 + p3);
  }

  // The profits and total of plan (x1, x2, x3), unchecked.
  float Total(std::int64_t x3, float& p1, float& p2, float& p3) const {
    const TPaperEntry& e3 = Third(x3);
    p1 = Profit1(e3);
    p2 = Profit2(e3);
    p3 = Profit3(e3);
    return Total(p1, p2, p3);
  }

  // The same, where `bounds` bound papers 1 and 2's profits over the plans
  // of a chunk of the row, and only a total of at least `best` matters:
  // false, without the rest, as soon as the profits known so far and the
  // bounds of the others show the total is below it. Paper 3's profit comes
  // first (its offer is the row's, the cheapest), then paper 1's. The total
  // is (p1 + p2) + p3 in extended, rounded; each rounded sum is monotone in
  // each operand, so round((w1 + w2) + p3) and round((p1 + w2) + p3) bound
  // it from above (where p1 <= w1 and p2 <= w2).
  bool TotalAtLeast(std::int64_t x3, const TRegionBounds& bounds, float best, float& p1, float& p2, float& p3,
                    float& total) const {
    const TPaperEntry& e3 = Third(x3);
    p3 = Profit3(e3);
    if (static_cast<float>(static_cast<TExtended>(bounds.profit[0]) + bounds.profit[1] + p3) < best) return false;
    p1 = Profit1(e3);
    if (static_cast<float>(static_cast<TExtended>(p1) + bounds.profit[1] + p3) < best) return false;
    p2 = Profit2(e3);
    total = Total(p1, p2, p3);
    return !(total < best);
  }

 private:
  const TPlanTables& t_;
  const TPaperPrices& price1_;
  const TPaperPrices& price2_;
  const TPaperPrices& price3_;
  const TPaperEntry& e1_;
  const TPaperEntry& e2_;
  const float a1_;
  const float a2_;
  const float p1Alone_;
  const float p2Alone_;
  const TPaper3Offer offer3_;
};

TPlanResult Plan(std::int64_t x1, std::int64_t x2, std::int64_t x3, float p1, float p2, float p3, float total) {
  return TPlanResult{{static_cast<std::int32_t>(x1), static_cast<std::int32_t>(x2), static_cast<std::int32_t>(x3)},
                     {p1, p2, p3},
                     total};
}

const TPaperEntry& Entry(const TSearchContext& ctx, int k, std::int64_t n) {
  return ctx.tables->paper[k][static_cast<std::size_t>(n)];
}

// The two halves of a region's node of paper k (the second may not exist).
bool Halves(const TRegionTree& tree, TRegionNode node, TRegionNode& lower, TRegionNode& upper) {
  lower = TRegionNode{node.level - 1, node.index * 2};
  upper = TRegionNode{node.level - 1, node.index * 2 + 1};
  return tree.Exists(upper);
}

// The visiting-order walk of one unit (one x1) into a sink.
template <PlanSink Sink>
class TOrderedWalk {
 public:
  TOrderedWalk(const TSearchContext& ctx, Sink& sink) : ctx_(ctx), sink_(sink) {}

  TSearchEnd Unit(std::int64_t x1) {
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
    // Outermost quantity first, so that the halves come in visiting order.
    int k = 0;
    while (k < kPapers - 1 && box.node[k].level == 0) ++k;
    const bool row = k == kPapers - 1 && box.node[k].level <= kOrderedChunkLevel;
    TRegionBounds bounds;
    if (ctx_.prune && Bounded(box, k, row, enclosing != nullptr) &&
        (enclosing != nullptr || !RegionMayOverflow(ctx_.scenario, trees, box))) {
      bounds = RegionPaperBounds(ctx_.scenario, trees, box);
      if (bounds.total < sink_.best) return TSearchEnd::Completed;
      enclosing = &bounds;
    }
    if (row) return Row(box, enclosing);
    TRegion lower = box, upper = box;
    const bool both = Halves(trees.paper[k], box.node[k], lower.node[k], upper.node[k]);
    if (Visit(lower, enclosing) == TSearchEnd::Stopped) return TSearchEnd::Stopped;
    return both ? Visit(upper, enclosing) : TSearchEnd::Completed;
  }

  // Which regions are worth a bound: the halves of a half rarely fare
  // better than it did, so only every third level of a quantity's tree is
  // bounded, besides whole rows and the chunks of a row; a row of at most
  // two chunks lends its own bounds to its chunks.
  bool Bounded(const TRegion& box, int k, bool row, bool bounded) const {
    const TRegionNode node = box.node[k];
    const int rowLevel = ctx_.trees->paper[kPapers - 1].RootLevel();
    if (row) return !bounded || node.level == rowLevel || rowLevel > kOrderedChunkLevel + 1;
    if (k == kPapers - 1 && node.level == rowLevel) return true;
    return node.level % 3 == 0;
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
    if (bounds != nullptr) {
      const TRowKernel row(ctx_, e1, e2);
      for (std::int64_t x3 = from; x3 <= to; ++x3) {
        float p1, p2, p3, total;
        if (row.TotalAtLeast(x3, *bounds, sink_.best, p1, p2, p3, total)) {
          sink_.Report(Plan(x1, x2, x3, p1, p2, p3, total));
        }
      }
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

  const TSearchContext& ctx_;
  Sink& sink_;
  std::int64_t visits_ = 0;
};

// The incumbent of the best-first search, shared by its threads: the
// (total, position) pair that only ever grows (higher total, or the same
// total at a later plan), and the plan it belongs to.
//
// Readers see the pair without the lock. A writer stores the position and
// then, releasing, the total; a reader loads the total, acquiring, and then
// the position, so the position it reads belongs to the state whose total it
// read or to a later one. Either the pair is a state the incumbent has been
// in (at most the current one), or the later state has a higher total than
// the one read; in both cases a region or plan that the pair says cannot
// beat the incumbent cannot beat the current one. A stale view only prunes
// less.
class TIncumbent {
 public:
  // Every plan of a region with this bound and last position is at or
  // below the incumbent.
  bool Covers(float bound, std::int64_t lastPosition) const {
    const float total = total_.load(std::memory_order_acquire);
    return bound < total || (bound == total && lastPosition <= position_.load(std::memory_order_relaxed));
  }
  // The plan would replace the incumbent as far as this thread can see.
  bool Beaten(float total, std::int64_t position) const { return !Covers(total, position); }
  float Total() const { return total_.load(std::memory_order_relaxed); }

  void Offer(const TPlanResult& plan, std::int64_t position) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const float total = total_.load(std::memory_order_relaxed);
    if (plan.total > total || (plan.total == total && position > position_.load(std::memory_order_relaxed))) {
      position_.store(position, std::memory_order_relaxed);
      total_.store(plan.total, std::memory_order_release);
      plan_ = plan;
      found_ = true;
    }
  }
  bool Found() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return found_;
  }
  TPlanResult Plan() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return plan_;
  }

 private:
  std::atomic<float> total_{0.0f};          // plans below 0.0 are never reported
  std::atomic<std::int64_t> position_{-1};  // before the first plan
  mutable std::mutex mutex_;
  TPlanResult plan_{};
  bool found_ = false;
};

// The best-first search of the whole cube (see above); only where no plan
// can overflow, so every table total is exact and finite. With more than one
// thread the top of the cube is cut into regions, taken highest bound first
// by every thread from one list; each thread searches its regions depth
// first against the one incumbent. The answer is the largest (total,
// position) pair, whatever order the regions are searched in, so it does
// not depend on the threads' timing.
class TBestFirst {
 public:
  TBestFirst(const TSearchContext& ctx, const TStopFlag* stop)
      : ctx_(ctx), trees_(*ctx.trees), stop_(stop), side_(ctx.bound + 1) {}

  TSearchEnd Run(unsigned threads) {
    const TRegion root{{trees_.paper[0].Root(), trees_.paper[1].Root(), trees_.paper[2].Root()}};
    if (threads <= 1) {
      TWorker worker(*this);
      const TRegionBounds bounds = RegionPaperBounds(ctx_.scenario, trees_, root);
      if (!incumbent_.Covers(bounds.total, LastPosition(root))) worker.Visit(root, bounds);
    } else {
      Share(root, threads);
      std::vector<std::thread> helpers;
      try {
        for (unsigned i = 1; i < threads; ++i) helpers.emplace_back([this] { TakeShares(); });
      } catch (const std::system_error&) {
        // Fewer threads than asked for: the ones running take every region.
      }
      TakeShares();
      for (std::thread& helper : helpers) helper.join();
    }
    return stopped_.load() ? TSearchEnd::Stopped : TSearchEnd::Completed;
  }
  bool Found() const { return incumbent_.Found(); }
  TPlanResult Answer() const { return incumbent_.Plan(); }

 private:
  // One thread's walk: depth first, the half with the higher bound first.
  class TWorker {
   public:
    explicit TWorker(TBestFirst& search) : s_(search) {}

    // A region with its bounds, which the incumbent does not cover.
    void Visit(const TRegion& box, const TRegionBounds& bounds) {
      if (StopCheckDue(++visits_, kRegionsPerStopCheck) && StopRequested(s_.stop_)) s_.stopped_.store(true);
      if (s_.stopped_.load(std::memory_order_relaxed)) return;
      const int k = SplitPaper(box);
      if (k < 0) {
        Row(box, bounds);
        return;
      }
      TRegion lower = box, upper = box;
      if (!Halves(s_.trees_.paper[k], box.node[k], lower.node[k], upper.node[k])) {
        Visit(lower, bounds);
        return;
      }
      const TRegionBounds lowerBounds = RegionPaperBounds(s_.ctx_.scenario, s_.trees_, lower);
      const TRegionBounds upperBounds = RegionPaperBounds(s_.ctx_.scenario, s_.trees_, upper);
      const bool upperFirst = upperBounds.total >= lowerBounds.total;
      const TRegion& first = upperFirst ? upper : lower;
      const TRegion& second = upperFirst ? lower : upper;
      const TRegionBounds& firstBounds = upperFirst ? upperBounds : lowerBounds;
      const TRegionBounds& secondBounds = upperFirst ? lowerBounds : upperBounds;
      if (!s_.incumbent_.Covers(firstBounds.total, s_.LastPosition(first))) Visit(first, firstBounds);
      if (!s_.incumbent_.Covers(secondBounds.total, s_.LastPosition(second))) Visit(second, secondBounds);
    }

   private:
    // A row's chunk, last plan first.
    void Row(const TRegion& box, const TRegionBounds& bounds) {
      const std::int64_t x1 = box.node[0].index, x2 = box.node[1].index;
      const std::int64_t from = s_.trees_.paper[2].First(box.node[2]), to = s_.trees_.paper[2].Last(box.node[2]);
      const TRowKernel row(s_.ctx_, Entry(s_.ctx_, 0, x1), Entry(s_.ctx_, 1, x2));
      float best = s_.incumbent_.Total();
      for (std::int64_t x3 = to; x3 >= from; --x3) {
        float p1, p2, p3, total;
        if (__builtin_expect(row.TotalAtLeast(x3, bounds, best, p1, p2, p3, total), 0)) {
          const std::int64_t position = s_.Position(x1, x2, x3);
          if (s_.incumbent_.Beaten(total, position)) s_.incumbent_.Offer(Plan(x1, x2, x3, p1, p2, p3, total), position);
          best = s_.incumbent_.Total();
        }
      }
    }

    TBestFirst& s_;
    std::int64_t visits_ = 0;
  };

  std::int64_t Position(std::int64_t x1, std::int64_t x2, std::int64_t x3) const {
    return (x1 * side_ + x2) * side_ + x3;
  }
  std::int64_t LastPosition(const TRegion& box) const {
    return Position(trees_.paper[0].Last(box.node[0]), trees_.paper[1].Last(box.node[1]),
                    trees_.paper[2].Last(box.node[2]));
  }

  // The widest node that is still to be split (papers 1 and 2 down to single
  // quantities, paper 3 down to a chunk of a row), or -1 for a chunk.
  static int SplitPaper(const TRegion& box) {
    int k = -1, widest = 0;
    for (int j = 0; j < kPapers; ++j) {
      const int level = box.node[j].level;
      if (level > (j == kPapers - 1 ? kBestFirstChunkLevel : 0) && level > widest) k = j, widest = level;
    }
    return k;
  }

  // Cuts the cube into at least kSharesPerThread regions per thread (fewer
  // where the cube is small), ordered by bound, highest first (the later one
  // on a tie).
  static constexpr std::size_t kSharesPerThread = 64;
  void Share(const TRegion& root, unsigned threads) {
    std::vector<TRegion> regions{root};
    const std::size_t wanted = kSharesPerThread * threads;
    bool split = true;
    while (split && regions.size() < wanted) {
      split = false;
      std::vector<TRegion> next;
      next.reserve(regions.size() * 2);
      for (const TRegion& box : regions) {
        const int k = SplitPaper(box);
        TRegion lower = box, upper = box;
        if (k < 0) {
          next.push_back(box);
          continue;
        }
        split = true;
        next.push_back(lower);
        if (Halves(trees_.paper[k], box.node[k], next.back().node[k], upper.node[k])) next.push_back(upper);
      }
      regions = std::move(next);
    }
    shares_.clear();
    shares_.reserve(regions.size());
    for (const TRegion& box : regions) {
      shares_.push_back({box, RegionPaperBounds(ctx_.scenario, trees_, box), LastPosition(box)});
    }
    std::sort(shares_.begin(), shares_.end(), [](const TShare& a, const TShare& b) {
      return a.bounds.total != b.bounds.total ? a.bounds.total > b.bounds.total : a.lastPosition > b.lastPosition;
    });
  }

  void TakeShares() {
    TWorker worker(*this);
    for (std::size_t i = next_.fetch_add(1); i < shares_.size(); i = next_.fetch_add(1)) {
      if (stopped_.load(std::memory_order_relaxed)) return;
      const TShare& share = shares_[i];
      if (!incumbent_.Covers(share.bounds.total, share.lastPosition)) worker.Visit(share.box, share.bounds);
    }
  }

  struct TShare {
    TRegion box;
    TRegionBounds bounds;
    std::int64_t lastPosition;
  };

  const TSearchContext& ctx_;
  const TRegionTrees& trees_;
  const TStopFlag* stop_;
  const std::int64_t side_;
  TIncumbent incumbent_;
  std::atomic<bool> stopped_{false};
  std::vector<TShare> shares_;
  std::atomic<std::size_t> next_{0};
};

TSearchEnd SearchBestFirst(const TSearchContext& ctx, const TStopFlag* stop, unsigned threads,
                           TSearchObserver& observer) {
  TBestFirst search(ctx, stop);
  if (search.Run(threads) == TSearchEnd::Stopped) return TSearchEnd::Stopped;
  const bool found = search.Found();
  const TPlanResult plan = search.Answer();
  for (std::int64_t x1 = 0; x1 <= ctx.bound; ++x1) {
    if (StopRequested(stop)) return TSearchEnd::Stopped;
    observer.OnProgress(static_cast<std::int32_t>(x1));
    if (found && plan.x[0] == x1) observer.OnImprovement(plan);
  }
  return TSearchEnd::Completed;
}

// Reports against the global best, through the caller's report sender.
class TCallerSink {
 public:
  TCallerSink(TReportSender& sender, const TStopFlag* stop) : sender_(sender), stop_(stop) {}
  void Report(const TPlanResult& r) {
    sender_.Report(r);
    best = r.total;
  }
  void Flush() { sender_.DeliverIfDue(); }
  void Refresh() {}
  bool Interrupted() const { return StopRequested(stop_); }
  float best = 0.0f;

 private:
  TReportSender& sender_;
  const TStopFlag* stop_;
};
static_assert(PlanSink<TCallerSink>);

TSearchEnd SearchOnCallerThread(const TSearchContext& ctx, const TSearchOptions& options, TSearchObserver& observer) {
  TReportSender sender(observer, options.reports);
  TCallerSink sink(sender, options.stop);
  TOrderedWalk<TCallerSink> walk(ctx, sink);
  try {
    for (std::int64_t x1 = 0; x1 <= ctx.bound; ++x1) {
      if (StopRequested(options.stop)) {
        sender.Deliver();
        return TSearchEnd::Stopped;
      }
      sender.Progress(static_cast<std::int32_t>(x1));
      if (walk.Unit(x1) == TSearchEnd::Stopped) {
        sender.Deliver();
        return TSearchEnd::Stopped;
      }
    }
  } catch (...) {
    sender.Deliver();  // the reports made before the failure stand
    throw;
  }
  sender.Deliver();
  return TSearchEnd::Completed;
}

unsigned ThreadCount(const TPreparedScenario& scenario, const TSearchOptions& options, const TSearchTuning& tuning,
                     bool finiteInputs) {
  // A NaN total (possible only with non-finite inputs) breaks the replay
  // argument above (NaN is not ordered); such searches run on one thread.
  if (!finiteInputs) return 1;
#ifdef GAZETY_SINGLE_THREADED
  // Built without worker threads; the answer does not depend on their count.
  static_cast<void>(scenario), static_cast<void>(options), static_cast<void>(tuning);
  return 1;
#else
  constexpr unsigned kMaxThreads = 64;
  if (options.threads != 0) return std::min(options.threads, kMaxThreads);
  const std::uint64_t side = static_cast<std::uint64_t>(scenario.searchBound) + 1;
  const bool small = side < (1u << 21) && side * side * side < tuning.minPlansForThreads;
  if (small) return 1;
  return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
#endif
}

}  // namespace

TSearchEnd SearchBestPlanTuned(const TPreparedScenario& scenario, TSearchObserver& observer,
                               const TSearchOptions& options, const TSearchTuning& tuning) {
  const std::int64_t bound = scenario.searchBound;
  if (bound < 0) return TSearchEnd::Completed;

  TPlanTables tables;
  TRegionTrees trees;
  const bool useTables = tuning.tables && bound <= kTableBoundLimit;
  if (useTables) {
    if (BuildPlanTables(scenario, options.stop, tables) == TSearchEnd::Stopped) return TSearchEnd::Stopped;
    for (int k = 0; k < kPapers; ++k) trees.paper[k].Build(scenario.price[k], tables.paper[k]);
    if (StopRequested(options.stop)) return TSearchEnd::Stopped;
  }

  const bool finiteInputs = FiniteInputs(scenario);
  const bool prune = useTables && tuning.prune && tables.prune;
  const TSearchContext ctx{scenario, bound, useTables ? &tables : nullptr, useTables ? &trees : nullptr, prune};
  const unsigned threads = ThreadCount(scenario, options, tuning, finiteInputs);
  if (prune && tuning.bestFirst && options.reports == TReportMode::LatestOnly) {
    const TRegion root{{trees.paper[0].Root(), trees.paper[1].Root(), trees.paper[2].Root()}};
    if (!RegionMayOverflow(scenario, trees, root)) return SearchBestFirst(ctx, options.stop, threads, observer);
  }
  if (threads > 1) {
    const TUnitFunction unit = [&ctx](std::int64_t x1, TKeptPlans& kept) {
      return TOrderedWalk<TKeptPlans>(ctx, kept).Unit(x1);
    };
    if (const std::optional<TSearchEnd> end = RunPipeline(bound + 1, threads, options, unit, observer)) return *end;
  }
  return SearchOnCallerThread(ctx, options, observer);
}

TSearchEnd SearchBestPlan(const TPreparedScenario& scenario, TSearchObserver& observer,
                          const TSearchOptions& options) {
  return SearchBestPlanTuned(scenario, observer, options, TSearchTuning{});
}

}  // namespace gazety
