// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Engine: preparation of the demand tables, the outcome of one plan, and the
// direct search, on the default scenario and on small fixtures that show
// each rule.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "command/DefaultScenario.h"
#include "numeric/Exceptions.h"
#include "numeric/FloatStore.h"
#include "testsupport/LongDoubleBridge.h"
#include "engine/PlanOutcome.h"
#include "engine/PlanSearch.h"
#include "engine/Scenario.h"
#include "testsupport/RecordingObserver.h"

namespace gazety {
namespace {

// Checks the engine from demand table to chosen plan: a scenario becomes weights, bounds and a
// share, single plans are evaluated into sales, spill and profit, and the direct search runs
// against a recording observer. Evaluation and search both take a prepared scenario, so a test
// edits its copy of the default scenario first and calls PrepareDemand afterwards. Several
// expected values are worked out in long double and rounded once through Single, because the exact
// comparisons would notice a second rounding.
float Single(long double v) { return static_cast<float>(v); }

// The default day counts of a paper add up to 100, so 100 / total is 1 and the weights equal the
// counts.
TEST(Prepare, DefaultScenarioWeightsEqualDayCounts) {
  const TScenario s = DefaultScenario();
  const TPreparedScenario p = PrepareDemand(s);
  for (int k = 0; k < kPapers; ++k) {
    for (int i = 0; i < kLevels; ++i) EXPECT_EQ(p.demand[k].weight[i], static_cast<float>(s.paper[k].dnej[i]));
    EXPECT_EQ(p.demand[k].maxShtuk, 50);
  }
  EXPECT_EQ(p.searchBound, 50);
  EXPECT_EQ(p.share, Single(30.0L * 0.01L));
}

// A weight is (100 / total days) x days, in that order. With days 1, 1, 1 the total is 3 and each
// weight is 33.33...; a level without days gets exactly 0.
TEST(Prepare, WeightIsQuotientFirstThenProduct) {
  TScenario s = DefaultScenario();
  s.paper[0].dnej = {1, 1, 1, 0, 0, 0};
  const TPreparedScenario p = PrepareDemand(s);
  const float third = Single((100.0L / 3.0L) * 1.0L);
  EXPECT_EQ(p.demand[0].weight[0], third);
  EXPECT_EQ(p.demand[0].weight[2], third);
  EXPECT_EQ(p.demand[0].weight[3], 0.0f);
}

// maxShtuk is a paper's largest level but not below 0, and searchBound is the largest of those:
// one level of 60 lifts the bound from 50 to 60, and all-negative levels give 0.
TEST(Prepare, SearchBoundAndMaxShtuk) {
  TScenario s = DefaultScenario();
  s.paper[1].shtuk = {60, 10, 10, 10, 10, 10};
  EXPECT_EQ(PrepareDemand(s).searchBound, 60);

  for (auto& paper : s.paper) paper.shtuk = {-5, -1, -7, -2, -3, -100};
  const TPreparedScenario p = PrepareDemand(s);
  EXPECT_EQ(p.searchBound, 0);
  EXPECT_EQ(p.demand[2].maxShtuk, 0);
}

TEST(Prepare, ZeroDayTotalOfThirdPaperDividesByZero) {
  TScenario s = DefaultScenario();
  s.paper[2].dnej = {5, -5, 0, 0, 0, 0};
  try {
    PrepareDemand(s);
    // Reached only if PrepareDemand returns normally; without it a missing exception would let the
    // test pass.
    FAIL() << "no division error";
  } catch (const EZeroDivide& e) {
    EXPECT_STREQ(e.what(), "Floating point division by zero");
  }
}

// Negative day counts are not refused: the total is -4, 100 / -4 is -25, and days of -1 and -2
// give weights 25 and 50.
TEST(Prepare, NegativeTotalFlipsTheSignOfWeights) {
  TScenario s = DefaultScenario();
  s.paper[0].dnej = {-1, -1, -2, 0, 0, 0};
  const TPreparedScenario p = PrepareDemand(s);
  EXPECT_EQ(p.demand[0].weight[0], 25.0f);
  EXPECT_EQ(p.demand[0].weight[2], 50.0f);
}

// The range is 0 to 1 with both ends included, and negative zero counts as 0. The check sees the
// share after rounding to a single: 100.5 % stays above 1 and fails. 1e41 % scales to 1e39, beyond
// the largest single, so the conversion itself raises.
TEST(Share, RangeAndScaling) {
  EXPECT_EQ(ShareFromPercent(100), 1.0f);
  EXPECT_TRUE(ShareInRange(ShareFromPercent(100)));
  EXPECT_TRUE(ShareInRange(ShareFromPercent(0)));
  EXPECT_TRUE(ShareInRange(ShareFromPercent(-TExtended(0))));
  EXPECT_FALSE(ShareInRange(ShareFromPercent(FromLongDouble(100.5L))));
  EXPECT_FALSE(ShareInRange(ShareFromPercent(-1)));
  // Rounds to exactly 1.0 after scaling, so it is accepted.
  EXPECT_TRUE(ShareInRange(ShareFromPercent(FromLongDouble(100.000001L))));
  EXPECT_THROW(ShareFromPercent(FromLongDouble(1e41L)), EOverflow);
}

// The worked plan (20, 15, 20) of the default scenario, step by step.
TEST(Outcome, WorkedPlanStepByStep) {
  const TPreparedScenario p = PrepareDemand(DefaultScenario());
  const int x[3] = {20, 15, 20};
  TPaperOutcome o[3];
  for (int k = 0; k < 3; ++k) ExpectPaper(p.demand[k], x[k], o[k]);
  // Amounts are weighted by day counts totalling 100, so 20 copies of the first paper appear as
  // 2000 = 1770 sold + 230 left over. Shortage is the demand those copies could not meet.
  const float sold[3] = {1770, 1320, 1760}, shortage[3] = {590, 1010, 530}, leftover[3] = {230, 180, 240};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(o[k].sold, sold[k]) << k;
    EXPECT_EQ(o[k].shortage, shortage[k]) << k;
    EXPECT_EQ(o[k].leftover, leftover[k]) << k;
    // Each of the other two papers is offered half the share of a shortage: 0.30 / 2 = 0.15, so
    // 1010 gives 151.5. All three spills must be set before the first AllocateSpill, which takes
    // the spills of the other papers.
    o[k].spill = SpillOf(p.share, o[k].shortage);
    EXPECT_NEAR(o[k].spill, shortage[k] * 0.15f, 1e-4) << k;
  }
  AllocateSpill(o[0], o[1].spill, o[2].spill);  // 151.5 + 79.5 > 230: rule 2
  EXPECT_EQ(o[0].extra, 230.0f);
  EXPECT_EQ(o[0].leftover, 0.0f);
  AllocateSpill(o[1], o[0].spill, o[2].spill);  // 88.5 + 79.5 <= 180: rule 1
  EXPECT_EQ(o[1].extra, Single(static_cast<long double>(o[0].spill) + o[2].spill));
  EXPECT_NEAR(o[1].extra, 168.0f, 1e-3);
  EXPECT_NEAR(o[1].leftover, 12.0f, 1e-3);
  AllocateSpill(o[2], o[1].spill, o[0].spill);  // 151.5 + 88.5 <= 240: rule 1
  EXPECT_NEAR(o[2].extra, 240.0f, 1e-3);

