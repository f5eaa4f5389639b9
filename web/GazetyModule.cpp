// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The page's WebAssembly module: what the worker (web/worker.js) calls.
// Every call takes and returns one JSON text; the Calculate command, the
// scenario files and the insight are the libraries' own.
//
//   gazety_fields(request)   the 53 edit fields (name, kind, paper, row,
//                            whether the seller types it, start-up text
//                            with the separator, and the separator), the
//                            papers' names, the fields a shown plan
//                            belongs to, the limits
//                            (levels, a scenario file's size), the
//                            percentage message and every word the page
//                            shows (captions, commands, the order's and
//                            the details' words, the page's own: words/)
//   gazety_run(request)      one Calculate run on the input texts; while it
//                            runs, every progress step and every plan written
//                            goes to Module.onReport; returns the end state,
//                            the message or error box, and the insight with
//                            its Russian texts and its charts' ticks. With "stopped" it explains a
//                            run the page stopped: the plan it showed and the
//                            first quantity it had begun; with
//                            "insight": false it leaves the insight out
//                            (the order of a stopped plan at once). The
//                            order of the plan as the window copies and
//                            prints it comes with every run that has one
//   gazety_paper_name        why a text cannot name a paper, in Russian
//   gazety_parse_scenario    a .gazety file's text -> assignments, or the
//                            window's Russian refusal
//   gazety_write_scenario    input texts -> the file's text, or the
//                            window's Russian refusal naming the field
//   gazety_journal_read      a journal file's bytes -> its days, or the
//                            reader's reason in Russian (journal/)
//   gazety_journal_write     the page's days -> the file's text, exactly
//                            what journal/'s writer saves for them
//   gazety_journal_fill      the page's days, the weekday and weeks filter,
//                            the slu4ij text in force ->
//                            the 36 demand fields as the CLI fills them,
//                            and how many days there were
//   gazety_journal_plan      the input texts and the days -> one weekday's
//                            plan through the journal chain (its order, what
//                            the data cannot see, the days against the
//                            plan, whether any day is closed) and, when
//                            asked, the week table
//
// The page keeps its days as JSON rows: {"date": "2026-12-14", "papers":
// [[20, 3], [15, null], null]}: per paper bought and handed back (null while
// the day is open), null for a paper not stocked.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "command/JsonReport.h"
#include "command/CalculateCommand.h"
#include "command/JournalChain.h"
#include "command/JournalFields.h"
#include "command/ErrorText.h"
#include "command/FieldSet.h"
#include "command/FieldTable.h"
#include "command/PaperTitles.h"
#include "command/ScenarioFile.h"
#include "engine/PlanOutcome.h"
#include "journal/JournalCsv.h"
#include "journal/JournalDate.h"
#include "journal/SellOutHour.h"
#include "insight/PlanInsight.h"
#include "numeric/Exceptions.h"
#include "numeric/NumberText.h"
#include "words/DocumentText.h"
#include "words/FormText.h"
#include "words/InsightSpelling.h"
#include "words/JournalReason.h"
#include "words/JournalText.h"
#include "words/MenuText.h"
#include "words/OrderText.h"
#include "words/PageText.h"
#include "words/PaperNames.h"
#include "words/PlanInsightText.h"
#include "words/WindowText.h"

namespace {

using namespace gazety;
using Json = nlohmann::ordered_json;

EM_JS(void, ReportToPage, (const char* json), {
  if (Module.onReport) Module.onReport(UTF8ToString(json));
});

void Report(const Json& report) { ReportToPage(report.dump(-1, ' ', false, Json::error_handler_t::replace).c_str()); }

// The memory field set that also tells the page every change while the
// search runs.
class TReportingFieldSet : public TMemoryFieldSet {
 public:
  TReportingFieldSet(std::string_view separator, bool live) : TMemoryFieldSet(separator), live_(live) {}
  void SetText(std::string_view name, const std::string& text) override {
    TMemoryFieldSet::SetText(name, text);
    if (live_ && !IsInputKind(FindField(name)->kind)) Report({{"field", name}, {"text", text}});
  }
  void SetProgressMax(std::int32_t maximum) override {
    TMemoryFieldSet::SetProgressMax(maximum);
    if (live_) Report({{"max", maximum}});
  }
  void SetProgressPosition(std::int32_t position) override {
    TMemoryFieldSet::SetProgressPosition(position);
    if (live_) Report({{"position", position}});
  }
  // The command reads the fields in its order and stops at the first text
  // that does not convert: the last field read is the one to mark.
  std::string Text(std::string_view name) const override {
    lastRead_ = std::string(name);
    return TMemoryFieldSet::Text(name);
  }
  const std::string& LastRead() const { return lastRead_; }

