// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// What a plan does day by day, next to its expected outcome.
//
// A day draws one demand level for each paper, independently: level i of
// paper k with probability weight[i] / (the sum of paper k's weights). Equal
// levels of one paper are merged and levels of zero weight are never drawn,
// so there are at most 6 x 6 x 6 kinds of day. A plan's profit on a day is
// EvaluatePlan on a scenario holding only that day's levels, each at weight
// 100: the engine's own exact evaluation, nothing re-derived.
//
// Data flow: DayKindsOf(scenario) lists the kinds of day with their
// probability masses (the product of the three merged weights) and a
// one-day scenario each; DayByDayOf(scenario, x) evaluates the plan on every
// kind and sums the masses into the figures. Masses are summed in the
// canonical order of the kinds (paper 1's draws slowest), so two plans with
// the same losing days have bit-identical chances; with whole-number weights
// (day counts adding up to 100) every mass and sum is exact.
//
// The mean differs from the plan's expected total: the expected total offers
// the average switching buyers to the average unsold copies, while day by
// day they meet only on days where both happen.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/PlanOutcome.h"
#include "engine/Scenario.h"

namespace gazety {

// Why a scenario has no day-by-day view.
enum class TDaysUnavailable {
  None,
  NegativeDays,  // a paper has a negative weight (a negative day count)
  ZeroDays,      // a paper's weights add up to 0: no level can be drawn
  Overflow,      // the plan's profit on some day leaves the single range
};

struct TDayKind {
  std::array<std::int32_t, kPapers> demand{};  // the level drawn for each paper
  TExtended mass = 0;                          // product of the three merged weights
  TPreparedScenario day;                       // the scenario of this day alone
};

struct TDayKinds {
  TDaysUnavailable unavailable = TDaysUnavailable::None;
  int paper = 0;                // the paper (1 to 3) the reason concerns
  std::vector<TDayKind> kinds;  // canonical order
  TExtended totalMass = 0;      // sum of the masses in canonical order
};

TDayKinds DayKindsOf(const TPreparedScenario& scenario);

// One kind of day for one plan.
struct TDayOutcome {
  std::array<std::int32_t, kPapers> demand{};
  TExtended probability = 0;
  float profit = 0.0f;  // EvaluatePlan's total on that day
};

struct TDayByDay {
  TDaysUnavailable unavailable = TDaysUnavailable::None;
  int paper = 0;                  // with NegativeDays or ZeroDays: the paper concerned
  std::vector<TDayOutcome> days;  // every kind of day, by profit (ties in canonical order)
  TExtended losingMass = 0;       // mass of the days with profit below 0, canonical order
  TExtended totalMass = 0;
  float mean = 0.0f;           // mean day profit
  TExtended losingChance = 0;  // chance of a day with profit below 0
  float worst = 0.0f, p10 = 0.0f, median = 0.0f, p90 = 0.0f, best = 0.0f;
  std::array<TExtended, kPapers> sellOutChance{};  // the day's demand reaches the quantity
  std::array<float, kPapers> handedBack{};         // expected copies handed back, in copies
};

// The day-by-day view of plan x. Never raises: an overflow on some day
// makes the view unavailable.
TDayByDay DayByDayOf(const TPreparedScenario& scenario, const std::array<std::int32_t, kPapers>& x);
TDayByDay DayByDayOf(const TDayKinds& kinds, const std::array<std::int32_t, kPapers>& x);

// The q-quantile (q = tenths / 10) of day profits sorted ascending with their
// masses: the smallest profit whose cumulative mass reaches q of the total.
float DayQuantile(const std::vector<float>& sortedProfits, const std::vector<TExtended>& sortedMasses,
                  TExtended totalMass, int tenths);

}  // namespace gazety
