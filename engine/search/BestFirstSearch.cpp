// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "engine/search/BestFirstSearch.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace gazety::search_detail {

namespace {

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
  // The pair as a reader sees it (see above): a plan that comes after
  // `position` replaces the incumbent where its total is at least `total`,
  // one at or before it only where its total is above.
  void View(float& total, std::int64_t& position) const {
    total = total_.load(std::memory_order_acquire);
    position = position_.load(std::memory_order_relaxed);
  }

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
      : ctx_(ctx),
        trees_(*ctx.trees),
        stop_(stop),
        side_(ctx.bound + 1),
        budget_(Budget(side_, ctx.budgetMinPlans, kBestFirstBudgetShare)),
        checkpoint_(Budget(side_, ctx.budgetMinPlans, kBestFirstCheckShare)) {}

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
  // Gave up on its plan budget (it then reports Stopped, and nothing else).
  bool Abandoned() const { return abandoned_.load(); }
  bool Found() const { return incumbent_.Found(); }
  TPlanResult Answer() const { return incumbent_.Plan(); }

 private:
  // One thread's walk: depth first, the half with the higher bound first.
  class TWorker {
   public:
    explicit TWorker(TBestFirst& search) : s_(search) {}

    // A region the incumbent covered before it was visited.
    void Skipped(std::int64_t plans) { skipped_ += plans; }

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
      Spend(2 * kBoundCost);
      const TRegionBounds lowerBounds = RegionPaperBounds(s_.ctx_.scenario, s_.trees_, lower);
      const TRegionBounds upperBounds = RegionPaperBounds(s_.ctx_.scenario, s_.trees_, upper);
      const bool upperFirst = upperBounds.total >= lowerBounds.total;
      const TRegion& first = upperFirst ? upper : lower;
      const TRegion& second = upperFirst ? lower : upper;
      const TRegionBounds& firstBounds = upperFirst ? upperBounds : lowerBounds;
      const TRegionBounds& secondBounds = upperFirst ? lowerBounds : upperBounds;
      const bool firstOpen = !s_.incumbent_.Covers(firstBounds.total, s_.LastPosition(first));
      const bool secondOpen = !s_.incumbent_.Covers(secondBounds.total, s_.LastPosition(second));
      if (firstOpen && secondOpen && s_.Plans(box) <= kBestFirstFlatPlans &&
          SplitTellsLittle(bounds.total, firstBounds.total, s_.incumbent_.Total())) {
        // Neither half can be skipped, nor do their bounds show where to go
        // on: every plan of the box, each half against its own bounds (a
        // plan is only dropped where they show it below the incumbent, as
        // in any chunk).
        Rows(first, firstBounds);
        Rows(second, secondBounds);
        return;
      }
      if (firstOpen) {
        Visit(first, firstBounds);
      } else {
        skipped_ += s_.Plans(first);
      }
      if (secondOpen && !s_.incumbent_.Covers(secondBounds.total, s_.LastPosition(second))) {
        Visit(second, secondBounds);
      } else {
        skipped_ += s_.Plans(second);
      }
    }

   private:
    // Whether splitting the box told little: the higher half's bound came
    // down by less than an eighth of the box's margin over the incumbent.
    // On landscapes of rounding noise a half's bound is the box's, to the
    // last bit; near the answer of a landscape with slopes (the start-up
    // prices with demand at spread-out levels) it comes down at almost
    // every split, and splitting on skips most of the box. Whichever way a
    // box is taken, every plan that can reach the incumbent is evaluated
    // (a row drops a plan only on the box's own bounds), so this choice
    // changes the work, never the answer. Measured in double: a heuristic,
    // where the rounding of the difference does not matter.
    static bool SplitTellsLittle(float box, float first, float incumbent) {
      const double best = incumbent;
      return 8.0 * (static_cast<double>(first) - best) >= 7.0 * (static_cast<double>(box) - best);
    }

    // Every row of a box, each against the box's bounds.
    void Rows(const TRegion& box, const TRegionBounds& bounds) {
      const TRegionTree* tree = s_.trees_.paper;
      for (std::int64_t x1 = tree[0].Last(box.node[0]); x1 >= tree[0].First(box.node[0]); --x1) {
        for (std::int64_t x2 = tree[1].Last(box.node[1]); x2 >= tree[1].First(box.node[1]); --x2) {
          TRegion row = box;
          row.node[0] = TRegionNode{0, x1};
          row.node[1] = TRegionNode{0, x2};
          Row(row, bounds);
        }
      }
    }

    // A row's chunk, last plan first.
    void Row(const TRegion& box, const TRegionBounds& bounds) {
      const std::int64_t x1 = box.node[0].index, x2 = box.node[1].index;
      const std::int64_t from = s_.trees_.paper[2].First(box.node[2]), to = s_.trees_.paper[2].Last(box.node[2]);
      if (!Spend(to - from + 1)) return;
      const TRowKernel row(s_.ctx_, Entry(s_.ctx_, 0, x1), Entry(s_.ctx_, 1, x2));
      // The row's plans come last first; those at or before the incumbent's
      // plan must be above its total to replace it, so from there on the bar
      // is the single above it, and ties (floods of them where prices are
      // tiny or sale equals purchase) fail the row kernel's first tests
      // instead of being evaluated. A stale view of the pair (a lower total,
      // or an earlier position with a total no higher) only lowers the bar.
      const std::int64_t rowStart = s_.Position(x1, x2, 0);
      float best = 0.0f;
      std::int64_t at = 0;
      s_.incumbent_.View(best, at);
      std::int64_t strictFrom = at - rowStart;  // x3 at or below it: at or before the incumbent
      TChunkBar bar(bounds, to <= strictFrom ? SingleAbove(best) : best);
      std::int64_t deep = 0;  // not weighed: a search where bounds tell little gives up
      for (std::int64_t x3 = to; x3 >= from; --x3) {
        if (x3 == strictFrom) bar.Set(SingleAbove(best));
        float p1, p2, p3, total;
        if (__builtin_expect(row.TotalAtLeast(x3, bar, p1, p2, p3, total, deep), 0)) {
          const std::int64_t position = s_.Position(x1, x2, x3);
          if (s_.incumbent_.Beaten(total, position)) s_.incumbent_.Offer(Plan(x1, x2, x3, p1, p2, p3, total), position);
          s_.incumbent_.View(best, at);
          strictFrom = at - rowStart;
          bar.Set(x3 - 1 <= strictFrom ? SingleAbove(best) : best);
        }
      }
    }

