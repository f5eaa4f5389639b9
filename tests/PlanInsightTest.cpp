// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Plan insight against the engine's definitions: the explanation's profits
// and total are EvaluatePlan's bit for bit and its amounts obey the
// bookkeeping identities; every curve point is EvaluatePlan's total; the
// near-optimal ranges equal a brute-force scan. Random scenarios are seeded.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "insight/FactLabels.h"
#include "insight/PlanInsight.h"
#include "engine/PlanOutcome.h"
#include "engine/PlanSearch.h"
#include "engine/Scenario.h"
#include "numeric/Exceptions.h"
#include "command/DefaultScenario.h"
#include "testsupport/RandomScenario.h"
#include "testsupport/RangeScan.h"
#include "testsupport/RecordingObserver.h"

namespace gazety {
namespace {

// Equality of bits is stricter than equality of floats: it tells 0.0 from -0.0 and lets a NaN
// match a NaN of the same pattern, which EXPECT_EQ on the floats would not do.
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Prepared random scenarios (those whose day counts do not add up to 0).
std::vector<TPreparedScenario> Scenarios(int count, int maxBound, std::uint64_t salt) {
  std::vector<TPreparedScenario> out;
  // Seeds rise from 1 until enough scenarios are kept, so a discarded one is replaced by a later
  // seed and callers get exactly `count`. The salt gives each test its own sequence: with salt 31,
  // seed 2 starts the generator at 62.
  for (std::uint64_t seed = 1; static_cast<int>(out.size()) < count; ++seed) {
    std::mt19937_64 rng(seed * salt);
    try {
      // When PrepareDemand throws, push_back is not reached, so the size that ends the loop counts
      // kept scenarios alone.
      out.push_back(PrepareDemand(test_support::RandomScenario(rng, maxBound)));
    } catch (const EZeroDivide&) {
    }
  }
  return out;
}

// A label table out of step with its facts is refused while compiling: short,
// out of order, or two labels alike.
struct TKeyOnly {
  std::string_view jsonKey;
};
constexpr TKeyOnly kTwoFacts[] = {{"a"}, {"b"}};
constexpr TFactLabel kInStep[] = {{"a", "first"}, {"b", "second"}};
constexpr TFactLabel kShort[] = {{"a", "first"}};
constexpr TFactLabel kSwapped[] = {{"b", "second"}, {"a", "first"}};
constexpr TFactLabel kAlike[] = {{"a", "same"}, {"b", "same"}};
// These checks run in the compiler, so a wrong answer from LabelsFollow or LabelOf breaks the
// build rather than a test run.
static_assert(LabelsFollow(kInStep, kTwoFacts) && LabelOf(kInStep, "b").text == "second");
static_assert(!LabelsFollow(kShort, kTwoFacts) && !LabelsFollow(kSwapped, kTwoFacts) &&
              !LabelsFollow(kAlike, kTwoFacts));

// The rule the allocation table gives for offered amounts a, b and leftover L.
int RuleFor(float a, float b, float leftover) {
  if (a == 0.0f && b == 0.0f) return 7;
  // The sum is taken in TExtended so that rounding it to a float cannot push it across the
  // leftover. An exact fit counts as fitting: offers adding up to 2.4 against a leftover of 2.4
  // give rule 1, not 2.
  if (a != 0.0f && b != 0.0f) return static_cast<TExtended>(a) + b <= leftover ? 1 : 2;
  // From here on exactly one of the two offers is nonzero, and which one it is decides between
  // rules 3 or 4 and rules 5 or 6.
  if (a == 0.0f) return b <= leftover ? 3 : 4;
  return a <= leftover ? 5 : 6;
}

// The rule number is worked out again by RuleFor from the spills and the leftover that the
// evaluation itself reports, so the test checks that the chosen rule agrees with those amounts.
TEST(PlanInsight, StepsFollowTheAllocationTableAndGiveEvaluatePlansResult) {
  const auto scenarios = Scenarios(300, 20, 31);
  std::mt19937_64 rng(5);
  // Row k names the two papers that offer buyers to paper k, as a and then b. The order matters
  // because rules 3 to 6 tell a from b: for the third paper a is index 1 and b is index 0, and
  // swapping them would expect rule 5 where 3 is right.
  const int offers[3][2] = {{1, 2}, {0, 2}, {1, 0}};
  for (std::size_t s = 0; s < scenarios.size(); ++s) {
    const TPreparedScenario& p = scenarios[s];
    std::uniform_int_distribution<std::int32_t> q(0, p.searchBound);
    for (int trial = 0; trial < 20; ++trial) {
      // Braces evaluate the three draws from left to right, which keeps the quantities in a fixed
      // order for the seeded generator.
      const TPlanQuantities x{q(rng), q(rng), q(rng)};
      const std::optional<TPlanResult> r = EvaluatePlanOrOverflow(p, x);
      if (!r) {
        // Both ways of evaluating a plan must agree on which plans overflow, one by returning no
        // value and the other by throwing.
        EXPECT_THROW(EvaluatePlanSteps(p, x[0], x[1], x[2]), EOverflow);
        continue;
      }
      const TPlanEvaluation e = EvaluatePlanSteps(p, x[0], x[1], x[2]);
      for (int k = 0; k < kPapers; ++k) {
        const float a = e.paper[offers[k][0]].spill;
        const float b = e.paper[offers[k][1]].spill;
        EXPECT_EQ(e.rule[k], RuleFor(a, b, e.leftoverBeforeAllocation[k])) << "scenario " << s << " paper " << k + 1;
      }
    }
  }
}

// Within a few single roundings of the magnitudes involved.
void ExpectNear(long double expected, long double actual, long double scale, const std::string& what) {
  // The allowance grows with the scale: at 20 copies it is 2e-4. The tiny constant keeps the bound
  // above zero when the scale itself is 0.
  EXPECT_LE(std::fabs(expected - actual), 1e-5L * scale + 1e-30L)
      << what << ": " << static_cast<double>(expected) << " vs " << static_cast<double>(actual);
}

TEST(PlanInsight, ExplanationIsEvaluatePlansAndAddsUp) {
  const auto scenarios = Scenarios(300, 20, 17);
  std::mt19937_64 rng(11);
  // Counts the plans that did not overflow, so that the test cannot pass by skipping nearly
  // everything.
  int explained = 0;
  for (std::size_t s = 0; s < scenarios.size(); ++s) {
    const TPreparedScenario& p = scenarios[s];
    std::uniform_int_distribution<std::int32_t> q(0, p.searchBound);
    for (int trial = 0; trial < 20; ++trial) {
      const TPlanQuantities x{q(rng), q(rng), q(rng)};
      const std::string where = "scenario " + std::to_string(s) + " plan " + std::to_string(x[0]) + "," +
                                std::to_string(x[1]) + "," + std::to_string(x[2]);
      const std::optional<TPlanResult> r = EvaluatePlanOrOverflow(p, x);
      if (!r) {
        EXPECT_THROW(ExplainPlan(p, x), EOverflow) << where;
        continue;
      }
      ++explained;
      const TPlanExplanation e = ExplainPlan(p, x);
      EXPECT_EQ(Bits(e.result.total), Bits(r->total)) << where;
      EXPECT_EQ(e.result.x, x) << where;
      for (int k = 0; k < kPapers; ++k) {
        const TPaperExplanation& paper = e.paper[k];
        const std::string at = where + " paper " + std::to_string(k + 1);
        EXPECT_EQ(Bits(paper.profit), Bits(r->profit[k])) << at;
        EXPECT_EQ(Bits(e.result.profit[k]), Bits(r->profit[k])) << at;
        EXPECT_EQ(paper.quantity, x[k]) << at;

        // The plain sum of weights enters the identities, while the absolute sums only set the
        // tolerance. Terms of opposite sign can cancel to a small result whose rounding error
        // still follows the size of the terms.
        long double weights = 0, absWeights = 0, absDemand = 0;
        for (int i = 0; i < kLevels; ++i) {
          weights += p.demand[k].weight[i];
          absWeights += std::fabs(static_cast<long double>(p.demand[k].weight[i]));
          absDemand += std::fabs(static_cast<long double>(p.demand[k].shtuk[i]) * p.demand[k].weight[i]);
        }
        // Weights are in percent, hence the 0.01: with weights adding up to 100 and a quantity of
        // 20, the second term contributes 20 copies.
        const long double copies = (absDemand + std::fabs(static_cast<long double>(x[k])) * absWeights) * 0.01L;
        // Every own buyer either got a copy or found the paper sold out.
        ExpectNear(paper.demand, static_cast<long double>(paper.sold) + paper.shortage, copies, at + " demand");
        // Every copy bought was sold to its own buyers, to switchers, or handed back.
        ExpectNear(x[k] * weights * 0.01L, static_cast<long double>(paper.sold) + paper.extra + paper.leftover, copies,
                   at + " bought");
        // Switchers are served from what own buyers left over. In the start-up plan paper 2 has
        // 1.68 + 0.12 = 1.8.
        ExpectNear(paper.leftoverBefore, static_cast<long double>(paper.extra) + paper.leftover, copies,
                   at + " allocation");
        ExpectNear(static_cast<long double>(p.share) * paper.shortage, paper.offered, copies, at + " offered");
        // The money parts make the profit.
        if (std::isfinite(paper.salesRevenue) && std::isfinite(paper.returnIncome) &&
            std::isfinite(paper.purchaseCost)) {
          // The finite check above is needed because infinite parts could subtract to NaN, which
          // fails any comparison.
          const long double parts =
              static_cast<long double>(paper.salesRevenue) + paper.returnIncome - paper.purchaseCost;
          // Revenue and cost may nearly cancel, so the tolerance follows their magnitudes and not
          // the possibly tiny profit.
          const long double scale = std::fabs(static_cast<long double>(paper.salesRevenue)) +
                                    std::fabs(static_cast<long double>(paper.returnIncome)) +
                                    std::fabs(static_cast<long double>(paper.purchaseCost));
          ExpectNear(paper.profit, parts, scale, at + " profit");
        }
        // Rule 7 means nobody was offered, so the extra sales are exactly zero and no tolerance is
        // used.
        if (paper.rule == 7) {
          EXPECT_EQ(paper.extra, 0.0f) << at;
        }
        // Under these rules the offers exceed the leftover, so switchers take all of it and
        // exactly nothing is handed back.
        if (paper.rule == 2 || paper.rule == 4 || paper.rule == 6) {
          EXPECT_EQ(paper.leftover, 0.0f) << at;
        }
        // A sell-out chance is bound to 0..100 only when no weight is negative and their sum is
        // positive, so other scenarios skip the range check.
        bool weightsNonNegative = true;
        for (float w : p.demand[k].weight) weightsNonNegative = weightsNonNegative && w >= 0.0f;
        if (weightsNonNegative && weights > 0) {
          EXPECT_GE(paper.sellOutPercent, 0.0f) << at;
          EXPECT_LE(paper.sellOutPercent, 100.0f) << at;
        }
      }
      // Stops after the first plan with a failure, so one fault does not print thousands of
      // messages.
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(explained, 1000);
}

// The plan of the start-up scenario, worked by hand: offered 2.31 > 2.3 to
// paper 1 (rule 2), 1.68 <= 1.8 to paper 2 and 2.4 <= 2.4 to paper 3 (rule 1).
TEST(PlanInsight, StartUpPlan) {
  const TPreparedScenario p = PrepareDemand(DefaultScenario());
  const TPlanExplanation e = ExplainPlan(p, {20, 15, 20});
  // The amounts follow from one another: paper 1 is short 5.9, and a share of 0.3 makes 1.77
  // offered, half to each other paper. Paper 1 in turn receives (3.03 + 1.59) / 2 = 2.31, of which
  // its leftover of 2.3 can serve 2.3.
  struct Row {
    float demand, sold, extra, leftover, leftoverBefore, shortage, offered;
    int rule;
    float sellOut, profit;
  };
  // A level equal to the quantity counts as a sell-out: 20 for papers 1, 3.
  const Row expected[3] = {{23.6f, 17.7f, 2.3f, 0.0f, 2.3f, 5.9f, 1.77f, 2, 80.0f, 10.0f},
                           {23.3f, 13.2f, 1.68f, 0.12f, 1.8f, 10.1f, 3.03f, 1, 72.0f, 7.392f},
                           {22.9f, 17.6f, 2.4f, 0.0f, 2.4f, 5.3f, 1.59f, 1, 82.0f, 20.0f}};
  for (int k = 0; k < 3; ++k) {
    const TPaperExplanation& paper = e.paper[k];
    const Row& row = expected[k];
    SCOPED_TRACE("paper " + std::to_string(k + 1));
    EXPECT_NEAR(paper.demand, row.demand, 1e-4);
    EXPECT_NEAR(paper.sold, row.sold, 1e-4);
    EXPECT_NEAR(paper.extra, row.extra, 1e-4);
    EXPECT_NEAR(paper.leftover, row.leftover, 1e-4);
    EXPECT_NEAR(paper.leftoverBefore, row.leftoverBefore, 1e-4);
    EXPECT_NEAR(paper.shortage, row.shortage, 1e-4);
    EXPECT_NEAR(paper.offered, row.offered, 1e-4);
    EXPECT_EQ(paper.rule, row.rule);
    EXPECT_NEAR(paper.sellOutPercent, row.sellOut, 1e-4);
    EXPECT_NEAR(paper.profit, row.profit, 1e-5);
  }
  // Paper 1 sells 17.7 + 2.3 = 20 copies for 20.0 and pays 10.0 for them; with nothing handed back
  // the profit is the 10.0 in its row.
  EXPECT_NEAR(e.paper[0].salesRevenue, 20.0, 1e-5);
  EXPECT_NEAR(e.paper[0].purchaseCost, 10.0, 1e-5);
}

TEST(PlanInsight, CurvePointsAreEvaluatePlansTotals) {
  const auto scenarios = Scenarios(200, 30, 101);
  std::mt19937_64 rng(3);
  int overflowPoints = 0;
  for (std::size_t s = 0; s < scenarios.size(); ++s) {
    const TPreparedScenario& p = scenarios[s];
    std::uniform_int_distribution<std::int32_t> q(0, p.searchBound);
    const TPlanQuantities x{q(rng), q(rng), q(rng)};
    for (int k = 0; k < kPapers; ++k) {
      const TProfitCurve curve = ProfitCurve(p, x, k);
      // This must hold before the loop, which uses the quantity as an index into the points.
      ASSERT_EQ(curve.points.size(), static_cast<std::size_t>(p.searchBound) + 1);
      for (std::int32_t i = 0; i <= p.searchBound; ++i) {
        const TCurvePoint& point = curve.points[i];
        // Only paper k's quantity moves along the curve; the other two keep the values drawn for
        // this scenario.
        const std::optional<TPlanResult> r = EvaluatePlanOrOverflow(p, WithQuantity(x, k, i));
        ASSERT_EQ(point.quantity, i);
        ASSERT_EQ(point.overflow, !r.has_value()) << "scenario " << s << " paper " << k + 1 << " q " << i;
        if (r) {
          ASSERT_EQ(Bits(point.total), Bits(r->total)) << "scenario " << s << " paper " << k + 1 << " q " << i;
        }
        // Adds 1 for an overflowing point. The final check needs at least one, or the overflow
        // flag would have been compared only where it is false.
        overflowPoints += point.overflow;
      }
    }
  }
  EXPECT_GT(overflowPoints, 0) << "no scenario reached an overflowing point";
}

TEST(PlanInsight, LongCurvesAreSampledKeepingTheChosenQuantity) {
  const TPreparedScenario p = PrepareDemand(DefaultScenario());
  struct Case {
    std::int32_t chosen;
    std::size_t limit;
  };
  // The cases put the chosen quantity inside the range and at both ends, then try a very small
  // limit and a limit of 50, one less than the 51 quantities from 0 to 50.
  for (const Case c : {Case{20, 7}, Case{0, 7}, Case{50, 7}, Case{33, 2}, Case{20, 50}}) {
    SCOPED_TRACE("chosen " + std::to_string(c.chosen) + ", limit " + std::to_string(c.limit));
    const TProfitCurve curve = ProfitCurve(p, {20, c.chosen, 20}, 1, c.limit);
    ASSERT_GE(curve.points.size(), c.limit);
    // The limit may be passed by up to three points, room for the chosen quantity and its two
    // neighbours when sampling missed them.
    EXPECT_LE(curve.points.size(), c.limit + 3);
    EXPECT_EQ(curve.points.front().quantity, 0);
    EXPECT_EQ(curve.points.back().quantity, 50);
    std::vector<std::int32_t> q;
    for (const TCurvePoint& point : curve.points) {
      q.push_back(point.quantity);
      EXPECT_EQ(Bits(point.total), Bits(EvaluatePlan(p, 20, point.quantity, 20).total));
    }
    EXPECT_TRUE(std::is_sorted(q.begin(), q.end()));
    // Sorted and without equal neighbours together mean strictly increasing quantities.
    EXPECT_EQ(std::adjacent_find(q.begin(), q.end()), q.end());
    // The neighbours are cut off at the ends: a chosen 0 requires 0 and 1, a chosen 50 requires 49
    // and 50.
    for (std::int32_t n = std::max(0, c.chosen - 1); n <= std::min(50, c.chosen + 1); ++n) {
      EXPECT_NE(std::find(q.begin(), q.end(), n), q.end()) << n;
    }
  }
}

TEST(PlanInsight, NearOptimalRangesEqualABruteForceScan) {
  const auto scenarios = Scenarios(250, 25, 7);
  const TTolerance tolerances[] = {{TTolerance::Kind::Percent, 1},
                                   {TTolerance::Kind::Percent, 10},
                                   {TTolerance::Kind::Amount, 0},
                                   {TTolerance::Kind::Amount, kHalf}};
  std::mt19937_64 rng(9);
  int wide = 0;
  for (std::size_t s = 0; s < scenarios.size(); ++s) {
    const TPreparedScenario& p = scenarios[s];
    // The search's answer, or any plan when it overflowed or found none.
    std::optional<TPlanResult> plan;
    try {
      test_support::TRecordingObserver search;
      SearchBestPlan(p, search);
      // Not reached when the search throws, so a report made before an overflow is dropped and a
      // random plan is tried below.
      plan = search.LastReport();
    } catch (const EOverflow&) {
    }
    if (!plan) {
      std::uniform_int_distribution<std::int32_t> q(0, p.searchBound);
      plan = EvaluatePlanOrOverflow(p, {q(rng), q(rng), q(rng)});
      // One random plan is tried; if that overflows as well, the scenario is left out.
      if (!plan) continue;
    }
    for (const TTolerance& t : tolerances) {
      const TExtended amount = ToleranceAmount(t, plan->total);
      for (int k = 0; k < kPapers; ++k) {
        const TNearOptimalRange got = NearOptimalRange(p, *plan, k, amount);
        const TNearOptimalRange want = test_support::ScanNearOptimalRange(p, *plan, k, amount);
        ASSERT_EQ(got.low, want.low) << "scenario " << s << " paper " << k + 1;
        ASSERT_EQ(got.high, want.high) << "scenario " << s << " paper " << k + 1;
        EXPECT_FALSE(got.lowOpen || got.highOpen);
        // Counts ranges that hold more than one quantity. Were nearly all of them single points, a
        // walk that never moved would pass too.
        wide += got.high > got.low;
      }
    }
  }
  EXPECT_GT(wide, 100) << "too few ranges wider than one quantity to mean anything";
}

TEST(PlanInsight, RangeWalkStopsAtItsLimitAndSaysSo) {
  TScenario s = DefaultScenario();
  // Free copies that sell for nothing: every quantity is equally good.
  for (TPaperInput& paper : s.paper) paper.pok = paper.prod = paper.muk = 0.0f;
  const TPreparedScenario p = PrepareDemand(s);
  const TPlanResult plan = EvaluatePlan(p, 25, 25, 25);
  // The last argument limits the walk to 10 steps each way, so from 25 it ends at 15 and 35. Both
  // sides are marked open because equally good quantities lie beyond.
  const TNearOptimalRange limited = NearOptimalRange(p, plan, 0, 0, 10);
  EXPECT_EQ(limited.low, 15);
  EXPECT_EQ(limited.high, 35);
  EXPECT_TRUE(limited.lowOpen);
  EXPECT_TRUE(limited.highOpen);
  // Without the limit the walk reaches 0 and the search bound of 50. Those are true ends, so
  // neither side is open.
  const TNearOptimalRange full = NearOptimalRange(p, plan, 0, 0);
  EXPECT_EQ(full.low, 0);
  EXPECT_EQ(full.high, 50);
  EXPECT_FALSE(full.lowOpen || full.highOpen);
}

TEST(PlanInsight, ToleranceAmounts) {
  // A percentage is taken of the total's magnitude, so 1 % gives 2 for both 200 and -200. A fixed
  // amount ignores the total: 1 × 2^-2 stays 0.25 beside a total of -5.
  struct Case {
    TTolerance tolerance;
    float total;
    long double amount;
  } const cases[] = {
      {{TTolerance::Kind::Percent, 1}, 200.0f, 2.0L},
      {{TTolerance::Kind::Percent, 1}, -200.0f, 2.0L},  // of |best|
      {{TTolerance::Kind::Percent, 0}, 200.0f, 0.0L},
      {{TTolerance::Kind::Amount, ExtendedFromParts(false, 1, -2)}, -5.0f, 0.25L},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(static_cast<double>(ToleranceAmount(c.tolerance, c.total)), static_cast<double>(c.amount), 1e-15);
}

}  // namespace
}  // namespace gazety
