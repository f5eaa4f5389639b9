// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "insight/DayByDay.h"

#include <algorithm>
#include <numeric>

#include "numeric/Exceptions.h"

namespace gazety {

namespace {

struct TDraw {
  std::int32_t level = 0;
  TExtended weight = 0;  // the merged weights of the equal levels
};

// The one-day scenario: each paper's drawn level at weight 100.
TPreparedScenario DayScenario(const TPreparedScenario& scenario, const std::array<std::int32_t, kPapers>& demand) {
  TPreparedScenario day;
  day.price = scenario.price;
  day.share = scenario.share;
  day.searchBound = scenario.searchBound;
  for (int k = 0; k < kPapers; ++k) {
    TDemandTable& table = day.demand[k];
    // Every slot gets the drawn level, and slot 0 alone carries the whole weight, so no other
    // level can contribute.
    table.shtuk.fill(demand[k]);
    table.weight.fill(0.0f);
    table.weight[0] = 100.0f;
    // A negative level is kept in the table itself, but the maximum never drops below 0.
    table.maxShtuk = std::max<std::int32_t>(0, demand[k]);
  }
  return day;
}

}  // namespace

TDayKinds DayKindsOf(const TPreparedScenario& scenario) {
  TDayKinds out;
  std::array<std::vector<TDraw>, kPapers> draws;
  for (int k = 0; k < kPapers; ++k) {
    const TDemandTable& table = scenario.demand[k];
    for (int i = 0; i < kLevels; ++i) {
      const float w = table.weight[i];
      // Papers are checked in order and the first one at fault is reported, with `kinds` still
      // empty.
      if (w < 0.0f) {
        out.unavailable = TDaysUnavailable::NegativeDays;
        out.paper = k + 1;
        return out;
      }
      // Written as a negation so that a NaN weight, which also passes the test above, is skipped
      // too.
      if (!(w > 0.0f)) continue;  // never drawn
      // Levels 10, 20, 10 with weights 30, 50, 20 become two draws, 10 at 50 and 20 at 50, in
      // order of first appearance.
      auto same =
          std::find_if(draws[k].begin(), draws[k].end(), [&](const TDraw& d) { return d.level == table.shtuk[i]; });
      if (same == draws[k].end()) {
        draws[k].push_back({table.shtuk[i], w});
      } else {
        same->weight += w;
      }
    }
    if (draws[k].empty()) {
      out.unavailable = TDaysUnavailable::ZeroDays;
      out.paper = k + 1;
      return out;
    }
  }
  out.kinds.reserve(draws[0].size() * draws[1].size() * draws[2].size());
  // This nesting defines the canonical order, and totalMass is added up in it. With each paper's
  // weights adding up to 100, the total is 100 * 100 * 100 = 1000000.
  for (const TDraw& a : draws[0]) {
    for (const TDraw& b : draws[1]) {
      for (const TDraw& c : draws[2]) {
        TDayKind kind;
        kind.demand = {a.level, b.level, c.level};
        kind.mass = a.weight * b.weight * c.weight;
        kind.day = DayScenario(scenario, kind.demand);
        out.totalMass += kind.mass;
        out.kinds.push_back(kind);
      }
    }
  }
  return out;
}

// The two vectors run in parallel, so there must be a mass for each profit.
float DayQuantile(const std::vector<float>& sortedProfits, const std::vector<TExtended>& sortedMasses,
                  TExtended totalMass, int tenths) {
  TExtended cumulative = 0;
  const TExtended threshold = static_cast<TExtended>(tenths) * totalMass;
  for (std::size_t j = 0; j < sortedProfits.size(); ++j) {
    cumulative += sortedMasses[j];
    // Scaling the sum by 10 avoids the inexact fraction tenths / 10. With a total of 1000000 and
    // tenths = 1, the first profit whose cumulative mass reaches 100000 is returned.
    if (10 * cumulative >= threshold) return sortedProfits[j];
  }
  // Reached when the sums fall short of the threshold, for instance through rounding, or when
  // there are no profits, which gives 0.
  return sortedProfits.empty() ? 0.0f : sortedProfits.back();
}

TDayByDay DayByDayOf(const TPreparedScenario& scenario, const std::array<std::int32_t, kPapers>& x) {
  return DayByDayOf(DayKindsOf(scenario), x);
}

TDayByDay DayByDayOf(const TDayKinds& kinds, const std::array<std::int32_t, kPapers>& x) {
  TDayByDay view;
  view.unavailable = kinds.unavailable;
  view.paper = kinds.paper;
  // The reason and paper are passed on with every figure left at zero. Beyond this point
  // DayKindsOf has found at least one draw per paper, so there is at least one kind of day.
  if (kinds.unavailable != TDaysUnavailable::None) return view;

  const std::size_t n = kinds.kinds.size();
  std::vector<float> profit(n);
  TExtended meanSum = 0;
  std::array<TExtended, kPapers> sellOut{};
  std::array<TExtended, kPapers> handedBack{};
  for (std::size_t j = 0; j < n; ++j) {
    const TDayKind& kind = kinds.kinds[j];
    TPlanEvaluation steps;
    try {
      steps = EvaluatePlanSteps(kind.day, x[0], x[1], x[2]);
    } catch (const EOverflow&) {
      // Starts afresh because losingMass may already hold part of a sum; `paper` stays 0, as no
      // single paper is to blame.
      view = TDayByDay{};
      view.unavailable = TDaysUnavailable::Overflow;
      return view;
    }
    profit[j] = steps.result.total;
    meanSum += kind.mass * steps.result.total;
    // Added here, before sorting, so that the order of addition does not depend on the plan's
    // profits.
    if (steps.result.total < 0.0f) view.losingMass += kind.mass;
    for (int k = 0; k < kPapers; ++k) {
      // A level equal to the quantity sells it out, as in ExpectPaper.
      if (kind.demand[k] >= x[k]) sellOut[k] += kind.mass;
      handedBack[k] += kind.mass * (static_cast<TExtended>(steps.paper[k].leftover) * kHundredth);
    }
  }

  const TExtended total = kinds.totalMass;
  view.totalMass = total;
  // Masses are raw products of weights; dividing by the total turns them into chances, so 300000
  // of 1000000 is 0.3.
  view.mean = static_cast<float>(meanSum / total);
  view.losingChance = view.losingMass / total;
  for (int k = 0; k < kPapers; ++k) {
    view.sellOutChance[k] = sellOut[k] / total;
    view.handedBack[k] = static_cast<float>(handedBack[k] / total);
  }

  // Sorts indices and not the days, so that profits and masses can both be picked through the same
  // order; the stable sort leaves equal profits in canonical order.
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return profit[a] < profit[b]; });
  std::vector<float> sortedProfits(n);
  std::vector<TExtended> sortedMasses(n);
  view.days.resize(n);
  for (std::size_t j = 0; j < n; ++j) {
    const TDayKind& kind = kinds.kinds[order[j]];
    sortedProfits[j] = profit[order[j]];
    sortedMasses[j] = kind.mass;
    view.days[j] = {kind.demand, kind.mass / total, profit[order[j]]};
  }
  // front() and back() need at least one day, which the early return above ensures for kinds built
  // by DayKindsOf.
  view.worst = sortedProfits.front();
  view.best = sortedProfits.back();
  view.p10 = DayQuantile(sortedProfits, sortedMasses, total, 1);
  view.median = DayQuantile(sortedProfits, sortedMasses, total, 5);
  view.p90 = DayQuantile(sortedProfits, sortedMasses, total, 9);
  return view;
}

}  // namespace gazety
