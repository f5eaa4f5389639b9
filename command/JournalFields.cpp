// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "command/JournalFields.h"

#include "journal/JournalCsv.h"

#include "command/ErrorText.h"
#include "command/FieldTable.h"
#include "insight/DayByDay.h"
#include "numeric/Exceptions.h"
#include "numeric/NumberText.h"

namespace gazety {

// Carries a journal's demand into field texts, plans each weekday from them and sets a finished
// run beside the journal's days. WeekPlans copies the caller's input texts, puts a weekday's
// demand over them with FillDemandFields, lets KeepNotStockedOut overwrite the prices, and only
// then calculates. JournalReportOf starts from a run's record instead and fills as much of the
// report as that record allows.
std::vector<std::pair<std::string, std::string>> DemandFieldTexts(const TJournalDemand& demand) {
  std::vector<std::pair<std::string, std::string>> texts;
  for (int k = 1; k <= kPapers; ++k) {
    const TPaperDemand& paper = demand.paper[static_cast<std::size_t>(k - 1)];
    if (paper.days == 0 && !paper.notStocked) continue;
    for (int row = 1; row <= kLevels; ++row) {
      texts.emplace_back(std::string(FieldName(TFieldKind::Level, k, row)),
                         IntegerToText(paper.table.shtuk[static_cast<std::size_t>(row - 1)]));
    }
    for (int row = 1; row <= kLevels; ++row) {
      texts.emplace_back(std::string(FieldName(TFieldKind::Days, k, row)),
                         IntegerToText(paper.table.dnej[static_cast<std::size_t>(row - 1)]));
    }
  }
  return texts;
}

void FillDemandFields(TFieldSet& fields, const TJournalDemand& demand) {
  for (const auto& [name, text] : DemandFieldTexts(demand)) fields.SetText(name, text);
}

TExtended SwitchingShareOfText(std::string_view text, std::string_view separator) {
  TExtended percent = 0;
  const TParseResult read = ParseDecimal(text.data(), text.data() + text.size(), separator, percent);
  // The whole text must read as a number, so "5x" gives 0. The test is written as !(percent >= 0)
  // to turn away NaN too, for which percent < 0 would be false.
  if (read.ec != std::errc() || read.ptr != text.data() + text.size() || !(percent >= 0) || percent > 100) return 0;
  return static_cast<TExtended>(ShareFromPercent(percent));
}

void KeepNotStockedOut(TFieldSet& fields, const TJournalDemand& demand) {
  // Every copy of such a paper would lose, so none is bought, not even for
  // buyers switching from a sold-out paper; with none bought its prices do
  // not enter the plan's profit.
  for (int k = 1; k <= kPapers; ++k) {
    if (!demand.paper[static_cast<std::size_t>(k - 1)].notStocked) continue;
    fields.SetText(FieldName(&TPaperInput::pok, k), "1");
    fields.SetText(FieldName(&TPaperInput::prod, k), "0");
    fields.SetText(FieldName(&TPaperInput::muk, k), "0");
  }
}

std::array<TWeekdayPlan, 7> WeekPlans(const TFieldSet& fields, const TSalesJournal& journal, int weeks,
                                      const TCommandOptions& options, const TOpeningHours& hours) {
  std::array<TWeekdayPlan, 7> week{};
  for (int weekday = 1; weekday <= 7; ++weekday) {
    TWeekdayPlan& day = week[static_cast<std::size_t>(weekday - 1)];
    day.weekday = weekday;
    day.demand = DemandFromJournal(
        journal,
        {weekday, weeks, hours, SwitchingShareOfText(fields.Text(FieldName(TFieldKind::Share)), options.separator)});
    // A new set for each weekday: a paper without days on this one keeps the caller's texts, where
    // a shared set would still hold the demand of the weekday before.
    TMemoryFieldSet copy(options.separator);
    for (std::string_view name : kInputFieldNames) copy.SetText(name, fields.Text(name));
    FillDemandFields(copy, day.demand);
    KeepNotStockedOut(copy, day.demand);
    TCommandOptions run = options;
    TRunRecord record;
    run.record = &record;
    run.latestOnly = true;
    try {
      const TCommandOutcome outcome = CalculateCommand(copy, run);
      // A rejected share comes back as an outcome with its message in the field set, not as an
      // exception, so it is picked up here and not in the catch.
      if (outcome == TCommandOutcome::ShareRejected) day.error = copy.MessageText();
      // Any other outcome leaves day.plan unset, even when the record holds a plan from a search
      // that was cut short.
      if (outcome == TCommandOutcome::Completed && record.plan) day.plan = record.plan;
    } catch (const Exception& e) {
      day.error = ErrorBoxText(e.Message());
    }
    // Runs after the catch too, so a failed weekday still gets one text for each name, in the
    // order of kResultFieldNames.
    for (std::string_view name : kResultFieldNames) day.resultTexts.push_back(copy.Text(name));
  }
  return week;
}

TJournalReport JournalReportOf(const TSalesJournal& journal, const TJournalFilter& filter, const TRunRecord& record) {
  TJournalReport report;
  report.demand = DemandFromJournal(journal, filter);
  report.sellOutTimes = HasSellOutTimes(journal);
  if (report.sellOutTimes) report.share = SwitchingShareOf(journal, filter);
  // Without a scenario there are no prices to value the days with, and without a plan no
  // quantities to judge, so each early return hands back the parts filled so far.
  if (!record.scenario) return report;
  std::array<TPaperPrices, kPapers> prices = record.scenario->price;
  report.days = DaysAgainstPlan(FilterRows(journal, filter), prices);
  if (!record.plan) return report;
  report.planKnown = true;
  report.expectedTotal = record.plan->total;
  report.blind = BlindSpotsOf(report.demand, *record.scenario, record.plan->x);
  const TDayByDay byDays = DayByDayOf(*record.scenario, record.plan->x);
  if (byDays.unavailable == TDaysUnavailable::None) {
    report.byDaysKnown = true;
    report.expectedByDays = byDays.mean;
    report.p10 = byDays.p10;
    report.p90 = byDays.p90;
    for (const TDayProfit& day : report.days.days) {
      // Both tests are strict: with p10 at 100, a day that made exactly 100 counts in neither
      // tally.
      report.daysBelowP10 += day.profit < byDays.p10 ? 1 : 0;
      report.daysAboveP90 += day.profit > byDays.p90 ? 1 : 0;
    }
  }
  return report;
}

}  // namespace gazety
