// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The worker pipeline on its own, driven by fake unit functions whose plans
// are numbered (unit, i) and whose totals are chosen by each test: the
// replay must give the reports of one loop over all plans, in order, on the
// caller's thread, whatever the workers do.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/search/SearchPipeline.h"
#include "testsupport/RecordingObserver.h"

namespace gazety {
namespace {

// A progress step (i = -1) or a report of plan (unit, i).
struct Call {
  std::int32_t unit;
  std::int32_t i;
  bool operator==(const Call&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Call& c) {
  if (c.i < 0) return os << "progress " << c.unit;
  return os << "report (" << c.unit << ", " << c.i << ")";
}

using test_support::TRecordingObserver;
using test_support::TSearchCall;

// The observer's calls as progress steps and plan numbers.
std::vector<Call> CallsOf(const TRecordingObserver& rec) {
  std::vector<Call> calls;
  calls.reserve(rec.calls.size());
  for (const TSearchCall& c : rec.calls) {
    if (c.kind == TSearchCall::TKind::Progress)
      calls.push_back({c.x1, -1});
    else
      calls.push_back({c.result.x[0], c.result.x[1]});
  }
  return calls;
}

using Totals = std::function<float(std::int32_t unit, std::int32_t i)>;

// A unit of `perUnit` plans that keeps, as the plan search does, every plan
// whose total is not below the sink's best; flushes and refreshes every 64.
TUnitFunction FakeUnit(std::int32_t perUnit, Totals totals,
                       std::function<void(std::int32_t, std::int32_t)> before = {}) {
  return [=](std::int64_t unit, TKeptPlans& kept) {
    const auto u = static_cast<std::int32_t>(unit);
    for (std::int32_t i = 0; i < perUnit; ++i) {
      if (i % 64 == 0) {
        if (kept.Interrupted()) return TSearchEnd::Stopped;
        kept.Flush();
        kept.Refresh();
      }
      if (before) before(u, i);
      const float total = totals(u, i);
      if (!(total < kept.best)) kept.Report(TPlanResult{{u, i, 0}, {total, 0.0f, 0.0f}, total});
    }
    return TSearchEnd::Completed;
  };
}

// One loop over all plans; with `latestOnly`, only each unit's last report.
std::vector<Call> Expected(std::int32_t units, std::int32_t perUnit, const Totals& totals, bool latestOnly = false) {
  std::vector<Call> calls;
  float best = 0.0f;
  for (std::int32_t u = 0; u < units; ++u) {
    calls.push_back({u, -1});
    std::vector<Call> reports;
    for (std::int32_t i = 0; i < perUnit; ++i) {
      if (!(totals(u, i) < best)) {
        reports.push_back({u, i});
        best = totals(u, i);
      }
    }
    if (latestOnly && !reports.empty()) reports.erase(reports.begin(), reports.end() - 1);
    calls.insert(calls.end(), reports.begin(), reports.end());
  }
  return calls;
}

struct TotalsCase {
  const char* name;
  Totals totals;
};

void PrintTo(const TotalsCase& c, std::ostream* os) { *os << c.name; }

class PipelineReplay : public ::testing::TestWithParam<std::tuple<TotalsCase, unsigned>> {};

// Every plan tying (far more than a worker may hold back), and totals that
// climb, fall back and tie across units.
TEST_P(PipelineReplay, GivesTheSingleLoopsReports) {
  const auto& [c, workers] = GetParam();
  constexpr std::int32_t kUnits = 9, kPerUnit = 5000;
  for (bool latestOnly : {false, true}) {
    TRecordingObserver rec;
    TSearchOptions options;
    options.reports = latestOnly ? TReportMode::LatestOnly : TReportMode::Every;
    const std::optional<TSearchEnd> end = RunPipeline(kUnits, workers, options, FakeUnit(kPerUnit, c.totals), rec);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(*end, TSearchEnd::Completed);
    EXPECT_FALSE(rec.OffCallerThread());
    const std::vector<Call> expected = Expected(kUnits, kPerUnit, c.totals, latestOnly);
    const std::vector<Call> calls = CallsOf(rec);
    // Latest-only may also deliver a report early in a unit; on a quiet
    // machine each unit here takes well under kLatestReportInterval.
    if (!latestOnly)
      EXPECT_EQ(calls, expected);
    else
      EXPECT_EQ(calls.back(), expected.back());
  }
}

INSTANTIATE_TEST_SUITE_P(
    , PipelineReplay,
    ::testing::Combine(::testing::Values(TotalsCase{"all_tie", [](std::int32_t, std::int32_t) { return 0.0f; }},
                                         TotalsCase{"mixed",
                                                    [](std::int32_t u, std::int32_t i) {
                                                      return static_cast<float>((u * 7 + i * 13) % 101) - 20.0f;
                                                    }}),
                       ::testing::Values(1u, 2u, 3u)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::to_string(std::get<1>(info.param)) + "_workers";
    });

// A unit that throws: its kept plans before the throw are replayed, then the
// exception comes out on the caller's thread; no later unit is replayed.
TEST(Pipeline, ThrowAtUnitKEndsAfterItsEarlierReports) {
  constexpr std::int32_t kUnits = 12, kPerUnit = 3000, kThrowUnit = 5, kThrowAt = 1700;
  const Totals tie = [](std::int32_t, std::int32_t) { return 0.0f; };
  for (unsigned workers : {1u, 2u, 3u}) {
    TRecordingObserver rec;
    const TUnitFunction unit = FakeUnit(kPerUnit, tie, [](std::int32_t u, std::int32_t i) {
      if (u == kThrowUnit && i == kThrowAt) throw std::runtime_error("unit failed");
    });
    EXPECT_THROW(RunPipeline(kUnits, workers, TSearchOptions{}, unit, rec), std::runtime_error);
    std::vector<Call> expected = Expected(kThrowUnit + 1, kPerUnit, tie);
    expected.resize(expected.size() - (kPerUnit - kThrowAt));
    EXPECT_EQ(CallsOf(rec), expected) << workers << " workers";
  }
}

// A stop in mid-unit: the run ends Stopped with a prefix of the full calls,
// and workers stuck in a unit that never ends by itself are abandoned.
TEST(Pipeline, StopInMidUnitGivesAPrefix) {
  constexpr std::int32_t kUnits = 10, kStopUnit = 3, kStopAt = 2500;
  const Totals tie = [](std::int32_t, std::int32_t) { return 0.0f; };
  for (unsigned workers : {1u, 2u, 3u}) {
    TStopFlag stop{false};
    TRecordingObserver rec;
    // Units from kStopUnit on only end when interrupted.
    const TUnitFunction unit = [&](std::int64_t u, TKeptPlans& kept) {
      const std::int32_t perUnit = u < kStopUnit ? 4000 : 1 << 30;
      return FakeUnit(perUnit, tie, [&](std::int32_t uu, std::int32_t i) {
        if (uu == kStopUnit && i == kStopAt) stop.store(true);
      })(u, kept);
    };
    const std::optional<TSearchEnd> end = RunPipeline(kUnits, workers, TSearchOptions{&stop}, unit, rec);
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(*end, TSearchEnd::Stopped);
    std::vector<Call> full = Expected(kStopUnit, 4000, tie);
    full.push_back({kStopUnit, -1});
    // The unit notices the stop at its next check, every 64 plans.
    for (std::int32_t i = 0; i < (kStopAt / 64 + 1) * 64; ++i) full.push_back({kStopUnit, i});
    const std::vector<Call> calls = CallsOf(rec);
    ASSERT_LE(calls.size(), full.size()) << workers << " workers";
    full.resize(calls.size());
    EXPECT_EQ(calls, full) << workers << " workers";
  }
}

// With an observer slower than the workers, the plans kept but not yet
// replayed stay within the blocks the pipeline may queue.
TEST(Pipeline, BackPressureBoundsUnreplayedPlans) {
  constexpr std::int32_t kUnits = 8, kPerUnit = 10000;
  const Totals tie = [](std::int32_t, std::int32_t) { return 0.0f; };
  for (unsigned workers : {1u, 2u}) {
    std::atomic<std::int64_t> kept{0};
    std::int64_t replayed = 0, mostAhead = 0;
    TRecordingObserver rec;
    rec.afterCall = [&](const TSearchCall& c) {
      if (c.kind != TSearchCall::TKind::Report) return;
      ++replayed;
      mostAhead = std::max(mostAhead, kept.load() - replayed);
      std::this_thread::yield();
    };
    const TUnitFunction unit = FakeUnit(kPerUnit, tie, [&](std::int32_t, std::int32_t) { ++kept; });
    ASSERT_EQ(RunPipeline(kUnits, workers, TSearchOptions{}, unit, rec), TSearchEnd::Completed);
    EXPECT_EQ(replayed, std::int64_t{kUnits} * kPerUnit);
    // Per unit in flight: the queued blocks, the block being handed over,
    // the block being filled, and the blocks the caller took to replay.
    const std::int64_t limit =
        PipelineWindow(workers) * static_cast<std::int64_t>((2 * kQueuedBlocks + 2) * kKeptBlock);
    EXPECT_LE(mostAhead, limit) << workers << " workers";
    EXPECT_LT(limit, std::int64_t{kUnits} * kPerUnit / 2);
  }
}

}  // namespace
}  // namespace gazety
