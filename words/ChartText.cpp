// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "words/ChartText.h"

#include "words/PageText.h"

namespace gazety {

// Joins ready-written names and numbers into legend phrases; nothing is parsed or rounded here, so
// the caller decides digits and separator.
std::string ProfitLegendText(std::string_view paperName, std::string_view copies) {
  return std::string(paperName).append(": ").append(copies).append(" шт.");
}

// With "1 %" and `stopped` set, the bracket reads "(1 % от найденного плана)".
std::string BandsLegendText(std::string_view tolerance, bool stopped) {
  return std::string("полосы внизу — почти так же выгодно (")
      .append(tolerance)
      .append(stopped ? " от найденного плана)" : " от лучшего)");
}

std::string DayChartTotalText(std::string_view money) { return std::string(kPageTotalMark).append(" ").append(money); }

}  // namespace gazety
