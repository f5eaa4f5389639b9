/*
 * Turns a computed plan insight into plain UTF-8 strings, with no state kept between calls. The
 * path starts at a table of facts: PaperInsightLines formats each entry, and PaperTooltip joins
 * those same lines, so both follow the table's order. TotalTooltip wraps ToleranceInsightText in
 * the same way and adds one range per paper. TickText stands apart and works on decimal digits
 * alone.
 */
#include "window/PlanInsightText.h"

#include <charconv>
#include <cstdlib>

#include "engine/InsightSpelling.h"
#include "numeric/NumberText.h"

namespace gazety {

namespace {

// The Russian unit after a fact's value.
std::string_view UnitOf(TFactKind kind) {
  // No default label, so a compiler can warn when a new kind is added here without a unit.
  switch (kind) {
    case TFactKind::WholeCopies:
    case TFactKind::Copies: return "шт.";
    case TFactKind::Percent: return "%";
    case TFactKind::Index:
    case TFactKind::Money: return "";
  }
  return "";
}

}  // namespace

std::vector<TInsightLine> PaperInsightLines(const TPaperExplanation& p, std::string_view sep) {
  std::vector<TInsightLine> lines;
  for (const TExplanationFact& fact : kPaperFacts) {
    lines.push_back({std::string(fact.russian), FactText(fact, p, sep), std::string(UnitOf(fact.kind))});
  }
  return lines;
}

std::string PaperTooltip(const std::string& paperName, const TPaperExplanation& paper, std::string_view sep) {
  std::string text = paperName + " — ожидание за день:";
  for (const TInsightLine& line : PaperInsightLines(paper, sep)) {
    text += "\n" + line.label + ": " + line.value;
    if (!line.unit.empty()) text += " " + line.unit;
  }
  return text;
}

std::string ToleranceInsightText(const TPlanInsight& insight, std::string_view sep) {
  const float best = insight.explanation.result.total;
  // Subtracted in long double and rounded to float once, so the bound is printed as a float, like
  // the total it is derived from.
  const float floor = static_cast<float>(static_cast<long double>(best) - insight.toleranceAmount);
  std::string within = ToleranceText(insight.tolerance, sep, " % от лучшего");
  return "итого не ниже " + DecimalToText(floor, sep) + " (в пределах " + within +
         "), закупки других газет те же";
}

std::string TotalTooltip(const std::vector<std::string>& paperNames, const TPlanInsight& insight,
                         std::string_view sep) {
  std::string text = "итого: " + DecimalToText(insight.explanation.result.total, sep) +
                     "\nпочти так же выгодные закупки — " + ToleranceInsightText(insight, sep) + ":";
  for (int k = 0; k < kPapers; ++k) {
    // A paper without a name is called by its number from 1: with two names given, the third line
    // starts with "3".
    const std::string& name = k < static_cast<int>(paperNames.size()) ? paperNames[k] : IntegerToText(k + 1);
    text += "\n" + name + ": " + RangeText(insight.range[k], kRangeRussian);
  }
  return text;
}

std::string TickText(long long mantissa, int exponent, std::string_view sep) {
  const bool negative = mantissa < 0;
  // The magnitude of a long long has at most 19 digits, so to_chars does not run out of room.
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::llabs(mantissa)).ptr;
  std::string digits(buffer, end);
  // Zero gets no extra zeros: 0 with exponent 2 stays "0", while 5 becomes "500".
  if (exponent >= 0) {
    if (mantissa != 0) digits.append(static_cast<std::size_t>(exponent), '0');
  } else {
    const std::size_t point = static_cast<std::size_t>(-exponent);
    // Pads with zeros until one digit is left before the separator: 5 with exponent -2 becomes
    // "005", then "0,05".
    if (digits.size() <= point) digits.insert(0, point - digits.size() + 1, '0');
    digits.insert(digits.size() - point, sep);
    while (digits.back() == '0') digits.pop_back();
    // Once the trailing zeros are gone a bare separator may be left: 300 with exponent -2 goes
    // from "3,00" to "3," and then "3".
    if (digits.ends_with(sep)) digits.resize(digits.size() - sep.size());
  }
  return (negative && mantissa != 0 ? "-" : "") + digits;
}

}  // namespace gazety
