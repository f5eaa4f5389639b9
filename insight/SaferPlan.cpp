// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "insight/SaferPlan.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "numeric/Exceptions.h"

namespace gazety {

namespace {

// Looks for a safer plan by trying every combination of quantities in a box around the given plan.
// SaferSearchBox first sizes the box to the evaluation limit, counting its plans with Plans and
// shrinking it with Centred. SaferPlanOf then filters each candidate by expected total, by losing
// mass and finally by the order of its day profits, cheapest test first. The best figures so far
// start as the plan's own, so a candidate has to beat the plan before it can replace it.
std::int64_t Plans(const std::array<TNearOptimalRange, kPapers>& box) {
  std::int64_t plans = 1;
  for (const TNearOptimalRange& r : box) plans *= std::int64_t{r.high} - r.low + 1;
  return plans;
}

// Cuts the margin off at each range's ends, so a plan near one end gets a lopsided box: range
// 8..30 around 10 with margin 5 gives 8..15.
std::array<TNearOptimalRange, kPapers> Centred(const TPlanResult& plan,
                                               const std::array<TNearOptimalRange, kPapers>& ranges,
                                               std::int64_t margin) {
  std::array<TNearOptimalRange, kPapers> box{};
  for (int k = 0; k < kPapers; ++k) {
    box[k].low = static_cast<std::int32_t>(std::max<std::int64_t>(ranges[k].low, std::int64_t{plan.x[k]} - margin));
    box[k].high = static_cast<std::int32_t>(std::min<std::int64_t>(ranges[k].high, std::int64_t{plan.x[k]} + margin));
  }
  return box;
}

}  // namespace

std::array<TNearOptimalRange, kPapers> SaferSearchBox(const TPlanResult& plan,
                                                      const std::array<TNearOptimalRange, kPapers>& ranges,
                                                      std::int64_t evaluationsPerPlan, std::int64_t evaluationLimit) {
  std::array<TNearOptimalRange, kPapers> whole{};
  for (int k = 0; k < kPapers; ++k) whole[k] = {ranges[k].low, ranges[k].high};
  // Both inner maxima are guards: the divisor is never zero, and at least one plan is allowed, so
  // margin 0 fits whatever the limit.
  const std::int64_t maxPlans =
      std::max<std::int64_t>(1, evaluationLimit / std::max<std::int64_t>(1, evaluationsPerPlan));
  if (Plans(whole) <= maxPlans) return whole;
  // The largest margin whose centred box fits; margin 0 is the plan alone.
  std::int64_t fits = 0, tooBig = 0;
  // A margin as wide as the widest range takes in all three ranges when the plan lies inside them,
  // and that whole box has just been found too big.
  for (const TNearOptimalRange& r : ranges) tooBig = std::max<std::int64_t>(tooBig, std::int64_t{r.high} - r.low + 1);
  // Bisection keeps `fits` fitting and `tooBig` not. With three ranges 0..20, the plan at 10 each
  // and 1000 plans allowed, margins 10 and 5 fail (9261 and 1331 plans), 2, 3 and 4 pass (729 at
  // 4), and the box is 6..14 for each paper.
  while (tooBig - fits > 1) {
    const std::int64_t mid = fits + (tooBig - fits) / 2;
    (Plans(Centred(plan, ranges, mid)) <= maxPlans ? fits : tooBig) = mid;
  }
  return Centred(plan, ranges, fits);
}

TSaferPlan SaferPlanOf(const TPreparedScenario& scenario, const TDayKinds& kinds, const TPlanResult& plan,
                       const TDayByDay& planDays, const std::array<TNearOptimalRange, kPapers>& ranges,
                       TExtended tolerance, const std::atomic<bool>* stop, std::int64_t evaluationLimit) {
  TSaferPlan safer;
  safer.plan = plan;
  for (int k = 0; k < kPapers; ++k) safer.box[k] = {ranges[k].low, ranges[k].high};
  safer.searched = safer.box;
  // Without a day view the status stays Unavailable, and the plan and its full box go back
  // unsearched.
  if (planDays.unavailable != TDaysUnavailable::None || kinds.unavailable != TDaysUnavailable::None) return safer;

  safer.status = TSaferPlan::TStatus::Same;
  safer.losingChance = planDays.losingChance;
  safer.p10 = planDays.p10;
  const std::size_t n = kinds.kinds.size();
  // The + 1 is the evaluation for the expected total, on top of one for each kind of day.
  safer.searched = SaferSearchBox(plan, ranges, static_cast<std::int64_t>(n) + 1, evaluationLimit);
  safer.cutShort = Plans(safer.searched) < Plans(safer.box);
  safer.plansTried = Plans(safer.searched);

  TExtended bestLosing = planDays.losingMass;
  float bestP10 = planDays.p10;
  float bestTotal = plan.total;
  const TExtended floor = static_cast<TExtended>(plan.total) - tolerance;

  std::vector<float> profit(n);
  std::vector<std::size_t> order(n);
  std::vector<float> sortedProfits(n);
  std::vector<TExtended> sortedMasses(n);
  const auto& box = safer.searched;
  for (std::int64_t x1 = box[0].low; x1 <= box[0].high; ++x1) {
    for (std::int64_t x2 = box[1].low; x2 <= box[1].high; ++x2) {
      for (std::int64_t x3 = box[2].low; x3 <= box[2].high; ++x3) {
        // Read before each candidate, so a stop waits for at most one candidate's evaluations.
        if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
          safer.status = TSaferPlan::TStatus::Stopped;
          return safer;
        }
        const std::int32_t q1 = static_cast<std::int32_t>(x1), q2 = static_cast<std::int32_t>(x2),
                           q3 = static_cast<std::int32_t>(x3);
        TPlanResult candidate;
        try {
          candidate = EvaluatePlan(scenario, q1, q2, q3);
        } catch (const EOverflow&) {
          continue;
        }
        // Written as a negated >= so that a NaN total is rejected too.
        if (!(static_cast<TExtended>(candidate.total) >= floor)) continue;

        // Its days: the losing mass in canonical order, given up once worse.
        TExtended losing = 0;
        bool worse = false;
        bool overflow = false;
        for (std::size_t j = 0; j < n && !worse; ++j) {
          try {
            profit[j] = EvaluatePlan(kinds.kinds[j].day, q1, q2, q3).total;
          } catch (const EOverflow&) {
            overflow = true;
            break;
          }
          if (profit[j] < 0.0f) {
            losing += kinds.kinds[j].mass;
            // Strictly greater: a candidate that ties on losing mass must go on, as its 10th
            // percentile or total may still win.
            worse = losing > bestLosing;
          }
        }
        if (worse || overflow) continue;

        // Reached only with all n profits filled in. The order restarts from 0..n-1 for each
        // candidate, so equal profits keep the order of the kinds, and each mass moves along with
        // its profit.
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return profit[a] < profit[b]; });
        for (std::size_t j = 0; j < n; ++j) {
          sortedProfits[j] = profit[order[j]];
          sortedMasses[j] = kinds.kinds[order[j]].mass;
        }
        const float p10 = DayQuantile(sortedProfits, sortedMasses, kinds.totalMass, 1);
        // Every comparison is strict, so a full tie keeps the earlier plan. At equal losing mass a
        // p10 of 120 beats 100 even with a lower total, which the floor has already bounded.
        const bool better = losing < bestLosing || (losing == bestLosing &&
                                                    (p10 > bestP10 || (p10 == bestP10 && candidate.total > bestTotal)));
        if (!better) continue;
        bestLosing = losing;
        bestP10 = p10;
        bestTotal = candidate.total;
        safer.plan = candidate;
        safer.losingChance = losing / kinds.totalMass;
        safer.p10 = p10;
        safer.status = TSaferPlan::TStatus::Found;
      }
    }
  }
  return safer;
}

}  // namespace gazety
