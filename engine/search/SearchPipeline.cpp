// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "engine/search/SearchPipeline.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace gazety {

namespace {

struct TAbandoned {};  // unwinds a worker whose results are no longer wanted

}  // namespace

class TPipeline {
 public:
  TPipeline(std::int64_t units, const TSearchOptions& options, const TUnitFunction& unit, unsigned workers)
      : units_(units),
        stop_(options.stop),
        search_(unit),
        mode_(options.reports),
        window_(PipelineWindow(workers)),
        slots_(static_cast<std::size_t>(window_)) {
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
    TReportSender sender(observer, mode_);
    float best = 0.0f;
    for (std::int64_t unit = 0; unit < units_; ++unit) {
      if (StopRequested(stop_)) return Stopped(sender);
      sender.Progress(static_cast<std::int32_t>(unit));
      TSlot& slot = Slot(unit);
      for (bool finished = false; !finished;) {
        std::deque<std::vector<TPlanResult>> blocks;
        {
          std::unique_lock<std::mutex> lock(mutex_);
          // Polled rather than only notified: the CLI sets the stop flag
          // from a signal handler, which cannot notify a condition variable.
          // 2 ms keeps a stop well within its 50 ms at no measurable cost.
          while (slot.blocks.empty() && !slot.finished) {
            if (StopRequested(stop_)) return Stopped(sender);
            callerCv_.wait_for(lock, std::chrono::milliseconds(2));
          }
          blocks.swap(slot.blocks);
          finished = slot.finished;
        }
        workersCv_.notify_all();
        for (const std::vector<TPlanResult>& block : blocks) {
          for (const TPlanResult& r : block) {
            if (!(r.total < best)) {
              sender.Report(r);
              best = r.total;
            }
          }
        }
        sender.DeliverIfDue();
      }
      // The worker has let go of the slot.
      if (slot.error) {
        sender.Deliver();
        std::rethrow_exception(slot.error);
      }
      if (slot.stopped) return Stopped(sender);
      replayedBest_.store(best, std::memory_order_relaxed);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        slot = TSlot{};
        replaying_ = unit + 1;
      }
      workersCv_.notify_all();
    }
    sender.Deliver();
    return TSearchEnd::Completed;
  }

 private:
  friend class TKeptPlans;

  struct TSlot {
    std::deque<std::vector<TPlanResult>> blocks;
    bool finished = false;
    bool stopped = false;
    std::exception_ptr error;
  };

  static TSearchEnd Stopped(TReportSender& sender) {
    sender.Deliver();
    return TSearchEnd::Stopped;
  }

  TSlot& Slot(std::int64_t unit) { return slots_[static_cast<std::size_t>(unit % window_)]; }

  bool Interrupted() const { return StopRequested(stop_) || abandon_.load(std::memory_order_relaxed); }

  // Hands a block of kept plans to the caller, waiting while the unit's
  // queue is full; `last` also marks the unit ended (how, and with which
  // exception). Throws TAbandoned when the caller no longer waits.
  void Publish(std::int64_t unit, std::vector<TPlanResult>&& block, bool last, TSearchEnd end,
               std::exception_ptr error) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      TSlot& slot = Slot(unit);
      workersCv_.wait(lock,
                      [&] { return abandon_.load(std::memory_order_relaxed) || slot.blocks.size() < kQueuedBlocks; });
      if (abandon_.load(std::memory_order_relaxed)) throw TAbandoned{};
      if (!block.empty()) slot.blocks.push_back(std::move(block));
      if (last) {
        slot.finished = true;
        slot.stopped = end == TSearchEnd::Stopped;
        slot.error = error;
      }
    }
    callerCv_.notify_one();
  }

  void Work() {
    TKeptPlans kept(*this, mode_ == TReportMode::LatestOnly);
    for (;;) {
      std::int64_t unit = 0;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        workersCv_.wait(lock, [&] {
          return abandon_.load(std::memory_order_relaxed) || next_ >= units_ || next_ < replaying_ + window_;
        });
        if (abandon_.load(std::memory_order_relaxed) || next_ >= units_) return;
        unit = next_++;
      }
      kept.unit_ = unit;
      TSearchEnd end = TSearchEnd::Completed;
      std::exception_ptr error;
      try {
        end = search_(unit, kept);
      } catch (const TAbandoned&) {
        return;
      } catch (...) {
        error = std::current_exception();  // EOverflow: the unit ends at this plan
      }
      try {
        kept.Hand(true, end, error);
      } catch (const TAbandoned&) {
        return;
      }
    }
  }

  const std::int64_t units_;
  const TStopFlag* const stop_;
  const TUnitFunction& search_;
  const TReportMode mode_;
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

TKeptPlans::TKeptPlans(TPipeline& pipeline, bool latestOnly) : pipeline_(pipeline), latestOnly_(latestOnly) {
  block_.reserve(latestOnly ? 1 : kKeptBlock);
}

void TKeptPlans::Hand(bool last, TSearchEnd end, std::exception_ptr error) {
  pipeline_.Publish(unit_, std::move(block_), last, end, error);
  block_ = {};
  block_.reserve(latestOnly_ ? 1 : kKeptBlock);
}

void TKeptPlans::Flush() {
  if (block_.empty()) return;
  if (latestOnly_) {
    if (!throttle_.Due()) return;
    throttle_.Restart();
  }
  Hand(false);
}

// That best is over plans that all come before this unit, so it never
// exceeds the best a single loop over all plans has anywhere in the unit.
void TKeptPlans::Refresh() {
  const float replayed = pipeline_.replayedBest_.load(std::memory_order_relaxed);
  if (replayed > best) best = replayed;
}

bool TKeptPlans::Interrupted() const { return pipeline_.Interrupted(); }

std::optional<TSearchEnd> RunPipeline(std::int64_t units, unsigned workers, const TSearchOptions& options,
                                      const TUnitFunction& unit, TSearchObserver& observer) {
  TPipeline pipeline(units, options, unit, workers);
  if (!pipeline.Started()) return std::nullopt;
  return pipeline.Replay(observer);
}

}  // namespace gazety
