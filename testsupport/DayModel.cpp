// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "testsupport/DayModel.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>

#include "engine/PlanOutcome.h"
#include "numeric/Exceptions.h"
#include "testsupport/LongDoubleBridge.h"

namespace gazety::model {

namespace {

// Works out a plan's results by brute force, one day per combination of the papers' demand levels,
// and checks a day-by-day view or looks for a safer plan against that. DayModel builds the days
// and their sums; ModelQuantile reads percentiles from them; CompareDayByDay returns the first
// disagreement as text, or an empty string when the view agrees. ScanSaferPlan runs DayModel again
// for the plans of a box whose total is close enough to the given plan's. Chances are kept as raw
// products of weights and divided by the model's total only where a probability is needed.
std::string Text(long double v) { return std::to_string(static_cast<double>(v)); }

// The tolerance grows with the operands: two values near 0.5 may differ by about 1e-12. The fixed
// 1e-30 leaves room for a tiny residue compared with zero.
bool Close(long double a, long double b, long double scale) {
  return std::fabs(a - b) <= 1e-12L * (scale + std::fabs(a) + std::fabs(b)) + 1e-30L;
}

}  // namespace

// On failure the result carries a reason and stays not available. Negative weights are looked for
// in all papers before zero sums, so a scenario with both reports "negative".
TDayModel DayModel(const TPreparedScenario& s, const std::array<std::int32_t, kPapers>& x) {
  TDayModel m;
  std::array<long double, kPapers> sum{};
  for (int k = 0; k < kPapers; ++k) {
    for (float w : s.demand[k].weight) {
      if (w < 0.0f) {
        m.reason = "negative";
        return m;
      }
      sum[k] += w;
    }
  }
  for (int k = 0; k < kPapers; ++k) {
    if (sum[k] == 0.0L) {
      m.reason = "zero";
      return m;
    }
  }
  for (int a = 0; a < kLevels; ++a) {
    for (int b = 0; b < kLevels; ++b) {
      for (int c = 0; c < kLevels; ++c) {
        const int level[kPapers] = {a, b, c};
        long double mass = 1.0L;
        // A copy of the whole scenario keeps everything but demand as it was; the loop below then
        // gives each paper one certain level with weight 100.
        TPreparedScenario day = s;
        TDayModel::TDay d;
        for (int k = 0; k < kPapers; ++k) {
          const float w = s.demand[k].weight[level[k]];
          mass *= w;
          d.demand[k] = s.demand[k].shtuk[level[k]];
          day.demand[k].shtuk = {d.demand[k], 0, 0, 0, 0, 0};
          day.demand[k].weight = {100.0f, 0, 0, 0, 0, 0};
        }
        // Skipped before evaluation, so a day that cannot happen can neither be listed nor cause
        // an overflow.
        if (mass == 0.0L) continue;
        try {
          const TPlanEvaluation e = EvaluatePlanSteps(day, x[0], x[1], x[2]);
          d.profit = e.result.total;
          for (int k = 0; k < kPapers; ++k) d.leftover[k] = e.paper[k].leftover;
        } catch (const EOverflow&) {
          // One overflowing day voids the whole model, including the days already collected.
          m = TDayModel{};
          m.reason = "overflow";
          return m;
        }
        d.mass = mass;
        m.days.push_back(d);
      }
    }
  }
  m.available = true;
  // The divisor that turns a mass into a chance. With each paper's weights summing to 100, three
  // levels of weight 20 give 8000 / 1000000 = 0.008.
  m.total = sum[0] * sum[1] * sum[2];
  std::map<float, long double> byProfit;
  for (const TDayModel::TDay& d : m.days) {
    const long double chance = d.mass / m.total;
    m.mean += chance * d.profit;
    // A day that breaks even does not count as losing.
    if (d.profit < 0.0f) m.losingMass += d.mass;
    for (int k = 0; k < kPapers; ++k) {
      // Demand equal to the copies taken counts as sold out.
      if (d.demand[k] >= x[k]) m.sellOut[k] += chance;
      // The division by 100 undoes the weight 100 given to the day's single level.
      m.handedBack[k] += chance * d.leftover[k] / 100.0L;
    }
    // Days of equal profit merge into one step, and a negative zero is stored as plain zero.
    byProfit[d.profit == 0.0f ? 0.0f : d.profit] += d.mass;
  }
  m.losing = m.losingMass / m.total;
  long double below = 0.0L;
  for (const auto& [profit, chance] : byProfit) {
    // Here chance is still an undivided mass, so atOrBelow climbs towards m.total, not towards 1.
    below += chance;
    m.profits.push_back(profit);
    m.atOrBelow.push_back(below);
  }
  return m;
}

// Finds the lowest profit whose cumulative mass reaches the given tenths of the total. With
// cumulative masses 10, 60, 100 of 100, tenths 1, 5 and 9 give indexes 0, 1 and 2. Needs an
// available model, since an empty profits list has no last index to fall back on.
std::size_t ModelQuantile(const TDayModel& m, int tenths) {
  for (std::size_t i = 0; i < m.profits.size(); ++i) {
    if (10.0L * m.atOrBelow[i] >= tenths * m.total) return i;
  }
  // Reached when rounding leaves the last cumulative mass just short of the threshold.
  return m.profits.size() - 1;
}

std::string CompareDayByDay(const TDayByDay& v, const TDayModel& m) {
  if (!m.available) {
    const TDaysUnavailable want = m.reason == "negative" ? TDaysUnavailable::NegativeDays
                                  : m.reason == "zero"   ? TDaysUnavailable::ZeroDays
                                                         : TDaysUnavailable::Overflow;
    if (v.unavailable != want) return "the view should be unavailable (" + m.reason + ")";
    return "";
  }
  if (v.unavailable != TDaysUnavailable::None) return "the view is unavailable, the model has one";

  // The same days with the same chances and profits (the model's unmerged).
  std::map<std::array<std::int32_t, kPapers>, std::pair<long double, float>> model;
  for (const TDayModel::TDay& d : m.days) {
    // Levels with the same demand are one kind of day: chances 0.2 and 0.3 add up to 0.5.
    // Overwriting the profit is harmless, because for a fixed plan it depends on the demands
    // alone.
    auto& entry = model[d.demand];
    entry.first += d.mass / m.total;
    entry.second = d.profit;
  }
  if (model.size() != v.days.size()) {
    return std::to_string(v.days.size()) + " kinds of day, the model " + std::to_string(model.size());
  }
  for (std::size_t j = 0; j < v.days.size(); ++j) {
    const TDayOutcome& d = v.days[j];
    if (j > 0 && v.days[j - 1].profit > d.profit) return "the days are not sorted by profit";
    const auto found = model.find(d.demand);
    if (found == model.end()) return "a kind of day the model does not have";
    if (!Close(ToLongDouble(d.probability), found->second.first, 0)) {
      return "a day's probability " + Text(ToLongDouble(d.probability)) + ", the model " + Text(found->second.first);
    }
    if (std::bit_cast<std::uint32_t>(d.profit) != std::bit_cast<std::uint32_t>(found->second.second) &&
        !(d.profit == 0.0f && found->second.second == 0.0f)) {
      return "a day's profit " + Text(d.profit) + ", the model " + Text(found->second.second);
    }
  }

  // Averages absolute profits, so gains and losses that cancel still leave a usable tolerance:
  // +100 and -100 at even chances have mean 0 but scale 100, allowing 1e-4.
  long double scale = 0.0L;
  for (const TDayModel::TDay& d : m.days) scale += std::fabs(static_cast<long double>(d.profit)) * d.mass / m.total;
  // The engine's mean is rounded to single.
  if (std::fabs(v.mean - m.mean) > 1e-6L * scale + 1e-30L) {
    return "mean " + Text(v.mean) + ", the model " + Text(m.mean);
  }
  if (!Close(ToLongDouble(v.losingChance), m.losing, 0))
    return "losing chance " + Text(ToLongDouble(v.losingChance)) + ", the model " + Text(m.losing);
  for (int k = 0; k < kPapers; ++k) {
    if (!Close(ToLongDouble(v.sellOutChance[k]), m.sellOut[k], 0)) {
      return "paper " + std::to_string(k + 1) + " sell-out chance " + Text(ToLongDouble(v.sellOutChance[k])) +
             ", the model " + Text(m.sellOut[k]);
    }
    long double backScale = 0.0L;
    for (const TDayModel::TDay& d : m.days) backScale += std::fabs(d.leftover[k] / 100.0L) * d.mass / m.total;
    if (std::fabs(v.handedBack[k] - m.handedBack[k]) > 1e-6L * backScale + 1e-30L) {
      return "paper " + std::to_string(k + 1) + " handed back " + Text(v.handedBack[k]) + ", the model " +
             Text(m.handedBack[k]);
    }
  }
  if (v.worst != m.profits.front() || v.best != m.profits.back()) return "worst or best day differs";
  const struct {
    int tenths;
    float got;
  } quantiles[] = {{1, v.p10}, {5, v.median}, {9, v.p90}};
  for (const auto& q : quantiles) {
    const std::size_t at = ModelQuantile(m, q.tenths);
    // Within rounding of the quantile's edge, the neighbouring profit may be taken.
    const long double threshold = q.tenths * m.total;
    auto atEdge = [&](std::size_t i) { return Close(10.0L * m.atOrBelow[i], threshold, 0); };
    bool ok = q.got == m.profits[at];
    // If the cumulative mass only just meets the threshold, slightly different rounding would move
    // on to the next profit; the line below covers the opposite case, where the previous step
    // falls short by rounding alone.
    ok = ok || (atEdge(at) && at + 1 < m.profits.size() && q.got == m.profits[at + 1]);
    ok = ok || (at > 0 && atEdge(at - 1) && q.got == m.profits[at - 1]);
    if (!ok)
      return std::to_string(q.tenths * 10) + "th percentile " + Text(q.got) + ", the model " + Text(m.profits[at]);
  }
  return "";
}

// Tries every plan in the box and returns the given plan if none beats it, or nothing if that plan
// has no model.
std::optional<std::array<std::int32_t, kPapers>> ScanSaferPlan(const TPreparedScenario& s,
                                                               const std::array<std::int32_t, kPapers>& plan,
                                                               const std::array<TNearOptimalRange, kPapers>& box,
                                                               long double tolerance) {
  const TDayModel own = DayModel(s, plan);
  if (!own.available) return std::nullopt;
  const float planTotal = EvaluatePlan(s, plan[0], plan[1], plan[2]).total;
  struct TKey {
    long double losing;
    float p10;
    float total;
  };
  // Fewer losing days come first, then a higher 10th percentile, then a higher total. Raw losing
  // masses compare directly because the total mass depends on the weights, not on the plan.
  auto better = [](const TKey& a, const TKey& b) {
    if (a.losing != b.losing) return a.losing < b.losing;
    if (a.p10 != b.p10) return a.p10 > b.p10;
    return a.total > b.total;
  };
  TKey best{own.losingMass, own.profits[ModelQuantile(own, 1)], planTotal};
  std::array<std::int32_t, kPapers> choice = plan;
  for (std::int32_t a = box[0].low; a <= box[0].high; ++a) {
    for (std::int32_t b = box[1].low; b <= box[1].high; ++b) {
      for (std::int32_t c = box[2].low; c <= box[2].high; ++c) {
        float total = 0.0f;
        try {
          total = EvaluatePlan(s, a, b, c).total;
        } catch (const EOverflow&) {
          continue;
        }
        // The limit is inclusive: with a plan total of 100 and tolerance 1, 99 stays and 98.5 is
        // dropped. Testing it first spares the costly day model.
        if (static_cast<long double>(total) < static_cast<long double>(planTotal) - tolerance) continue;
        const TDayModel m = DayModel(s, {a, b, c});
        if (!m.available) continue;
        const TKey key{m.losingMass, m.profits[ModelQuantile(m, 1)], total};
        // Strictly better only, so ties keep the given plan or the candidate met earlier in the
        // scan.
        if (better(key, best)) {
          best = key;
          choice = {a, b, c};
        }
      }
    }
  }
  return choice;
}

}  // namespace gazety::model
