// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The words on the details window's two charts (window/ProfitChart: the
// total against each paper's purchase; window/DayChart: the chance that a
// day brings less): axis titles, legend and marks, and what stands in a
// chart's place before any plan. Numbers come in already written.
#pragma once

#include <string>
#include <string_view>

namespace gazety {

// Either chart before a run has left a plan.
inline constexpr std::string_view kChartNoPlanText = "Расчёт ещё не выполнен";

// The profit chart.
inline constexpr std::string_view kProfitChartXTitle = "закупка газеты, шт. (две другие — как в плане)";
// Its y title is the page's too: kPageProfitChartY (words/PageText.h).
// A curve's legend: "известия: 18 шт.".
std::string ProfitLegendText(std::string_view paperName, std::string_view copies);
// The bands' legend: "полосы внизу — почти так же выгодно (1 % от лучшего)";
// a stopped search's bands are near the plan found, not the best.
std::string BandsLegendText(std::string_view tolerance, bool stopped);

// The day chart. Its x title is the order's profit heading, kProfitHeading
// (words/OrderText.h), as on the page.
inline constexpr std::string_view kDayChartYTitle = "вероятность, что день принесёт меньше";
// The expected total's mark: "итого 37,39" (the page's kPageTotalMark and
// the money).
std::string DayChartTotalText(std::string_view money);

}  // namespace gazety
