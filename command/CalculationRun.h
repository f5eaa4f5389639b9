// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// One run of the Calculate command on a worker thread, so that the window
// keeps painting and can stop a long search.
//
// The run reads a snapshot of the input texts taken when it starts. Its
// writes (result texts, progress maximum and position, the percentage
// message) collect in a pending report under a lock, latest text per field;
// taking the report and applying it gives the same state as applying every
// write in order. `notify` is called on the worker thread whenever the
// pending report gains something and the previous notification has not been
// answered by TakeReport yet, so a search that reports every plan still
// causes at most one outstanding notification.
//
//   TCalculationRun run(std::move(inputs), ",", 0, [&] { PostToMyThread(); });  // starts the worker
//   // on my thread, for each posted call:
//   const TRunReport report = run.TakeReport();  // apply it; the last one has finished == true
//   run.Stop();  // from any thread; the run then finishes with outcome Stopped
//
// Qt-free; the window posts `notify` to its own thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "command/CalculateCommand.h"

namespace gazety {

struct TRunMessage {
  std::string text;
  std::string caption;
};

// What the run wrote since the previous report.
struct TRunReport {
  std::map<std::string, std::string> texts;  // result field -> its latest text
  std::optional<std::int32_t> progressMax;
  std::optional<std::int32_t> progressPosition;
  bool finished = false;
  // Set once, in the report that first has `finished`:
  TCommandOutcome outcome = TCommandOutcome::Completed;
  std::optional<TRunMessage> message;  // the percentage message, if shown
  std::exception_ptr failure;          // the failure that ended the command
  TRunRecord record;                   // the scenario and the last plan of the run
};

class TCalculationRun {
 public:
  using TInputs = std::map<std::string, std::string, std::less<>>;

  TCalculationRun(TInputs inputs, std::string separator, unsigned threads, std::function<void()> notify);
  // Stops the search and waits for the worker.
  ~TCalculationRun();

  TCalculationRun(const TCalculationRun&) = delete;
  TCalculationRun& operator=(const TCalculationRun&) = delete;

  // Asks the search to stop; the run then finishes with Stopped and keeps
  // the writes made so far.
  void Stop();
  // True when the command ended within `timeout`.
  bool WaitFinished(std::chrono::milliseconds timeout);
  TRunReport TakeReport();

 private:
  class TRunFields;
  void Work();
  void Pending(const std::function<void(TRunReport&)>& change);

  const TInputs inputs_;
  const std::string separator_;
  const unsigned threads_;
  const std::function<void()> notify_;
  TStopFlag stop_{false};

  std::mutex mutex_;
  std::condition_variable finishedChanged_;
  TRunReport pending_;
  bool notified_ = false;  // a notification is out and not yet answered
  bool finished_ = false;

  std::thread worker_;  // last: starts once everything above exists
};

}  // namespace gazety
