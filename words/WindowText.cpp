// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "words/WindowText.h"

#include "engine/LongSearch.h"
#include "numeric/NumberText.h"

namespace gazety {

// Composes the Russian texts the window shows around a plan: its caption, the notice of a long
// search, and the marks and sentences for a plan that is stopped or out of date. The functions
// keep no state and return new strings.
std::string WindowCaptionText(std::string_view fileName, bool modified, std::string_view mark, std::string_view note) {
  std::string caption;
  // The asterisk and the dash belong to the file name, so without one `modified` has no effect.
  if (!fileName.empty()) caption.append(fileName).append(modified ? "*" : "").append(" — ");
  caption.append(kProgramName);
  if (!mark.empty()) caption.append(": ").append(mark);
  if (!note.empty()) caption.append(": ").append(note);
  return caption;
}

namespace {

// "около 3 ч", "около 21 года", "больше 2000000000 лет".
std::string RussianDuration(const TAboutDuration& about) {
  // Tested first, so the count and unit are not read for a duration beyond the limit.
  if (about.beyond) return "больше 2000000000 лет";
  const std::uint64_t n = about.count;
  std::string unit;
  switch (about.unit) {
    // 21 leaves 1 by ten and 21 by a hundred, so it takes "года"; 11 and 111 leave 11 by a hundred
    // and take "лет".
    case TDurationUnit::Year:
      // "около" takes the genitive: около 1 года, около 21 года, около 5 лет.
      unit = n % 10 == 1 && n % 100 != 11 ? "года" : "лет";
      break;
    case TDurationUnit::Day: unit = "сут."; break;
    case TDurationUnit::Hour: unit = "ч"; break;
    case TDurationUnit::Minute: unit = "мин"; break;
    case TDurationUnit::Second: unit = "с"; break;
  }
  // The count is narrowed to 32 bits for IntegerToText, so it must fit. The no-break space keeps
  // number and unit on one line.
  return "около " + IntegerToText(static_cast<std::int32_t>(n)) + "\u00A0" + unit;
}

}  // namespace

// The bound serves twice: narrowed to 32 bits for display, and in full with `threads` for the
// estimate in seconds, which is rounded to a duration and worded by RussianDuration.
std::string LongSearchText(std::int64_t searchBound, unsigned threads) {
  return "перебор по одному плану (спрос до " + IntegerToText(static_cast<std::int32_t>(searchBound)) +
         "\u00A0шт.) — " + RussianDuration(AboutDurationOf(PlanByPlanSeconds(searchBound, threads))) +
         "; Esc — остановить";
}

std::string StoppedPlanMark() { return "поиск остановлен — план не окончательный"; }

std::string EarlierPlanMark() { return "результаты — для прежних значений полей"; }

std::string StoppedOrderText(const TSearchReach& reach) {
  return "Поиск остановлен на " + IntegerToText(SearchedPercent(reach)) +
         "\u00A0% планов: это лучший из найденных планов, полный расчёт может найти выгоднее.";
}

// A const pointer at namespace scope is local to its file by default; the header's extern
// declarations make these three visible elsewhere.
const char* const kDetailsRunningText = "Идёт расчёт; ниже — предыдущий план.";
const char* const kDetailsOldPlanText =
    "Этот план рассчитан для прежних значений полей, а не для тех, что в окне сейчас; "
    "нажмите «<max> за T», чтобы рассчитать заново.";
const char* const kDetailsNoPlanText = "Расчёт ещё не выполнен: нажмите «<max> за T».";

}  // namespace gazety
