// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// A brute-force model of the day-by-day view and the safer plan, written
// apart from engine/DayByDay and engine/SaferPlan: every one of the 6 x 6 x 6
// level triples with positive weights is a day of its own (no merging),
// with probability w1 w2 w3 / (S1 S2 S3); a day's profit is EvaluatePlan
// on a scenario whose first level is the drawn one at weight 100 and whose
// other levels are 0 at weight 0. Quantiles come from the distinct profits
// and the chance of each. CheckDayByDay compares the engine with the model:
// exactly where the weights are whole numbers (then every sum is exact),
// otherwise within rounding, a quantile at its edge either way.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "insight/DayByDay.h"
#include "insight/NearOptimalRange.h"
#include "engine/Scenario.h"

namespace gazety::model {

struct TDayModel {
  bool available = false;
  std::string reason;  // "negative", "zero" or "overflow" when not available
  struct TDay {
    std::array<std::int32_t, kPapers> demand{};
    long double mass = 0.0L;  // w1 x w2 x w3; its chance is mass / total
    float profit = 0.0f;
    std::array<float, kPapers> leftover{};  // percent-copies, after allocation
  };
  std::vector<TDay> days;
  long double total = 0.0L;  // S1 x S2 x S3
  long double mean = 0.0L, losing = 0.0L, losingMass = 0.0L;
  std::array<long double, kPapers> sellOut{}, handedBack{};
  // The distinct profits ascending and the mass of the profits at or below each.
  std::vector<float> profits;
  std::vector<long double> atOrBelow;
};

TDayModel DayModel(const TPreparedScenario& scenario, const std::array<std::int32_t, kPapers>& x);

// The model's q-quantile (tenths / 10): the index of the first distinct
// profit whose mass at or below reaches q of the total.
std::size_t ModelQuantile(const TDayModel& model, int tenths);

// Empty when the engine's view agrees with the model; otherwise what differs.
std::string CompareDayByDay(const TDayByDay& view, const TDayModel& model);

// The safer plan by scanning every plan of the box of `ranges` with the
// model: within the tolerance of the plan, lowest losing chance, then highest
// 10th percentile, then highest total; the plan itself first, then visiting
// order. Nothing when the plan has no day-by-day view.
std::optional<std::array<std::int32_t, kPapers>> ScanSaferPlan(const TPreparedScenario& scenario,
                                                               const std::array<std::int32_t, kPapers>& plan,
                                                               const std::array<TNearOptimalRange, kPapers>& box,
                                                               long double tolerance);

}  // namespace gazety::model