    TBestFirst& s_;
    // Counts work against the search's budget, in plans (a region's bounds
    // cost about as much as kBoundCost plans), handed to the shared count
    // in lots; false once the budget is spent (the search then gives up).
    // The plans of the regions it skipped are handed over with the work,
    // for the check from the checkpoint on: from the time the work first
    // reaches it, the search gives up as soon as it has skipped less than a
    // quarter as many plans as it has worked through (kBestFirstCheckRatio),
    // checked at every lot, so a search that passes the check at first and
    // stops paying later does not go on to the end of its budget; and it
    // halves its budget once, at the checkpoint, unless it has skipped at
    // least half as many (kBestFirstCutRatio).
    bool Spend(std::int64_t plans) {
      spent_ += plans;
      if (spent_ < kSpendLot) return true;
      const std::int64_t skipped = s_.skipped_.fetch_add(skipped_, std::memory_order_relaxed) + skipped_;
      const std::int64_t total = s_.evaluated_.fetch_add(spent_, std::memory_order_relaxed) + spent_;
      spent_ = 0;
      skipped_ = 0;
      const bool checkNow = total >= s_.checkpoint_;
      if (checkNow && !s_.checked_.exchange(true, std::memory_order_relaxed) && skipped < total / kBestFirstCutRatio) {
        s_.budget_.store(s_.budget_.load(std::memory_order_relaxed) / 2, std::memory_order_relaxed);
      }
      if (total <= s_.budget_.load(std::memory_order_relaxed) &&
          !(checkNow && skipped < total / kBestFirstCheckRatio)) {
        return true;
      }
      s_.abandoned_.store(true);
      s_.stopped_.store(true);
      return false;
    }

    static constexpr std::int64_t kBoundCost = 16;
    static constexpr std::int64_t kSpendLot = 1 << 12;

    std::int64_t visits_ = 0;
    std::int64_t spent_ = 0;
    std::int64_t skipped_ = 0;  // plans of skipped regions, not yet handed over
  };

  std::int64_t Position(std::int64_t x1, std::int64_t x2, std::int64_t x3) const {
    return (x1 * side_ + x2) * side_ + x3;
  }
  std::int64_t Plans(const TRegion& box) const {
    std::int64_t plans = 1;
    for (int k = 0; k < kPapers; ++k)
      plans *= trees_.paper[k].Last(box.node[k]) - trees_.paper[k].First(box.node[k]) + 1;
    return plans;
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
      if (!incumbent_.Covers(share.bounds.total, share.lastPosition)) {
        worker.Visit(share.box, share.bounds);
      } else {
        worker.Skipped(Plans(share.box));
      }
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
  // 1/share of the cube's plans, or no limit.
  static std::int64_t Budget(std::int64_t side, std::int64_t minPlans, std::int64_t share) {
    constexpr std::int64_t kUnlimited = std::numeric_limits<std::int64_t>::max();
    if (side >= (1 << 20)) return kUnlimited;  // 2^57 plans and more: never reached
    const std::int64_t plans = side * side * side;
    return plans < minPlans ? kUnlimited : plans / share;
  }

  std::atomic<std::int64_t> budget_;  // work, in plans, it may do before it gives up
  const std::int64_t checkpoint_;     // work at which it checks that skipping pays
  std::atomic<bool> checked_{false};
  std::atomic<std::int64_t> skipped_{0};    // plans in regions skipped, handed over
  std::atomic<std::int64_t> evaluated_{0};  // work done, in plans
  std::atomic<bool> abandoned_{false};
  std::atomic<bool> stopped_{false};
  std::vector<TShare> shares_;
  std::atomic<std::size_t> next_{0};
};

}  // namespace

std::optional<TSearchEnd> SearchBestFirst(const TSearchContext& ctx, const TStopFlag* stop, unsigned threads,
                                          TSearchObserver& observer, float& incumbent, std::int64_t& incumbentX2) {
  TBestFirst search(ctx, stop);
  if (search.Run(threads) == TSearchEnd::Stopped) {
    if (search.Abandoned() && !StopRequested(stop)) {
      incumbent = search.Found() ? search.Answer().total : 0.0f;
      incumbentX2 = search.Found() ? search.Answer().x[1] : -1;
      return std::nullopt;
    }
    return TSearchEnd::Stopped;
  }
  const bool found = search.Found();
  const TPlanResult plan = search.Answer();
  for (std::int64_t x1 = 0; x1 <= ctx.bound; ++x1) {
    if (StopRequested(stop)) return TSearchEnd::Stopped;
    observer.OnProgress(static_cast<std::int32_t>(x1));
    if (found && plan.x[0] == x1) observer.OnImprovement(plan);
  }
  return TSearchEnd::Completed;
}

}  // namespace gazety::search_detail
