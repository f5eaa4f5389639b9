#include "cli/ExplanationText.h"

#include <algorithm>
#include <array>
#include <vector>

#include "cli/ToleranceText.h"
#include "numeric/NumberText.h"

namespace gazety {

namespace {

struct TRow {
  const char* label;
  std::array<std::string, kPapers> cells;
};

// Left-aligned columns two spaces apart.
std::string Table(const std::vector<TRow>& rows) {
  std::size_t labelWidth = 0;
  std::array<std::size_t, kPapers> width{};
  for (const TRow& row : rows) {
    labelWidth = std::max(labelWidth, std::string_view(row.label).size());
    for (int k = 0; k < kPapers; ++k) width[k] = std::max(width[k], row.cells[k].size());
  }
  std::string text;
  for (const TRow& row : rows) {
    std::string line = row.label;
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

std::string RangeText(const TNearOptimalRange& range) {
  return (range.lowOpen ? "..." : "") + IntegerToText(range.low) + ".." + IntegerToText(range.high) +
         (range.highOpen ? "..." : "");
}

std::string ExplanationText(const TPlanInsight& insight, std::string_view sep) {
  const TPlanExplanation& e = insight.explanation;
  auto row = [&](const char* label, auto value) {
    TRow r{label, {}};
    for (int k = 0; k < kPapers; ++k) r.cells[k] = value(e.paper[k]);
    return r;
  };
  auto decimal = [&](float TPaperExplanation::*field) {
    return [field, sep](const TPaperExplanation& p) { return DecimalToText(p.*field, sep); };
  };
  const std::vector<TRow> rows = {
      {"", {"paper 1", "paper 2", "paper 3"}},
      row("bought", [](const TPaperExplanation& p) { return IntegerToText(p.quantity); }),
      row("expected demand", decimal(&TPaperExplanation::demand)),
      row("sold to own buyers", decimal(&TPaperExplanation::sold)),
      row("sold to switching buyers", decimal(&TPaperExplanation::extra)),
      row("handed back unsold", decimal(&TPaperExplanation::leftover)),
      row("unsold before switching", decimal(&TPaperExplanation::leftoverBefore)),
      row("own buyers sold out", decimal(&TPaperExplanation::shortage)),
      row("offered to other papers", decimal(&TPaperExplanation::offered)),
      row("allocation rule", [](const TPaperExplanation& p) { return IntegerToText(p.rule); }),
      row("sell-out chance, %", decimal(&TPaperExplanation::sellOutPercent)),
      row("sales revenue", decimal(&TPaperExplanation::salesRevenue)),
      row("return income", decimal(&TPaperExplanation::returnIncome)),
      row("purchase cost", decimal(&TPaperExplanation::purchaseCost)),
      row("profit", decimal(&TPaperExplanation::profit)),
  };

  std::string text = "\nplan " + IntegerToText(e.result.x[0]) + " " + IntegerToText(e.result.x[1]) + " " +
                     IntegerToText(e.result.x[2]) + ", total " + DecimalToText(e.result.total, sep) +
                     " (a day: copies, money)\n";
  text += Table(rows);
  text += "\nnear-optimal quantities (total within " +
          DecimalToText(static_cast<float>(insight.toleranceAmount), sep) + " of " +
          DecimalToText(e.result.total, sep) + ", tolerance " + ToleranceText(insight.tolerance, sep) +
          ", the other two fixed):\n";
  for (int k = 0; k < kPapers; ++k) {
    text += "paper " + IntegerToText(k + 1) + "  " + RangeText(insight.range[k]) + "\n";
  }
  return text;
}

}  // namespace gazety
