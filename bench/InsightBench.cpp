// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Time of the plan insight after a search (explanation, three profit curves,
// three near-optimal ranges at the default 1 %, the plan day by day and the
// safer plan), of the day-by-day view and of the safer plan on their own, and
// of EvaluatePlan alone, on the start-up scenario with its demand levels
// scaled to 0, B/5, .., B (B = 50 is the start-up scenario itself).
// The plan explained is the search's answer up to B = 1000 and, beyond,
// the start-up answer scaled (its ranges are then as wide as the curves
// allow, the worst case for the range walk).
//
//   gazety_insight_bench
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "bench/BenchClock.h"
#include "bench/ScaledScenario.h"
#include "insight/PlanInsight.h"
#include "engine/PlanOutcome.h"
#include "engine/PlanSearch.h"
#include "engine/Scenario.h"

namespace {

using namespace gazety;
using Clock = bench::TClock;
using bench::Seconds;

struct TLast : TSearchObserver {
  TPlanResult last{};
  void OnProgress(std::int32_t) override {}
  void OnImprovement(const TPlanResult& r) override { last = r; }
};

}  // namespace

// Mean seconds of `work` repeated for at least a quarter of a second.
template <class F>
double Timed(F work) {
  int runs = 0;
  const auto start = Clock::now();
  do {
    work();
    ++runs;
  } while (Seconds(start) < 0.25);
  return Seconds(start) / runs;
}

int main() {
  std::printf("%-7s %-14s %-11s %-11s %-9s %-10s %-11s %-7s %-12s %-13s %s\n", "B", "plan", "insight ms",
              "curves+ranges", "days ms", "safer ms", "safer plans", "cut", "evaluations", "ns/evaluation",
              "EvaluatePlan ns");
  for (const std::int32_t bound : {50, 200, 1000, 5000, 20000}) {
    const TPreparedScenario p = PrepareDemand(ScaledScenario(bound));
    TPlanResult plan;
    if (bound <= 1000) {
      TLast last;
      TSearchOptions options;
      options.reports = TReportMode::LatestOnly;
      SearchBestPlan(p, last, options);
      plan = last.last;
    } else {
      plan = EvaluatePlan(p, bound / 50 * 20, bound / 50 * 15, bound / 50 * 20);
    }

    TPlanInsight insight;
    const double insightSeconds = Timed([&] { insight = InsightOf(p, plan, TTolerance{}); });
    std::size_t evaluations = 0;
    for (int k = 0; k < kPapers; ++k) {
      evaluations += insight.curve[k].points.size();
      evaluations += static_cast<std::size_t>(insight.range[k].high - insight.range[k].low);
    }
    const double daysSeconds = Timed([&] { insight.days = DayByDayOf(p, plan.x); });
    const TDayKinds kinds = DayKindsOf(p);
    const double saferSeconds = Timed(
        [&] { insight.safer = SaferPlanOf(p, kinds, plan, insight.days, insight.range, insight.toleranceAmount); });
    const double restSeconds = Timed([&] {
      insight.explanation = ExplainPlan(p, plan.x);
      for (int k = 0; k < kPapers; ++k) {
        insight.curve[k] = ProfitCurve(p, plan.x, k);
        insight.range[k] = NearOptimalRange(p, plan, k, insight.toleranceAmount);
      }
    });

    // EvaluatePlan alone over the same curve points.
    const std::int32_t step = std::max<std::int32_t>(1, bound / 2000);
    std::size_t calls = 0;
    float sink = 0;
    const auto evalStart = Clock::now();
    for (int repeat = 0; repeat < 20; ++repeat) {
      for (std::int32_t q = 0; q <= bound; q += step, ++calls) sink += EvaluatePlan(p, q, plan.x[1], plan.x[2]).total;
    }
    const double evalSeconds = Seconds(evalStart) / static_cast<double>(calls);

    char planText[32];
    std::snprintf(planText, sizeof planText, "%d,%d,%d", plan.x[0], plan.x[1], plan.x[2]);
    std::printf("%-7d %-14s %-11.3f %-13.3f %-9.3f %-10.3f %-11lld %-7s %-12zu %-13.1f %.1f%s\n", bound, planText,
                insightSeconds * 1e3, restSeconds * 1e3, daysSeconds * 1e3, saferSeconds * 1e3,
                static_cast<long long>(insight.safer.plansTried), insight.safer.cutShort ? "yes" : "no", evaluations,
                restSeconds * 1e9 / static_cast<double>(evaluations), evalSeconds * 1e9, sink == 0.5f ? " " : "");
  }
  return 0;
}
