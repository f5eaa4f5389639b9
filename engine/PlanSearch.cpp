#include "engine/PlanSearch.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/PlanSearchTuning.h"
#include "engine/PlanTables.h"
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
// Work is cut into units, one per x1, in visiting order. A unit is searched
// against a running best of its own that starts at 0.0, like the direct
// loop's, and keeps every plan whose total is not below it. The direct
// loop's best when it reaches any plan of the unit is at least the unit's own
// best at that plan (it is the same maximum taken over more plans), so every
// plan the direct loop reports is among the kept ones, and a plan that is not
// kept can neither be reported nor change the best. Replaying the kept plans
// of each unit in visiting order against one global best, with the same test,
// therefore gives exactly the direct loop's reports (SearchPipeline.h). A
// worker's best may also start above 0.0: it carries over from the worker's
// earlier units and is raised to the caller's replayed best, and both are
// maxima over plans before the unit, so never above the direct loop's best
// there, and the argument holds. With one thread the unit is searched
// against the global best directly.
//
// For an observer that needs only the latest report, a unit may keep fewer
// plans. Kept plans have non-decreasing totals, each at least every earlier
// total of the unit, so a kept plan is a direct-loop report exactly when its
// total is not below the best G before the unit; and the last kept plan
// holds the unit's largest total. So any subsequence of the kept plans that
// ends with the last one replays into a subsequence of the direct loop's
// reports ending in the unit's last report (none when that total is below G).
//
// A plan's result comes from the tables when its total is finite, and from
// EvaluatePlan (the definition) otherwise, which then raises where it must.
// The tables hold ExpectPaper's and SpillOf's stored values per quantity
// (PlanTables.h); the row applies AllocateSpill's tests in AllocateSpill's
// order to them and evaluates each profit with PaperProfit's expression from
// the stored operands, so every profit and the total are bit-identical to
// EvaluatePlan's whenever that does not raise. When it raises, the fast total
// is non-finite: an overflowing stored value is +-inf, and every later step
// (sums, products with finite prices) keeps the total non-finite.
// ---------------------------------------------------------------------------

namespace {

struct TSearchContext {
  const TPreparedScenario& scenario;
  std::int64_t bound;
  const TPlanTables* tables;  // null: every plan through EvaluatePlan
  bool prune;
  bool lastOfUnit;  // LastOfUnit instead of the forward walk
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

template <class Sink>
inline void OfferPlan(const TSearchContext& ctx, std::int64_t x1, std::int64_t x2, std::int64_t x3, Sink& sink) {
  const TPlanResult r = EvaluatePlan(ctx.scenario, static_cast<std::int32_t>(x1), static_cast<std::int32_t>(x2),
                                     static_cast<std::int32_t>(x3));
  if (!(r.total < sink.best)) sink.Report(r);
}

// Plans (x1, x2, from .. bound) one by one through EvaluatePlan.
template <class Sink>
TSearchEnd EvaluateRow(const TSearchContext& ctx, std::int64_t x1, std::int64_t x2, std::int64_t from, Sink& sink) {
  for (std::int64_t x3 = from; x3 <= ctx.bound; ++x3) {
    if (StopCheckDue(x3, kPlansPerStopCheck)) {
      if (sink.Interrupted()) return TSearchEnd::Stopped;
      sink.Flush();  // a row may take hours: let the caller see its reports
    }
    OfferPlan(ctx, x1, x2, x3, sink);
  }
  return TSearchEnd::Completed;
}

// One row (x1, x2) over the tables: e1 and e2 do not overflow, x3 runs over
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
        offer3_(Paper3Offer(t_, e1, e2)) {}

  // Pruning: total <= round((W1 + W2) + W3) with Wk an upper bound of paper
  // k's profit (PlanTables.cpp): the extended sums and the final rounding
  // are monotone. Papers 1 and 2 are bounded with paper 3's spill over the
  // row or chunk, paper 3 with its offer's class. Only with `prune`.
  float RowBound() const {
    const float w1 = ReceiverProfitBound(price1_, e1_, TOfferRange{a1_, a1_}, t_.spillRange[2]);
    const float w2 = ReceiverProfitBound(price2_, e2_, TOfferRange{a2_, a2_}, t_.spillRange[2]);
    return static_cast<float>(static_cast<TExtended>(w1) + w2 + t_.paper3RowBound[offer3_.offerClass]);
  }
  float ChunkBound(std::int64_t chunk) const {
    const TOfferRange b = t_.chunkSpill3[static_cast<std::size_t>(chunk)];
    const float w1 = ReceiverProfitBound(price1_, e1_, TOfferRange{a1_, a1_}, b);
    const float w2 = ReceiverProfitBound(price2_, e2_, TOfferRange{a2_, a2_}, b);
    const float w3 = t_.paper3Bound[static_cast<std::size_t>(offer3_.offerClass * t_.Chunks3() + chunk)];
    return static_cast<float>(static_cast<TExtended>(w1) + w2 + w3);
  }

