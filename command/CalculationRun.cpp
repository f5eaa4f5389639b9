// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "command/CalculationRun.h"

#include <stdexcept>
#include <utility>

namespace gazety {

// The field set the command sees on the worker thread.
class TCalculationRun::TRunFields : public TFieldSet {
 public:
  explicit TRunFields(TCalculationRun& run) : run_(run) {}

  // Reads inputs_ without the lock: the map is const and complete before the worker starts. An
  // unknown name throws, which Work catches and hands over as the run's failure.
  std::string Text(std::string_view name) const override {
    const auto it = run_.inputs_.find(name);
    if (it == run_.inputs_.end()) throw std::out_of_range("no input field named " + std::string(name));
    return it->second;
  }

  void SetText(std::string_view name, const std::string& text) override {
    run_.Pending([&](TRunReport& r) { r.texts[std::string(name)] = text; });
  }

  void SetProgressMax(std::int32_t maximum) override {
    run_.Pending([&](TRunReport& r) { r.progressMax = maximum; });
  }

  void SetProgressPosition(std::int32_t position) override {
    run_.Pending([&](TRunReport& r) { r.progressPosition = position; });
  }

  // Returns at once instead of waiting for an OK, since the worker only stores the message;
  // whoever takes the report has to show it.
  void ShowMessage(const std::string& text, const std::string& caption) override {
    run_.Pending([&](TRunReport& r) { r.message = TRunMessage{text, caption}; });
  }

 private:
  TCalculationRun& run_;
};

// The worker may call notify_ before this constructor returns, so the callback must not depend on
// the caller already holding the finished object.
TCalculationRun::TCalculationRun(TInputs inputs, std::string separator, unsigned threads, std::function<void()> notify)
    : inputs_(std::move(inputs)),
      separator_(std::move(separator)),
      threads_(threads),
      notify_(std::move(notify)),
      worker_([this] { Work(); }) {}

// The worker can still call notify_ during the join, so whatever the callback uses must live until
// this returns, and the callback must not wait for the destroying thread.
TCalculationRun::~TCalculationRun() {
  Stop();
  if (worker_.joinable()) worker_.join();
}

// Relaxed order is enough because the flag carries no other data; results cross threads under
// mutex_.
void TCalculationRun::Stop() { stop_.store(true, std::memory_order_relaxed); }

bool TCalculationRun::WaitFinished(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // The predicate covers a run that finished before the wait began as well as spurious wake-ups.
  // It can turn true before the last notify_ call has returned.
  return finishedChanged_.wait_for(lock, timeout, [this] { return finished_; });
}

TRunReport TCalculationRun::TakeReport() {
  std::lock_guard lock(mutex_);
  TRunReport report = std::move(pending_);
  // A moved-from optional still counts as set, so without this reset the old progress values and
  // message would turn up again in the next report.
  pending_ = TRunReport{};
  // A finished run stays finished in every later report, without repeating
  // its message or failure.
  pending_.finished = finished_;
  pending_.outcome = report.outcome;
  // Cleared under the same lock that took the report, so a write arriving just afterwards sends a
  // new notification and is not left unseen.
  notified_ = false;
  return report;
}

void TCalculationRun::Pending(const std::function<void(TRunReport&)>& change) {
  bool notify = false;
  {
    std::lock_guard lock(mutex_);
    change(pending_);
    notify = !notified_;
    notified_ = true;
  }
  // Called after the lock is released, so the callback may call TakeReport itself without
  // deadlock. Of three writes made before a TakeReport, only the first gets here with notify true.
  if (notify && notify_) notify_();
}

void TCalculationRun::Work() {
  // This value also stays when the command throws, so a reader must look at failure before
  // trusting the outcome.
  TCommandOutcome outcome = TCommandOutcome::Completed;
  std::exception_ptr failure;
  TRunRecord record;
  try {
    TRunFields fields(*this);
    TCommandOptions options;
    options.separator = separator_;
    options.stop = &stop_;
    options.threads = threads_;
    options.record = &record;
    options.latestOnly = true;  // the window shows only the latest report
    outcome = CalculateCommand(fields, options);
  } catch (...) {
    // An exception leaving a thread's function would terminate the program, so it travels to the
    // reader in the report.
    failure = std::current_exception();
  }
  Pending([&](TRunReport& r) {
    r.finished = true;
    r.outcome = outcome;
    r.failure = failure;
    r.record = std::move(record);
    // Set in the same locked step as the final report, so whoever sees finished_ true finds the
    // outcome, failure and record already pending.
    finished_ = true;
  });
  finishedChanged_.notify_all();
}

}  // namespace gazety
