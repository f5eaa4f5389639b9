// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The plan search against the direct loop, as data: every observer call of
// a run (progress steps and reports, floats as bit patterns) and how the run
// ended, and the first place where two runs differ. Shared by the search
// tests and the long random comparison (`make differential`), so both judge
// a search by the same rule:
//   - a search that reports every plan must make exactly the direct loop's
//     calls and end the same way (FirstDifference);
//   - one that reports only the latest plan must make every progress step,
//     a subsequence of the direct loop's calls, the same last report and
//     the same end (LatestOnlyDifference).
// Both return "" when the runs agree, else what differs first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/PlanOutcome.h"
#include "engine/PlanSearch.h"
#include "engine/PlanSearchTuning.h"
#include "engine/Scenario.h"
#include "testsupport/RecordingObserver.h"

namespace gazety::test_support {

struct TSearchEvent {
  enum Kind { Progress, Improvement, Completed, Stopped, Overflow, ObserverFailure } kind;
  std::int32_t x1 = 0;
  TPlanQuantities x{};
  std::array<std::uint32_t, 3> profit{};
  std::uint32_t total = 0;
  bool operator==(const TSearchEvent&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TSearchEvent& e);

// One recorded call as an event, and all of a recording's calls.
TSearchEvent EventOf(const TSearchCall& c);
std::vector<TSearchEvent> EventsOf(const TRecordingObserver& rec);

// The calls of the direct loop, then its end; the observer throws
// "observer failed" from its failAtReport-th report (1-based; 0: never).
std::vector<TSearchEvent> DirectEvents(const TPreparedScenario& p, std::size_t failAtReport = 0);

// The same for the tuned search. `offCallerThread`, where given, learns
// whether any call came from another thread than the caller's.
std::vector<TSearchEvent> FastEvents(const TPreparedScenario& p, unsigned threads, const TSearchTuning& tuning,
                                     std::size_t failAtReport = 0, bool latestOnly = false,
                                     bool* offCallerThread = nullptr);

std::string FirstDifference(const std::vector<TSearchEvent>& direct, const std::vector<TSearchEvent>& fast);
std::string LatestOnlyDifference(const std::vector<TSearchEvent>& direct, const std::vector<TSearchEvent>& latest);

}  // namespace gazety::test_support
