// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "command/JsonReport.h"

#include <type_traits>
#include <variant>

#include "command/FieldTable.h"
#include "numeric/NumberText.h"

namespace gazety {

namespace {

using Json = nlohmann::ordered_json;

// A single as the nearest double, which is the single itself; NaN and the
// infinities become null.
Json Number(float value) { return static_cast<double>(value); }

// kPaperFacts decides the keys and their order. Each row points at a whole-number member or a
// decimal one, and a non-null `whole` chooses the first, so a row must have one of the two set.
// The profit is added once more as text, written with the run's separator.
Json PaperJson(const TPaperExplanation& p, std::string_view sep) {
  Json paper = Json::object();
  for (const TExplanationFact& fact : kPaperFacts) {
    paper[std::string(fact.jsonKey)] = fact.whole != nullptr ? Json(p.*fact.whole) : Number(p.*fact.decimal);
  }
  paper["profit_text"] = DecimalToText(p.profit, sep);
  return paper;
}

Json RangeJson(const TNearOptimalRange& r) {
  return Json{{"low", r.low}, {"high", r.high}, {"low_open", r.lowOpen}, {"high_open", r.highOpen}};
}

// A chance as a double (nearest to the extended value).
Json Chance(TExtended chance) { return ToDouble(chance); }

// x1_tried_below is an exclusive end: a finished search with bound 40 gives 41, one stopped with
// x1 = 7 gives 7 itself. The added one is 64 bits wide, so even the largest 32-bit bound does not
// overflow.
Json SearchJson(const TSearchReach& reach) {
  return Json{{"stopped", reach.stopped},
              {"x1_tried_below", reach.stopped ? reach.x1 : reach.bound + std::int64_t{1}},
              {"bound", reach.bound},
              {"percent_tried", SearchedPercent(reach)},
              {"plan_is", reach.stopped ? "the best found before the stop" : "the best"}};
}

// A figure of the day by day (of paper k where it is per paper).
Json DayFigureJson(const TDayByDay& days, const TDayFigure& figure, int k) {
  return IsChance(figure.kind) ? Chance(DayChance(days, figure, k)) : Number(DayAmount(days, figure, k));
}

Json DaysJson(const TDayByDay& days) {
  // Indexed by the enum's number, so the order must follow TDaysUnavailable. The null entry stands
  // in for None, which is tested before the lookup because a null pointer cannot become a JSON
  // string.
  static constexpr const char* kReason[] = {nullptr, "negative_days", "zero_days", "overflow"};
  Json json{{"available", days.unavailable == TDaysUnavailable::None},
            {"reason", days.unavailable == TDaysUnavailable::None ? Json(nullptr)
                                                                  : Json(kReason[static_cast<int>(days.unavailable)])},
            {"paper", days.paper == 0 ? Json(nullptr) : Json(days.paper)}};
  // Unavailable days end here with three keys only, so a reader must test "available" before
  // looking for papers or kinds.
  if (days.unavailable != TDaysUnavailable::None) return json;
  Json papers = Json::array();
  for (int k = 0; k < kPapers; ++k) {
    Json paper = Json::object();
    // kDayFigures is walked twice and split by IsPerPaper: a row lands either in every paper's
    // object or once at the top level, not in both.
    for (const TDayFigure& figure : kDayFigures) {
      if (IsPerPaper(figure.kind)) paper[std::string(figure.jsonKey)] = DayFigureJson(days, figure, k);
    }
    papers.push_back(std::move(paper));
  }
  Json kinds = Json::array();
  for (const TDayOutcome& d : days.days) {
    kinds.push_back(Json{{"demand", d.demand}, {"profit", Number(d.profit)}, {"probability", Chance(d.probability)}});
  }
  for (const TDayFigure& figure : kDayFigures) {
    if (!IsPerPaper(figure.kind)) json[std::string(figure.jsonKey)] = DayFigureJson(days, figure, 0);
  }
  json["papers"] = std::move(papers);
  json["note"] =
      "the mean differs from the expected total: the expected total offers the average switching buyers to the "
      "average unsold copies, while day by day they meet only on days when both happen";
  json["kinds"] = std::move(kinds);
  return json;
}

Json SaferJson(const TPlanInsight& insight) {
  const TSaferPlan& safer = insight.safer;
  // Indexed by the number of TStatus, so a status added or moved there needs the same change here.
  static constexpr const char* kStatus[] = {"unavailable", "same", "found", "stopped"};
  Json box = Json::array();
  Json searched = Json::array();
  for (int k = 0; k < kPapers; ++k) {
    box.push_back(RangeJson(safer.box[k]));
    searched.push_back(RangeJson(safer.searched[k]));
  }
  const bool found = safer.status == TSaferPlan::TStatus::Found;
  // Only Found fills the plan's own figures. For the other statuses they are written as null
  // instead of being left out, so the object has the same keys each time; box, searched and the
  // counters are written whatever the status.
  return Json{{"status", kStatus[static_cast<int>(safer.status)]},
              {"relative_to", insight.reach.stopped ? "the plan found so far" : "the best plan"},
              {"quantities", found ? Json(safer.plan.x) : Json(nullptr)},
              {"total", found ? Number(safer.plan.total) : Json(nullptr)},
              {"losing_chance", found ? Chance(safer.losingChance) : Json(nullptr)},
              {"p10", found ? Number(safer.p10) : Json(nullptr)},
              {"box", std::move(box)},
              {"searched", std::move(searched)},
              {"cut_short", safer.cutShort},
              {"plans_searched", safer.plansTried}};
}

Json InsightJson(const TPlanInsight& insight, std::string_view sep) {
  const TPlanExplanation& e = insight.explanation;
  Json papers = Json::array();
  Json ranges = Json::array();
  Json curves = Json::array();
  for (int k = 0; k < kPapers; ++k) {
    papers.push_back(PaperJson(e.paper[k], sep));
    const TNearOptimalRange& r = insight.range[k];
    ranges.push_back(RangeJson(r));
    Json points = Json::array();
    for (const TCurvePoint& point : insight.curve[k].points) {
      // A point is a [quantity, total] pair. An overflowing total becomes null, which keeps the
      // quantity in the curve instead of leaving a gap.
      points.push_back(Json::array({point.quantity, point.overflow ? Json(nullptr) : Number(point.total)}));
    }
    curves.push_back(std::move(points));
  }
  return Json{
      {"quantities", e.result.x},
      {"total", Number(e.result.total)},
      {"total_text", DecimalToText(e.result.total, sep)},
      {"papers", std::move(papers)},
      {"tolerance", Json{{"kind", insight.tolerance.kind == TTolerance::Kind::Percent ? "percent" : "amount"},
                         {"value", static_cast<double>(insight.tolerance.value)},
                         {"amount", static_cast<double>(insight.toleranceAmount)}}},
      {"near_optimal", std::move(ranges)},
      {"curves", std::move(curves)},
      {"search", SearchJson(insight.reach)},
      {"days", DaysJson(insight.days)},
      {"safer_plan", SaferJson(insight)},
  };
}

}  // namespace

// Puts two sources side by side: texts come from the field set as they stand, numbers from the
// run's record and insight. A run that failed early therefore still gives a full document, with
// null where a number, the error or the plan does not exist.
nlohmann::ordered_json JsonReport(const TFieldSet& fields, const TJsonRun& run) {
  Json inputs = Json::object();
  for (std::string_view name : kInputFieldNames) inputs[std::string(name)] = fields.Text(name);

  // Stays null both when no record was kept and when the record has no plan; every result value
  // below is then null, while its text is still written.
  const TPlanResult* plan = run.record != nullptr && run.record->plan ? &*run.record->plan : nullptr;
  Json results = Json::object();
  for (const TFieldRow& field : kResultFields) {
    Json value = nullptr;
    if (plan != nullptr) {
      // ResultFieldValue gives a variant, so the visitor is compiled once for each type it can
      // hold: float goes through Number, the others become JSON as they are.
      value = std::visit(
          [](auto v) -> Json {
            if constexpr (std::is_same_v<decltype(v), float>)
              return Number(v);
            else
              return v;
          },
          ResultFieldValue(*plan, field));
    }
    results[std::string(field.name)] = Json{{"text", fields.Text(field.name)}, {"value", std::move(value)}};
  }

  Json error = nullptr;
  if (run.error) error = Json{{"kind", run.error->kind}, {"message", run.error->message}, {"shown", run.error->shown}};

  return Json{
      {"separator", run.separator},
      {"inputs", std::move(inputs)},
      {"progress", Json{{"maximum", run.progressMax}, {"position", run.progressPosition}}},
      {"outcome", run.outcome},
      {"results", std::move(results)},
      {"error", std::move(error)},
      {"plan", run.insight != nullptr ? InsightJson(*run.insight, run.separator) : Json(nullptr)},
  };
}

}  // namespace gazety