  // The profits and total of plan (x1, x2, x3), unchecked.
  float Total(std::int64_t x3, float& p1, float& p2, float& p3) const {
    const TPaperEntry& e3 = t_.paper[2][static_cast<std::size_t>(x3)];
    const float b = e3.spill;
    p1 = p1Alone_;
    p2 = p2Alone_;
    if (b != 0.0f) {
      p1 = ProfitOfferedB(price1_, e1_, a1_, b);
      p2 = ProfitOfferedB(price2_, e2_, a2_, b);
    }
    p3 = e3.unoffered;
    if (offer3_.offered) p3 = offer3_.amount <= e3.leftover ? FittedProfit(price3_, e3, offer3_.extra) : e3.saturated;
    return static_cast<float>(static_cast<TExtended>(p1) + p2 + p3);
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

// Plans (x1, x2, 0 .. fastEnd3 - 1) from the tables, in visiting order. A row
// or chunk whose bound is below the best holds no plan that could be
// reported now or later in the row (the best only grows; ties are kept, the
// test is strict), and no plan that overflows (pruning is enabled only where
// none can).
template <class Sink>
TSearchEnd TableRow(const TSearchContext& ctx, std::int64_t x1, std::int64_t x2, const TPaperEntry& e1,
                    const TPaperEntry& e2, Sink& sink) {
  const TRowKernel row(ctx, e1, e2);
  const std::int64_t end = ctx.tables->fastEnd3;
  if (ctx.prune && row.RowBound() < sink.best) return TSearchEnd::Completed;
  for (std::int64_t x3 = 0, chunk = 0; x3 < end; ++chunk) {
    const std::int64_t chunkEnd = std::min(end, x3 + kPlanChunk);
    if (ctx.prune && row.ChunkBound(chunk) < sink.best) {
      x3 = chunkEnd;
      continue;
    }
    for (; x3 < chunkEnd; ++x3) {
      float p1, p2, p3;
      const float total = row.Total(x3, p1, p2, p3);
      if (__builtin_expect(!(total < sink.best) || std::isinf(total), 0)) {
        if (std::isfinite(total)) {
          sink.Report(Plan(x1, x2, x3, p1, p2, p3, total));
        } else {
          OfferPlan(ctx, x1, x2, x3, sink);
        }
      }
    }
    if (sink.Interrupted()) return TSearchEnd::Stopped;
  }
  return TSearchEnd::Completed;
}

// For an observer that needs only the latest report, where pruning is on
// and no table entry overflows (so no plan raises): keeps only the unit's
// last kept plan, which is the last plan, in visiting order, whose total is
// the unit's largest M, if M is not below the best at the start (see above).
// The unit is walked backwards, and a plan becomes the candidate only when
// its total is strictly above the candidate's (which comes later in visiting
// order): so the candidate is always the last plan of the walked part with
// its largest total. A row or chunk whose bound is not above the
// candidate's total holds no plan that could replace it, and one whose
// bound is below the starting best none that is kept: both are skipped,
// which prunes the ties that the forward walk has to keep.
// A stop in mid-unit reports nothing: a candidate from the unit's tail need
// not be a report of the whole unit.
template <class Sink>
TSearchEnd LastOfUnit(const TSearchContext& ctx, std::int64_t x1, Sink& sink) {
  sink.Refresh();
  const float floor = sink.best;
  const TPlanTables& t = *ctx.tables;
  const TPaperEntry& e1 = t.paper[0][static_cast<std::size_t>(x1)];
  bool found = false;
  TPlanResult last{};
  // A plan below the largest total of any one row cannot be the unit's
  // last best either: the row where the previous unit found its best is
  // walked first to raise this threshold early.
  float rowBest = floor;
  if (sink.hintX2 >= 0 && sink.hintX2 <= ctx.bound) {
    const TRowKernel row(ctx, e1, t.paper[1][static_cast<std::size_t>(sink.hintX2)]);
    for (std::int64_t x3 = 0; x3 < t.size; ++x3) {
      float p1, p2, p3;
      rowBest = std::max(rowBest, row.Total(x3, p1, p2, p3));
    }
  }
  auto skippable = [&](float bound) { return bound < rowBest || (found && !(bound > last.total)); };
  for (std::int64_t x2 = ctx.bound; x2 >= 0; --x2) {
    if (sink.Interrupted()) return TSearchEnd::Stopped;
    const TRowKernel row(ctx, e1, t.paper[1][static_cast<std::size_t>(x2)]);
    if (skippable(row.RowBound())) continue;
    for (std::int64_t chunk = t.Chunks3() - 1; chunk >= 0; --chunk) {
      if (skippable(row.ChunkBound(chunk))) continue;
      const std::int64_t from = chunk * kPlanChunk;
      for (std::int64_t x3 = std::min(t.size, from + kPlanChunk) - 1; x3 >= from; --x3) {
        float p1, p2, p3;
        const float total = row.Total(x3, p1, p2, p3);
        if (__builtin_expect(total >= floor && (!found || total > last.total), 0)) {
          last = Plan(x1, x2, x3, p1, p2, p3, total);
          found = true;
        }
      }
    }
  }
  if (found) {
    sink.Report(last);
    sink.hintX2 = last.x[1];
  }
  return TSearchEnd::Completed;
}

// Every plan with the given x1, in visiting order.
template <class Sink>
TSearchEnd SearchUnit(const TSearchContext& ctx, std::int64_t x1, Sink& sink) {
  if (ctx.lastOfUnit) return LastOfUnit(ctx, x1, sink);
  const TPlanTables* t = ctx.tables;
  const bool tableRows = t != nullptr && !t->paper[0][static_cast<std::size_t>(x1)].overflows;
  for (std::int64_t x2 = 0; x2 <= ctx.bound; ++x2) {
    if (sink.Interrupted()) return TSearchEnd::Stopped;
    sink.Refresh();
    std::int64_t from = 0;
    if (tableRows && !t->paper[1][static_cast<std::size_t>(x2)].overflows) {
      const TPaperEntry& e1 = t->paper[0][static_cast<std::size_t>(x1)];
      const TPaperEntry& e2 = t->paper[1][static_cast<std::size_t>(x2)];
      if (TableRow(ctx, x1, x2, e1, e2, sink) == TSearchEnd::Stopped) return TSearchEnd::Stopped;
      from = t->fastEnd3;  // the rest starts with a plan that raises
    }
    if (from <= ctx.bound && EvaluateRow(ctx, x1, x2, from, sink) == TSearchEnd::Stopped) return TSearchEnd::Stopped;
    sink.Flush();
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
  std::int64_t hintX2 = -1;  // where LastOfUnit looks first

 private:
  TReportSender& sender_;
  const TStopFlag* stop_;
};

TSearchEnd SearchOnCallerThread(const TSearchContext& ctx, const TStopFlag* stop, TSearchObserver& observer) {
  TReportSender sender(observer);
  TCallerSink sink(sender, stop);
  try {
    for (std::int64_t x1 = 0; x1 <= ctx.bound; ++x1) {
      if (StopRequested(stop)) {
        sender.Deliver();
        return TSearchEnd::Stopped;
      }
      sender.Progress(static_cast<std::int32_t>(x1));
      if (SearchUnit(ctx, x1, sink) == TSearchEnd::Stopped) {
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
  constexpr unsigned kMaxThreads = 64;
  if (options.threads != 0) return std::min(options.threads, kMaxThreads);
  const std::uint64_t side = static_cast<std::uint64_t>(scenario.searchBound) + 1;
  const bool small = side < (1u << 21) && side * side * side < tuning.minPlansForThreads;
  if (small) return 1;
  return std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
}

}  // namespace

TSearchEnd SearchBestPlanTuned(const TPreparedScenario& scenario, TSearchObserver& observer,
                               const TSearchOptions& options, const TSearchTuning& tuning) {
  const std::int64_t bound = scenario.searchBound;
  if (bound < 0) return TSearchEnd::Completed;

  TPlanTables tables;
  const bool useTables = tuning.tables && bound <= kTableBoundLimit;
  if (useTables && BuildPlanTables(scenario, options.stop, tables) == TSearchEnd::Stopped) return TSearchEnd::Stopped;

  const bool finiteInputs = FiniteInputs(scenario);
  const bool prune = useTables && tuning.prune && tables.prune;
  const TSearchContext ctx{scenario, bound, useTables ? &tables : nullptr, prune,
                           prune && !tables.anyOverflows && observer.LatestOnly() && tuning.lastOfUnit};
  const unsigned threads = ThreadCount(scenario, options, tuning, finiteInputs);
  if (threads > 1) {
    const TUnitFunction unit = [&ctx](std::int64_t x1, TKeptPlans& kept) { return SearchUnit(ctx, x1, kept); };
    if (const std::optional<TSearchEnd> end = RunPipeline(bound + 1, threads, options.stop, unit, observer)) return *end;
  }
  return SearchOnCallerThread(ctx, options.stop, observer);
}

TSearchEnd SearchBestPlan(const TPreparedScenario& scenario, TSearchObserver& observer,
                          const TSearchOptions& options) {
  return SearchBestPlanTuned(scenario, observer, options, TSearchTuning{});
}

}  // namespace gazety