 private:
  bool live_;
  mutable std::string lastRead_;
};

std::string g_reply;  // the last reply, alive until the next call

const char* Reply(const Json& reply) {
  g_reply = reply.dump(-1, ' ', false, Json::error_handler_t::replace);
  return g_reply.c_str();
}

const char* KindName(TFieldKind kind) {
  switch (kind) {
    case TFieldKind::Share: return "share";
    case TFieldKind::Price: return "price";
    case TFieldKind::Level: return "level";
    case TFieldKind::Days: return "days";
    case TFieldKind::Quantity: return "quantity";
    case TFieldKind::Profit: return "profit";
    case TFieldKind::Total: return "total";
  }
  return "";
}

// The Russian texts of the insight, as the tooltips and the details window
// have them.
Json InsightWords(const TPlanInsight& insight, const std::string& sep, const std::vector<std::string>& names) {
  Json papers = Json::array();
  for (int k = 0; k < kPapers; ++k) {
    Json lines = Json::array();
    for (const TInsightLine& line : PaperInsightLines(insight.explanation.paper[k], sep)) {
      lines.push_back({{"label", line.label}, {"value", line.value}, {"unit", line.unit}});
    }
    papers.push_back({{"name", PaperName(names, k)},
                      {"lines", lines},
                      {"range", RangeText(insight.range[k], kRangeRussian)},
                      {"tooltip", PaperTooltip(insight, k, sep, names)}});
  }
  // The day by day's figures as a seller reads them (money to two
  // decimals, chances in whole percent, copies to one decimal).
  Json days = nullptr;
  const TDayByDay& d = insight.days;
  if (d.unavailable == TDaysUnavailable::None) {
    Json perPaper = Json::array();
    for (int k = 0; k < kPapers; ++k) {
      perPaper.push_back(
          {{"sellOut", ChanceText(d.sellOutChance[k])}, {"handedBack", CopiesText(d.handedBack[k], sep)}});
    }
    days = {{"p10", MoneyText(d.p10, sep)},
            {"median", MoneyText(d.median, sep)},
            {"p90", MoneyText(d.p90, sep)},
            {"best", MoneyText(d.best, sep)},
            {"papers", perPaper}};
  }
  // The charts' ticks by the window's 1-2-5 rule (words/), over the ranges
  // the page draws: quantities from 0, totals and day profits with 0.
  double maxQ = 1, minT = 0, maxT = 0;
  for (const TProfitCurve& curve : insight.curve) {
    for (const TCurvePoint& point : curve.points) {
      maxQ = std::max(maxQ, static_cast<double>(point.quantity));
      if (point.overflow) continue;
      minT = std::min(minT, static_cast<double>(point.total));
      maxT = std::max(maxT, static_cast<double>(point.total));
    }
  }
  const auto ticks = [&](double low, double high, double minimumStep) {
    Json list = Json::array();
    for (const TChartTick& tick : ChartTicks(low, high, minimumStep, sep)) list.push_back({tick.value, tick.text});
    return list;
  };
  Json dayTicks = Json::array();
  if (d.unavailable == TDaysUnavailable::None && !d.days.empty()) {
    const double total = static_cast<double>(insight.explanation.result.total);
    dayTicks = ticks(std::min(static_cast<double>(d.days.front().profit), 0.0),
                     std::max(static_cast<double>(d.days.back().profit), total), 0.0);
  }
  return {{"papers", papers},
          {"summary", PlanSummaryText(insight, sep, names)},
          {"daysText", DetailsDaysText(insight, sep, names)},
          {"ticks", {{"quantity", ticks(0, maxQ, 1.0)}, {"total", ticks(minT, maxT, 0.0)}, {"day", dayTicks}}},
          {"total", MoneyText(insight.explanation.result.total, sep)},
          {"dayFigures", days},
          {"stopped", StoppedInsightText(insight.reach, names)},
          {"tolerance", ToleranceInsightText(insight, sep)},
          {"days", DaysSummaryText(insight, sep, names)},
          {"meanDiffers", kMeanDiffersText},
          {"safer", SaferPlanText(insight, sep, names)},
          {"totalTooltip", TotalTooltip(insight, sep, names)}};
}

// The order of a run's plan as the window copies and prints it: per paper
// the copies, the purchase price and the amount to pay, the total to pay,
// a stopped search's sentence, the expected profits.
Json OrderJson(const TPreparedScenario& scenario, const TPlanResult& plan, const TSearchReach& reach,
               const std::string& sep, const std::vector<std::string>& names) {
  TOrderFigures f;
  for (int k = 0; k < kPapers; ++k) {
    f.names[k] = PaperName(names, k);
    f.copies[k] = plan.x[k];
    f.price[k] = scenario.price[k].pok;
    f.profit[k] = plan.profit[k];
  }
  f.total = plan.total;
  f.reach = reach;
  Json papers = Json::array();
  for (int k = 0; k < kPapers; ++k) {
    papers.push_back({{"name", f.names[k]},
                      {"copies", IntegerToText(f.copies[k])},
                      {"price", MoneyText(f.price[k], sep)},
                      {"toPay", KopecksText(KopecksToPay(f.copies[k], f.price[k]), sep)},
                      {"profit", MoneyText(f.profit[k], sep)}});
  }
  return {{"text", OrderText(f, sep, true)},
          {"papers", papers},
          {"toPay", KopecksText(TotalKopecksToPay(f), sep)},
          {"profit", MoneyText(f.total, sep)},
          {"stopped", reach.stopped ? Json(StoppedOrderText(reach)) : Json(nullptr)},
          {"zero", plan.x[0] == 0 && plan.x[1] == 0 && plan.x[2] == 0}};
}

Json ErrorJson(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const Exception& e) {
    return {{"message", e.Message()}, {"shown", ErrorBoxText(e.Message())}};
  } catch (const std::exception& e) {
    return {{"message", e.what()}, {"shown", ErrorBoxText(e.what())}};
  }
}

