// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The plan-insight property: for small scenarios made from the bytes, the
// explanation of a plan is EvaluatePlan's result bit for bit (and overflows
// where it does), every curve point is EvaluatePlan's total for that
// quantity, a sampled curve keeps both ends and the chosen quantity with its
// neighbours, and every near-optimal range is what a brute-force scan of all
// quantities gives, also with short walk limits. The same holds for the
// insight of the plan the search finds.
//
// Layout (missing bytes read as 0):
//   [share] then per paper [pok][prod][muk] (a price is one selector byte,
//   then 1 byte for a small price or 4 bytes of single bits for any price),
//   then 18 demand levels, 18 day counts, 3 quantities, [tolerance kind]
//   [tolerance 2 bytes] [walk limit] [point limit]
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "insight/PlanInsight.h"
#include "engine/PlanOutcome.h"
#include "engine/PlanSearch.h"
#include "engine/Scenario.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/PropertySupport.h"
#include "numeric/Exceptions.h"
#include "testsupport/RangeScan.h"
#include "testsupport/RecordingObserver.h"

namespace gazety::fuzz {

namespace {

constexpr std::int32_t kLevelCap = 12;  // at most 13^3 plans for the search

float Price(TByteReader& bytes) {
  const std::uint8_t selector = bytes.Next();
  if (selector < 224) return static_cast<float>(static_cast<std::int8_t>(bytes.Next())) / 8.0f;
  std::uint32_t bits = 0;
  for (int k = 0; k < 4; ++k) bits |= static_cast<std::uint32_t>(bytes.Next()) << (8 * k);
  const float value = std::bit_cast<float>(bits);
  return std::isfinite(value) ? value : 0.0f;  // the command never stores a non-finite price
}

bool SameSingle(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

bool SameResult(const TPlanResult& a, const TPlanResult& b) {
  bool same = a.x == b.x && SameSingle(a.total, b.total);
  for (int k = 0; k < kPapers; ++k) same = same && SameSingle(a.profit[k], b.profit[k]);
  return same;
}

std::string PlanText(const TPlanQuantities& x) {
  std::string text(1, '(');
  for (int k = 0; k < kPapers; ++k) {
    if (k > 0) text += ", ";
    text += Num(x[k]);
  }
  return text += ')';
}

void CheckExplanation(const TPreparedScenario& s, const TPlanQuantities& x, const std::string& where) {
  const std::optional<TPlanResult> want = EvaluatePlanOrOverflow(s, x);
  std::optional<TPlanExplanation> got;
  try {
    got = ExplainPlan(s, x);
  } catch (const EOverflow&) {
  }
  Require(got.has_value() == want.has_value(), std::string("the explanation of ") + PlanText(x) +
                                                   (want ? " overflows" : " does not overflow") + ": " + where);
  if (!want) return;
  Require(SameResult(got->result, *want),
          "the explanation's result of " + PlanText(x) + " is not EvaluatePlan's: " + where);
  for (int k = 0; k < kPapers; ++k) {
    Require(got->paper[k].quantity == x[k] && SameSingle(got->paper[k].profit, want->profit[k]),
            "paper " + Num(k + 1) + " of the explanation of " + PlanText(x) + " has profit " +
                FloatBits(got->paper[k].profit) + ", EvaluatePlan " + FloatBits(want->profit[k]) + ": " + where);
  }
}

void CheckCurve(const TPreparedScenario& s, const TPlanQuantities& x, int paper, std::size_t pointLimit,
                const std::string& where) {
  const std::string what = "the curve of paper " + Num(paper + 1) + " through " + PlanText(x) + " with at most " +
                           Num(static_cast<std::int64_t>(pointLimit)) + " points: " + where;
  const TProfitCurve curve = ProfitCurve(s, x, paper, pointLimit);
  const std::int32_t bound = s.searchBound;
  const auto& points = curve.points;
  Require(!points.empty() && points.front().quantity == 0 && points.back().quantity == bound,
          "the ends are missing from " + what);
  if (static_cast<std::size_t>(bound) + 1 <= pointLimit) {
    Require(points.size() == static_cast<std::size_t>(bound) + 1, "a quantity is missing from " + what);
  } else {
    Require(points.size() <= pointLimit + 3, "too many points in " + what);
  }
  for (std::size_t n = 1; n < points.size(); ++n) {
    Require(points[n - 1].quantity < points[n].quantity, "quantities not ascending in " + what);
  }
  for (std::int32_t q = x[paper] - 1; q <= x[paper] + 1; ++q) {
    if (q < 0 || q > bound) continue;
    bool found = false;
    for (const TCurvePoint& p : points) found = found || p.quantity == q;
    Require(found, "quantity " + Num(q) + " around the chosen one is missing from " + what);
  }
  for (const TCurvePoint& p : points) {
    const std::optional<TPlanResult> want = EvaluatePlanOrOverflow(s, WithQuantity(x, paper, p.quantity));
    Require(p.overflow == !want.has_value() && SameSingle(p.total, want ? want->total : 0.0f),
            "the point at " + Num(p.quantity) + " is " + (p.overflow ? "overflow" : FloatBits(p.total)) +
                ", EvaluatePlan " + (want ? FloatBits(want->total) : "overflows") + ", in " + what);
  }
}

std::string RangeText(const TNearOptimalRange& r) {
  std::string text(1, r.lowOpen ? '(' : '[');
  text += Num(r.low);
  text += "..";
  text += Num(r.high);
  return text += r.highOpen ? ')' : ']';
}

void CheckRange(const TPreparedScenario& s, const TPlanResult& plan, int paper, TExtended tolerance,
                std::int32_t walkLimit, const TNearOptimalRange& got, const std::string& where) {
  const TNearOptimalRange want = test_support::ScanNearOptimalRange(s, plan, paper, tolerance, walkLimit);
  Require(got.low == want.low && got.high == want.high && got.lowOpen == want.lowOpen && got.highOpen == want.highOpen,
          "the near-optimal range of paper " + Num(paper + 1) + " around " + PlanText(plan.x) + " (walk limit " +
              Num(walkLimit) + ") is " + RangeText(got) + ", a scan gives " + RangeText(want) + ": " + where);
}

}  // namespace

void CheckPlanInsight(const std::uint8_t* data, std::size_t size) {
  TByteReader bytes(data, size);
  TScenario scenario;
  scenario.share = ShareFromPercent(bytes.Next() % 101);
  for (auto& paper : scenario.paper) {
    paper.pok = Price(bytes);
    paper.prod = Price(bytes);
    paper.muk = Price(bytes);
  }
  for (auto& paper : scenario.paper) {
    for (auto& level : paper.shtuk) level = static_cast<std::int8_t>(bytes.Next()) % (kLevelCap + 1);
  }
  for (auto& paper : scenario.paper) {
    for (auto& days : paper.dnej) days = static_cast<std::int8_t>(bytes.Next()) % 8;
  }
  TPreparedScenario s;
  try {
    s = PrepareDemand(scenario);
  } catch (const EZeroDivide&) {
    return;  // a paper without days: nothing to explain
  }
  TPlanQuantities x{};
  for (auto& q : x) q = bytes.Next() % (s.searchBound + 3);  // now and then beyond the bound
  TTolerance tolerance;
  tolerance.kind = bytes.Next() & 1 ? TTolerance::Kind::Amount : TTolerance::Kind::Percent;
  tolerance.value = TExtended(static_cast<std::int32_t>(bytes.Next() | (bytes.Next() << 8))) / 100;
  const std::int32_t walkLimit = 1 + bytes.Next() % 24;
  const std::size_t pointLimit = 2 + bytes.Next() % 24;  // a sample needs both ends

  std::string where = "share " + FloatBits(scenario.share);
  const auto add = [&](const std::string& item) {
    where += ' ';
    where += item;
  };
  where += ", prices";
  for (const auto& paper : scenario.paper) {
    for (float price : {paper.pok, paper.prod, paper.muk}) add(FloatBits(price));
  }
  where += ", levels";
  for (const auto& paper : scenario.paper) {
    for (auto level : paper.shtuk) add(Num(level));
  }
  where += ", days";
  for (const auto& paper : scenario.paper) {
    for (auto days : paper.dnej) add(Num(days));
  }

  CheckExplanation(s, x, where);
  for (auto& q : x) q = std::min(q, s.searchBound);
  for (int k = 0; k < kPapers; ++k) {
    CheckCurve(s, x, k, pointLimit, where);
    CheckCurve(s, x, k, kCurvePointLimit, where);
  }
  if (const std::optional<TPlanResult> plan = EvaluatePlanOrOverflow(s, x)) {
    const TExtended amount = ToleranceAmount(tolerance, plan->total);
    for (int k = 0; k < kPapers; ++k) {
      CheckRange(s, *plan, k, amount, walkLimit, NearOptimalRange(s, *plan, k, amount, walkLimit), where);
    }
  }

  // The insight of the plan the search finds, as the CLI and the window ask for it.
  test_support::TRecordingObserver search;
  try {
    SearchBestPlanDirect(s, search);
  } catch (const EOverflow&) {
    return;
  }
  const std::optional<TPlanResult> found = search.LastReport();
  if (!found) return;
  const TPlanResult& best = *found;
  const TPlanInsight insight = InsightOf(s, best, tolerance);
  Require(SameResult(insight.explanation.result, best), "the insight's result is not the plan found: " + where);
  CheckExplanation(s, best.x, where);
  for (int k = 0; k < kPapers; ++k) {
    const TProfitCurve& curve = insight.curve[k];
    Require(curve.points.size() == static_cast<std::size_t>(s.searchBound) + 1,
            "the insight's curve is not whole: " + where);
    for (const TCurvePoint& p : curve.points) {
      const std::optional<TPlanResult> want = EvaluatePlanOrOverflow(s, WithQuantity(best.x, k, p.quantity));
      Require(p.overflow == !want.has_value() && SameSingle(p.total, want ? want->total : 0.0f),
              "the insight's curve of paper " + Num(k + 1) + " differs from EvaluatePlan at " + Num(p.quantity) + ": " +
                  where);
    }
    CheckRange(s, best, k, insight.toleranceAmount, kRangeWalkLimit, insight.range[k], where);
  }
}

}  // namespace gazety::fuzz
