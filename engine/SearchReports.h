// How a search's reports reach its observer.
//
// With an observer that needs every report (`LatestOnly()` false), each
// report goes straight through. With one that shows only the latest, a
// report waits as the pending one and a newer report replaces it; the
// pending report is delivered before the next progress step, at the end of
// the run (also a stopped or failed one), and during a long unit of work
// once kLatestReportInterval has passed since the last delivery. So the
// reports delivered are a subsequence of those made, and each unit's last
// report is among them. Texts are formatted by the observer, once per
// delivered report.
#pragma once

#include <chrono>
#include <cstdint>

#include "engine/PlanOutcome.h"
#include "engine/PlanSearch.h"

namespace gazety {

// Often enough for a window that repaints at 50 Hz.
inline constexpr std::chrono::milliseconds kLatestReportInterval{20};

class TReportSender {
 public:
  explicit TReportSender(TSearchObserver& observer)
      : observer_(observer), latestOnly_(observer.LatestOnly()), lastDelivery_(std::chrono::steady_clock::now()) {}

  bool LatestOnly() const { return latestOnly_; }

  void Report(const TPlanResult& r) {
    if (!latestOnly_) {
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
    lastDelivery_ = std::chrono::steady_clock::now();
    observer_.OnImprovement(pending_);
  }

  // Delivers the pending report if the last delivery is long enough ago.
  void DeliverIfDue() {
    if (hasPending_ && std::chrono::steady_clock::now() - lastDelivery_ >= kLatestReportInterval) Deliver();
  }

 private:
  TSearchObserver& observer_;
  const bool latestOnly_;
  bool hasPending_ = false;
  TPlanResult pending_{};
  std::chrono::steady_clock::time_point lastDelivery_;
};

}  // namespace gazety
