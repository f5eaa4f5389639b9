// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// How a search's reports reach its observer.
//
// With TReportMode::Every each report goes straight through. With
// LatestOnly a report waits as the pending one and a newer report replaces
// it; the pending report is delivered before the next progress step, at the
// end of the run (also a stopped or failed one), and during a long unit of
// work once the report throttle is due. So the reports delivered are a
// subsequence of those made, ending with the last one. Texts are formatted by
// the observer, once per delivered report.
#pragma once

#include <chrono>
#include <cstdint>

#include "engine/PlanOutcome.h"
#include "engine/SearchTypes.h"

namespace gazety {

// The one throttle of latest-only reports: at most one hand-over per
// interval, often enough for a window that repaints at 50 Hz.
class TReportThrottle {
 public:
  static constexpr std::chrono::milliseconds kInterval{20};
  TReportThrottle() : last_(std::chrono::steady_clock::now()) {}
  bool Due() const { return std::chrono::steady_clock::now() - last_ >= kInterval; }
  void Restart() { last_ = std::chrono::steady_clock::now(); }

 private:
  std::chrono::steady_clock::time_point last_;
};

class TReportSender {
 public:
  TReportSender(TSearchObserver& observer, TReportMode mode) : observer_(observer), mode_(mode) {}

  void Report(const TPlanResult& r) {
    if (mode_ == TReportMode::Every) {
      observer_.OnImprovement(r);
      return;
    }
    pending_ = r;
    hasPending_ = true;
  }

  // Delivers the pending report, then the progress step.
  void Progress(std::int32_t x1) {
    Deliver();
    observer_.OnProgress(x1);
  }

  void Deliver() {
    if (!hasPending_) return;
    hasPending_ = false;  // an observer that throws does not see it twice
    throttle_.Restart();
    observer_.OnImprovement(pending_);
  }

  // Delivers the pending report if the throttle is due.
  void DeliverIfDue() {
    if (hasPending_ && throttle_.Due()) Deliver();
  }

 private:
  TSearchObserver& observer_;
  const TReportMode mode_;
  bool hasPending_ = false;
  TPlanResult pending_{};
  TReportThrottle throttle_;
};

}  // namespace gazety
