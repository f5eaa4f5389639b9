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
// kind and sums the masses into the figures, which every presenter lists
// from one table (kDayFigures: key, kind, member). Masses are summed in the
// canonical order of the kinds (paper 1's draws slowest), so two plans with
// the same losing days have bit-identical chances; with whole-number weights
// (day counts adding up to 100) every mass and sum is exact.
//
// The mean differs from the plan's expected total: the expected total offers
// the average switching buyers to the average unsold copies, while day by
// day they meet only on days where both happen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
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

// How a figure of the day by day is written: money of a day, a chance
// (0 to 1), and per paper a chance or copies.
enum class TDayFigureKind { Money, Chance, PaperChance, PaperCopies };

constexpr bool IsPerPaper(TDayFigureKind kind) { return kind >= TDayFigureKind::PaperChance; }
constexpr bool IsChance(TDayFigureKind kind) {
  return kind == TDayFigureKind::Chance || kind == TDayFigureKind::PaperChance;
}

// One figure of the day by day as every presenter shows it: its key in the
// JSON document and the member holding it. Its labels live with the
// presenters' words, in tables that follow this one (FactLabels.h).
struct TDayFigure {
  std::string_view jsonKey;
  TDayFigureKind kind = TDayFigureKind::Money;
  float TDayByDay::*money = nullptr;
  TExtended TDayByDay::*chance = nullptr;
  std::array<TExtended, kPapers> TDayByDay::*paperChance = nullptr;
  std::array<float, kPapers> TDayByDay::*paperCopies = nullptr;
};

// The figures in the order every presenter lists them: those of the whole
// day first, then those of each paper.
inline constexpr TDayFigure kDayFigures[] = {
    {"mean", TDayFigureKind::Money, &TDayByDay::mean},
    {"losing_chance", TDayFigureKind::Chance, nullptr, &TDayByDay::losingChance},
    {"worst", TDayFigureKind::Money, &TDayByDay::worst},
    {"p10", TDayFigureKind::Money, &TDayByDay::p10},
    {"median", TDayFigureKind::Money, &TDayByDay::median},
    {"p90", TDayFigureKind::Money, &TDayByDay::p90},
    {"best", TDayFigureKind::Money, &TDayByDay::best},
    {"sell_out_chance", TDayFigureKind::PaperChance, nullptr, nullptr, &TDayByDay::sellOutChance},
    {"handed_back", TDayFigureKind::PaperCopies, nullptr, nullptr, nullptr, &TDayByDay::handedBack},
};

namespace day_figures {

constexpr bool OneMemberEach() {
  for (const TDayFigure& f : kDayFigures) {
    const bool money = f.money != nullptr, chance = f.chance != nullptr;
    const bool paperChance = f.paperChance != nullptr, paperCopies = f.paperCopies != nullptr;
    if (money + chance + paperChance + paperCopies != 1) return false;
    if (money != (f.kind == TDayFigureKind::Money) || chance != (f.kind == TDayFigureKind::Chance) ||
        paperChance != (f.kind == TDayFigureKind::PaperChance))
      return false;
  }
  return true;
}

constexpr bool DistinctAndDayFirst() {
  for (std::size_t i = 0; i < std::size(kDayFigures); ++i) {
    for (std::size_t j = i + 1; j < std::size(kDayFigures); ++j) {
      const TDayFigure& a = kDayFigures[i];
      const TDayFigure& b = kDayFigures[j];
      if (a.jsonKey == b.jsonKey || IsPerPaper(a.kind) > IsPerPaper(b.kind)) return false;
      if ((a.money != nullptr && a.money == b.money) || (a.chance != nullptr && a.chance == b.chance) ||
          (a.paperChance != nullptr && a.paperChance == b.paperChance) ||
          (a.paperCopies != nullptr && a.paperCopies == b.paperCopies))
        return false;
    }
  }
  return true;
}

}  // namespace day_figures

static_assert(day_figures::OneMemberEach(), "a day figure needs exactly one member, of the type its kind writes");
static_assert(day_figures::DistinctAndDayFirst(),
              "two day figures share a member or a key, or a paper's figure comes before one of the whole day");

// The place of the figure with this key in kDayFigures, found while
// compiling (a key without a figure does not compile).
consteval std::size_t DayFigureIndex(std::string_view key) {
  for (std::size_t i = 0; i < std::size(kDayFigures); ++i) {
    if (kDayFigures[i].jsonKey == key) return i;
  }
  throw "no day figure with this key";
}

// A chance figure's value (of paper k, 0-based, where it is per paper).
inline TExtended DayChance(const TDayByDay& days, const TDayFigure& figure, int k = 0) {
  return figure.chance != nullptr ? days.*figure.chance : (days.*figure.paperChance)[static_cast<std::size_t>(k)];
}
// A money or copies figure's value (of paper k, 0-based, where it is per paper).
inline float DayAmount(const TDayByDay& days, const TDayFigure& figure, int k = 0) {
  return figure.money != nullptr ? days.*figure.money : (days.*figure.paperCopies)[static_cast<std::size_t>(k)];
}

// The day-by-day view of plan x. Never raises: an overflow on some day
// makes the view unavailable.
TDayByDay DayByDayOf(const TPreparedScenario& scenario, const std::array<std::int32_t, kPapers>& x);
TDayByDay DayByDayOf(const TDayKinds& kinds, const std::array<std::int32_t, kPapers>& x);

// The q-quantile (q = tenths / 10) of day profits sorted ascending with their
// masses: the smallest profit whose cumulative mass reaches q of the total.
float DayQuantile(const std::vector<float>& sortedProfits, const std::vector<TExtended>& sortedMasses,
                  TExtended totalMass, int tenths);

}  // namespace gazety
