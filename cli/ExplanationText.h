// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The --explain text: whether the search was stopped and how far it got, the
// plan's per-paper table (what each paper is expected to sell, hand back and
// earn), the near-optimal ranges, the plan day by day and a safer plan; the
// papers named as the fields name them (the window's captions unless renamed), every number with all its digits
// through the project's decimal output and the separator in force.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "insight/PlanInsight.h"

namespace gazety {

// Lines ending in "\n"; `paperNames` as the fields name the papers.
std::string ExplanationText(const TPlanInsight& insight, std::string_view separator,
                            const std::vector<std::string>& paperNames);

// "search stopped: every plan with известия below 12 tried (of 0..20000, 0% of
// the plans); this is the best plan found so far, not necessarily the best\n"
std::string StoppedText(const TSearchReach& reach, const std::vector<std::string>& paperNames);

}  // namespace gazety
