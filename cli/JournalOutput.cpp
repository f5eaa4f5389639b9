// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "cli/JournalOutput.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "command/FieldTable.h"
#include "journal/JournalDate.h"
#include "numeric/NumberText.h"
#include "words/PlanInsightText.h"

namespace gazety {

// Puts a journal report into words for the CLI, as text or as JSON, and lays out the table of
// weekday plans. JournalExplanationText and JournalJson read the same report and share the method
// line and the sentence on an unknown switching share, so the two forms agree there. Flags in the
// report, such as planKnown, byDaysKnown and sellOutTimes, decide which parts have a meaning: the
// text leaves the others out, while the JSON mostly writes null. The estimates come ready-made in
// the report; only percentages and roundings are worked out here.
const char* const kJournalMethod =
    "Kaplan-Meier with sell-outs as right-censored (a sell-out of v counts just below v); "
    "the mass above the last sale at the largest sell-out";

namespace {

using Json = nlohmann::ordered_json;

// Looked up with weekday - 1, as weekdays count from 1 for Monday to 7 for Sunday. A filter's
// weekday 0 stands for every weekday and must not reach this table.
constexpr std::array<const char*, 7> kWeekdays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                  "Friday", "Saturday", "Sunday"};

// Counts the bytes that start a character, so that columns with Cyrillic names line up: a
// four-letter Cyrillic word has 8 bytes and a width of 4.
std::size_t Width(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Left-aligned columns two spaces apart.
std::string Columns(const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::size_t> width;
  for (const auto& row : rows) {
    width.resize(std::max(width.size(), row.size()));
    for (std::size_t c = 0; c < row.size(); ++c) width[c] = std::max(width[c], Width(row[c]));
  }
  std::string text;
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      line += row[c];
      // The last cell of a row gets no padding, so lines do not end in spaces. The difference
      // cannot go below 0, since the first pass measured this cell too: a cell of 3 in a column of
      // 8 is followed by 7 spaces.
      if (c + 1 < row.size()) line.append(width[c] - Width(row[c]) + 2, ' ');
    }
    text += line + "\n";
  }
  return text;
}

// Zero means no limit for both parts of the filter. Weekday 2 with 8 weeks gives "Tuesdays, the
// last 8 weeks"; two zeros give "every weekday, every week".
std::string FilterText(const TJournalFilter& filter) {
  std::string text = filter.weekday == 0 ? "every weekday"
                                         : std::string(kWeekdays[static_cast<std::size_t>(filter.weekday - 1)]) + "s";
  text += filter.weeks == 0 ? ", every week" : ", the last " + IntegerToText(filter.weeks) + " weeks";
  return text;
}

std::string Percent(int part, int whole, const std::string& sep) {
  // An empty whole gives "0" instead of a division by zero. Otherwise 3 of 8 is worked out as 300
  // / 8 and printed as 37.5 with the separator in force.
  if (whole == 0) return "0";
  return DecimalToText(static_cast<float>(static_cast<TExtended>(part) * 100 / static_cast<TExtended>(whole)), sep);
}

// An interval end in whole percentages, rounded outwards.
std::string PercentOf(double share, bool up) {
  // The 1e-9 keeps binary rounding noise from moving a whole percentage by one: 0.07 * 100 comes
  // out slightly above 7 and would round up to 8, and 0.29 * 100 slightly below 29 and would round
  // down to 28. A real fraction still goes outwards, 12.3 to 12 or 13.
  return IntegerToText(static_cast<std::int32_t>(up ? std::ceil(share * 100 - 1e-9) : std::floor(share * 100 + 1e-9))) +
         " %";
}

