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
};

// Profit of a receiving paper with entry e, offered a and b (b != 0, or NaN),
// following AllocateSpill's tests in AllocateSpill's order.
inline float ProfitOfferedB(const TPaperPrices& price, const TPaperEntry& e, float a, float b) {
  if (a != 0.0f) {
    const long double offered = static_cast<long double>(a) + b;  // rules 1, 2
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

// Plans (x1, x2, 0 .. fastEnd3 - 1) from the tables; e1 and e2 do not
// overflow.
template <class Sink>
TSearchEnd TableRow(const TSearchContext& ctx, std::int64_t x1, std::int64_t x2, const TPaperEntry& e1,
                    const TPaperEntry& e2, Sink& sink) {
  const TPlanTables& t = *ctx.tables;
  const TPaperPrices& price1 = ctx.scenario.price[0];
  const TPaperPrices& price2 = ctx.scenario.price[1];
  const TPaperPrices& price3 = ctx.scenario.price[2];
  const TPaperEntry* third = t.paper[2].data();
  const std::int64_t end = t.fastEnd3;

  // Offers: paper 1 receives a = spill 2, b = spill 3; paper 2 receives
  // a = spill 1, b = spill 3; paper 3 receives a = spill 2, b = spill 1.
  const float a1 = e2.spill;
  const float a2 = e1.spill;
  // Papers 1 and 2 when paper 3 spills nothing: fixed for the row.
  const float p1Alone = ProfitOffered(price1, e1, a1, 0.0f);
  const float p2Alone = ProfitOffered(price2, e2, a2, 0.0f);
  // Paper 3's offer is fixed for the row; only its leftover varies.
  const TPaper3Offer offer3 = Paper3Offer(t, e1, e2);

  // Pruning: total <= round((W1 + W2) + W3) with Wk an upper bound of paper
  // k's profit (PlanTables.cpp): the extended sums and the final rounding are
  // monotone. A row or chunk whose bound is below the best holds no plan
  // that could be reported now or later in the row (the best only grows;
  // ties are kept, the test is strict), and no plan that overflows (pruning
  // is enabled only where none can). Papers 1 and 2 are bounded with paper
  // 3's spill over the row or chunk, paper 3 with its offer's class.
  const float* bound3 = nullptr;
  if (ctx.prune) {
    const float w1 = ReceiverProfitBound(price1, e1, TOfferRange{a1, a1}, t.spillRange[2]);
    const float w2 = ReceiverProfitBound(price2, e2, TOfferRange{a2, a2}, t.spillRange[2]);
    const float rowBound = static_cast<float>(static_cast<long double>(w1) + w2 + t.paper3RowBound[offer3.offerClass]);
    if (rowBound < sink.best) return TSearchEnd::Completed;
    bound3 = t.paper3Bound.data() + static_cast<std::ptrdiff_t>(offer3.offerClass) * t.Chunks3();
  }

  for (std::int64_t x3 = 0, chunk = 0; x3 < end; ++chunk) {
    const std::int64_t chunkEnd = std::min(end, x3 + kPlanChunk);
    if (ctx.prune) {
      const TOfferRange b = t.chunkSpill3[static_cast<std::size_t>(chunk)];
      const float w1 = ReceiverProfitBound(price1, e1, TOfferRange{a1, a1}, b);
      const float w2 = ReceiverProfitBound(price2, e2, TOfferRange{a2, a2}, b);
      if (static_cast<float>(static_cast<long double>(w1) + w2 + bound3[chunk]) < sink.best) {
        x3 = chunkEnd;
        continue;
      }
    }
    for (; x3 < chunkEnd; ++x3) {
      const TPaperEntry& e3 = third[x3];
      const float b = e3.spill;
      float p1 = p1Alone;
      float p2 = p2Alone;
      if (b != 0.0f) {
        p1 = ProfitOfferedB(price1, e1, a1, b);
        p2 = ProfitOfferedB(price2, e2, a2, b);
      }
      float p3 = e3.unoffered;
      if (offer3.offered) p3 = offer3.amount <= e3.leftover ? FittedProfit(price3, e3, offer3.extra) : e3.saturated;
      const float total = static_cast<float>(static_cast<long double>(p1) + p2 + p3);
      if (__builtin_expect(!(total < sink.best) || std::isinf(total), 0)) {
        if (std::isfinite(total)) {
          sink.Report(TPlanResult{{static_cast<std::int32_t>(x1), static_cast<std::int32_t>(x2),
                                   static_cast<std::int32_t>(x3)},
                                  {p1, p2, p3},
                                  total});
        } else {
          OfferPlan(ctx, x1, x2, x3, sink);
        }
      }
    }
    if (sink.Interrupted()) return TSearchEnd::Stopped;
  }
  return TSearchEnd::Completed;
}

// Every plan with the given x1, in visiting order.
template <class Sink>
TSearchEnd SearchUnit(const TSearchContext& ctx, std::int64_t x1, Sink& sink) {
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
  const TSearchContext ctx{scenario, bound, useTables ? &tables : nullptr, useTables && tuning.prune && tables.prune};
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
