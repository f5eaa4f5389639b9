// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/WindowText.h"

#include "numeric/NumberText.h"

namespace gazety {

std::string WindowCaptionText(std::string_view fileName, bool modified, bool stopped) {
  std::string caption;
  if (!fileName.empty()) caption.append(fileName).append(modified ? "*" : "").append(" — ");
  caption.append(kProgramName);
  if (stopped) caption.append(": ").append(StoppedPlanMark());
  return caption;
}

std::string StoppedPlanMark() { return "поиск остановлен — план не окончательный"; }

std::string StoppedOrderText(const TSearchReach& reach) {
  return "Поиск остановлен на " + IntegerToText(SearchedPercent(reach)) +
         "\u00A0% планов: это лучший из найденных планов, полный расчёт может найти выгоднее.";
}

const char* const kDetailsRunningText = "Идёт расчёт; ниже — предыдущий план.";
const char* const kDetailsOldPlanText =
    "Этот план рассчитан для прежних значений полей, а не для тех, что в окне сейчас; "
    "нажмите «<max> за T», чтобы рассчитать заново.";
const char* const kDetailsNoPlanText = "Расчёт ещё не выполнен: нажмите «<max> за T».";

}  // namespace gazety