  // The whole evaluation in one call. Exact singles are expected here, so a changed order of
  // operations or an added rounding shows even where the tolerances above would hide it.
  const TPlanResult r = EvaluatePlan(p, 20, 15, 20);
  EXPECT_EQ(r.profit[0], 10.0f);
  EXPECT_EQ(r.profit[2], 20.0f);
  EXPECT_EQ(r.profit[1], 7.39200067520141602f);
  EXPECT_EQ(r.total, 37.3920021057128906f);
}

// One row: the leftover before, the two spills offered as a and b, then the extra copies sold and
// the leftover after.
struct AllocationCase {
  const char* name;
  float leftover, a, b;
  float extra, newLeftover;
};

void PrintTo(const AllocationCase& c, std::ostream* os) { *os << c.name; }

class Allocation : public ::testing::TestWithParam<AllocationCase> {};

TEST_P(Allocation, SellsOfferOutOfLeftover) {
  const AllocationCase& c = GetParam();
  TPaperOutcome o;
  o.leftover = c.leftover;
  // Arbitrary nonzero values, there to show that allocation leaves sold and shortage alone.
  o.sold = 7.0f;
  o.shortage = 3.0f;
  AllocateSpill(o, c.a, c.b);
  EXPECT_EQ(o.extra, c.extra);
  EXPECT_EQ(o.leftover, c.newLeftover);
  EXPECT_EQ(o.sold, 7.0f);
  EXPECT_EQ(o.shortage, 3.0f);
}

// The rule depends on which offers are nonzero and whether they fit: 2 + 3 out of 10 sells 5 and
// leaves 5, while 2 + 4 out of 3 sells the 3 and leaves 0. A negative leftover follows the same
// path, so -1 becomes extra -1.
INSTANTIATE_TEST_SUITE_P(
    Rules, Allocation,
    ::testing::Values(
        AllocationCase{"Rule1BothFit", 10, 2, 3, 5, 5}, AllocationCase{"Rule1ExactFit", 5, 2, 3, 5, 0},
        AllocationCase{"Rule2BothOverflow", 3, 2, 4, 3, 0}, AllocationCase{"Rule3OnlyBFits", 2, 0, 2, 2, 0},
        AllocationCase{"Rule4OnlyBTooBig", 1, 0, 2, 1, 0}, AllocationCase{"Rule5OnlyAFits", 4, 1.5f, 0, 1.5f, 2.5f},
        AllocationCase{"Rule6OnlyATooBig", 1, 2, 0, 1, 0}, AllocationCase{"Rule7NothingOffered", 4, 0, 0, 0, 4},
        AllocationCase{"Rule2NegativeLeftover", -1, 1, 1, -1, 0},
        // 1.68 is sold out of 1.8; that it exceeds the 0.12
        // left afterwards changes nothing.
        AllocationCase{"Rule1OfferAboveWhatRemains", 1.8f, 0.885f, 0.795f,
                       Single(static_cast<long double>(0.885f) + 0.795f),
                       Single(1.8f - static_cast<long double>(Single(static_cast<long double>(0.885f) + 0.795f)))}),
    [](const ::testing::TestParamInfo<AllocationCase>& info) { return info.param.name; });

// With no copies there is unmet demand and spill, but no leftover to serve it from, so nothing is
// earned or lost.
TEST(Outcome, EmptyPlanIsExactlyZero) {
  const TPlanResult r = EvaluatePlan(PrepareDemand(DefaultScenario()), 0, 0, 0);
  EXPECT_EQ(r.profit[0], 0.0f);
  EXPECT_EQ(r.profit[1], 0.0f);
  EXPECT_EQ(r.profit[2], 0.0f);
  EXPECT_EQ(r.total, 0.0f);
}

// A share of 0 makes the spills 0, so the first paper's profit must not change when the other two
// quantities do.
TEST(Outcome, ZeroShareMakesPapersIndependent) {
  TScenario s = DefaultScenario();
  s.share = 0.0f;
  const TPreparedScenario p = PrepareDemand(s);
  const TPlanResult a = EvaluatePlan(p, 20, 15, 20);
  const TPlanResult b = EvaluatePlan(p, 20, 0, 0);
  EXPECT_EQ(a.profit[0], b.profit[0]);
}

TEST(Outcome, ExtremeLevelsDoNotWrap) {
  TScenario s = DefaultScenario();
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would have a
  // wider type and be refused as narrowing inside the braces.
  s.paper[0].shtuk = {-2147483647 - 1, 2147483647, 0, 0, 0, 0};
  s.paper[0].dnej = {1, 1, 0, 0, 0, 0};
  const TPreparedScenario p = PrepareDemand(s);
  TPaperOutcome o;
  ExpectPaper(p.demand[0], 2147483647, o);
  // Two equal day counts weigh 50 each. The lowest level leaves 2147483647 + 2147483648 =
  // 4294967295 copies, which overflows 32 bits; the other level equals the purchase and adds
  // nothing.
  EXPECT_EQ(o.leftover, Single(4294967295.0L * 50.0L));
  EXPECT_EQ(o.shortage, 0.0f);
}

TEST(Outcome, HugePricesOverflow) {
  TScenario s = DefaultScenario();
  // The price itself still fits a single, whose limit is about 3.4e38; multiplying it by copies
  // sold does not.
  s.paper[1].prod = 3e38f;
  EXPECT_THROW(EvaluatePlan(PrepareDemand(s), 20, 15, 20), EOverflow);
}

TEST(Search, DefaultScenarioReportsAndAnswer) {
  test_support::TRecordingObserver rec;
  ASSERT_EQ(SearchBestPlanDirect(PrepareDemand(DefaultScenario()), rec), TSearchEnd::Completed);
  const std::vector<std::int32_t> progress = rec.Progress();
  const std::vector<TPlanResult> reports = rec.Reports();
  ASSERT_EQ(progress.size(), 51u);
  // One progress call for each first quantity from 0 to the bound of 50, hence 51 calls.
  for (int i = 0; i <= 50; ++i) EXPECT_EQ(progress[i], i);
  ASSERT_GE(reports.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(reports[i].x, (TPlanQuantities{0, 0, i}));
    EXPECT_EQ(reports[i].total, static_cast<float>(i));
  }
  const TPlanResult& last = reports.back();
  EXPECT_EQ(last.x, (TPlanQuantities{20, 15, 20}));
  // One more copy of the second paper costs only about 0.003 in total, so the answer depends on
  // small differences being kept.
  const float runnerUp = EvaluatePlan(PrepareDemand(DefaultScenario()), 20, 16, 20).total;
  EXPECT_NEAR(last.total - runnerUp, 0.003f, 0.001f);
}

// The bound is 2, giving 3 x 3 x 3 = 27 plans. All total 0, and each is reported because an equal
// total replaces the best so far.
TEST(Search, TiesGoToTheLaterPlan) {
  TScenario s = DefaultScenario();
  for (auto& paper : s.paper) paper.pok = paper.prod = paper.muk = 0.0f;  // every total is 0
  for (auto& paper : s.paper) paper.shtuk = {0, 1, 1, 1, 1, 2};
  test_support::TRecordingObserver rec;
  SearchBestPlanDirect(PrepareDemand(s), rec);
  EXPECT_EQ(rec.Reports().size(), 27u);
  EXPECT_EQ(rec.LastReport()->x, (TPlanQuantities{2, 2, 2}));
}

// Negative levels: only (0, 0, 0) is tried, and it loses money (every copy
// "asked for" below zero counts as sold negatively and returned), so no plan
// is reported and the caller's fields keep what they showed.
TEST(Search, NegativeLevelsTryOnlyTheEmptyPlanAndReportNothing) {
  TScenario s = DefaultScenario();
  for (auto& paper : s.paper) paper.shtuk = {-1, -2, -3, -4, -5, -6};
  const TPreparedScenario p = PrepareDemand(s);
  // Confirms the loss first, so that the empty report list below means the plan was rejected for
  // its total.
  EXPECT_LT(EvaluatePlan(p, 0, 0, 0).total, 0.0f);
  test_support::TRecordingObserver rec;
  SearchBestPlanDirect(p, rec);
  EXPECT_EQ(rec.Progress(), std::vector<std::int32_t>{0});
  EXPECT_TRUE(rec.Reports().empty());
}

TEST(Search, StopEndsEarlyWithAPrefix) {
  TScenario s = DefaultScenario();
  // Raises the search bound to the largest int, so the search cannot finish within the test unless
  // the stop flag works.
  s.paper[0].shtuk[5] = 2147483647;
  TStopFlag stop{false};
  test_support::TRecordingObserver rec;
  rec.afterCall = [&](const test_support::TSearchCall&) {
    if (rec.Reports().size() == 3) stop.store(true);
  };
  TSearchOptions options;
  options.stop = &stop;
  EXPECT_EQ(SearchBestPlanDirect(PrepareDemand(s), rec, options), TSearchEnd::Stopped);
  EXPECT_EQ(rec.Progress(), (std::vector<std::int32_t>{0}));
  const std::vector<TPlanResult> reports = rec.Reports();
  // At least 3, not exactly 3: the flag is set after the third report, and the search may report
  // more before it notices.
  ASSERT_GE(reports.size(), 3u);
  for (std::size_t i = 0; i < reports.size(); ++i) EXPECT_EQ(reports[i].x[2], static_cast<std::int32_t>(i));
}

}  // namespace
}  // namespace gazety