// The sell-out minutes: the hours they were read under, per paper the
// sell-outs that had one and the demand they stand for, and the share.
std::string SellOutHoursText(const TJournalReport& report, const std::string& sep,
                             const std::vector<std::string>& names) {
  const TOpeningHours& hours = report.demand.filter.hours;
  std::string text = "sell-out minutes: opening hours " + OpeningHoursText(hours) +
                     (hours.arrivals.empty() ? ", buyers evenly over the day" : ", buyers by the arrival profile") +
                     "\n";
  for (int k = 0; k < kPapers; ++k) {
    const TPaperDemand& paper = report.demand.paper[static_cast<std::size_t>(k)];
    // A paper without days in the journal gets no line here; JournalExplanationText has already
    // said so in its table.
    if (paper.days == 0) continue;
    text += "  " + PaperName(names, k) + ": sell-outs with a minute " + IntegerToText(paper.timedSellOuts);
    // The copies and the demand they stand for are sums over the timed sell-outs, so with none of
    // them the bracket is left out.
    if (paper.timedSellOuts > 0) {
      text += " (" + DecimalToText(static_cast<float>(paper.timedCopies), sep) +
              " copies bought, standing for demand of " + DecimalToText(static_cast<float>(paper.timedDemand), sep) +
              ")";
    }
    text += ", without " + IntegerToText(paper.sellOuts) + "\n";
  }
  const TSwitchingShare& share = report.share;
  // The low end is rounded down and the high end up, so the printed interval never comes out
  // narrower than the computed one: 0.183 to 0.412 reads as 18 % to 42 %.
  if (share.known) {
    text += "switching share from the journal: " + IntegerToText(share.percent) + " % (95 % interval " +
            PercentOf(share.low, false) + " to " + PercentOf(share.high, true) + "; " + IntegerToText(share.days) +
            " days beside another paper's timed sell-out, " + IntegerToText(share.usualDays) + " usual days)\n";
  } else {
    text += "switching share: " + SwitchingShareUnknownText(share) + "\n";
  }
  return text;
}

}  // namespace

// Meant for a share that is not known. There are two reasons: the days are there but every share
// fits them, which fitsAny tells and which is tested first, or the counts are still to be set
// against the days needed. The JSON's "reason" uses the same sentence.
std::string SwitchingShareUnknownText(const TSwitchingShare& share) {
  if (share.fitsAny) {
    return "the journal cannot tell it: on its " + IntegerToText(share.days) +
           " days beside another paper's timed sell-out every share from 0 to 100 % fits";
  }
  return "the journal cannot tell it yet: " + IntegerToText(share.days) +
         " days on which a paper had copies left while another sold out at a noted minute (" +
         IntegerToText(kShareMinDays) + " needed), " + IntegerToText(share.usualDays) +
         " usual days with copies left and no other sell-out (" + IntegerToText(kShareMinUsualDays) +
         " a paper needed)";
}

