/*
 * Builds the JSON tree for one run and returns it unserialized. JsonReport takes the texts from
 * the field set and the numbers from the run's plan record, so a result stands both as shown and
 * as a value. When the run carries an insight, InsightJson adds the plan's explanation,
 * near-optimal ranges and curves, as arrays that share one paper index. What the run has no data
 * for becomes null instead of being left out, so readers find the same top-level keys after a
 * failed run.
 */
#include "cli/JsonReport.h"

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

Json PaperJson(const TPaperExplanation& p, std::string_view sep) {
  Json paper = Json::object();
  for (const TExplanationFact& fact : kPaperFacts) {
    // A fact row points at either a whole-number member or a decimal one; a null `whole` selects
    // `decimal`, so a row must set one of them.
    paper[std::string(fact.jsonKey)] = fact.whole != nullptr ? Json(p.*fact.whole) : Number(p.*fact.decimal);
  }
  paper["profit_text"] = DecimalToText(p.profit, sep);
  return paper;
}

Json InsightJson(const TPlanInsight& insight, std::string_view sep) {
  const TPlanExplanation& e = insight.explanation;
  Json papers = Json::array();
  Json ranges = Json::array();
  Json curves = Json::array();
  for (int k = 0; k < kPapers; ++k) {
    papers.push_back(PaperJson(e.paper[k], sep));
    const TNearOptimalRange& r = insight.range[k];
    ranges.push_back(Json{{"low", r.low}, {"high", r.high}, {"low_open", r.lowOpen}, {"high_open", r.highOpen}});
    Json points = Json::array();
    for (const TCurvePoint& point : insight.curve[k].points) {
      // A point whose total overflowed keeps its quantity and gets a null total, as in [120,
      // null], so the curve has no silent gap.
      points.push_back(Json::array({point.quantity, point.overflow ? Json(nullptr) : Number(point.total)}));
    }
    curves.push_back(std::move(points));
  }
  return Json{
      {"quantities", e.result.x},
      {"total", Number(e.result.total)},
      {"total_text", DecimalToText(e.result.total, sep)},
      {"papers", std::move(papers)},
      {"tolerance",
       Json{{"kind", insight.tolerance.kind == TTolerance::Kind::Percent ? "percent" : "amount"},
            {"value", static_cast<double>(insight.tolerance.value)},
            {"amount", static_cast<double>(insight.toleranceAmount)}}},
      {"near_optimal", std::move(ranges)},
      {"curves", std::move(curves)},
  };
}

}  // namespace

nlohmann::ordered_json JsonReport(const TFieldSet& fields, const TJsonRun& run) {
  Json inputs = Json::object();
  for (std::string_view name : kInputFieldNames) inputs[std::string(name)] = fields.Text(name);

  // Borrowed from the record, and null both without a record and with a record that holds no plan.
  const TPlanResult* plan = run.record != nullptr && run.record->plan ? &*run.record->plan : nullptr;
  Json results = Json::object();
  for (const TFieldRow& field : kResultFields) {
    Json value = nullptr;
    if (plan != nullptr) {
      value = std::visit(
          [](auto v) -> Json {
            if constexpr (std::is_same_v<decltype(v), float>) return Number(v);
            else return v;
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
