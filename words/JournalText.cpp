// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "words/JournalText.h"

#include <cmath>

#include "journal/JournalDemand.h"
#include "numeric/NumberText.h"
#include "words/PlanInsightText.h"

namespace gazety::journal_words {

std::string UnsavedQuestionText(std::string_view fileName) {
  if (fileName.empty()) return "Сохранить изменения в журнале продаж?";
  return "Сохранить изменения в журнале «" + std::string(fileName) + "»?";
}

std::string WeekFieldProblemText(std::string_view field, std::string_view text) {
  return "План на неделю не рассчитан: в поле «" + std::string(field) + "» главного окна «" + std::string(text) +
         "» — не число.";
}

// `longSearch` lands in the middle of the sentence, with " в главном окне." after it, so it must
// come without a closing full stop.
std::string WeekTooLongText(std::string_view longSearch) {
  return "План на неделю не рассчитан: " + std::string(longSearch) + " в главном окне.";
}

// The caption is fixed to kDate, whereas BadCountText and BadTimeText are told which column they
// speak of.
std::string BadDateText(std::string_view text) {
  return std::string(kDate) + ": «" + std::string(text) + "» — не дата ГГГГ-ММ-ДД";
}

// The limits are written out in the text and nothing is checked here, so a change to the accepted
// range has to be repeated in these words.
std::string BadCountText(std::string_view column, std::string_view text) {
  return std::string(column) + ": «" + std::string(text) + "» — не целое число от 0 до 999999999";
}

std::string MoreReturnedText(std::string_view paper) { return std::string(paper) + ": сдано больше, чем куплено"; }

std::string BadTimeText(std::string_view column, std::string_view text) {
  return std::string(column) + ": «" + std::string(text) + "» — не время ЧЧ:ММ";
}

std::string SoldOutWithReturnsText(std::string_view paper) {
  return std::string(paper) + ": время распродажи — только для дня, когда ничего не сдано";
}

std::string SoldOutNothingBoughtText(std::string_view paper) {
  return std::string(paper) + ": время распродажи в день, когда ничего не куплено";
}

std::string SoldOutOutsideHoursText(std::string_view paper, std::string_view time, std::string_view hours) {
  return std::string(paper) + ": " + std::string(time) + " — вне часов работы " + std::string(hours);
}

std::string BadHoursText(std::string_view text) {
  return "«" + std::string(text) + "» — не часы работы ЧЧ:ММ-ЧЧ:ММ (открытие раньше закрытия)";
}

// The text says that the former hours were kept; it is true only if the caller has not put the new
// ones in force.
std::string HoursExcludeDayText(std::string_view hours, std::string_view date) {
  return "часы " + std::string(hours) + " не годятся: " + std::string(date) +
         " распродано вне их; часы оставлены прежними";
}

// Three outcomes, tried in this order: a share with its bounds, days that fit any share equally
// well, and too few days to tell. The last one prints each required minimum beside the count the
// journal has, so the seller sees what is lacking.
std::string SwitchingShareText(const TSwitchingShare& share) {
  if (share.known) {
    // The bounds are rounded outwards, so that the printed range still covers the real one: 0.354
    // to 0.506 reads "от 35 до 51 %". The 1e-9 absorbs binary rounding: 0.29 * 100 may come out
    // just under 29 and would otherwise be floored to 28, and a high end just over 7 would become
    // 8.
    return "доля переключения по журналу: " + IntegerToText(share.percent) + " % (от " +
           IntegerToText(static_cast<std::int32_t>(std::floor(share.low * 100 + 1e-9))) + " до " +
           IntegerToText(static_cast<std::int32_t>(std::ceil(share.high * 100 - 1e-9))) + " %, " +
           IntegerToText(share.days) + " дн. у распродаж других газет)";
  }
  if (share.fitsAny) {
    return "доля переключения: по " + IntegerToText(share.days) +
           " дн. у распродаж других газет журнал её не различает (подходит любая от 0 до 100 %)";
  }
  return "доля переключения: журналу нужно не меньше " + IntegerToText(kShareMinDays) +
         " дней, когда одна газета распродана с отмеченным временем, а у другой остались экземпляры (есть " +
         IntegerToText(share.days) + "), и по " + IntegerToText(kShareMinUsualDays) +
         " обычных дней каждой газеты (есть " + IntegerToText(share.usualDays) + ")";
}

std::string DateTwiceText(std::string_view date) { return "день " + std::string(date) + " уже есть в журнале"; }

// Writes one line for each element of `week`, in the order given, and collects on the way whether
// a '*' was set, so that its note appears once at the end however many papers carry it.
std::string WeekText(const std::array<TWeekdayPlan, 7>& week, const std::vector<std::string>& paperNames,
                     std::string_view separator) {
  std::string text;
  bool anyFallback = false;
  for (const TWeekdayPlan& day : week) {
    // `weekday` counts from 1 for Monday, while kWeekdays starts at 0.
    text += std::string(kWeekdays[static_cast<std::size_t>(day.weekday - 1)]) + ":";
    // `plan` is dereferenced further down, so a day without one ends here, with its error in
    // brackets if there is any. Its papers are not looked at, and a fallback among them brings no
    // note, as no '*' was printed for it.
    if (!day.plan) {
      text += " нет плана" + (day.error.empty() ? std::string() : " (" + day.error + ")") + "\n";
      continue;
    }
    for (int k = 0; k < kPapers; ++k) {
      const TPaperDemand& paper = day.demand.paper[static_cast<std::size_t>(k)];
      anyFallback = anyFallback || paper.fallback;
      text += (k == 0 ? " " : ", ") + PaperName(paperNames, k) + (paper.fallback ? "*" : "") + " " +
              IntegerToText(day.plan->x[static_cast<std::size_t>(k)]) + " шт." +
              (paper.notStocked ? " (" + std::string(kNotStocked) + ")" : "");
    }
    text += "; итого " + MoneyText(day.plan->total, separator) + "\n";
  }
  if (anyFallback) {
    text += "* меньше " + IntegerToText(kWeekdayMinDays) + " таких дней в журнале: взяты дни всей недели\n";
  }
  return text;
}

// `weekday` must be 1 to 7: a 0, which stands for no single weekday, would index outside
// kNotStockedOn. ReviewText tests for it before calling.
std::string NotStockedText(std::string_view paperName, int weekday) {
  return std::string(paperName) + ": " + std::string(kNotStockedOn[static_cast<std::size_t>(weekday - 1)]) +
         " в журнале не продавалась — спрос 0";
}

// Builds the text from independent blocks, each left out when the report has nothing for it, so
// the result can be empty. Every block ends its own lines with a newline.
std::string ReviewText(const TJournalReport& report, const std::vector<std::string>& paperNames,
                       std::string_view separator) {
  std::string text;
  for (int k = 0; k < kPapers; ++k) {
    if (report.demand.paper[static_cast<std::size_t>(k)].notStocked && report.demand.filter.weekday != 0)
      text += NotStockedText(PaperName(paperNames, k), report.demand.filter.weekday) + "\n";
  }
  const TDaysAgainstPlan& days = report.days;
  // Besides dropping an empty summary, this test keeps `n` above zero for the divisions below.
  if (!days.days.empty()) {
    const auto n = static_cast<std::int64_t>(days.days.size());
    text += "за " + IntegerToText(static_cast<std::int32_t>(n)) + " дн. в среднем " + MoneyText(days.mean, separator) +
            " в день";
    // The journal's mean stands without a plan; the expectation is added only when there is one.
    // The figure by days comes first if known, with the model's in brackets, otherwise the model's
    // stands alone.
    if (report.planKnown) {
      text += "; план ждёт ";
      text += report.byDaysKnown ? MoneyText(report.expectedByDays, separator) + " по дням (" +
                                       MoneyText(report.expectedTotal, separator) + " по модели)"
                                 : MoneyText(report.expectedTotal, separator) + " по модели";
    }
    // The division is done in TExtended, as whole numbers would give 0: 12 sold-out days of 30
    // make 0.4, written as 40 %.
    text += "; распродано в " + ChanceText(static_cast<TExtended>(days.soldOutDays) / static_cast<TExtended>(n)) +
            " дней\n";
    // Sets the plan's 10 % and 90 % marks against the share of journal days beyond them. If the
    // days followed the plan, each share would be near 10 %.
    if (report.byDaysKnown) {
      text += "худшие 10 % дней плана — ниже " + MoneyText(report.p10, separator) + ", лучшие — выше " +
              MoneyText(report.p90, separator) + "; в журнале ниже " +
              ChanceText(static_cast<TExtended>(report.daysBelowP10) / static_cast<TExtended>(n)) + " дней, выше " +
              ChanceText(static_cast<TExtended>(report.daysAboveP90) / static_cast<TExtended>(n)) + "\n";
    }
  }
  for (int k = 0; k < kPapers; ++k) {
    const TBlindSpot& spot = report.blind[static_cast<std::size_t>(k)];
    if (!report.planKnown || !spot.blind) continue;
    const TPaperDemand& paper = report.demand.paper[static_cast<std::size_t>(k)];
    text += PaperName(paperNames, k) + ": распродано в " + IntegerToText(paper.sellOuts) + " из " +
            IntegerToText(paper.days) + " дней, спрос выше " + IntegerToText(spot.largestSeen) +
            " шт. журнал не видел. Пробный заказ: " + IntegerToText(spot.learningOrder) + " шт. на " +
            IntegerToText(spot.learningDays) + " дн.";
    // The last "дн." already ends in a full stop as an abbreviation, so the cost can follow after
    // a comma, and without a cost the sentence is still closed.
    if (spot.costKnown) {
      text += ", это стоит не больше " + MoneyText(spot.costPerDay, separator) + " в день (" +
              MoneyText(spot.cost, separator) + " всего)";
    }
    text += "\n";
  }
  if (report.sellOutTimes) {
    // What the sell-out minutes stand for, and the share they show.
    for (int k = 0; k < kPapers; ++k) {
      const TPaperDemand& paper = report.demand.paper[static_cast<std::size_t>(k)];
      if (paper.days == 0) continue;
      text += PaperName(paperNames, k) + ": распродано со временем " + IntegerToText(paper.timedSellOuts) + " дн.";
      // Copies and demand are given only when some sell-out has its minute; otherwise there is
      // nothing to compare.
      if (paper.timedSellOuts > 0) {
        text += " (куплено " + DecimalToText(static_cast<float>(paper.timedCopies), separator) +
                " шт., спрос по времени распродажи " + DecimalToText(static_cast<float>(paper.timedDemand), separator) +
                " шт.)";
      }
      text += ", без времени " + IntegerToText(paper.sellOuts) + " дн.\n";
    }
    // Outside the loop because the report holds one share, not one for each paper.
    text += SwitchingShareText(report.share) + "\n";
  }
  return text;
}

}  // namespace gazety::journal_words
