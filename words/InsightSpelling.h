// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// How the plan insight's values are written, shared by the CLI (English,
// full digits) and the window (Russian): a fact of the explanation, a figure
// of the day by day, a near-optimal range, a tolerance. Every number goes through the project's
// decimal and whole-number output with the separator in force.
//
//   FactText(kPaperFacts[1], paper, ",")             -> "23,6000003814697"
//   DayFigureText(days, kDayFigures[1], 0, ",")      -> "25" (a losing chance of 0.25)
//   RangeText({20, 23}, kRangeDots)                  -> "20..23"
//   RangeText({20, 23, true}, kRangeRussian)         -> "… 20–23 шт."
//   ToleranceText({Percent, 1}, ",", "%")            -> "1%"
#pragma once

#include <string>
#include <string_view>

#include "insight/PlanInsight.h"

namespace gazety {

// A fact's value with all its digits.
std::string FactText(const TExplanationFact& fact, const TPaperExplanation& paper, std::string_view separator);

// A chance in percent with all the digits of its single: 0.25 -> "25".
std::string PercentText(TExtended chance, std::string_view separator);

// A figure of the day by day (of paper k, 0-based, where it is per paper)
// with all its digits: a chance in percent, an amount as it is.
std::string DayFigureText(const TDayByDay& days, const TDayFigure& figure, int k, std::string_view separator);

struct TRangeSpelling {
  std::string_view lowOpen;       // before the low end when the run goes on below it
  std::string_view through;       // between the ends
  std::string_view highOpen;      // after the high end when the run goes on above it
  std::string_view unit;          // after everything
  bool oneQuantityAlone = false;  // a closed range of one quantity reads as that quantity
};

inline constexpr TRangeSpelling kRangeDots{"...", "..", "...", ""};
inline constexpr TRangeSpelling kRangeRussian{"… ", "–", " …", "\u00A0шт.", true};

std::string RangeText(const TNearOptimalRange& range, const TRangeSpelling& spelling);

// The tolerance's value, followed by `percentSign` when it is a percentage.
std::string ToleranceText(const TTolerance& tolerance, std::string_view separator, std::string_view percentSign);

}  // namespace gazety
