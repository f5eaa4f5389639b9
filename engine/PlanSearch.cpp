#include "engine/PlanSearch.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/PlanSearchTuning.h"
#include "engine/PlanTables.h"

namespace gazety {

namespace {

bool StopRequested(const TStopFlag* stop) { return stop != nullptr && stop->load(std::memory_order_relaxed); }

}  // namespace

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
        if ((x3 & 0xFFF) == 0xFFF && StopRequested(options.stop)) return TSearchEnd::Stopped;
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
// therefore gives exactly the direct loop's reports. With one thread the
// unit is searched against the global best directly and reports at once.
//
// Within a unit a plan is re-evaluated with EvaluatePlan (the definition)
// whenever the fast total could make it a report or could hide an overflow;
// that result is what gets reported, and its exception is what ends the
// search. The fast total is bit-identical to EvaluatePlan's whenever the
// latter does not raise, and non-finite whenever it raises: an overflowing
// stored value is +-inf, and every later step (sums, products with finite
// prices) keeps the total non-finite.
// ---------------------------------------------------------------------------

namespace {

enum class TUnitEnd { Completed, Stopped };

struct TSearchContext {
  const TPreparedScenario& scenario;
  std::int64_t bound;
  const TPlanTables* tables;  // null: every plan through EvaluatePlan
  bool prune;
  const TStopFlag* stop;
  const std::atomic<bool>* abandon;  // set when the caller no longer waits

  bool Interrupted() const {
    return StopRequested(stop) || (abandon != nullptr && abandon->load(std::memory_order_relaxed));
  }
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
TUnitEnd EvaluateRow(const TSearchContext& ctx, std::int64_t x1, std::int64_t x2, std::int64_t from, Sink& sink) {
  for (std::int64_t x3 = from; x3 <= ctx.bound; ++x3) {
    if ((x3 & 0xFFF) == 0xFFF) {
      if (ctx.Interrupted()) return TUnitEnd::Stopped;
      sink.Flush();  // a row may take hours: let the caller see its reports
    }
    OfferPlan(ctx, x1, x2, x3, sink);
  }
  return TUnitEnd::Completed;
}

// Plans (x1, x2, 0 .. fastEnd3 - 1) from the tables; e1 and e2 do not
// overflow.
template <class Sink>
TUnitEnd TableRow(const TSearchContext& ctx, std::int64_t x1, std::int64_t x2, const TPaperEntry& e1,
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
  const float a3 = e2.spill;
  const float b3 = e1.spill;
  const bool offered3 = !(a3 == 0.0f && b3 == 0.0f);
  long double offer3 = 0.0L;
  float extra3 = 0.0f;
  if (a3 != 0.0f && b3 != 0.0f) {
    offer3 = static_cast<long double>(a3) + b3;  // rules 1, 2
    extra3 = static_cast<float>(offer3);
  } else if (offered3) {
    extra3 = a3 != 0.0f ? a3 : b3;  // rules 3 to 6
    offer3 = extra3;
  }

  // Pruning: total <= round((W1 + W2) + W3) with Wk an upper bound of paper
  // k's profit (PlanTables.cpp): the extended sums and the final rounding are
  // monotone. A row or chunk whose bound is below the best holds no plan
  // that could be reported now or later in the row (the best only grows;
  // ties are kept, the test is strict), and no plan that overflows (pruning
  // is enabled only where none can). Papers 1 and 2 are bounded with paper
  // 3's spill over the row or chunk, paper 3 with its offer's class.
  const float* bound3 = nullptr;
  if (ctx.prune) {
    const int offerClass = offered3 ? t.OfferClass3(extra3) : kOfferClasses;
    const float w1 = ReceiverProfitBound(price1, e1, TOfferRange{a1, a1}, t.spillRange[2]);
    const float w2 = ReceiverProfitBound(price2, e2, TOfferRange{a2, a2}, t.spillRange[2]);
    const float rowBound = static_cast<float>(static_cast<long double>(w1) + w2 + t.paper3RowBound[offerClass]);
    if (rowBound < sink.best) return TUnitEnd::Completed;
    bound3 = t.paper3Bound.data() + static_cast<std::ptrdiff_t>(offerClass) * t.Chunks3();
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
      if (offered3) p3 = offer3 <= e3.leftover ? FittedProfit(price3, e3, extra3) : e3.saturated;
      const float total = static_cast<float>(static_cast<long double>(p1) + p2 + p3);
      if (__builtin_expect(!(total < sink.best) || std::isinf(total), 0)) OfferPlan(ctx, x1, x2, x3, sink);
    }
    if (ctx.Interrupted()) return TUnitEnd::Stopped;
  }
  return TUnitEnd::Completed;
}

// Every plan with the given x1, in visiting order.
template <class Sink>
TUnitEnd SearchUnit(const TSearchContext& ctx, std::int64_t x1, Sink& sink) {
  const TPlanTables* t = ctx.tables;
  const bool tableRows = t != nullptr && !t->paper[0][static_cast<std::size_t>(x1)].overflows;
  for (std::int64_t x2 = 0; x2 <= ctx.bound; ++x2) {
    if (ctx.Interrupted()) return TUnitEnd::Stopped;
    sink.Refresh();
    std::int64_t from = 0;
    if (tableRows && !t->paper[1][static_cast<std::size_t>(x2)].overflows) {
      const TPaperEntry& e1 = t->paper[0][static_cast<std::size_t>(x1)];
      const TPaperEntry& e2 = t->paper[1][static_cast<std::size_t>(x2)];
      if (TableRow(ctx, x1, x2, e1, e2, sink) == TUnitEnd::Stopped) return TUnitEnd::Stopped;
      from = t->fastEnd3;  // the rest starts with a plan that raises
    }
    if (from <= ctx.bound && EvaluateRow(ctx, x1, x2, from, sink) == TUnitEnd::Stopped) return TUnitEnd::Stopped;
    sink.Flush();
  }
  return TUnitEnd::Completed;
}

// Reports straight to the observer against the global best.
class TObserverSink {
 public:
  explicit TObserverSink(TSearchObserver& observer) : observer_(observer) {}
  void Report(const TPlanResult& r) {
    observer_.OnImprovement(r);
    best = r.total;
  }
  void Flush() {}
  void Refresh() {}
  float best = 0.0f;

