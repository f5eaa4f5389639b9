// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The day-by-day property: for a small scenario and plan made from the
// bytes, the engine's day-by-day view agrees with the brute-force model of
// DayModel.h (kinds of day, chances, profits, the figures, or the reason
// there is none), and where the weights are whole numbers (every chance
// exact) the safer plan is the one a scan of the box of the near-optimal
// ranges finds.
//
// Layout (missing bytes read as 0): [share] then per paper [pok][prod][muk]
// (each a signed byte / 8, or a byte >= 240 for 1e37 times its low bits, to
// reach overflowing days), 18 demand levels (0..6, so levels repeat and
// merge), 18 day counts (-2..9), 3 quantities, [tolerance in 0,1 %].
#include <array>
#include <cmath>
#include <string>

#include "insight/DayByDay.h"
#include "insight/NearOptimalRange.h"
#include "insight/SaferPlan.h"
#include "engine/Scenario.h"
#include "testsupport/DayModel.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/PropertySupport.h"
#include "numeric/Exceptions.h"
#include "testsupport/LongDoubleBridge.h"

namespace gazety::fuzz {

namespace {

float Price(std::uint8_t byte) {
  if (byte >= 240) return static_cast<float>(byte - 247) * 1e37f;
  return static_cast<float>(static_cast<std::int8_t>(byte)) / 8.0f;
}

bool WholeWeights(const TPreparedScenario& s) {
  for (const TDemandTable& table : s.demand) {
    for (float w : table.weight) {
      if (w != static_cast<float>(static_cast<std::int64_t>(w))) return false;
    }
  }
  return true;
}

}  // namespace

void CheckDayByDay(const std::uint8_t* data, std::size_t size) {
  TByteReader bytes(data, size);
  TScenario scenario;
  scenario.share = ShareFromPercent(bytes.Next() % 101);
  for (TPaperInput& paper : scenario.paper) {
    paper.pok = Price(bytes.Next());
    paper.prod = Price(bytes.Next());
    paper.muk = Price(bytes.Next());
  }
  for (TPaperInput& paper : scenario.paper) {
    for (std::int32_t& level : paper.shtuk) level = bytes.Next() % 7;
  }
  for (TPaperInput& paper : scenario.paper) {
    for (std::int32_t& days : paper.dnej) days = static_cast<std::int32_t>(bytes.Next() % 12) - 2;
  }
  TPreparedScenario s;
  try {
    s = PrepareDemand(scenario);
  } catch (const EZeroDivide&) {
    return;
  }
  TPlanQuantities x{};
  for (std::int32_t& q : x) q = bytes.Next() % (s.searchBound + 1);
  const long double tolerancePercent = bytes.Next() / 10.0L;

  std::string where = "share " + FloatBits(scenario.share) + ", levels/days";
  for (const TPaperInput& paper : scenario.paper) {
    for (int i = 0; i < kLevels; ++i) {
      where += ' ';
      where += Num(paper.shtuk[i]);
      where += '/';
      where += Num(paper.dnej[i]);
    }
  }
  where += ", plan ";
  for (int k = 0; k < kPapers; ++k) (where += k > 0 ? "," : "") += Num(x[k]);

  const TDayKinds kinds = DayKindsOf(s);
  const TDayByDay view = DayByDayOf(kinds, x);
  const std::string diff = model::CompareDayByDay(view, model::DayModel(s, x));
  Require(diff.empty(), "day by day: " + diff + ": " + where);

  const std::optional<TPlanResult> plan = EvaluatePlanOrOverflow(s, x);
  if (!plan || !WholeWeights(s)) return;
  const TExtended amount = ToleranceAmount({TTolerance::Kind::Percent, FromLongDouble(tolerancePercent)}, plan->total);
  std::array<TNearOptimalRange, kPapers> ranges;
  for (int k = 0; k < kPapers; ++k) ranges[k] = NearOptimalRange(s, *plan, k, amount);
  const TSaferPlan safer = SaferPlanOf(s, kinds, *plan, view, ranges, amount);
  const auto want = model::ScanSaferPlan(s, x, ranges, ToLongDouble(amount));
  Require(want.has_value() == (safer.status != TSaferPlan::TStatus::Unavailable),
          "the safer plan is " + std::string(want ? "missing" : "there without days") + ": " + where);
  if (want) {
    Require(safer.plan.x == *want, "the safer plan is " + Num(safer.plan.x[0]) + "," + Num(safer.plan.x[1]) + "," +
                                       Num(safer.plan.x[2]) + ", a scan finds " + Num((*want)[0]) + "," +
                                       Num((*want)[1]) + "," + Num((*want)[2]) + ": " + where);
  }
}

}  // namespace gazety::fuzz