Json Run(const Json& request) {
  const std::string sep = request.at("separator").get<std::string>();
  const bool explainStopped = request.contains("stopped");
  TReportingFieldSet fields(sep, !explainStopped);
  for (const auto& [name, text] : request.at("fields").items()) {
    if (FindField(name) != nullptr || PaperTitleIndex(name) >= 0)
      fields.TMemoryFieldSet::SetText(name, text.get<std::string>());
  }

  // A stopped run is read again with the stop already asked for: the same
  // prepared scenario, then the plan the page kept.
  TStopFlag stop{explainStopped};
  TRunRecord record;
  TCommandOptions options;
  options.separator = sep;
  options.stop = &stop;
  options.latestOnly = true;
  options.record = &record;
  TCommandOutcome outcome = TCommandOutcome::Completed;
  std::exception_ptr failure;
  std::string failedField;
  try {
    outcome = CalculateCommand(fields, options);
    if (explainStopped && record.scenario) {
      const Json& kept = request.at("stopped");
      const auto& x = kept.at("plan");
      if (x.is_array() && x.size() == kPapers) {
        record.plan = EvaluatePlan(*record.scenario, x[0].get<std::int32_t>(), x[1].get<std::int32_t>(),
                                   x[2].get<std::int32_t>());
      }
      record.x1 = kept.at("x1").get<std::int32_t>();
    }
  } catch (...) {
    failure = std::current_exception();
    failedField = fields.LastRead();
  }

  Json reply;
  std::optional<TPlanInsight> insight;
  const bool wantInsight = !request.contains("insight") || request.at("insight").get<bool>();
  if (wantInsight && RunExplainable(outcome, failure != nullptr, record)) {
    TTolerance tolerance;
    insight = InsightOf(*record.scenario, *record.plan, tolerance, ReachOf(outcome, record));
  }
  TJsonRun run;
  run.separator = sep;
  run.outcome = failure                                     ? "error"
                : outcome == TCommandOutcome::ShareRejected ? "percentage_message"
                : outcome == TCommandOutcome::Stopped       ? "stopped"
                                                            : "completed";
  run.progressMax = fields.ProgressMax();
  run.progressPosition = fields.ProgressPosition();
  run.record = &record;
  run.insight = insight ? &*insight : nullptr;
  reply["report"] = JsonReport(fields, run);
  if (failure) {
    reply["error"] = ErrorJson(failure);
    // A text that does not convert: the field it is in, for the page to
    // mark (the box's text stays the window's).
    try {
      std::rethrow_exception(failure);
    } catch (const EConvertError&) {
      reply["error"]["field"] = failedField;
    } catch (...) {
    }
  }
  if (outcome == TCommandOutcome::ShareRejected) {
    reply["message"] = {{"text", fields.MessageText()}, {"caption", fields.MessageCaption()}};
  }
  if (insight) reply["words"] = InsightWords(*insight, sep, PaperTitlesOf(fields));
  if (RunExplainable(outcome, failure != nullptr, record)) {
    reply["order"] = OrderJson(*record.scenario, *record.plan, ReachOf(outcome, record), sep, PaperTitlesOf(fields));
  }
  return reply;
}

