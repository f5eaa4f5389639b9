#include "window/PlanInsightText.h"

#include <charconv>
#include <cstdlib>

#include "numeric/NumberText.h"

namespace gazety {

namespace {

const char* const kCopies = "шт.";

}  // namespace

std::vector<TInsightLine> PaperInsightLines(const TPaperExplanation& p, std::string_view sep) {
  auto decimal = [sep](float value) { return DecimalToText(value, sep); };
  return {
      {"закупка в день", IntegerToText(p.quantity), kCopies},
      {"ожидаемый спрос своих покупателей", decimal(p.demand), kCopies},
      {"продано своим покупателям", decimal(p.sold), kCopies},
      {"продано перешедшим с других газет", decimal(p.extra), kCopies},
      {"сдано непроданными", decimal(p.leftover), kCopies},
      {"непроданных до перехода покупателей", decimal(p.leftoverBefore), kCopies},
      {"своим покупателям не хватило", decimal(p.shortage), kCopies},
      {"из них предложено другим газетам", decimal(p.offered), kCopies},
      {"правило распределения", IntegerToText(p.rule), ""},
      {"вероятность распродать всё", decimal(p.sellOutPercent), "%"},
      {"выручка от продаж", decimal(p.salesRevenue), ""},
      {"выручка от сдачи", decimal(p.returnIncome), ""},
      {"стоимость закупки", decimal(p.purchaseCost), ""},
      {"прибыль", decimal(p.profit), ""},
  };
}

std::string PaperTooltip(const std::string& paperName, const TPaperExplanation& paper, std::string_view sep) {
  std::string text = paperName + " — ожидание за день:";
  for (const TInsightLine& line : PaperInsightLines(paper, sep)) {
    text += "\n" + line.label + ": " + line.value;
    if (!line.unit.empty()) text += " " + line.unit;
  }
  return text;
}

std::string RangeInsightText(const TNearOptimalRange& range) {
  return (range.lowOpen ? "… " : "") + IntegerToText(range.low) + "–" + IntegerToText(range.high) +
         (range.highOpen ? " …" : "") + " " + kCopies;
}

std::string ToleranceInsightText(const TPlanInsight& insight, std::string_view sep) {
  const float best = insight.explanation.result.total;
  const float floor = static_cast<float>(static_cast<TExtended>(best) - insight.toleranceAmount);
  std::string within = insight.tolerance.kind == TTolerance::Kind::Percent
                           ? DecimalToText(static_cast<float>(insight.tolerance.value), sep) + " % от лучшего"
                           : DecimalToText(static_cast<float>(insight.tolerance.value), sep);
  return "итого не ниже " + DecimalToText(floor, sep) + " (в пределах " + within +
         "), закупки других газет те же";
}

std::string PaperName(const std::vector<std::string>& paperNames, int k) {
  return k >= 0 && k < static_cast<int>(paperNames.size()) ? paperNames[k] : IntegerToText(k + 1);
}

std::string TotalTooltip(const std::vector<std::string>& paperNames, const TPlanInsight& insight,
                         std::string_view sep) {
  std::string text = "итого: " + DecimalToText(insight.explanation.result.total, sep) +
                     "\nпочти так же выгодные закупки — " + ToleranceInsightText(insight, sep) + ":";
  for (int k = 0; k < kPapers; ++k) {
    text.append("\n").append(PaperName(paperNames, k)).append(": ").append(RangeInsightText(insight.range[k]));
  }
  return text;
}

std::string TickText(long long mantissa, int exponent, std::string_view sep) {
  const bool negative = mantissa < 0;
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::llabs(mantissa)).ptr;
  std::string digits(buffer, end);
  if (exponent >= 0) {
    if (mantissa != 0) digits.append(static_cast<std::size_t>(exponent), '0');
  } else {
    const std::size_t point = static_cast<std::size_t>(-exponent);
    if (digits.size() <= point) digits.insert(0, point - digits.size() + 1, '0');
    digits.insert(digits.size() - point, sep);
    while (digits.back() == '0') digits.pop_back();
    if (digits.ends_with(sep)) digits.resize(digits.size() - sep.size());
  }
  return (negative && mantissa != 0 ? "-" : "") + digits;
}

}  // namespace gazety
