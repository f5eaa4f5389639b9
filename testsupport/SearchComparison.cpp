// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "testsupport/SearchComparison.h"

#include <algorithm>
#include <bit>
#include <sstream>
#include <stdexcept>

#include "engine/PlanSearch.h"
#include "numeric/Exceptions.h"
#include "testsupport/RecordingObserver.h"

namespace gazety::test_support {

namespace {

// Runs the direct and the fast search under a recording observer and turns each run into a list of
// events: the observer's calls in order, then one event for how the run ended. The two lists are
// then compared, either event by event or, for a run that reports only the latest improvements,
// allowing reports to be left out. An observer failure can be planned at a chosen report, so that
// the ways of ending are compared too.
void FailAtReport(TRecordingObserver& rec, std::size_t n) {
  if (n == 0) return;
  // The count lives in the stored hook and passes over progress steps. The hook runs after the
  // call is kept, so the failing report is itself in the list.
  rec.afterCall = [n, reports = std::size_t{0}](const TSearchCall& c) mutable {
    if (c.kind == TSearchCall::TKind::Report && ++reports == n) throw std::runtime_error("observer failed");
  };
}

// The calls of a search, then how it ended.
template <class Search>
std::vector<TSearchEvent> Events(TRecordingObserver& rec, Search&& search) {
  TSearchEvent end{TSearchEvent::Completed};
  try {
    if (search(rec) == TSearchEnd::Stopped) end = TSearchEvent{TSearchEvent::Stopped};
  } catch (const EOverflow&) {
    end = TSearchEvent{TSearchEvent::Overflow};
  } catch (const std::runtime_error& e) {
    // Matches the text thrown by the planned failure; any other runtime error goes on to the
    // caller instead of passing for an ending.
    if (std::string(e.what()) != "observer failed") throw;
    end = TSearchEvent{TSearchEvent::ObserverFailure};
  }
  std::vector<TSearchEvent> events = EventsOf(rec);
  events.push_back(end);
  return events;
}

template <class T>
std::string Text(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

// Keeps the floats as bit patterns, so that 0 and -0 count as different.
TSearchEvent EventOf(const TSearchCall& c) {
  if (c.kind == TSearchCall::TKind::Progress) {
    TSearchEvent e{TSearchEvent::Progress};
    e.x1 = c.x1;
    return e;
  }
  TSearchEvent e{TSearchEvent::Improvement};
  e.x = c.result.x;
  for (int k = 0; k < 3; ++k) e.profit[k] = std::bit_cast<std::uint32_t>(c.result.profit[k]);
  e.total = std::bit_cast<std::uint32_t>(c.result.total);
  return e;
}

std::vector<TSearchEvent> EventsOf(const TRecordingObserver& rec) {
  std::vector<TSearchEvent> events;
  // One place more than the calls, for the ending that Events appends.
  events.reserve(rec.calls.size() + 1);
  for (const TSearchCall& c : rec.calls) events.push_back(EventOf(c));
  return events;
}

std::ostream& operator<<(std::ostream& os, const TSearchEvent& e) {
  // Indexed by the event's kind, so the order here must follow the enum's.
  static const char* const kNames[] = {"progress", "improvement", "completed", "stopped", "overflow", "observer"};
  os << kNames[e.kind];
  if (e.kind == TSearchEvent::Progress) os << " " << e.x1;
  if (e.kind == TSearchEvent::Improvement) {
    os << " (" << e.x[0] << "," << e.x[1] << "," << e.x[2] << ") total " << std::bit_cast<float>(e.total);
  }
  return os;
}

std::vector<TSearchEvent> DirectEvents(const TPreparedScenario& p, std::size_t failAtReport) {
  TRecordingObserver rec;
  FailAtReport(rec, failAtReport);
  return Events(rec, [&](TRecordingObserver& r) { return SearchBestPlanDirect(p, r); });
}

std::vector<TSearchEvent> FastEvents(const TPreparedScenario& p, unsigned threads, const TSearchTuning& tuning,
                                     std::size_t failAtReport, bool latestOnly, bool* offCallerThread) {
  TRecordingObserver rec;
  FailAtReport(rec, failAtReport);
  TSearchOptions options;
  options.threads = threads;
  options.reports = latestOnly ? TReportMode::LatestOnly : TReportMode::Every;
  std::vector<TSearchEvent> events =
      Events(rec, [&](TRecordingObserver& r) { return SearchBestPlanTuned(p, r, options, tuning); });
  // Read once the search has ended; an error that Events passes on leaves the caller's flag unset.
  if (offCallerThread != nullptr) *offCallerThread = rec.OffCallerThread();
  return events;
}

std::string FirstDifference(const std::vector<TSearchEvent>& direct, const std::vector<TSearchEvent>& fast) {
  const std::size_t n = std::min(direct.size(), fast.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (!(direct[i] == fast[i])) return "event " + Text(i) + ": direct " + Text(direct[i]) + ", fast " + Text(fast[i]);
  }
  // Reached when the shorter list is a prefix of the longer, so only the lengths can differ.
  if (direct.size() != fast.size()) {
    return "direct has " + Text(direct.size()) + " events, fast " + Text(fast.size());
  }
  return "";
}

// Walks both lists once, matching each latest event to the next equal direct one. Direct reports
// may be skipped on the way, progress steps may not: progress 0, report A, report B, completed
// against progress 0, report B, completed gives no difference.
std::string LatestOnlyDifference(const std::vector<TSearchEvent>& direct, const std::vector<TSearchEvent>& latest) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < latest.size(); ++i) {
    while (at < direct.size() && !(direct[at] == latest[i])) {
      if (direct[at].kind == TSearchEvent::Progress) {
        return "call " + Text(i) + ": " + Text(direct[at]) + " left out before " + Text(latest[i]);
      }
      ++at;
    }
    if (at == direct.size()) return "call " + Text(i) + ": " + Text(latest[i]) + " not made";
    ++at;
  }
  // With no report at all it returns a Completed event, so two runs without reports compare equal.
  auto lastReport = [](const std::vector<TSearchEvent>& events) {
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
      if (it->kind == TSearchEvent::Improvement) return *it;
    }
    return TSearchEvent{TSearchEvent::Completed};
  };
  if (at != direct.size()) return "ends before " + Text(direct[at]);
  // The walk alone would let the final report be skipped: direct A, B, completed against A,
  // completed matches to the end, and only this test finds B missing.
  if (!(lastReport(direct) == lastReport(latest))) {
    return "last report " + Text(lastReport(latest)) + ", direct " + Text(lastReport(direct));
  }
  return "";
}

}  // namespace gazety::test_support
