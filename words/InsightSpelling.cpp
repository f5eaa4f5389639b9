// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "words/InsightSpelling.h"

#include "numeric/NumberText.h"

namespace gazety {

// A fact row holds two member pointers into TPaperExplanation. `whole` is tried first, and a null
// `whole` means `decimal` is dereferenced, so a row must set at least one of them.
std::string FactText(const TExplanationFact& fact, const TPaperExplanation& paper, std::string_view separator) {
  if (fact.whole != nullptr) return IntegerToText(paper.*fact.whole);
  return DecimalToText(paper.*fact.decimal, separator);
}

std::string PercentText(TExtended chance, std::string_view separator) {
  // The product is formed in TExtended and only then narrowed, so the single that is written is
  // that of 25, not of 0.25.
  return DecimalToText(static_cast<float>(chance * 100), separator);
}

std::string DayFigureText(const TDayByDay& days, const TDayFigure& figure, int k, std::string_view separator) {
  if (IsChance(figure.kind)) return PercentText(DayChance(days, figure, k), separator);
  return DecimalToText(DayAmount(days, figure, k), separator);
}

std::string RangeText(const TNearOptimalRange& range, const TRangeSpelling& spelling) {
  std::string text(range.lowOpen ? spelling.lowOpen : "");
  text += IntegerToText(range.low);
  // {20, 20} closed at both ends reads "20 шт." with kRangeRussian but "20..20" with kRangeDots;
  // an open end keeps both numbers.
  if (!(spelling.oneQuantityAlone && range.low == range.high && !range.lowOpen && !range.highOpen)) {
    text += spelling.through;
    text += IntegerToText(range.high);
  }
  if (range.highOpen) text += spelling.highOpen;
  text += spelling.unit;
  return text;
}

std::string ToleranceText(const TTolerance& tolerance, std::string_view separator, std::string_view percentSign) {
  std::string text = DecimalToText(static_cast<float>(tolerance.value), separator);
  if (tolerance.kind == TTolerance::Kind::Percent) text += percentSign;
  return text;
}

}  // namespace gazety