// The page's rows as a journal. The rows go through journal/'s writer and
// reader, so the page's days obey every rule of a journal file (dates,
// counts, handed back at most bought, a sell-out minute only on a sell-out
// within the opening hours); a row that does not gives the reader's reason
// in Russian. A paper's cell is [bought, returned or null] or, with the
// minute the last copy went, [bought, 0, "HH:MM"].
struct TPageJournal {
  TSalesJournal journal;
  std::string error;
  bool minuteRefused = false;  // the error is a sell-out minute's (outside the hours...)
};

TPageJournal JournalOfRows(const Json& rows) {
  TPageJournal result;
  for (const Json& row : rows) {
    TJournalRow day;
    const std::optional<TJournalDay> date = DayFromIso(row.at("date").get<std::string>());
    if (!date) {
      result.error = journal_words::BadDateText(row.at("date").get<std::string>());
      return result;
    }
    day.date = *date;
    const Json& papers = row.at("papers");
    for (int k = 0; k < kPapers && k < static_cast<int>(papers.size()); ++k) {
      const Json& cell = papers[static_cast<std::size_t>(k)];
      if (!cell.is_array() || cell.size() < 2 || cell.size() > 3 || !cell[0].is_number_integer()) continue;
      TPaperDay paper;
      paper.bought = cell[0].get<std::int32_t>();
      paper.open = !cell[1].is_number_integer();
      paper.returned = paper.open ? 0 : cell[1].get<std::int32_t>();
      if (cell.size() == 3 && cell[2].is_string()) {
        const std::string clock = cell[2].get<std::string>();
        const std::optional<TDayMinute> minute = MinuteFromClock(clock);
        if (!minute) {
          TJournalProblem problem;
          problem.reason = TJournalReason::SellOutNotTime;
          problem.column = "soldout" + IntegerToText(k + 1);
          problem.cell = clock;
          result.error = JournalReasonText(problem, TLanguage::Russian);
          result.minuteRefused = true;
          return result;
        }
        paper.soldOutAt = *minute;
      }
      day.paper[static_cast<std::size_t>(k)] = paper;
    }
    result.journal.rows.push_back(day);
  }
  std::sort(result.journal.rows.begin(), result.journal.rows.end(),
            [](const TJournalRow& a, const TJournalRow& b) { return a.date < b.date; });
  const TJournalParse check = ParseJournalText(WriteJournalText(result.journal), "journal.csv");
  if (!check.Ok()) {
    result.error = JournalReasonText(check.problem, TLanguage::Russian);
    const TJournalReason reason = check.problem.reason;
    result.minuteRefused = reason == TJournalReason::SellOutOutsideHours ||
                           reason == TJournalReason::SellOutLongSearch || reason == TJournalReason::SellOutNotTime;
  }
  return result;
}