 private:
  TSearchObserver& observer_;
};

TSearchEnd SearchOnCallerThread(const TSearchContext& ctx, TSearchObserver& observer) {
  TObserverSink sink(observer);
  for (std::int64_t x1 = 0; x1 <= ctx.bound; ++x1) {
    if (StopRequested(ctx.stop)) return TSearchEnd::Stopped;
    observer.OnProgress(static_cast<std::int32_t>(x1));
    if (SearchUnit(ctx, x1, sink) == TUnitEnd::Stopped) return TSearchEnd::Stopped;
  }
  return TSearchEnd::Completed;
}

// Kept plans travel from a worker to the caller in blocks of kBlock; a unit
// holds at most kQueuedBlocks unreplayed blocks (the worker waits for the
// caller beyond that), and workers run at most `window` units ahead of the
// unit being replayed. Memory stays bounded even when every plan ties.
constexpr std::size_t kBlock = 512;
constexpr std::size_t kQueuedBlocks = 4;

struct TAbandoned {};  // unwinds a worker whose results are no longer wanted

class TPipeline {
 public:
  TPipeline(const TSearchContext& ctx, unsigned workers)
      : ctx_(ctx), window_(2 * static_cast<std::int64_t>(workers) + 2), slots_(static_cast<std::size_t>(window_)) {
    ctx_.abandon = &abandon_;
    try {
      for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      // Fewer threads than asked for; the ones running are enough.
    }
  }

  ~TPipeline() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      abandon_.store(true, std::memory_order_relaxed);
    }
    workersCv_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  bool Started() const { return !threads_.empty(); }

  TSearchEnd Replay(TSearchObserver& observer) {
    float best = 0.0f;
    for (std::int64_t x1 = 0; x1 <= ctx_.bound; ++x1) {
      if (StopRequested(ctx_.stop)) return TSearchEnd::Stopped;
      observer.OnProgress(static_cast<std::int32_t>(x1));
      TSlot& slot = Slot(x1);
      for (bool finished = false; !finished;) {
        std::deque<std::vector<TPlanResult>> blocks;
        {
          std::unique_lock<std::mutex> lock(mutex_);
          while (slot.blocks.empty() && !slot.finished) {
            if (StopRequested(ctx_.stop)) return TSearchEnd::Stopped;
            callerCv_.wait_for(lock, std::chrono::milliseconds(2));
          }
          blocks.swap(slot.blocks);
          finished = slot.finished;
        }
        workersCv_.notify_all();
        for (const std::vector<TPlanResult>& block : blocks) {
          for (const TPlanResult& r : block) {
            if (!(r.total < best)) {
              observer.OnImprovement(r);
              best = r.total;
            }
          }
        }
      }
      // The worker has let go of the slot.
      if (slot.error) std::rethrow_exception(slot.error);
      if (slot.stopped) return TSearchEnd::Stopped;
      replayedBest_.store(best, std::memory_order_relaxed);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        slot = TSlot{};
        replaying_ = x1 + 1;
      }
      workersCv_.notify_all();
    }
    return TSearchEnd::Completed;
  }