// Goes from what the demand was estimated from, through the warnings about the plan, to what the
// days really brought. The filter, the method and the table of papers are always printed; each
// later part depends on its own flag or on there being days.
std::string JournalExplanationText(const TJournalReport& report, const std::string& sep,
                                   const std::vector<std::string>& names) {
  std::string text = "\njournal: " + FilterText(report.demand.filter) + "\n";
  text += std::string("method: ") + kJournalMethod + "\n";
  std::vector<std::vector<std::string>> rows = {{"", "days", "sell-outs", "levels", "shift", "fallback"}};
  for (int k = 0; k < kPapers; ++k) {
    const TPaperDemand& paper = report.demand.paper[static_cast<std::size_t>(k)];
    // With no days there is no estimated table to describe, so levels and shift show a dash rather
    // than a number that could be taken for a result.
    rows.push_back({PaperName(names, k), IntegerToText(paper.days), IntegerToText(paper.sellOuts),
                    paper.days == 0 ? "-" : IntegerToText(paper.table.levels),
                    paper.days == 0 ? "-" : DecimalToText(static_cast<float>(paper.table.shift), sep),
                    paper.fallback ? "every weekday" : "no"});
  }
  text += Columns(rows);
  for (int k = 0; k < kPapers; ++k) {
    const TPaperDemand& paper = report.demand.paper[static_cast<std::size_t>(k)];
    // Tested before the count of days, because the two cases differ for the user: a paper not
    // stocked gets demand 0, while one merely without days keeps its fields. The name is looked up
    // with weekday - 1, so notStocked may be set only under a filter for one weekday.
    if (paper.notStocked)
      text += PaperName(names, k) + ": not stocked on " +
              kWeekdays[static_cast<std::size_t>(report.demand.filter.weekday - 1)] +
              "s in the journal: its demand is 0\n";
    else if (paper.days == 0)
      text += PaperName(names, k) + ": no days; its fields are left as they were\n";
  }
  if (report.sellOutTimes) text += SellOutHoursText(report, sep, names);
  // The blind spots are judged against a plan, so without one the whole block of warnings is
  // skipped.
  if (report.planKnown) {
    for (int k = 0; k < kPapers; ++k) {
      const TBlindSpot& spot = report.blind[static_cast<std::size_t>(k)];
      if (!spot.blind) continue;
      const TPaperDemand& paper = report.demand.paper[static_cast<std::size_t>(k)];
      text += "warning: " + PaperName(names, k) + " sold out on " + IntegerToText(paper.sellOuts) + " of " +
              IntegerToText(paper.days) + " days";
      // A negative largestSale means that no such sale was recorded; it is printed as 0 copies.
      text += spot.topSoldOut ? ", and never had copies left above " +
                                    IntegerToText(paper.estimate.largestSale < 0 ? 0 : paper.estimate.largestSale)
                              : std::string();
      text += "; demand above " + IntegerToText(spot.largestSeen) + " copies was never seen\n";
      text += "  learning order: " + IntegerToText(spot.learningOrder) + " copies on " +
              IntegerToText(spot.learningDays) + " days";
      // The learning order is printed even when its cost is not known; only the cost is dropped
      // then.
      if (spot.costKnown) {
        text += ", expected cost at most " + DecimalToText(spot.costPerDay, sep) + " a day, " +
                DecimalToText(spot.cost, sep) + " in all";
      }
      text += "\n";
    }
  }
  const TDaysAgainstPlan& days = report.days;
  // Without days there is no average to give. The test also means that the percentages below have
  // a whole above 0.
  if (!days.days.empty()) {
    text += "actual: the " + IntegerToText(static_cast<std::int32_t>(days.days.size())) + " days brought " +
            DecimalToText(days.mean, sep) + " a day on average";
    if (report.planKnown) {
      text += "; the plan expects ";
      // When the day-by-day expectation is known it comes first, being the figure to compare with
      // real days, and the model's total follows in brackets; otherwise the model's total stands
      // alone.
      text += report.byDaysKnown ? DecimalToText(report.expectedByDays, sep) + " by days (" +
                                       DecimalToText(report.expectedTotal, sep) + " by the model)"
                                 : DecimalToText(report.expectedTotal, sep) + " by the model";
    }
    text += "; sold out on " + Percent(days.soldOutDays, static_cast<int>(days.days.size()), sep) + " % of days\n";
    // Shows how the real days spread around the plan's 10th and 90th percentiles. With 20 days of
    // which 3 fell below the 10th percentile, the text says 15 %.
    if (report.byDaysKnown) {
      text += "  the plan's 10th percentile day " + DecimalToText(report.p10, sep) + ", 90th " +
              DecimalToText(report.p90, sep) + "; of the days " +
              Percent(report.daysBelowP10, static_cast<int>(days.days.size()), sep) + " % fell below the one, " +
              Percent(report.daysAboveP90, static_cast<int>(days.days.size()), sep) + " % rose above the other\n";
    }
  }
  return text;
}

