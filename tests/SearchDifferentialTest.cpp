// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The fast search against the direct loop: the same observer calls, bit for
// bit, in the same order, ending the same way (completed, or EOverflow after
// the same report), for every thread count and with tables and pruning on and
// off. Scenarios are random but seeded, so every failure reproduces.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "numeric/Exceptions.h"
#include "engine/PlanOutcome.h"
#include "engine/PlanSearch.h"
#include "engine/PlanSearchTuning.h"
#include "engine/search/PlanRegions.h"
#include "engine/search/PlanTables.h"
#include "engine/Scenario.h"
#include "testsupport/RandomScenario.h"
#include "testsupport/RandomCases.h"
#include "testsupport/RecordingObserver.h"
#include "testsupport/SearchComparison.h"

namespace gazety {
namespace {

using Event = test_support::TSearchEvent;

int Cases(int n) { return test_support::RandomCases(n); }
using test_support::EventOf;
using test_support::EventsOf;
using test_support::TRecordingObserver;
using test_support::TSearchCall;

std::vector<Event> DirectTrace(const TPreparedScenario& p, std::size_t failAtReport = 0) {
  return test_support::DirectEvents(p, failAtReport);
}

std::vector<Event> FastTrace(const TPreparedScenario& p, unsigned threads, const TSearchTuning& tuning,
                             std::size_t failAtReport = 0, bool latestOnly = false) {
  bool offCallerThread = false;
  std::vector<Event> events = test_support::FastEvents(p, threads, tuning, failAtReport, latestOnly, &offCallerThread);
  EXPECT_FALSE(offCallerThread) << "observer called off the caller's thread";
  return events;
}

::testing::AssertionResult Agree(const std::string& difference) {
  if (difference.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << difference;
}

// Compares with a readable first difference instead of two long dumps.
::testing::AssertionResult SameTrace(const std::vector<Event>& expected, const std::vector<Event>& actual) {
  return Agree(test_support::FirstDifference(expected, actual));
}

// What an observer that shows only the latest report may get instead of
// every call (test_support::LatestOnlyDifference).
::testing::AssertionResult LatestOnlyTrace(const std::vector<Event>& direct, const std::vector<Event>& latest) {
  return Agree(test_support::LatestOnlyDifference(direct, latest));
}

struct Variant {
  unsigned threads;
  TSearchTuning tuning;
  const char* name;
};

// The visiting-order walk's rows in chunks of 4 plans, whose bounds stop
// being made after a trial of 4 where they do not pay: every mode of the
// chunks on the tests' small cubes (the defaults reach them above B = 256).
TSearchTuning SmallChunks() {
  TSearchTuning tuning;
  tuning.orderedChunkLevel = 2;
  tuning.chunkTrial = 4;
  return tuning;
}

std::vector<Variant> Variants() {
  TSearchTuning full;
  TSearchTuning noPrune;
  noPrune.prune = false;
  TSearchTuning noTables;
  noTables.tables = false;
  return {{1, full, "1 thread"},
          {1, SmallChunks(), "1 thread, chunks of 4"},
          {3, SmallChunks(), "3 threads, chunks of 4"},
          {2, full, "2 threads"},
          {3, full, "3 threads"},
          {7, full, "7 threads"},
          {1, noPrune, "1 thread, no pruning"},
          {3, noPrune, "3 threads, no pruning"},
          {2, noTables, "2 threads, no tables"}};
}

void ExpectSameAsDirect(const TPreparedScenario& p, const std::string& label, std::size_t failAtReport = 0) {
  const std::vector<Event> direct = DirectTrace(p, failAtReport);
  for (const Variant& v : Variants()) {
    EXPECT_TRUE(SameTrace(direct, FastTrace(p, v.threads, v.tuning, failAtReport))) << label << ", " << v.name;
  }
  if (failAtReport != 0) return;  // which report fails depends on which are delivered
  TSearchTuning givesUp;          // the best-first search hands over to the visiting-order walk
  givesUp.bestFirstBudgetMinPlans = 0;
  TSearchTuning walkOnly;  // no best-first search: each unit's last best plan
  walkOnly.bestFirst = false;
  for (unsigned threads : {1u, 2u, 3u}) {
    EXPECT_TRUE(LatestOnlyTrace(direct, FastTrace(p, threads, TSearchTuning{}, 0, true)))
        << label << ", latest only, " << threads << " threads";
    EXPECT_TRUE(LatestOnlyTrace(direct, FastTrace(p, threads, givesUp, 0, true)))
        << label << ", latest only, best-first gives up, " << threads << " threads";
    EXPECT_TRUE(LatestOnlyTrace(direct, FastTrace(p, threads, walkOnly, 0, true)))
        << label << ", latest only, each unit's last best, " << threads << " threads";
    TSearchTuning walkOnlySmallChunks = SmallChunks();
    walkOnlySmallChunks.bestFirst = false;
    EXPECT_TRUE(LatestOnlyTrace(direct, FastTrace(p, threads, walkOnlySmallChunks, 0, true)))
        << label << ", latest only, each unit's last best, chunks of 4, " << threads << " threads";
  }
}

TEST(SearchDifferential, RandomScenarios) {
  int tried = 0;
  for (std::uint64_t seed = 1; tried < Cases(400); ++seed) {
    std::mt19937_64 rng(seed);
    const TScenario s = test_support::RandomScenario(rng, seed % 10 == 0 ? 30 : 14);
    TPreparedScenario p;
    try {
      p = PrepareDemand(s);
    } catch (const EZeroDivide&) {
      continue;  // a paper without days: no search
    }
    ++tried;
    ExpectSameAsDirect(p, "seed " + std::to_string(seed));
    if (HasFailure()) return;  // one seed is enough to debug
  }
}

// A prepared scenario of a landscape class from a seed; false where a paper
// has no days (no search).
bool ClassScenario(test_support::TScenarioClass kind, std::uint64_t seed, int maxBound, TPreparedScenario& p) {
  std::mt19937_64 rng(seed);
  try {
    p = PrepareDemand(test_support::RandomScenarioOf(kind, rng, maxBound));
  } catch (const EZeroDivide&) {
    return false;
  }
  return true;
}

// The same on every landscape class at small bounds, a few dozen seeds each.
TEST(SearchDifferential, EveryLandscapeClass) {
  for (const auto& [kind, name] : test_support::kScenarioClasses) {
    int tried = 0;
    for (std::uint64_t seed = 1; tried < Cases(40) && seed < 500; ++seed) {
      TPreparedScenario p;
      if (!ClassScenario(kind, seed * 6151, seed % 8 == 0 ? 30 : 14, p)) continue;
      ++tried;
      ExpectSameAsDirect(p, std::string(name) + " seed " + std::to_string(seed));
      if (HasFailure()) return;
    }
  }
}

// A paper whose three prices are one subnormal single: every profit of it
// is rounding noise of the size of the smallest subnormal, and a plan whose
// profit stores as -0 ties the best at 0.
TEST(SearchDifferential, SubnormalFlatPaper) {
  TScenario s;
  s.paper[0] = TPaperInput{0.0f, 0.0f, 0.0f, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 0, 0}};
  s.paper[1] = TPaperInput{1e-39f, 1e-39f, 1e-39f, {0, 0, 0, 0, 0, 0}, {1, 0, 0, 1, 0, 1}};
  s.paper[2] = TPaperInput{0.0f, 0.0f, 0.0f, {0, 0, 0, 15, 0, 0}, {0, 0, 0, 1, 0, 6}};
  s.share = ShareFromPercent(50);
  const TPreparedScenario p = PrepareDemand(s);
  ExpectSameAsDirect(p, "1e-39");
  const std::vector<Event> direct = DirectTrace(p);
  const Event& last = direct[direct.size() - 2];
  EXPECT_EQ(last.x, (TPlanQuantities{15, 15, 12})) << last;
}

// Every plan of every region (every node level of every paper) at or below
// the region's bounds, and no plan that raises in a region said not to
// overflow.
void ExpectRegionsHold(const TPreparedScenario& p, const TPlanTables& t, const std::string& label) {
  TRegionTrees trees;
  BuildRegionTrees(p, t, trees);
  const std::int64_t side = p.searchBound + 1;
  std::vector<std::optional<TPlanResult>> plans;  // nothing where the plan raises
  for (std::int64_t x1 = 0; x1 < side; ++x1) {
    for (std::int64_t x2 = 0; x2 < side; ++x2) {
      for (std::int64_t x3 = 0; x3 < side; ++x3) {
        try {
          plans.push_back(EvaluatePlan(p, x1, x2, x3));
        } catch (const EOverflow&) {
          plans.push_back(std::nullopt);
        }
      }
    }
  }
  const int levels = trees.paper[0].RootLevel() + 1;
  auto nodes = [&](int level) { return ((side - 1) >> level) + 1; };
  for (int l1 = 0; l1 < levels; ++l1) {
    for (int l2 = 0; l2 < levels; ++l2) {
      for (int l3 = 0; l3 < levels; ++l3) {
        for (std::int64_t i1 = 0; i1 < nodes(l1); ++i1) {
          for (std::int64_t i2 = 0; i2 < nodes(l2); ++i2) {
            for (std::int64_t i3 = 0; i3 < nodes(l3); ++i3) {
              const TRegion box{{TRegionNode{l1, i1}, TRegionNode{l2, i2}, TRegionNode{l3, i3}}};
              if (RegionMayOverflow(p, trees, box)) continue;
              // The bounds the search uses: each paper's (the early drops
              // inside a chunk rely on them one by one) and the total.
              const TRegionBounds bounds = RegionPaperBounds(p, trees, box);
              const float bound = bounds.total;
              const float* paperBound = bounds.profit;
              for (std::int64_t x1 = i1 << l1; x1 < std::min(side, (i1 + 1) << l1); ++x1) {
                for (std::int64_t x2 = i2 << l2; x2 < std::min(side, (i2 + 1) << l2); ++x2) {
                  for (std::int64_t x3 = i3 << l3; x3 < std::min(side, (i3 + 1) << l3); ++x3) {
                    const std::optional<TPlanResult>& plan =
                        plans[static_cast<std::size_t>((x1 * side + x2) * side + x3)];
                    const bool held = plan.has_value() && plan->total <= bound && plan->profit[0] <= paperBound[0] &&
                                      plan->profit[1] <= paperBound[1] && plan->profit[2] <= paperBound[2];
                    ASSERT_TRUE(held) << label << " plan " << x1 << "," << x2 << "," << x3 << " levels " << l1 << l2
                                      << l3 << ": "
                                      << (plan ? "above the region's bound"
                                               : "raises in a region said not to overflow");
                  }
                }
              }
            }
          }
        }
      }
    }
  }
}

// The region bounds and overflow decisions, checked against every plan of
// every region (every node level of every paper): a bound below a plan's
// total or a paper's profit is a fault even where it happens not to hide a
// report, and so is a region said not to overflow that holds a plan which
// raises.
TEST(SearchBounds, RegionsHoldEveryPlan) {
  int checked = 0;
  for (std::uint64_t seed = 1; checked < Cases(150); ++seed) {
    std::mt19937_64 rng(seed * 7919);
    TPreparedScenario p;
    try {
      TScenario s = test_support::RandomScenario(rng, seed % 4 == 0 ? 30 : 20);
      if (seed % 5 == 0) {  // one paper's prices near the edge of the single range
        TPaperInput& huge = s.paper[seed % 3];
        huge.pok *= 1e36f, huge.prod *= 1e36f, huge.muk *= 1e36f;
      } else if (seed % 5 == 1) {
        // Flat: purchase, sale and return price equal and not dyadic, so
        // every profit is rounding noise and the bounds' rounding terms are
        // all that keeps them above it.
        // Every other time with day counts that give whole-number weights,
        // where every sum is exact and the totals tie at exactly 0.
        for (TPaperInput& paper : s.paper) {
          paper.pok = paper.prod = paper.muk = std::uniform_real_distribution<float>(0.1f, 3.0f)(rng);
          if (seed % 10 == 1) paper.dnej = {3, 17, 37, 29, 12, 2};
        }
      }
      p = PrepareDemand(s);
    } catch (const EZeroDivide&) {
      continue;
    }
    TPlanTables t;
    ASSERT_EQ(BuildPlanTables(p, nullptr, t), TSearchEnd::Completed);
    if (!t.prune) continue;
    ++checked;
    ExpectRegionsHold(p, t, "seed " + std::to_string(seed));
    if (HasFatalFailure()) return;
  }
}

// The same on the landscape classes that strain the bounds' rounding
// allowances: flat, near-flat, tiny and subnormal prices (where half an
// ulp of a stored profit is a fixed 2^-150, not a share of it), prices near
// the overflow boundary, tie floods and demand at two extremes.
TEST(SearchBounds, RegionsHoldEveryPlanInEveryClass) {
  for (const auto& [kind, name] : test_support::kScenarioClasses) {
    if (kind == test_support::TScenarioClass::Mixed) continue;
    int checked = 0;
    for (std::uint64_t seed = 1; checked < Cases(25) && seed < 500; ++seed) {
      TPreparedScenario p;
      if (!ClassScenario(kind, seed * 104729, seed % 4 == 0 ? 24 : 14, p)) continue;
      TPlanTables t;
      ASSERT_EQ(BuildPlanTables(p, nullptr, t), TSearchEnd::Completed);
      if (!t.prune) continue;
      ++checked;
      ExpectRegionsHold(p, t, std::string(name) + " seed " + std::to_string(seed));
      if (HasFatalFailure()) return;
    }
  }
}

// Per-paper values that overflow on their own (the table entries for some
// quantities cannot be stored): the plans using them must raise exactly
// where the direct loop first meets one, not while tables are prepared.
TEST(SearchDifferential, OverflowingQuantitiesRaiseInVisitingOrder) {
  struct Case {
    int paper;
    float weight;
    std::int32_t level;
  };
  // A weight near the single limit overflows sold/leftover from some
  // quantity on: early (paper 1), or only from x3 = 7 on (paper 3).
  const Case cases[] = {{0, 1e38f, 20}, {1, 1e38f, 20}, {2, 0.6e38f, 0}, {2, -0.5e38f, 3}};
  for (const Case& c : cases) {
    TScenario s;
    for (TPaperInput& paper : s.paper) {
      paper = TPaperInput{0.5f, 1.0f, 0.2f, {0, 3, 5, 7, 9, 12}, {3, 17, 37, 29, 12, 2}};
    }
    s.share = ShareFromPercent(30);
    TPreparedScenario p = PrepareDemand(s);
    p.demand[c.paper].weight[5] = c.weight;
    p.demand[c.paper].shtuk[5] = c.level;
    ExpectSameAsDirect(p, "paper " + std::to_string(c.paper + 1));
  }
}

// One paper's prices so large that plans with many of its copies overflow:
// the exception comes at the direct loop's plan, after the same reports,
// while regions far from it are still skipped by their bounds.
TEST(SearchDifferential, OneHugePaperRaisesInVisitingOrder) {
  for (int huge = 0; huge < 3; ++huge) {
    TScenario s;
    for (TPaperInput& paper : s.paper) {
      paper = TPaperInput{0.5f, 1.0f, 0.2f, {0, 8, 16, 24, 32, 40}, {3, 17, 37, 29, 12, 2}};
    }
    s.paper[huge].pok *= 1e38f, s.paper[huge].prod *= 1e38f, s.paper[huge].muk *= 1e38f;
    s.share = ShareFromPercent(30);
    const TPreparedScenario p = PrepareDemand(s);
    ASSERT_EQ(DirectTrace(p).back().kind, Event::Overflow) << "paper " << huge + 1;
    ExpectSameAsDirect(p, "huge paper " + std::to_string(huge + 1));
  }
}

// One paper's largest profit near the end of the single range, on either
// side of it: the overflow test must clear every unit below the first plan
// that overflows (a latest-only search then reports each of those units'
// last best plan alone), and all of them where none does, even where the
// profits come within a few percent of the limit; the search then gives
// the direct loop's reports up to the plan that raises.
TEST(SearchDifferential, NearOverflowSlabIsClearedUpToItsEdge) {
  // Paper 1 sells 100 percent-copies per copy bought, at quantities up to
  // 20: its profit is (prod - pok) x 100 x 0.01 per copy, 20 (prod - pok) at
  // the most, against a largest single of 3.4028e38.
  const float prods[] = {1.6e37f, 1.69e37f, 1.71e37f, 1.8e37f, 3e37f};
  for (float prod : prods) {
    TScenario s;
    for (TPaperInput& paper : s.paper) {
      paper = TPaperInput{0.5f, 1.0f, 0.2f, {0, 4, 8, 12, 16, 20}, {3, 17, 37, 29, 12, 2}};
    }
    s.paper[0] = TPaperInput{prod * 0.01f, prod, 0.0f, {20, 20, 20, 20, 20, 20}, {3, 17, 37, 29, 12, 2}};
    s.share = ShareFromPercent(30);
    const TPreparedScenario p = PrepareDemand(s);
    std::int64_t firstOverflow = p.searchBound + 1;  // the lowest x1 of a plan that overflows
    for (std::int32_t x1 = 0; x1 <= p.searchBound && firstOverflow > p.searchBound; ++x1) {
      for (std::int32_t x2 = 0; x2 <= p.searchBound; ++x2) {
        for (std::int32_t x3 = 0; x3 <= p.searchBound; ++x3) {
          if (!EvaluatePlanOrOverflow(p, {x1, x2, x3})) firstOverflow = std::min<std::int64_t>(firstOverflow, x1);
        }
      }
    }
    TPlanTables t;
    ASSERT_EQ(BuildPlanTables(p, nullptr, t), TSearchEnd::Completed);
    TRegionTrees trees;
    BuildRegionTrees(p, t, trees);
    const std::string label = "prod " + std::to_string(prod);
    EXPECT_EQ(FirstUnitMayOverflow(p, trees, OverflowTestBudget(p.searchBound)), firstOverflow) << label;
    // With no budget to halve anything, only what the cube's own test clears.
    EXPECT_LE(FirstUnitMayOverflow(p, trees, 1), firstOverflow) << label;
    ExpectSameAsDirect(p, label);
  }
}

// A paper nobody buys from, at a sale price near the single limit: its
// fixed profits (every unsold copy sold to switching buyers) overflow from
// 12 copies on, but no plan takes them there (nobody switches, or the
// offers fit into the unsold copies), so no plan overflows and every
// plan's total is 0 where nobody switches. The test must clear the whole
// cube, and the search give the direct loop's reports.
TEST(SearchDifferential, FixedProfitsNoPlanTakesDoNotOverflow) {
  for (int share : {0, 30}) {
    TScenario s;
    for (TPaperInput& paper : s.paper) {
      paper = TPaperInput{0.0f, 0.0f, 0.0f, {0, 4, 8, 12, 16, 20}, {3, 17, 37, 29, 12, 2}};
    }
    s.paper[0] = TPaperInput{0.0f, 3e37f, 0.0f, {0, 0, 0, 0, 0, 0}, {3, 17, 37, 29, 12, 2}};
    s.share = ShareFromPercent(share);
    const TPreparedScenario p = PrepareDemand(s);
    TPlanTables t;
    ASSERT_EQ(BuildPlanTables(p, nullptr, t), TSearchEnd::Completed);
    ASSERT_FALSE(std::isfinite(t.paper[0][20].saturated));
    TRegionTrees trees;
    BuildRegionTrees(p, t, trees);
    const std::string label = "share " + std::to_string(share);
    EXPECT_EQ(FirstUnitMayOverflow(p, trees, OverflowTestBudget(p.searchBound)), p.searchBound + 1) << label;
    ExpectSameAsDirect(p, label);
  }
}

// Negative day counts give a paper negative weights, and with them a
// negative shortage and spill. A negative offer fits into any unsold copies
// that are not negative, so the receiver sells all of it: an extra far
// larger in magnitude than what it has unsold. Here the spiller's levels 0,
// 20 and 40, seen on -98, 198 and -99 days, spill nothing at quantity 0 and
// -4950 per copy bought up to 20 (weights in percent), and the receiver's
// prices near 1e36 make its profit overflow once the spiller buys 9
// copies, while every paper's own figures stay far inside the single range. A
// region that holds such plans may overflow although the receiver's own
// leftover is small: the search must raise at the direct loop's plan, after
// the same reports, and never skip the plan or drop it by a bound.
TEST(SearchDifferential, NegativeOfferBeyondTheLeftoverRaisesInVisitingOrder) {
  struct Case {
    int receiver;
    int spiller;
    const char* name;
  };
  // Paper 1 meets the overflow in the first unit, from x2 = 9; paper 3
  // (offered the row's spills) in unit x1 = 9, after nine whole units.
  const Case cases[] = {{0, 1, "paper 1 offered paper 2's spill"}, {2, 0, "paper 3 offered paper 1's spill"}};
  for (const Case& c : cases) {
    TScenario s;
    for (TPaperInput& paper : s.paper) {
      paper = TPaperInput{0.5f, 1.0f, 0.2f, {0, 3, 5, 7, 9, 12}, {3, 17, 37, 29, 12, 2}};
    }
    s.paper[c.receiver].pok *= 1e36f, s.paper[c.receiver].prod *= 1e36f, s.paper[c.receiver].muk *= 1e36f;
    s.paper[c.spiller].shtuk = {0, 20, 40, 0, 0, 0};
    s.paper[c.spiller].dnej = {-98, 198, -99, 0, 0, 0};
    s.share = ShareFromPercent(100);
    const TPreparedScenario p = PrepareDemand(s);
    // The overflow comes from the allocation alone: no table entry
    // overflows, and the regions may be pruned.
    TPlanTables t;
    ASSERT_EQ(BuildPlanTables(p, nullptr, t), TSearchEnd::Completed);
    ASSERT_FALSE(t.anyOverflows) << c.name;
    ASSERT_TRUE(t.prune) << c.name;
    const std::vector<Event> direct = DirectTrace(p);
    ASSERT_EQ(direct.back().kind, Event::Overflow) << c.name;
    ASSERT_TRUE(std::any_of(direct.begin(), direct.end(), [](const Event& e) { return e.kind == Event::Improvement; }))
        << c.name;
    ExpectSameAsDirect(p, c.name);
    ExpectRegionsHold(p, t, c.name);
  }
}

// Every total is 0, so every plan ties and is reported: far more reports per
// x1 than a worker may hold back.
TEST(SearchDifferential, EveryPlanTies) {
  TScenario s;
  for (TPaperInput& paper : s.paper) paper.shtuk = {0, 10, 20, 30, 40, 50}, paper.dnej = {1, 1, 1, 1, 1, 1};
  s.share = ShareFromPercent(30);
  const TPreparedScenario p = PrepareDemand(s);
  const std::vector<Event> direct = DirectTrace(p);
  ASSERT_EQ(direct.size(), 51u + 51u * 51u * 51u + 1u);
  for (unsigned threads : {1u, 2u, 3u}) {
    EXPECT_TRUE(SameTrace(direct, FastTrace(p, threads, TSearchTuning{})));
    const std::vector<Event> latest = FastTrace(p, threads, TSearchTuning{}, 0, true);
    EXPECT_TRUE(LatestOnlyTrace(direct, latest)) << threads << " threads";
    EXPECT_LT(latest.size(), direct.size() / 10) << threads << " threads";
  }
}

// An exception from the observer leaves the search at the same call.
TEST(SearchDifferential, ObserverFailureStopsAtTheSameReport) {
  TScenario s;
  for (TPaperInput& paper : s.paper) {
    paper = TPaperInput{0.5f, 1.0f, 0.2f, {0, 10, 20, 30, 40, 50}, {3, 17, 37, 29, 12, 2}};
  }
  s.share = ShareFromPercent(30);
  const TPreparedScenario p = PrepareDemand(s);
  for (std::size_t failAt : {1u, 5u, 40u}) ExpectSameAsDirect(p, "fail at " + std::to_string(failAt), failAt);
}

// A search that would never end is stopped from another thread; what it
// reported is a prefix of the direct loop's reports, or with a latest-only
// observer a subsequence of them ending in the same report.
TEST(SearchStop, StopsAtAnyBoundWithAPrefix) {
  for (std::int32_t top : {2147483647, 65536}) {
    TScenario s;
    for (TPaperInput& paper : s.paper) {
      paper = TPaperInput{0.5f, 1.0f, 0.2f, {0, 10, 20, 30, 40, top}, {3, 17, 37, 29, 12, 2}};
    }
    s.share = ShareFromPercent(30);
    const TPreparedScenario p = PrepareDemand(s);
    for (unsigned threads : {1u, 2u}) {
      for (bool latestOnly : {false, true}) {
        const std::string label =
            std::to_string(top) + ", " + std::to_string(threads) + " threads" + (latestOnly ? ", latest only" : "");
        TStopFlag stop{false};
        TRecordingObserver fast;
        TSearchOptions options;
        options.stop = &stop;
        options.threads = threads;
        options.reports = latestOnly ? TReportMode::LatestOnly : TReportMode::Every;
        std::thread stopper([&] {
          std::this_thread::sleep_for(std::chrono::milliseconds(30));
          stop.store(true);
        });
        const TSearchEnd end = SearchBestPlan(p, fast, options);
        stopper.join();
        EXPECT_EQ(end, TSearchEnd::Stopped) << label;
        const std::vector<Event> fastEvents = EventsOf(fast);
        if (fastEvents.empty()) continue;

        // The direct loop, stopped once it has made the fast search's last call.
        TStopFlag directStop{false};
        TRecordingObserver direct;
        direct.afterCall = [&](const TSearchCall& c) {
          if (EventOf(c) == fastEvents.back()) directStop.store(true);
        };
        TSearchOptions directOptions;
        directOptions.stop = &directStop;
        SearchBestPlanDirect(p, direct, directOptions);
        std::vector<Event> directEvents = EventsOf(direct);
        const auto last = std::find(directEvents.begin(), directEvents.end(), fastEvents.back());
        ASSERT_NE(last, directEvents.end()) << label << ": the last call " << fastEvents.back() << " was not made";
        directEvents.erase(last + 1, directEvents.end());
        if (latestOnly) {
          EXPECT_TRUE(LatestOnlyTrace(directEvents, fastEvents)) << label;
        } else {
          EXPECT_TRUE(SameTrace(directEvents, fastEvents)) << label;
        }
      }
    }
  }
}

}  // namespace
}  // namespace gazety
