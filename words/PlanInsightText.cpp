// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "words/PlanInsightText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "words/InsightLabels.h"
#include "words/InsightSpelling.h"
#include "numeric/NumberText.h"

namespace gazety {

namespace {

using TNames = std::vector<std::string>;

// The Russian unit after a fact's value.
std::string_view UnitOf(TFactKind kind) {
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

// Past this a value is shown with all its digits instead (an int64 still
// holds it after rounding).
constexpr std::int64_t kRoundedLimit = 900000000000000000;

// Scales the value to an integer count of its last decimal place, rounds that integer, then splits
// it into whole and fractional digits. 10.05 at two decimals becomes 1005, then "10" and "05".
std::string Rounded(TExtended value, int decimals, std::string_view sep) {
  TExtended scaled = value;
  std::int64_t unit = 1;
  for (int d = 0; d < decimals; ++d) {
    scaled = scaled * 10;
    unit *= 10;
  }
  // Has to come before the int64 conversion, which holds only values inside the limit; what falls
  // outside is written from the single-precision value without rounding to `decimals`.
  if (!(scaled < TExtended(kRoundedLimit) && scaled > TExtended(-kRoundedLimit)))
    return DecimalToText(static_cast<float>(value), sep);
  std::int64_t whole = TruncateToInt64(scaled);  // toward zero
  const TExtended rest = scaled - TExtended(whole);
  if (rest >= kHalf) ++whole;
  if (rest <= -kHalf) --whole;
  // The sign is read after rounding, so a small negative that rounds to zero gets no minus: -0.004
  // scales to -0.4 and truncates to 0.
  const bool negative = whole < 0;
  const std::uint64_t magnitude = negative ? static_cast<std::uint64_t>(-whole) : static_cast<std::uint64_t>(whole);
  std::string text(negative ? "-" : "");
  text += std::to_string(magnitude / static_cast<std::uint64_t>(unit));
  // With no decimals the unit is 1 and the remainder prints as the single digit "0"; the padding
  // count below would then be 0 - 1 and wrap around, so this return must stay ahead of it.
  if (decimals <= 0) return text;
  std::string fraction = std::to_string(magnitude % static_cast<std::uint64_t>(unit));
  // Restores the leading zeros the integer remainder lost, and must precede the trimming of
  // trailing ones: a remainder of 5 at two decimals is "05", not "5".
  fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += std::string(sep) + fraction;
  return text;
}

std::string MoneyText(TExtended value, std::string_view sep) { return Rounded(value, 2, sep); }
std::string CopiesText(TExtended value, std::string_view sep) { return Rounded(value, 1, sep); }

// Only chances strictly between the ends get the "less than" and "more than" wordings: 0.25 %
// reads as less than 1 %, while an exact 0 or 100 % falls through and is printed as that number.
std::string ChanceText(TExtended chance) {
  const TExtended percent = chance * 100;
  if (percent > 0 && percent < kHalf) return "меньше 1\u00A0%";
  if (percent < 100 && percent >= ExtendedFromParts(false, 199, -1)) return "больше 99\u00A0%";
  return Rounded(percent, 0, ",") + "\u00A0%";
}

namespace {

// A fact's value as a seller reads it.
std::string ReadableFact(const TExplanationFact& fact, const TPaperExplanation& p, std::string_view sep) {
  // The kind decides which member pointer of the fact is followed: `whole` for integers, `decimal`
  // for the rest. A new kind needs a case here and in UnitOf, or its value and unit come out
  // empty.
  switch (fact.kind) {
    case TFactKind::WholeCopies:
    case TFactKind::Index: return IntegerToText(p.*fact.whole);
    case TFactKind::Copies: return CopiesText(p.*fact.decimal, sep);
    case TFactKind::Percent: return Rounded(p.*fact.decimal, 0, sep);
    case TFactKind::Money: return MoneyText(p.*fact.decimal, sep);
  }
  return "";
}

// A figure of the day by day (of paper k where it is per paper) as a seller
// reads it: "худший день -24", "распродано всё в 3\u00A0% дней".
std::string DayFigureWords(const TDayByDay& days, std::size_t i, int k, std::string_view sep) {
  // The same index picks the figure here and its Russian label below, so kDayFigures and
  // kDayFigureRussian must keep the same order. `k` is passed on for figures that are per paper;
  // sentences about all the papers pass 0.
  const TDayFigure& figure = kDayFigures[i];
  std::string value;
  switch (figure.kind) {
    case TDayFigureKind::Money: value = MoneyText(DayAmount(days, figure, k), sep); break;
    case TDayFigureKind::PaperCopies: value = CopiesText(DayAmount(days, figure, k), sep); break;
    case TDayFigureKind::Chance:
    case TDayFigureKind::PaperChance: value = ChanceText(DayChance(days, figure, k)); break;
  }
  const TFactLabel& label = kDayFigureRussian[i];
  return std::string(label.text) + " " + value + std::string(label.after);
}

// Several figures in one sentence, ", " between them.
template <std::size_t N>
std::string DayFiguresWords(const TDayByDay& days, const std::array<std::size_t, N>& figures, int k,
                            std::string_view sep) {
  std::string text;
  // Each += returns the text itself, so the separator and then the figure are appended to the same
  // string; the first figure gets an empty separator.
  for (std::size_t n = 0; n < N; ++n) (text += n > 0 ? ", " : "") += DayFigureWords(days, figures[n], k, sep);
  return text;
}

// Which figures each sentence names, in its order.
constexpr std::array kSummaryFigures{DayFigureIndex("losing_chance"), DayFigureIndex("worst"), DayFigureIndex("mean")};
// Figures are looked up by key while compiling, so the sentences keep their content and order when
// the figure table is rearranged.
constexpr std::array kSpreadFigures{DayFigureIndex("p10"), DayFigureIndex("median"), DayFigureIndex("p90"),
                                    DayFigureIndex("best")};
constexpr std::array kPaperDayFigures{DayFigureIndex("sell_out_chance"), DayFigureIndex("handed_back")};

// Appends a line (GCC 12 warns falsely about "\n" + a temporary string).
void AddLine(std::string& text, const std::string& line) {
  text += '\n';
  text += line;
}

}  // namespace

std::vector<TInsightLine> PaperInsightLines(const TPaperExplanation& p, std::string_view sep) {
  std::vector<TInsightLine> lines;
  for (std::size_t i = 0; i < std::size(kPaperFacts); ++i) {
    const TExplanationFact& fact = kPaperFacts[i];
    // The allocation rule's number means nothing to a seller (the CLI's --explain names it).
    if (fact.kind == TFactKind::Index) continue;
    // The label comes from the same position as the fact, so kPaperFactRussian must run parallel
    // to kPaperFacts, including the entry for the skipped Index kind.
    lines.push_back(
        {std::string(kPaperFactRussian[i].text), ReadableFact(fact, p, sep), std::string(UnitOf(fact.kind))});
  }
  return lines;
}

std::string StoppedInsightText(const TSearchReach& reach, const TNames& names) {
  if (!reach.stopped) return "";
  // x1 counts the first paper's quantities that were searched completely, starting at 0. With x1 =
  // 123 the text says 0 to 122; with x1 = 0 no quantity is complete, and a range ending at -1 must
  // not be shown.
  const std::string tried =
      reach.x1 > 0 ? "перебраны планы с закупкой «" + PaperName(names, 0) + "» от 0 до " + IntegerToText(reach.x1 - 1)
                   : "ни одна закупка «" + PaperName(names, 0) + "» не перебрана целиком";
  return "поиск остановлен: " + tried + " из 0–" + IntegerToText(reach.bound) + " (" +
         IntegerToText(SearchedPercent(reach)) +
         "\u00A0% планов); это лучший из найденных планов, не обязательно лучший";
}

std::string PaperTooltip(const TPlanInsight& insight, int paper, std::string_view sep, const TNames& names) {
  std::string text = PaperName(names, paper) + " — ожидание за день:";
  for (const TInsightLine& line : PaperInsightLines(insight.explanation.paper[paper], sep)) {
    AddLine(text, line.label + ": " + line.value);
    // Index and money facts have no unit, and the test keeps a dangling no-break space off the end
    // of their lines.
    if (!line.unit.empty()) (text += "\u00A0") += line.unit;
  }
  if (insight.reach.stopped) AddLine(text, StoppedInsightText(insight.reach, names));
  return text;
}

std::string ToleranceInsightText(const TPlanInsight& insight, std::string_view sep) {
  const float best = insight.explanation.result.total;
  // The floor is the plan's total less a tolerance already expressed as money, whichever kind the
  // seller's setting is: 37.39 with an amount of 0.3739 leaves 37.0161, shown as 37,02.
  const TExtended floor = static_cast<TExtended>(best) - insight.toleranceAmount;
  // A stopped search has not proved its plan the best, so the percentage is then said to be of the
  // plan found.
  const std::string of = insight.reach.stopped ? "\u00A0% от найденного плана" : "\u00A0% от лучшего";
  std::string within = insight.tolerance.kind == TTolerance::Kind::Percent
                           ? Rounded(insight.tolerance.value, 2, sep) + of
                           : MoneyText(insight.tolerance.value, sep);
  return "итого не ниже " + MoneyText(floor, sep) + " (в пределах " + within + "), закупки других газет те же";
}

std::string PaperName(const std::vector<std::string>& paperNames, int k) {
  // An index outside the list yields the paper's one-based number instead of a read past the end:
  // k = 2 with two names gives "3".
  return k >= 0 && k < static_cast<int>(paperNames.size()) ? paperNames[k] : IntegerToText(k + 1);
}

const char* const kMeanDiffersText =
    "Среднее по дням не равно итого: в итого перешедшие покупатели в среднем встречают непроданные газеты в "
    "среднем, а день за днём они встречаются, только когда в один день есть и те и другие.";

std::string DaysSummaryText(const TPlanInsight& insight, std::string_view sep, const TNames& names) {
  const TDayByDay& days = insight.days;
  // The reasons for a missing view return first, since the figures are only worded when it exists.
  // `days.paper` is one-based here, hence the - 1 for PaperName.
  switch (days.unavailable) {
    case TDaysUnavailable::NegativeDays:
      return "по дням: нет, среди дней газеты «" + PaperName(names, days.paper - 1) + "» есть отрицательное число";
    case TDaysUnavailable::ZeroDays:
      return "по дням: нет, дни газеты «" + PaperName(names, days.paper - 1) + "» в сумме дают 0";
    case TDaysUnavailable::Overflow: return "по дням: нет, прибыль какого-то дня выходит за пределы чисел";
    case TDaysUnavailable::None: break;
  }
  return "по дням: " + DayFiguresWords(days, kSummaryFigures, 0, sep);
}

// Starts from the whole percents and adds decimals only while the two texts coincide. Chances of
// 3.12 % and 3.08 % both read 3, then both 3,1, and part at two decimals as 3,12 and 3,08. Equal
// chances skip the loop, and twelve decimals is the most it tries, so a smaller difference can
// still read the same.
std::string ChancesThatDiffer(TExtended chance, TExtended other, std::string_view sep) {
  std::string a = ChanceText(chance), b = ChanceText(other);
  // Rounding to whole percent hides the only difference: as many decimals as it takes.
  for (int decimals = 1; a == b && chance != other && decimals <= 12; ++decimals) {
    a = Rounded(chance * 100, decimals, sep) + "\u00A0%";
    b = Rounded(other * 100, decimals, sep) + "\u00A0%";
  }
  return a + " вместо " + b;
}

std::string WrapLines(std::string_view text, int width) {
  const auto length = [](std::string_view s) {
    int n = 0;
    // Counts the bytes that do not have the form 10xxxxxx, that is, those that start a UTF-8
    // character; a Cyrillic letter of two bytes therefore counts once.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
  };
  std::string out;
  while (true) {
    // Each input line is wrapped by itself, so existing line breaks and empty lines survive.
    // Without a further break `end` is npos, and the substr below takes all that is left.
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    std::string_view rest = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    int used = 0;
    bool first = true;
    while (!line.empty()) {
      // Only the plain space is a place to break; a no-break space stays inside its word, which
      // keeps a number together with its unit or percent sign.
      const auto space = line.find(' ');
      const std::string_view word = line.substr(0, space);
      line = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
      const int n = length(word);
      // The 1 is the space that would join the words: at width 10, words of 5 and 4 characters fit
      // exactly, while 5 and 5 need 11 and break. `first` keeps an overlong word from causing an
      // empty line before it.
      if (!first && used + 1 + n > width) {
        out += '\n';
        used = 0;
        first = true;
      }
      if (!first) {
        out += ' ';
        ++used;
      }
      out.append(word);
      used += n;
      first = false;
    }
    // Leaving before the newline is written means the output ends in a line break only if the
    // input did.
    if (end == std::string_view::npos) break;
    out += '\n';
    text = rest;
  }
  return out;
}

std::string SaferPlanText(const TPlanInsight& insight, std::string_view sep, const TNames& names) {
  const TSaferPlan& safer = insight.safer;
  const TPlanResult& plan = insight.explanation.result;
  std::string text;
  // Only the first two states return at once; the others go on to the notes about a stopped search
  // and a shortened comparison, which are added after the switch.
  switch (safer.status) {
    case TSaferPlan::TStatus::Unavailable:
    case TSaferPlan::TStatus::Stopped: return "осторожнее: нет — без вида по дням не с чем сравнить";
    case TSaferPlan::TStatus::Same:
      text = "осторожнее: нет — среди почти так же выгодных закупок ни одна не убыточна реже";
      break;
    case TSaferPlan::TStatus::Found: {
      // Positive when the safer plan earns less. Its total can also be higher, so the amount is
      // shown without a sign and the word after it gives the direction: 37.39 against 37.09 reads
      // as 0,3 less.
      const TExtended less = static_cast<TExtended>(plan.total) - safer.plan.total;
      text = "осторожнее: " + IntegerToText(safer.plan.x[0]) + ", " + IntegerToText(safer.plan.x[1]) + ", " +
             IntegerToText(safer.plan.x[2]) + " — в среднем на " + MoneyText(less < 0 ? -less : less, sep) +
             (less < 0 ? " больше" : " меньше") + ", " + std::string(LabelOf(kDayFigureRussian, "losing_chance").text) +
             " " + ChancesThatDiffer(safer.losingChance, insight.days.losingChance, sep);
      // With equal chances of a losing day that comparison shows no advantage, so the tenth
      // percentile of both plans is added to show where they differ.
      if (safer.losingChance == insight.days.losingChance) {
        text += ", " + std::string(LabelOf(kDayFigureRussian, "p10").text) + " " + MoneyText(safer.p10, sep) +
                " вместо " + MoneyText(insight.days.p10, sep);
      }
      break;
    }
  }
  if (insight.reach.stopped) text += " (относительно найденного плана)";
  if (safer.cutShort) {
    // Lists the quantities compared for each paper, so that the answer is not read as covering
    // every purchase.
    text += "; перебор сокращён: проверены только ";
    for (int k = 0; k < kPapers; ++k) {
      text += (k > 0 ? ", " : "") + PaperName(names, k) + " " + RangeText(safer.searched[k], kRangeRussian);
    }
  }
  return text;
}

std::string DetailsDaysText(const TPlanInsight& insight, std::string_view sep, const TNames& names) {
  std::string days = "День за днём (каждый день — по одному уровню спроса на газету, с долей его дней):\n" +
                     DaysSummaryText(insight, sep, names);
  const TDayByDay& d = insight.days;
  // Without a day-by-day view the summary above has already given the reason, so the figures and
  // the note on the mean are left out; the safer plan's sentence is appended in both cases, as it
  // words that state itself.
  if (d.unavailable == TDaysUnavailable::None) {
    (days += '\n') += DayFiguresWords(d, kSpreadFigures, 0, sep);
    for (int k = 0; k < kPapers; ++k)
      (days += '\n') += PaperName(names, k) + ": " + DayFiguresWords(d, kPaperDayFigures, k, sep);
    (days += '\n') += kMeanDiffersText;
  }
  (days += "\n\n") += SaferPlanText(insight, sep, names);
  // The sentence may end with a unit's own full stop ("шт.").
  if (!days.ends_with('.')) days += '.';
  return days;
}

std::string TotalTooltip(const TPlanInsight& insight, std::string_view sep, const TNames& names) {
  std::string text = "итого: " + DecimalToText(insight.explanation.result.total, sep);
  if (insight.reach.stopped) AddLine(text, StoppedInsightText(insight.reach, names));
  AddLine(text, "почти так же выгодные закупки — " + ToleranceInsightText(insight, sep) + ":");
  for (int k = 0; k < kPapers; ++k)
    AddLine(text, PaperName(names, k) + ": " + RangeText(insight.range[k], kRangeRussian));
  AddLine(text, DaysSummaryText(insight, sep, names));
  // The note explains the mean named in the summary line, so it appears only when that line holds
  // figures and not a reason for their absence.
  if (insight.days.unavailable == TDaysUnavailable::None) AddLine(text, kMeanDiffersText);
  return text;
}

std::string PlanSummaryText(const TPlanInsight& insight, std::string_view sep, const TNames& names) {
  const TPlanResult& result = insight.explanation.result;
  std::string summary = "План: " + IntegerToText(result.x[0]) + ", " + IntegerToText(result.x[1]) + ", " +
                        IntegerToText(result.x[2]) + " шт.; итого за день " + MoneyText(result.total, sep) + ".";
  // The stopped sentence comes without a full stop because the tooltips use it bare; here it
  // stands within a paragraph and gets one.
  if (insight.reach.stopped) ((summary += '\n') += StoppedInsightText(insight.reach, names)) += '.';
  summary += "\nПочти так же выгодно — " + ToleranceInsightText(insight, sep) + ":";
  for (int k = 0; k < kPapers; ++k) {
    (summary += k == 0 ? " " : "; ") += PaperName(names, k) + " " + RangeText(insight.range[k], kRangeRussian);
  }
  return summary;
}

// Takes the smallest step of 1, 2, 5 or 10 times a power of ten that reaches the raw step, then
// marks its multiples inside the range. From 0 to 37 with a minimum step of 1 the raw step is 7.4,
// the step 10, and the ticks are 0, 10, 20 and 30.
std::vector<TChartTick> ChartTicks(double low, double high, double minimumStep, std::string_view sep) {
  std::vector<TChartTick> ticks;
  const double raw = std::max((high - low) / 5.0, minimumStep);
  // Written as a negation so that NaN is turned away along with zero and negative steps; the
  // logarithm below needs a positive finite number.
  if (!(raw > 0) || !std::isfinite(raw)) return ticks;
  int exponent = static_cast<int>(std::floor(std::log10(raw)));
  const double base = std::pow(10.0, exponent);
  long long mantissa = 10;
  for (long long m : {1LL, 2LL, 5LL, 10LL}) {
    // The small allowance keeps a raw step that rounding left just above a round value from
    // jumping to the next one, for example from 2 to 5.
    if (m * base >= raw * (1 - 1e-12)) {
      mantissa = m;
      break;
    }
  }
  // Ten times a power of ten is 1 times the next power; the step stays the same and the mantissa
  // remains 1, 2 or 5.
  if (mantissa == 10) {
    mantissa = 1;
    ++exponent;
  }
  const double step = static_cast<double>(mantissa) * std::pow(10.0, exponent);
  // The allowance keeps ticks that lie on the ends of the range: in doubles 0.3 / 0.1 comes out
  // just below 3, and a bare floor would lose the tick at 0.3.
  const double first = std::ceil(low / step - 1e-9);
  const double last = std::floor(high / step + 1e-9);
  if (last - first > 50) return ticks;
  for (double i = first; i <= last; ++i) {
    const long long index = static_cast<long long>(i);
    // The position may carry binary rounding, but the label is built from integers: index 3 with
    // mantissa 5 and exponent -1 passes 15 and -1, which reads "1,5".
    ticks.push_back({i * step, TickText(index * mantissa, exponent, sep)});
  }
  return ticks;
}

std::string TickText(long long mantissa, int exponent, std::string_view sep) {
  const bool negative = mantissa < 0;
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, std::llabs(mantissa)).ptr;
  std::string digits(buffer, end);
  if (exponent >= 0) {
    // Zero takes no trailing zeros, or it would print as "000" at exponent 2.
    if (mantissa != 0) digits.append(static_cast<std::size_t>(exponent), '0');
  } else {
    const std::size_t point = static_cast<std::size_t>(-exponent);
    // Pads until one digit is left before the separator: 5 with exponent -3 becomes "0005" and
    // then "0,005".
    if (digits.size() <= point) digits.insert(0, point - digits.size() + 1, '0');
    digits.insert(digits.size() - point, sep);
    while (digits.back() == '0') digits.pop_back();
    // When all the decimals were zeros the separator is left at the end and goes too, by its full
    // length in bytes: 10 with exponent -1 passes through "1,0" and "1," to "1".
    if (digits.ends_with(sep)) digits.resize(digits.size() - sep.size());
  }
  return (negative && mantissa != 0 ? "-" : "") + digits;
}

}  // namespace gazety
