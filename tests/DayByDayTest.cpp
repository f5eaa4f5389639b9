// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The day-by-day view and the safer plan against a brute-force model written
// apart from the engine (fuzz/DayModel): random scenarios with merged levels,
// zero weights, negative day counts and overflowing days, a scenario whose
// weights add up to zero, and a scan of every plan of the box for the safer
// plan, whole and cut short.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <random>
#include <string>

#include "command/DefaultScenario.h"
#include "insight/DayByDay.h"
#include "insight/PlanInsight.h"
#include "engine/PlanSearch.h"
#include "insight/SaferPlan.h"
#include "testsupport/DayModel.h"
#include "numeric/Exceptions.h"
#include "testsupport/LongDoubleBridge.h"
#include "testsupport/RandomScenario.h"

namespace gazety {
namespace {

using Plan = std::array<std::int32_t, kPapers>;

class LastPlan : public TSearchObserver {
 public:
  void OnProgress(std::int32_t) override {}
  void OnImprovement(const TPlanResult& r) override { last = r; }
  std::optional<TPlanResult> last;
};

std::string PlanText(const Plan& x) {
  return std::to_string(x[0]) + "," + std::to_string(x[1]) + "," + std::to_string(x[2]);
}

TEST(DayByDay, AgreesWithABruteForceModel) {
  std::mt19937_64 rng(2026);
  int seen[4] = {};  // available, negative, overflow, merged levels
  int zeroWeights = 0;
  for (int s = 0; s < 400; ++s) {
    TPreparedScenario p;
    try {
      p = PrepareDemand(test_support::RandomScenario(rng, 12));
    } catch (const EZeroDivide&) {
      continue;
    }
    std::uniform_int_distribution<std::int32_t> q(0, p.searchBound);
    for (int trial = 0; trial < 4; ++trial) {
      const Plan x{q(rng), q(rng), q(rng)};
      const TDayByDay view = DayByDayOf(p, x);
      const model::TDayModel m = model::DayModel(p, x);
      const std::string diff = model::CompareDayByDay(view, m);
      ASSERT_EQ(diff, "") << "scenario " << s << " plan " << PlanText(x);
      seen[0] += view.unavailable == TDaysUnavailable::None;
      seen[1] += view.unavailable == TDaysUnavailable::NegativeDays;
      seen[2] += view.unavailable == TDaysUnavailable::Overflow;
      seen[3] += m.available && view.days.size() < m.days.size();
      zeroWeights += m.available && m.days.size() < 216;
    }
  }
  EXPECT_GT(seen[0], 300);
  EXPECT_GT(seen[1], 20);
  EXPECT_GT(seen[2], 10);
  EXPECT_GT(seen[3], 100);
  EXPECT_GT(zeroWeights, 100);

  // Weights adding up to zero (PrepareDemand refuses such day counts; a
  // prepared scenario made by hand can still hold them).
  TPreparedScenario zero = PrepareDemand(DefaultScenario());
  zero.demand[1].weight.fill(0.0f);
  const TDayByDay view = DayByDayOf(zero, {20, 15, 20});
  EXPECT_EQ(view.unavailable, TDaysUnavailable::ZeroDays);
  EXPECT_EQ(view.paper, 2);
  EXPECT_EQ(model::CompareDayByDay(view, model::DayModel(zero, {20, 15, 20})), "");
}

// The start-up plan: 216 kinds of day, exact chances (the day counts add up
// to 100), the sell-out chances those of the explanation, and a mean that is
// not the expected total.
TEST(DayByDay, StartUpPlan) {
  const TPreparedScenario p = PrepareDemand(DefaultScenario());
  const TPlanInsight insight = InsightOf(p, EvaluatePlan(p, 20, 15, 20), TTolerance{});
  const TDayByDay& days = insight.days;
  ASSERT_EQ(days.unavailable, TDaysUnavailable::None);
  EXPECT_EQ(days.days.size(), 216u);
  EXPECT_EQ(ToLongDouble(days.totalMass), 1e6L);
  long double sum = 0;
  for (const TDayOutcome& d : days.days) sum += ToLongDouble(d.probability);
  EXPECT_NEAR(static_cast<double>(sum), 1.0, 1e-15);
  for (int k = 0; k < kPapers; ++k) {
    EXPECT_NEAR(static_cast<double>(days.sellOutChance[k]) * 100, insight.explanation.paper[k].sellOutPercent, 1e-4);
  }
  EXPECT_NE(days.mean, insight.explanation.result.total);
  EXPECT_LE(days.worst, days.p10);
  EXPECT_LE(days.p10, days.median);
  EXPECT_LE(days.median, days.p90);
  EXPECT_LE(days.p90, days.best);
  EXPECT_EQ(model::CompareDayByDay(days, model::DayModel(p, {20, 15, 20})), "");
}

// Small scenarios whose day counts add up to 100, so every chance is exact
// and the scan must choose the very same plan.
TScenario HundredDays(std::mt19937_64& rng, int top) {
  TScenario s = test_support::RandomScenario(rng, top);
  for (TPaperInput& paper : s.paper) {
    int left = 100;
    for (int i = 0; i < kLevels; ++i) {
      paper.dnej[i] = i + 1 == kLevels ? left : std::uniform_int_distribution<int>(0, left)(rng) * (i % 2);
      left -= paper.dnej[i];
    }
    paper.shtuk[std::uniform_int_distribution<int>(0, 5)(rng)] = top;
  }
  return s;
}

TEST(SaferPlan, IsWhatAScanOfTheBoxFinds) {
  std::mt19937_64 rng(17);
  int found = 0, same = 0;
  for (int s = 0; s < 150; ++s) {
    const TPreparedScenario p = PrepareDemand(HundredDays(rng, 8));
    LastPlan search;
    try {
      SearchBestPlan(p, search);
    } catch (const EOverflow&) {
      continue;
    }
    if (!search.last) continue;
    const TTolerance tolerance{TTolerance::Kind::Percent, 10};
    const TPlanInsight insight = InsightOf(p, *search.last, tolerance);
    const auto want = model::ScanSaferPlan(p, search.last->x, insight.range, ToLongDouble(insight.toleranceAmount));
    const std::string where = "scenario " + std::to_string(s) + " plan " + PlanText(search.last->x);
    if (!want) {
      EXPECT_EQ(insight.safer.status, TSaferPlan::TStatus::Unavailable) << where;
      continue;
    }
    EXPECT_FALSE(insight.safer.cutShort) << where;
    ASSERT_EQ(PlanText(insight.safer.plan.x), PlanText(*want)) << where;
    EXPECT_EQ(insight.safer.status, *want == search.last->x ? TSaferPlan::TStatus::Same : TSaferPlan::TStatus::Found)
        << where;
    found += insight.safer.status == TSaferPlan::TStatus::Found;
    same += insight.safer.status == TSaferPlan::TStatus::Same;
  }
  EXPECT_GT(found, 10);
  EXPECT_GT(same, 10);
}

// Over the evaluation limit the box shrinks to the largest centred part that
// fits, which is then searched exactly; a stop request ends the search.
TEST(SaferPlan, CutShortSearchesTheCentredBoxExactly) {
  TScenario s = DefaultScenario();
  const TPreparedScenario p = PrepareDemand(s);
  const TPlanResult plan = EvaluatePlan(p, 20, 15, 20);
  const TTolerance tolerance{TTolerance::Kind::Percent, 5};
  const TExtended amount = ToleranceAmount(tolerance, plan.total);
  std::array<TNearOptimalRange, kPapers> ranges;
  for (int k = 0; k < kPapers; ++k) ranges[k] = NearOptimalRange(p, plan, k, amount);
  const TDayKinds kinds = DayKindsOf(p);
  const TDayByDay days = DayByDayOf(kinds, plan.x);

  const TSaferPlan whole = SaferPlanOf(p, kinds, plan, days, ranges, amount);
  EXPECT_FALSE(whole.cutShort);
  const std::int64_t perPlan = static_cast<std::int64_t>(kinds.kinds.size()) + 1;
  const TSaferPlan cut = SaferPlanOf(p, kinds, plan, days, ranges, amount, nullptr, 27 * perPlan);
  ASSERT_TRUE(cut.cutShort);
  EXPECT_LE(cut.plansTried, 27);
  for (int k = 0; k < kPapers; ++k) {
    EXPECT_GE(cut.searched[k].low, ranges[k].low);
    EXPECT_LE(cut.searched[k].high, ranges[k].high);
    EXPECT_LE(plan.x[k] - cut.searched[k].low, 1);
    EXPECT_LE(cut.searched[k].high - plan.x[k], 1);
  }
  const auto want = model::ScanSaferPlan(p, plan.x, cut.searched, ToLongDouble(amount));
  ASSERT_TRUE(want.has_value());
  EXPECT_EQ(PlanText(cut.plan.x), PlanText(*want));
  EXPECT_EQ(PlanText(whole.plan.x), PlanText(*model::ScanSaferPlan(p, plan.x, ranges, ToLongDouble(amount))));

  const std::atomic<bool> stop{true};
  EXPECT_EQ(SaferPlanOf(p, kinds, plan, days, ranges, amount, &stop).status, TSaferPlan::TStatus::Stopped);
}

}  // namespace
}  // namespace gazety
