// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The Russian labels of the insight's facts, as the tooltips, the details
// window and the page show them: one row per fact of a paper (kPaperFacts)
// and per figure of the plan day by day (kDayFigures), in their tables'
// order, checked against them. The texts that put them into sentences are
// PlanInsightText's.
#pragma once

#include "insight/FactLabels.h"
#include "insight/PlanInsight.h"

namespace gazety {

inline constexpr TFactLabel kPaperFactRussian[] = {
    {"quantity", "закупка в день"},
    {"expected_demand", "ожидаемый спрос своих покупателей"},
    {"sold", "продано своим покупателям"},
    {"extra", "продано перешедшим с других газет"},
    {"leftover", "сдано непроданными"},
    {"leftover_before_allocation", "непроданных до перехода покупателей"},
    {"shortage", "своим покупателям не хватило"},
    {"offered_to_others", "из них предложено другим газетам"},
    {"allocation_rule", "правило распределения"},
    {"sell_out_percent", "вероятность распродать всё"},
    {"sales_revenue", "выручка от продаж"},
    {"return_income", "выручка от сдачи"},
    {"purchase_cost", "стоимость закупки"},
    {"profit", "прибыль"},
};
static_assert(LabelsFollow(kPaperFactRussian, kPaperFacts),
              "a paper's fact without its Russian label, or out of order");

// Each reads "label value" in a sentence, followed by `after`.
inline constexpr TFactLabel kDayFigureRussian[] = {
    {"mean", "в среднем"},
    {"losing_chance", "убыточных дней"},
    {"worst", "худший день"},
    {"p10", "плохой день (10\u00A0%)"},
    {"median", "обычный (медиана)"},
    {"p90", "хороший (90\u00A0%)"},
    {"best", "лучший"},
    {"sell_out_chance", "распродано всё в", " дней"},
    {"handed_back", "сдаётся в среднем", "\u00A0шт."},
};
static_assert(LabelsFollow(kDayFigureRussian, kDayFigures), "a day figure without its Russian label, or out of order");

}  // namespace gazety
