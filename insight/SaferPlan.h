// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// A safer plan beside the plan: among the plans whose expected total is
// within the tolerance of the plan's total, searched over the box spanned by
// the three near-optimal ranges, the one with the lowest chance of a losing
// day, then the highest 10th percentile of the day profit, then the highest
// expected total; ties keep the plan itself, then the first in visiting
// order (x1, then x2, then x3 ascending).
//
// The search is exact over the box it covers. Each plan costs one
// EvaluatePlan for its expected total and up to one per kind of day; where
// the whole box would take more than `evaluationLimit` evaluations, the box
// searched shrinks to the largest one centred on the plan (the same margin
// on every paper, cut to the ranges) that fits, and the result says so. A
// plan whose days include an overflow is passed over. A losing-day sum that
// already exceeds the best one ends a plan's days early (sums of masses only
// grow), which changes no answer.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "insight/DayByDay.h"
#include "insight/NearOptimalRange.h"

namespace gazety {

inline constexpr std::int64_t kSaferEvaluationLimit = std::int64_t{1} << 20;

struct TSaferPlan {
  enum class TStatus {
    Unavailable,  // the plan has no day-by-day view
    Same,         // no plan in the box searched is safer than the plan
    Found,        // `plan` is safer
    Stopped,      // asked to stop before the search ended
  } status = TStatus::Unavailable;
  TPlanResult plan;  // the safer plan (the plan itself unless Found)
  TExtended losingChance = 0;
  float p10 = 0.0f;
  std::array<TNearOptimalRange, kPapers> box{};       // the box of the ranges
  std::array<TNearOptimalRange, kPapers> searched{};  // the part of it searched
  bool cutShort = false;                              // searched is smaller than box
  std::int64_t plansTried = 0;                        // plans in the searched box
};

TSaferPlan SaferPlanOf(const TPreparedScenario& scenario, const TDayKinds& kinds, const TPlanResult& plan,
                       const TDayByDay& planDays, const std::array<TNearOptimalRange, kPapers>& ranges,
                       TExtended tolerance, const std::atomic<bool>* stop = nullptr,
                       std::int64_t evaluationLimit = kSaferEvaluationLimit);

// The box searched for the limit: the whole box, or the largest centred part.
std::array<TNearOptimalRange, kPapers> SaferSearchBox(const TPlanResult& plan,
                                                      const std::array<TNearOptimalRange, kPapers>& ranges,
                                                      std::int64_t evaluationsPerPlan, std::int64_t evaluationLimit);

}  // namespace gazety