 private:
  struct TSlot {
    std::deque<std::vector<TPlanResult>> blocks;
    bool finished = false;
    bool stopped = false;
    std::exception_ptr error;
  };

  class TBufferSink {
   public:
    explicit TBufferSink(TPipeline& pipeline) : pipeline_(pipeline) { block_.reserve(kBlock); }
    void StartUnit(std::int64_t unit) { unit_ = unit; }
    void Report(const TPlanResult& r) {
      block_.push_back(r);
      best = r.total;
      if (block_.size() == kBlock) Flush();
    }
    // Raises the running best to the caller's replayed best: that is the
    // best over plans of earlier units only, so it never exceeds the direct
    // loop's best within this unit either, and it prunes more.
    void Refresh() {
      const float replayed = pipeline_.replayedBest_.load(std::memory_order_relaxed);
      if (replayed > best) best = replayed;
    }
    // Hands the kept plans so far to the caller (at most kBlock at a time).
    void Flush() {
      if (block_.empty()) return;
      pipeline_.Publish(unit_, std::move(block_));
      block_ = {};
      block_.reserve(kBlock);
    }
    std::vector<TPlanResult>& Block() { return block_; }
    float best = 0.0f;

   private:
    TPipeline& pipeline_;
    std::int64_t unit_ = 0;
    std::vector<TPlanResult> block_;
  };

  TSlot& Slot(std::int64_t unit) { return slots_[static_cast<std::size_t>(unit % window_)]; }

  void Publish(std::int64_t unit, std::vector<TPlanResult>&& block) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      TSlot& slot = Slot(unit);
      workersCv_.wait(lock, [&] { return abandon_.load(std::memory_order_relaxed) || slot.blocks.size() < kQueuedBlocks; });
      if (abandon_.load(std::memory_order_relaxed)) throw TAbandoned{};
      slot.blocks.push_back(std::move(block));
    }
    callerCv_.notify_one();
  }

  // A worker keeps its running best from one unit to the next: it is the
  // best of plans that all come before the new unit, so it never exceeds the
  // direct loop's best there, and the argument above still holds.
  void Work() {
    TBufferSink sink(*this);
    for (;;) {
      std::int64_t unit = 0;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        workersCv_.wait(lock, [&] {
          return abandon_.load(std::memory_order_relaxed) || next_ > ctx_.bound || next_ < replaying_ + window_;
        });
        if (abandon_.load(std::memory_order_relaxed) || next_ > ctx_.bound) return;
        unit = next_++;
      }
      sink.StartUnit(unit);
      TUnitEnd end = TUnitEnd::Completed;
      std::exception_ptr error;
      try {
        end = SearchUnit(ctx_, unit, sink);
      } catch (const TAbandoned&) {
        return;
      } catch (...) {
        error = std::current_exception();  // EOverflow: the unit ends at this plan
      }
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (abandon_.load(std::memory_order_relaxed)) return;
        TSlot& slot = Slot(unit);
        if (!sink.Block().empty()) {
          slot.blocks.push_back(std::move(sink.Block()));
          sink.Block() = {};
          sink.Block().reserve(kBlock);
        }
        slot.finished = true;
        slot.stopped = end == TUnitEnd::Stopped;
        slot.error = error;
      }
      callerCv_.notify_one();
    }
  }

  TSearchContext ctx_;
  const std::int64_t window_;
  std::mutex mutex_;
  std::condition_variable workersCv_;  // a unit may start, or a queue has room
  std::condition_variable callerCv_;   // a block was published or a unit ended
  std::vector<TSlot> slots_;           // unit u lives in slot u % window_
  std::int64_t next_ = 0;              // next unit to hand out
  std::int64_t replaying_ = 0;         // unit the caller replays
  std::atomic<bool> abandon_{false};
  std::atomic<float> replayedBest_{0.0f};  // the caller's best after the units replayed so far
  std::vector<std::thread> threads_;
};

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
  if (useTables && BuildPlanTables(scenario, options.stop, tables) == TBuildEnd::Stopped) return TSearchEnd::Stopped;

  const bool finiteInputs = FiniteInputs(scenario);
  TSearchContext ctx{scenario, bound, useTables ? &tables : nullptr, useTables && tuning.prune && tables.prune,
                     options.stop, nullptr};
  const unsigned threads = ThreadCount(scenario, options, tuning, finiteInputs);
  if (threads > 1) {
    TPipeline pipeline(ctx, threads);
    if (pipeline.Started()) return pipeline.Replay(observer);
  }
  return SearchOnCallerThread(ctx, observer);
}

TSearchEnd SearchBestPlan(const TPreparedScenario& scenario, TSearchObserver& observer,
                          const TSearchOptions& options) {
  return SearchBestPlanTuned(scenario, observer, options, TSearchTuning{});
}

}  // namespace gazety