// Writes the same report for programs. Most values that are not known become null under their
// usual key, so a reader can tell them from 0; the exceptions are a paper's table, left out when
// it has no days, and the part on sell-out minutes.
Json JournalJson(const TJournalReport& report, const std::string& sep) {
  Json journal = Json::object();
  journal["filter"] = Json{{"weekday", report.demand.filter.weekday}, {"weeks", report.demand.filter.weeks}};
  journal["method"] = kJournalMethod;
  Json papers = Json::array();
  for (int k = 0; k < kPapers; ++k) {
    const TPaperDemand& paper = report.demand.paper[static_cast<std::size_t>(k)];
    Json p = Json::object();
    p["days"] = paper.days;
    p["sell_out_days"] = paper.sellOuts;
    p["fallback_to_every_weekday"] = paper.fallback;
    p["not_stocked"] = paper.notStocked;
    if (paper.days > 0) {
      // Only the first `levels` entries of shtuk and dnej are in use, and the two belong together
      // by index, so both are cut to the same length.
      p["levels"] =
          Json(std::vector<std::int32_t>(paper.table.shtuk.begin(), paper.table.shtuk.begin() + paper.table.levels));
      p["day_counts"] =
          Json(std::vector<std::int32_t>(paper.table.dnej.begin(), paper.table.dnej.begin() + paper.table.levels));
      p["shift"] = ToDouble(paper.table.shift);
      p["completion_mass"] = ToDouble(paper.estimate.completionMass);
    }
    const TBlindSpot& spot = report.blind[static_cast<std::size_t>(k)];
    // A null warning means either that no plan is known or that the paper has no blind spot; the
    // text prints nothing in the same cases.
    if (report.planKnown && spot.blind) {
      Json warning{{"mostly_sold_out", spot.mostlySoldOut},   {"largest_sold_out_above_every_sale", spot.topSoldOut},
                   {"largest_sell_out", spot.largestSellOut}, {"largest_seen", spot.largestSeen},
                   {"learning_order", spot.learningOrder},    {"learning_days", spot.learningDays}};
      // Json() is null, which keeps an unknown cost apart from a cost of 0.
      warning["cost_per_day"] = spot.costKnown ? Json(static_cast<double>(spot.costPerDay)) : Json();
      warning["cost"] = spot.costKnown ? Json(static_cast<double>(spot.cost)) : Json();
      p["warning"] = warning;
    } else {
      p["warning"] = nullptr;
    }
    papers.push_back(p);
  }
  journal["papers"] = papers;
  if (report.sellOutTimes) {
    // Only for a journal with sell-out minutes, so that other reports keep their form.
    const TOpeningHours& hours = report.demand.filter.hours;
    Json timed = Json::object();
    timed["opening_hours"] = OpeningHoursText(hours);
    // Null stands for no arrival profile, the case in which the text says that buyers come evenly
    // over the day.
    timed["arrival_profile"] = hours.arrivals.empty() ? Json() : Json(hours.arrivals);
    Json perPaper = Json::array();
    for (const TPaperDemand& paper : report.demand.paper) {
      perPaper.push_back(Json{{"sell_outs_with_minute", paper.timedSellOuts},
                              {"copies_bought", paper.timedCopies},
                              {"demand", paper.timedDemand},
                              {"sell_outs_without_minute", paper.sellOuts}});
    }
    timed["papers"] = perPaper;
    const TSwitchingShare& share = report.share;
    Json s = Json::object();
    // The estimate and its interval are null until the share is known, but the day counts below
    // are written either way, so a reader can see how much the journal holds. "reason" works the
    // other way round and is null once the share is known.
    s["known"] = share.known;
    s["percent"] = share.known ? Json(share.percent) : Json();
    s["share"] = share.known ? Json(ToDouble(share.share)) : Json();
    s["low"] = share.known ? Json(share.low) : Json();
    s["high"] = share.known ? Json(share.high) : Json();
    s["days"] = share.days;
    s["usual_days"] = share.usualDays;
    s["days_needed"] = kShareMinDays;
    s["reason"] = share.known ? Json() : Json(SwitchingShareUnknownText(share));
    timed["switching_share"] = s;
    journal["sell_out_minutes"] = timed;
  }
  // Written even for a journal without days, unlike in the text: "days" is then 0 and "by_day" an
  // empty list.
  Json actual = Json::object();
  actual["days"] = report.days.days.size();
  actual["mean_profit"] = static_cast<double>(report.days.mean);
  // The mean is given twice: as a JSON number, and as text in the project's decimal output with
  // the separator in force.
  actual["mean_profit_text"] = DecimalToText(report.days.mean, sep);
  actual["sold_out_days"] = report.days.soldOutDays;
  actual["expected_total"] = report.planKnown ? Json(static_cast<double>(report.expectedTotal)) : Json();
  actual["expected_by_days"] = report.byDaysKnown ? Json(static_cast<double>(report.expectedByDays)) : Json();
  actual["plan_p10"] = report.byDaysKnown ? Json(static_cast<double>(report.p10)) : Json();
  actual["plan_p90"] = report.byDaysKnown ? Json(static_cast<double>(report.p90)) : Json();
  actual["days_below_p10"] = report.daysBelowP10;
  actual["days_above_p90"] = report.daysAboveP90;
  Json profits = Json::array();
  for (const TDayProfit& day : report.days.days) {
    profits.push_back(
        Json{{"date", IsoFromDay(day.date)}, {"profit", static_cast<double>(day.profit)}, {"sold_out", day.soldOut}});
  }
  actual["by_day"] = profits;
  journal["actual"] = actual;
  return journal;
}