Json RowsOf(const TSalesJournal& journal) {
  Json rows = Json::array();
  for (const TJournalRow& day : journal.rows) {
    Json papers = Json::array();
    for (const std::optional<TPaperDay>& paper : day.paper) {
      if (!paper) {
        papers.push_back(nullptr);
      } else {
        Json cell = {paper->bought, paper->open ? Json(nullptr) : Json(paper->returned)};
        if (paper->SoldOutTimed()) cell.push_back(ClockFromMinute(paper->soldOutAt));
        papers.push_back(cell);
      }
    }
    rows.push_back({{"date", IsoFromDay(day.date)}, {"weekday", WeekdayOf(day.date)}, {"papers", papers}});
  }
  return rows;
}

TJournalFilter FilterOf(const Json& request) {
  TJournalFilter filter;
  filter.weekday = request.value("weekday", 0);
  filter.weeks = request.value("weeks", 0);
  return filter;
}

Json JournalPlan(const Json& request) {
  const TPageJournal page = JournalOfRows(request.at("rows"));
  if (!page.error.empty()) return {{"error", page.error}};
  const std::string sep = request.at("separator").get<std::string>();
  TMemoryFieldSet fields(sep);
  for (const auto& [name, text] : request.at("fields").items()) {
    if (FindField(name) != nullptr || PaperTitleIndex(name) >= 0) fields.SetText(name, text.get<std::string>());
  }
  const std::vector<std::string> names = PaperTitlesOf(fields);
  TCommandOptions options;
  options.separator = sep;
  options.latestOnly = true;
  Json reply;
  if (request.value("week", false)) {
    const auto week = WeekPlans(fields, page.journal, request.value("weeks", 0), options);
    Json days = Json::array();
    for (const TWeekdayPlan& day : week) {
      Json copies = Json::array();
      if (day.plan) {
        for (int k = 0; k < kPapers; ++k) copies.push_back(IntegerToText(day.plan->x[static_cast<std::size_t>(k)]));
      }
      days.push_back({{"weekday", journal_words::kWeekdays[static_cast<std::size_t>(day.weekday - 1)]},
                      {"copies", copies},
                      {"total", day.plan ? Json(MoneyText(day.plan->total, sep)) : Json(nullptr)},
                      {"error", day.error}});
    }
    reply["week"] = days;
    reply["weekText"] = journal_words::WeekText(week, names, sep);
    return reply;
  }
  // Whether any day is closed (a paper's returns entered): before that there
  // is nothing to plan from.
  reply["closed"] = std::any_of(page.journal.rows.begin(), page.journal.rows.end(), [](const TJournalRow& row) {
    return std::any_of(row.paper.begin(), row.paper.end(), [](const auto& paper) { return paper && !paper->open; });
  });
  TJournalFilter filter = FilterOf(request);
  TRunRecord record;
  options.record = &record;
  const TJournalChainRun run = RunJournalChain(fields, &page.journal, filter, options, true);
  if (run.failure) reply["error"] = ErrorJson(run.failure)["shown"];
  if (run.outcome == TCommandOutcome::ShareRejected) reply["error"] = fields.MessageText();
  if (RunExplainable(run.outcome, run.failure != nullptr, run.record)) {
    reply["order"] = OrderJson(*run.record.scenario, *run.record.plan, ReachOf(run.outcome, run.record), sep, names);
  }
  if (run.report) {
    const TJournalReport& report = *run.report;
    reply["review"] = journal_words::ReviewText(report, names, sep);
    Json days = Json::array();
    for (const TDayProfit& day : report.days.days) {
      days.push_back({{"date", IsoFromDay(day.date)}, {"profit", day.profit}, {"soldOut", day.soldOut}});
    }
    reply["days"] = days;
    if (report.planKnown) {
      reply["expected"] = report.expectedTotal;
      reply["expectedText"] = MoneyText(report.expectedTotal, sep);
    }
    reply["meanText"] = MoneyText(report.days.mean, sep);
  }
  return reply;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* gazety_fields(const char* requestText) {
  const Json request = Json::parse(requestText);
  const std::string sep = request.at("separator").get<std::string>();
  Json fields = Json::array();
  for (std::string_view name : kEditFieldNames) {
    const TFieldRow& row = *FindField(name);
    fields.push_back({{"name", name},
                      {"kind", KindName(row.kind)},
                      {"input", IsInputKind(row.kind)},
                      {"paper", row.paper},
                      {"row", row.row},
                      {"text", DefaultFieldText(name, sep)}});
  }
  Json papers = Json::array();
  for (std::string_view name : kPaperNames) papers.push_back(name);
  // The fields a plan is shown for: every edit field and the papers' names
  // (the window's shown plan keeps them all).
  Json shownPlanFields = Json::array();
  for (std::string_view name : kEditFieldNames) shownPlanFields.push_back(name);
  for (std::string_view name : kPaperTitleFields) shownPlanFields.push_back(name);
  return Reply({{"fields", fields},
                {"separator", sep},
                {"papers", papers},
                {"paperFields", kPaperTitleFields},
                {"shownPlanFields", shownPlanFields},
                {"levels", kLevels},
                {"scenarioFileLimit", kScenarioFileLimit},
                {"captions",
                 {{"price", kPriceCaption},
                  {"demand", kDemandCaption},
                  {"pok", kPurchaseCaption},
                  {"prod", kSaleCaption},
                  {"muk", kReturnCaption},
                  {"level", kCopiesCaption},
                  {"days", kDaysCaption},
                  {"quantity", kQuantityCaption},
                  {"profit", kProfitCaption},
                  {"shareFirst", kShareCaptionFirst},
                  {"shareSecond", kShareCaptionSecond},
                  {"shareUnit", kShareUnit},
                  {"calculate", kCalculateCaption},
                  {"total", kTotalCaption},
                  {"paper", kPaperNameLabel}}},
                {"actions",
                 {{"open", kOpenScenarioAction},
                  {"save", kSaveScenarioAction},
                  {"new", kNewScenarioAction},
                  {"copy", kCopyOrderAction},
                  {"print", kPrintOrderAction},
                  {"details", kPlanDetailsAction}}},
                {"heading", kScenarioHeading},
                {"words",
                 {{"orderTitle", kOrderTitle},
                  {"orderPaperHeading", kOrderPaperHeading},
                  {"orderCopiesHeading", kOrderCopiesHeading},
                  {"orderPriceHeading", kOrderPriceHeading},
                  {"orderAmountHeading", kOrderAmountHeading},
                  {"orderTotalLabel", kOrderTotalLabel},
                  {"profitSectionTitle", kProfitSectionTitle},
                  {"profitHeading", kProfitHeading},
                  {"profitTotalLabel", kProfitTotalLabel},
                  {"noPlan", kDetailsNoPlanText},
                  {"oldPlan", kDetailsOldPlanText},
                  {"programName", kProgramName},
                  {"searching", kPageSearchingText},
                  {"searchingPlan", kPageSearchingPlanText},
                  {"planBeside", kPagePlanBesideText},
                  {"stopped", kPageStoppedText},
                  {"stoppedNoPlan", kPageStoppedNoPlanText},
                  {"newScenarioQuestion", kPageNewScenarioQuestion},
                  {"noOrder", kPageNoOrderText},
                  {"orderCopied", kPageOrderCopiedText},
                  {"profitChartX", kPageProfitChartX},
                  {"profitChartY", kPageProfitChartY},
                  {"dayChartX", kProfitHeading},
                  {"dayChartY", kPageDayChartY},
                  {"fileName", kPageFileName},
                  {"stop", kPageStopCaption},
                  {"opened", kPageOpenedText},
                  {"rename", kPageRenameText},
                  {"dayFor", kPageDayColumn},
                  {"totalMark", kPageTotalMark},
                  {"profitChartLabel", kPageProfitChartLabel},
                  {"dayChartLabel", kPageDayChartLabel},
                  {"progressLabel", kPageProgressLabel},
                  {"commandsLabel", kPageCommandsLabel},
                  {"orderLabel", kPageOrderLabel},
                  {"demandLevel", kPageDemandLevelLabel}}},
                {"journal",
                 {{"title", journal_words::kTitle},
                  {"date", journal_words::kDate},
                  {"bought", journal_words::kBought},
                  {"returned", journal_words::kReturned},
                  {"delete", journal_words::kDelete},
                  {"undo", journal_words::kUndo},
                  {"import", journal_words::kImport},
                  {"export", journal_words::kExport},
                  {"fill", journal_words::kFill},
                  {"weekTable", journal_words::kWeekTable},
                  {"copyWeek", journal_words::kCopyWeek},
                  {"days", journal_words::kDays},
                  {"everyDay", journal_words::kEveryDay},
                  {"weeks", journal_words::kWeeks},
                  {"weekday", journal_words::kWeekday},
                  {"total", journal_words::kTotal},
                  {"actual", journal_words::kActual},
                  {"expected", journal_words::kExpected},
                  {"openDay", journal_words::kOpenDay},
                  {"noDays", journal_words::kNoDays},
                  {"weekdays", journal_words::kWeekdays},
                  {"today", kPageJournalTodayTitle},
                  {"soldOut", kPageJournalSoldOut},
                  {"soldOutMarked", kPageJournalSoldOutMarked},
                  {"soldOutNoMinute", kPageJournalSoldOutNoMinute},
                  {"saveDay", kPageJournalSaveDay},
                  {"saved", kPageJournalSaved},
                  {"notSaved", kPageJournalNotSaved},
                  {"deleted", kPageJournalDeleted},
                  {"edit", kPageJournalEdit},
                  {"pastDays", kPageJournalPastDays},
                  {"openMark", kPageJournalOpenMark},
                  {"imported", kPageJournalImported},
                  {"importTitle", kPageJournalImportTitle},
                  {"fileName", kPageJournalFileName},
                  {"share", kPageJournalShare},
                  {"filled", kPageJournalFilled},
                  {"tomorrow", kPageJournalTomorrow},
                  {"noTomorrow", kPageJournalNoTomorrow},
                  {"chartLabel", kPageJournalChartLabel},
                  {"kept", kPageJournalKept},
                  {"keptDurable", kPageJournalKeptDurable},
                  {"otherTab", kPageJournalOtherTab}}},
                {"shareMessage", {{"text", InvalidShareMessage}, {"caption", InvalidShareCaption}}}});
}

EMSCRIPTEN_KEEPALIVE const char* gazety_run(const char* requestText) {
  try {
    return Reply(Run(Json::parse(requestText)));
  } catch (const std::exception& e) {
    return Reply({{"internal", e.what()}});
  }
}

// Why a text cannot name paper `paper` (1 to 3), in Russian; "" when it can.
EMSCRIPTEN_KEEPALIVE const char* gazety_paper_name(const char* requestText) {
  const Json request = Json::parse(requestText);
  TScenarioProblem problem;
  problem.reason = PaperTitleProblem(request.at("name").get<std::string>());
  problem.name = std::string(kPaperNameLabel) + " " + IntegerToText(request.at("paper").get<std::int32_t>());
  return Reply({{"problem", problem.reason == TScenarioReason::None ? "" : ReasonText(problem, TLanguage::Russian)}});
}

EMSCRIPTEN_KEEPALIVE const char* gazety_parse_scenario(const char* requestText) {
  const Json request = Json::parse(requestText);
  TScenarioParse parse =
      ParseScenarioText(request.at("text").get<std::string>(), request.at("file").get<std::string>());
  if (!parse.Ok()) return Reply({{"error", ScenarioOpenFailedText(ProblemText(parse.problem, TLanguage::Russian))}});
  // A file written under another separator means the same numbers here.
  if (request.contains("separator")) ReadUnderSeparator(parse, request.at("separator").get<std::string>());
  Json assignments = Json::array();
  for (const TScenarioAssignment& a : parse.assignments) assignments.push_back({a.name, a.text});
  return Reply({{"assignments", assignments}});
}

EMSCRIPTEN_KEEPALIVE const char* gazety_write_scenario(const char* requestText) {
  const Json request = Json::parse(requestText);
  TMemoryFieldSet fields(request.at("separator").get<std::string>());
  for (const auto& [name, text] : request.at("fields").items()) {
    if (FindField(name) != nullptr || PaperTitleIndex(name) >= 0) fields.SetText(name, text.get<std::string>());
  }
  // Refused as the window refuses it, in Russian, naming the field.
  const std::string file = request.value("file", std::string());
  for (std::string_view name : kInputFieldNames) {
    TScenarioProblem problem;
    problem.reason = UnwritableText(fields.Text(name));
    if (problem.reason != TScenarioReason::None) {
      return Reply({{"error", ScenarioSaveFailedText(
                                  file, UnwritableFieldText(name, ReasonText(problem, TLanguage::Russian)))}});
    }
  }
  for (std::string_view name : kPaperTitleFields) {
    TScenarioProblem problem;
    problem.reason = PaperTitleProblem(fields.Text(name));
    problem.name = std::string(name);
    if (problem.reason != TScenarioReason::None) {
      return Reply({{"error", ScenarioSaveFailedText(file, ReasonText(problem, TLanguage::Russian))}});
    }
  }
  return Reply({{"text", WriteScenarioText(fields, request.at("separator").get<std::string>())}});
}

EMSCRIPTEN_KEEPALIVE const char* gazety_journal_read(const char* requestText) {
  const Json request = Json::parse(requestText);
  // The file's bytes come as a string of code points 0 to 255, one a byte,
  // so the reader sees them as they are on the disk.
  std::string bytes;
  const std::string latin = request.at("bytes").get<std::string>();
  bytes.reserve(latin.size());
  for (std::size_t i = 0; i < latin.size(); ++i) {
    const auto c = static_cast<unsigned char>(latin[i]);
    if (c < 0x80) {
      bytes.push_back(static_cast<char>(c));
    } else if (i + 1 < latin.size()) {
      bytes.push_back(static_cast<char>(((c & 0x03u) << 6) | (static_cast<unsigned char>(latin[i + 1]) & 0x3Fu)));
      ++i;
    }
  }
  const std::string file = request.at("file").get<std::string>();
  const TJournalParse parse = ParseJournalText(bytes, file);
  if (!parse.Ok()) return Reply({{"error", JournalProblemText(parse.problem, TLanguage::Russian)}});
  // The page keeps the days as rows; a journal holding more than the rows
  // carry would lose it on the next export, so it is refused whole.
  const Json rows = RowsOf(parse.journal);
  const TPageJournal kept = JournalOfRows(rows);
  if (!kept.error.empty() || WriteJournalText(kept.journal) != WriteJournalText(parse.journal)) {
    return Reply({{"error", file + ": " + std::string(kPageJournalNotKept)}});
  }
  Json reply = {{"rows", rows}};
  if (parse.journal.rows.empty()) reply["note"] = HeaderOnlyText(file, TLanguage::Russian);
  return Reply(reply);
}

EMSCRIPTEN_KEEPALIVE const char* gazety_journal_write(const char* requestText) {
  const TPageJournal page = JournalOfRows(Json::parse(requestText).at("rows"));
  if (!page.error.empty()) return Reply({{"error", page.error}, {"minuteRefused", page.minuteRefused}});
  return Reply({{"text", WriteJournalText(page.journal)}});
}

EMSCRIPTEN_KEEPALIVE const char* gazety_journal_fill(const char* requestText) {
  const Json request = Json::parse(requestText);
  const TPageJournal page = JournalOfRows(request.at("rows"));
  if (!page.error.empty()) return Reply({{"error", page.error}});
  TJournalFilter filter = FilterOf(request);
  // The share in force takes the switchers out of the demand, as the CLI
  // takes them out with the scenario's slu4ij.
  if (request.contains("share")) {
    filter.switchingShare =
        SwitchingShareOfText(request.at("share").get<std::string>(), request.at("separator").get<std::string>());
  }
  Json fields = Json::object();
  for (const auto& [name, text] : DemandFieldTexts(DemandFromJournal(page.journal, filter))) fields[name] = text;
  return Reply({{"fields", fields}, {"days", page.journal.rows.size()}});
}

EMSCRIPTEN_KEEPALIVE const char* gazety_journal_plan(const char* requestText) {
  try {
    return Reply(JournalPlan(Json::parse(requestText)));
  } catch (const std::exception& e) {
    return Reply({{"internal", e.what()}});
  }
}

}  // extern "C"
