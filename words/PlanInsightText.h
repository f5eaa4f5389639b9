// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The Russian texts of a plan's insight, shared by the tooltips of the
// result fields and the details window: each fact of a paper's explanation
// as one line (label, value, unit), the near-optimal ranges, the stopped
// search, the plan day by day, the safer plan, and the chart's tick labels.
// Numbers a seller reads are rounded: money to two decimals, copies to one,
// chances to whole percent (trailing zeros dropped); only the first line of
// the total's tooltip keeps all the digits the field shows. No Qt here:
// plain UTF-8 strings, numbers through the project's number texts and
// integer arithmetic.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "insight/PlanInsight.h"

namespace gazety {

// `value` rounded to `decimals` places (halves away from zero), trailing
// zeros dropped: Rounded(37.392f, 2, ",") -> "37,39", Rounded(10, 2) -> "10",
// Rounded(-0.004f, 2) -> "0". Beyond 18 digits, all the digits of the single.
std::string Rounded(TExtended value, int decimals, std::string_view separator);
std::string MoneyText(TExtended value, std::string_view separator);   // 2 decimals
std::string CopiesText(TExtended value, std::string_view separator);  // 1 decimal
// A chance as whole percent: "3 %"; a chance above 0 that rounds to 0 reads
// "меньше 1 %", one below 1 that rounds to 100 "больше 99 %".
std::string ChanceText(TExtended chance);

struct TInsightLine {
  std::string label;  // "продано своим покупателям"
  std::string value;  // "17,7"
  std::string unit;   // "шт.", "%" or ""
};

// Paper k's name (0-based) from `paperNames` (the papers' names as the
// fields hold them, command/PaperTitles.h), or its number when it has none
// for it. Every text below that names a paper takes them as `paperNames`.
std::string PaperName(const std::vector<std::string>& paperNames, int k);

// The explanation of one paper, in the order the tooltip and the table show it.
std::vector<TInsightLine> PaperInsightLines(const TPaperExplanation& paper, std::string_view separator);

// "поиск остановлен: перебраны планы с закупкой «известия» до 122 (0–20000, 0 %);
// это лучший из найденных, не обязательно лучший"; "" for a completed search.
std::string StoppedInsightText(const TSearchReach& reach, const std::vector<std::string>& paperNames);

// The tooltip of NCountk and MPDk: the paper's name and quantity, then its lines.
std::string PaperTooltip(const TPlanInsight& insight, int paper, std::string_view separator,
                         const std::vector<std::string>& paperNames);

// What "near-optimal" means for this insight, e.g.
// "итого не ниже 37,02 (в пределах 1 % от лучшего), закупки других газет те же".
std::string ToleranceInsightText(const TPlanInsight& insight, std::string_view separator);

// "убыточных дней 1 %, худший день -24, в среднем по дням 31,68", or why
// there is no day-by-day view.
std::string DaysSummaryText(const TPlanInsight& insight, std::string_view separator,
                            const std::vector<std::string>& paperNames);
// Why the mean by days is not the expected total, in one sentence.
extern const char* const kMeanDiffersText;

// "1\u00A0% вместо 3\u00A0%": two chances as ChanceText writes them, with as
// many decimals as it takes to tell them apart where they differ
// ("0,52\u00A0% вместо 0,48\u00A0%").
std::string ChancesThatDiffer(TExtended chance, TExtended other, std::string_view separator);

// Lines of at most `width` characters (UTF-8 code points), broken at spaces;
// a word longer than that stands on a line of its own.
std::string WrapLines(std::string_view text, int width);

// "осторожнее: 18, 15, 19 — в среднем на 0,3 меньше, убыточных дней 1 % вместо 3 %",
// or what stands in its place.
std::string SaferPlanText(const TPlanInsight& insight, std::string_view separator,
                          const std::vector<std::string>& paperNames);

// The details window's day-by-day part: the summary, the percentiles, per
// paper the chance of selling out and the copies handed back, why the mean
// differs from the total, and the safer plan, ending in one full stop.
std::string DetailsDaysText(const TPlanInsight& insight, std::string_view separator,
                            const std::vector<std::string>& paperNames);

// The tooltip of `total`: its full text, the near-optimal ranges and one
// line of the plan day by day.
std::string TotalTooltip(const TPlanInsight& insight, std::string_view separator,
                         const std::vector<std::string>& paperNames);

// The details window's first paragraph: "План: 20, 15, 20 шт.; итого за
// день 37,39." with a stopped search's sentence, then "Почти так же выгодно
// — <tolerance>: известия … 18–22 шт.; …".
std::string PlanSummaryText(const TPlanInsight& insight, std::string_view separator,
                            const std::vector<std::string>& paperNames);

// A chart tick: its value and its text.
struct TChartTick {
  double value;
  std::string text;
};

// Ticks at round values (1, 2 or 5 times a power of ten, the step at least
// a fifth of the span and at least `minimumStep`) across [low, high], their
// texts written exactly in decimal; none where they would be more than 50.
std::vector<TChartTick> ChartTicks(double low, double high, double minimumStep, std::string_view separator);

// A chart tick value mantissa x 10^exponent written exactly in decimal
// ("-2,5" for -25, -1 under ","), without going through a binary fraction.
std::string TickText(long long mantissa, int exponent, std::string_view separator);

}  // namespace gazety
