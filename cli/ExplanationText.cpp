// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "cli/ExplanationText.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

#include "words/PlanInsightText.h"
#include "cli/EnglishLabels.h"
#include "words/InsightSpelling.h"
#include "numeric/NumberText.h"

namespace gazety {

namespace {

using TNames = std::vector<std::string>;

// One line of a table: the label fills the first column and the cells follow it from left to
// right. Rows of one table may differ in their number of cells. A header row has an empty label
// and the papers' names as cells.
struct TRow {
  std::string label;
  std::vector<std::string> cells;
};

// Characters, not bytes: the papers' names are UTF-8.
std::size_t Width(std::string_view text) {
  // A UTF-8 byte of the form 10xxxxxx continues a character; masked with 0xC0 it gives 0x80 and is
  // not counted. An eight-letter Cyrillic name takes 16 bytes and counts as 8.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A line already at or past the width stays as it is; without the test the unsigned difference
// would wrap to a huge count of spaces.
void PadTo(std::string& line, std::size_t width) {
  const std::size_t now = Width(line);
  if (now < width) line.append(width - now, ' ');
}

// Left-aligned columns two spaces apart.
std::string Table(const std::vector<TRow>& rows) {
  std::size_t labelWidth = 0;
  std::vector<std::size_t> width;
  for (const TRow& row : rows) {
    labelWidth = std::max(labelWidth, Width(row.label));
    // Rows may have different numbers of cells, so the list of widths only grows, and a new column
    // starts at width 0.
    width.resize(std::max(width.size(), row.cells.size()));
    for (std::size_t k = 0; k < row.cells.size(); ++k) width[k] = std::max(width[k], Width(row.cells[k]));
  }
  std::string text;
  for (const TRow& row : rows) {
    std::string line = row.label;
    PadTo(line, labelWidth + 2);
    // The target is counted from the start of the line, not from the last cell. With labels of at
    // most 4 characters and columns 3 and 5 wide, the cells start at 6 and 11.
    std::size_t column = labelWidth + 2;
    for (std::size_t k = 0; k < row.cells.size(); ++k) {
      PadTo(line, column);
      line += row.cells[k];
      column += width[k] + 2;
    }
    text += line + "\n";
  }
  return text;
}

std::vector<std::string> PaperHeader(const TNames& names) {
  std::vector<std::string> header;
  for (int k = 0; k < kPapers; ++k) header.push_back(PaperName(names, k));
  return header;
}

std::string PlanText(const TPlanResult& plan) {
  return IntegerToText(plan.x[0]) + " " + IntegerToText(plan.x[1]) + " " + IntegerToText(plan.x[2]);
}

std::string BoxText(const std::array<TNearOptimalRange, kPapers>& box, const TNames& names) {
  std::string text;
  for (int k = 0; k < kPapers; ++k) {
    text += (k > 0 ? ", " : "") + PaperName(names, k) + " " + RangeText(box[k], kRangeDots);
  }
  return text;
}

// Gives either one line with the reason why there is no day-by-day view, or the table of
// kDayFigures with a closing remark that sets its mean against `total`, the plan's expected total.
std::string DaysText(const TDayByDay& days, float total, std::string_view sep, const TNames& names) {
  std::string text = "\nday by day";
  switch (days.unavailable) {
    case TDaysUnavailable::NegativeDays:
      // days.paper counts from 1, while PaperName takes an index from 0.
      return text + ": none, the day counts of " + PaperName(names, days.paper - 1) +
             " include a negative one, so they are no chances\n";
    case TDaysUnavailable::ZeroDays:
      return text + ": none, the day counts of " + PaperName(names, days.paper - 1) + " add up to 0\n";
    case TDaysUnavailable::Overflow: return text + ": none, the plan's profit overflows on some day\n";
    case TDaysUnavailable::None: break;
  }
  text += " (each day one demand level per paper, drawn with its share of the days; " +
          IntegerToText(static_cast<std::int32_t>(days.days.size())) + " kinds of day):\n";
  // The figures of the whole day, then those of each paper under the papers' names.
  std::vector<TRow> rows;
  for (std::size_t i = 0; i < std::size(kDayFigures); ++i) {
    const TDayFigure& figure = kDayFigures[i];
    const bool perPaper = IsPerPaper(figure.kind);
    // The papers' names go in once before a run of per-paper figures: at the first such figure,
    // which is either the first of the table or follows a figure of the whole day.
    if (perPaper && (i == 0 || !IsPerPaper(kDayFigures[i - 1].kind))) rows.push_back({"", PaperHeader(names)});
    TRow row{std::string(kDayFigureEnglish[i].text), {}};
    // A figure of the whole day has a single cell, asked for with k = 0.
    for (int k = 0; k < (perPaper ? kPapers : 1); ++k) row.cells.push_back(DayFigureText(days, figure, k, sep));
    rows.push_back(std::move(row));
  }
  text += Table(rows);
  text += "The mean day profit differs from the expected total " + DecimalToText(total, sep) +
          ": the expected total offers the average switching buyers to the average unsold copies, while day by "
          "day they meet only on days when both happen.\n";
  return text;
}

// Leans on the day-by-day figures: the closing sentence sets the safer plan's losing chance and
// 10th percentile against those in insight.days, so without that view only one line is returned.
std::string SaferText(const TPlanInsight& insight, std::string_view sep, const TNames& names) {
  const TSaferPlan& safer = insight.safer;
  const TPlanResult& plan = insight.explanation.result;
  if (safer.status == TSaferPlan::TStatus::Unavailable || safer.status == TSaferPlan::TStatus::Stopped) {
    return "\nsafer plan: none without the day-by-day view\n";
  }
  std::string text =
      "\nsafer plan (the lowest chance of a losing day, then the highest 10th percentile, among the "
      "plans with a total within " +
      DecimalToText(static_cast<float>(insight.toleranceAmount), sep) + " of " + DecimalToText(plan.total, sep) +
      (insight.reach.stopped ? ", the plan found so far" : "") + ", over " + BoxText(safer.box, names) + "):\n";
  if (safer.cutShort) {
    // The count is capped before the cast because it may not fit in 32 bits: 3000000000 plans
    // would print as 2147483647.
    text += "cut short: searched " + BoxText(safer.searched, names) + " (" +
            IntegerToText(static_cast<std::int32_t>(std::min<std::int64_t>(safer.plansTried, INT32_MAX))) +
            " plans), not the whole box\n";
  }
  // Any note on a search cut short is already in the text, so this sentence speaks only of the
  // plans searched.
  if (safer.status == TSaferPlan::TStatus::Same) {
    return text + "the plan itself: no plan searched loses less often or has a better 10th percentile\n";
  }
  return text + PlanText(safer.plan) + ", total " + DecimalToText(safer.plan.total, sep) + ", losing days " +
         PercentText(safer.losingChance, sep) + "% instead of " + PercentText(insight.days.losingChance, sep) + "%, " +
         std::string(LabelOf(kDayFigureEnglish, "p10").text) + " " + DecimalToText(safer.p10, sep) + " instead of " +
         DecimalToText(insight.days.p10, sep) + "\n";
}

}  // namespace

// The quantity reach.x1 itself is not claimed as done: with x1 at 12, the plans with 0 to 11
// copies of the first paper are covered.
std::string StoppedText(const TSearchReach& reach, const TNames& names) {
  return "search stopped: every plan with " + PaperName(names, 0) + " below " + IntegerToText(reach.x1) +
         " tried (of 0.." + IntegerToText(reach.bound) + ", " + IntegerToText(SearchedPercent(reach)) +
         "% of the plans); this is the best plan found so far, not necessarily the best\n";
}

std::string ExplanationText(const TPlanInsight& insight, std::string_view sep, const TNames& names) {
  const TPlanExplanation& e = insight.explanation;
  std::vector<TRow> rows = {{"", PaperHeader(names)}};
  // Fact and label are paired by index alone; the static_assert beside the labels keeps both
  // tables in one order.
  for (std::size_t i = 0; i < std::size(kPaperFacts); ++i) {
    TRow row{std::string(kPaperFactEnglish[i].text), {}};
    for (int k = 0; k < kPapers; ++k) row.cells.push_back(FactText(kPaperFacts[i], e.paper[k], sep));
    rows.push_back(std::move(row));
  }

  std::string text = "\n";
  // The stop note comes before the figures, as all of them then describe the best plan found so
  // far.
  if (insight.reach.stopped) text += StoppedText(insight.reach, names);
  text += "plan " + PlanText(e.result) + ", total " + DecimalToText(e.result.total, sep) + " (a day: copies, money)\n";
  text += Table(rows);
  text += "\nnear-optimal quantities (total within " + DecimalToText(static_cast<float>(insight.toleranceAmount), sep) +
          " of " + DecimalToText(e.result.total, sep) + (insight.reach.stopped ? ", the plan found so far" : "") +
          ", tolerance " + ToleranceText(insight.tolerance, sep, "%") + ", the other two fixed):\n";
  std::vector<TRow> ranges;
  for (int k = 0; k < kPapers; ++k) ranges.push_back({PaperName(names, k), {RangeText(insight.range[k], kRangeDots)}});
  text += Table(ranges);
  text += DaysText(insight.days, e.result.total, sep, names);
  text += SaferText(insight, sep, names);
  return text;
}

}  // namespace gazety