// One row per weekday: the days counted for each paper, then the results. Remarks wait in `notes`
// until the table is laid out, because Columns needs all rows to set its widths.
std::string WeekText(const std::array<TWeekdayPlan, 7>& week, int weeks) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> head = {"weekday"};
  for (int k = 0; k < kPapers; ++k) head.push_back("days" + IntegerToText(k + 1));
  // The result columns are named here and filled from resultTexts below, so both must keep the
  // same order and number.
  for (std::string_view name : kResultFieldNames) head.emplace_back(name);
  rows.push_back(head);
  std::string notes;
  bool anyNotStocked = false;
  for (const TWeekdayPlan& day : week) {
    std::vector<std::string> row = {kWeekdays[static_cast<std::size_t>(day.weekday - 1)]};
    for (const TPaperDemand& paper : day.demand.paper) {
      // The order of the tests matters: a paper not stocked shows 0 even if it has no days, and
      // only then does a missing count become a dash. A paper with 4 days under the fallback shows
      // "4*".
      row.push_back(paper.notStocked  ? "0"
                    : paper.days == 0 ? "-"
                                      : IntegerToText(paper.days) + (paper.fallback ? "*" : ""));
      anyNotStocked = anyNotStocked || paper.notStocked;
    }
    for (const std::string& text : day.resultTexts) row.push_back(text);
    rows.push_back(row);
    // An error goes below the table under its weekday's name, as a long message in a cell would
    // widen the whole column.
    if (!day.error.empty())
      notes += std::string(kWeekdays[static_cast<std::size_t>(day.weekday - 1)]) + ": " + day.error + "\n";
  }
  std::string text = "# weekday plans from the journal (" +
                     std::string(weeks == 0 ? "every week" : "the last " + IntegerToText(weeks) + " weeks") + ")\n";
  text += Columns(rows);
  text += "# * fewer than " + IntegerToText(kWeekdayMinDays) +
          " days of the paper on that weekday: every weekday's days used; - no days: fields as given\n";
  // The line on "0" is added only if some paper was marked not stocked; the legend for the star
  // and the dash is always there.
  if (anyNotStocked) text += "# 0 the paper is never stocked on that weekday in the journal: demand 0, plan 0\n";
  return text + notes;
}

}  // namespace gazety
