#include "cli/ExplanationText.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/InsightSpelling.h"
#include "numeric/NumberText.h"

namespace gazety {

namespace {

struct TRow {
  std::string_view label;
  std::array<std::string, kPapers> cells;
};

// Left-aligned columns two spaces apart.
std::string Table(const std::vector<TRow>& rows) {
  std::size_t labelWidth = 0;
  std::array<std::size_t, kPapers> width{};
  for (const TRow& row : rows) {
    labelWidth = std::max(labelWidth, row.label.size());
    for (int k = 0; k < kPapers; ++k) width[k] = std::max(width[k], row.cells[k].size());
  }
  std::string text;
  for (const TRow& row : rows) {
    std::string line(row.label);
    line.resize(labelWidth + 2, ' ');
    for (int k = 0; k < kPapers; ++k) {
      line += row.cells[k];
      if (k + 1 < kPapers) line.resize(line.size() + width[k] - row.cells[k].size() + 2, ' ');
    }
    text += line + "\n";
  }
  return text;
}

}  // namespace

std::string ExplanationText(const TPlanInsight& insight, std::string_view sep) {
  const TPlanExplanation& e = insight.explanation;
  std::vector<TRow> rows = {{"", {"paper 1", "paper 2", "paper 3"}}};
  for (const TExplanationFact& fact : kPaperFacts) {
    TRow row{fact.english, {}};
    for (int k = 0; k < kPapers; ++k) row.cells[k] = FactText(fact, e.paper[k], sep);
    rows.push_back(std::move(row));
  }

  std::string text = "\nplan " + IntegerToText(e.result.x[0]) + " " + IntegerToText(e.result.x[1]) + " " +
                     IntegerToText(e.result.x[2]) + ", total " + DecimalToText(e.result.total, sep) +
                     " (a day: copies, money)\n";
  text += Table(rows);
  text += "\nnear-optimal quantities (total within " +
          DecimalToText(static_cast<float>(insight.toleranceAmount), sep) + " of " +
          DecimalToText(e.result.total, sep) + ", tolerance " + ToleranceText(insight.tolerance, sep, "%") +
          ", the other two fixed):\n";
  for (int k = 0; k < kPapers; ++k) {
    text += "paper " + IntegerToText(k + 1) + "  " + RangeText(insight.range[k], kRangeDots) + "\n";
  }
  return text;
}

}  // namespace gazety
