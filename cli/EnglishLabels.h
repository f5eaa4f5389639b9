// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The CLI's English labels of the insight's facts, as --explain prints them:
// one row per fact of a paper (kPaperFacts) and per figure of the plan day
// by day (kDayFigures), in their tables' order, checked against them.
#pragma once

#include "insight/FactLabels.h"
#include "insight/PlanInsight.h"

namespace gazety {

inline constexpr TFactLabel kPaperFactEnglish[] = {
    {"quantity", "bought"},
    {"expected_demand", "expected demand"},
    {"sold", "sold to own buyers"},
    {"extra", "sold to switching buyers"},
    {"leftover", "handed back unsold"},
    {"leftover_before_allocation", "unsold before switching"},
    {"shortage", "own buyers sold out"},
    {"offered_to_others", "offered to other papers"},
    {"allocation_rule", "allocation rule"},
    {"sell_out_percent", "sell-out chance, %"},
    {"sales_revenue", "sales revenue"},
    {"return_income", "return income"},
    {"purchase_cost", "purchase cost"},
    {"profit", "profit"},
};
static_assert(LabelsFollow(kPaperFactEnglish, kPaperFacts),
              "a paper's fact without its English label, or out of order");

inline constexpr TFactLabel kDayFigureEnglish[] = {
    {"mean", "mean day profit"},
    {"losing_chance", "chance of a losing day, %"},
    {"worst", "worst day"},
    {"p10", "10th percentile"},
    {"median", "median"},
    {"p90", "90th percentile"},
    {"best", "best day"},
    {"sell_out_chance", "sell-out chance, %"},
    {"handed_back", "handed back unsold"},
};
static_assert(LabelsFollow(kDayFigureEnglish, kDayFigures), "a day figure without its English label, or out of order");

}  // namespace gazety
