// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The page's own words, where it has no window to stand in for it: what
// the status line says while a search runs and after a stop, the question
// before a new scenario, the charts' axis titles and what the page says
// when its calculating module cannot load. The page's module hands them
// over with the field table (web/GazetyModule.cpp); placeholders in braces
// are filled in by the page.
#pragma once

#include <string_view>

namespace gazety {

// While a search runs, every second: {seconds} since the click, {paper} the
// first paper's name, {position} and {maximum} the progress bar.
inline constexpr std::string_view kPageSearchingText =
    "идёт поиск, {seconds} с: закупок «{paper}» проверено {position} из {maximum}";
// The same with the best plan written so far ({plan}: "20, 15, 20").
inline constexpr std::string_view kPageSearchingPlanText = "; лучший план пока {plan} шт., итого {total}";
// The plan beside the button ({plan}: "известия 20 · правда 15 · SPID-инфо 20").
inline constexpr std::string_view kPagePlanBesideText = "{plan} шт.; итого {total}";
// After a stop, with the plan found so far in the fields, and before any.
inline constexpr std::string_view kPageStoppedText = "поиск остановлен: показан лучший из найденных планов";
inline constexpr std::string_view kPageStoppedNoPlanText =
    "поиск остановлен до первого плана: поля результатов не заполнены";
// «Новый сценарий» asks before the fields and the kept scenario go.
inline constexpr std::string_view kPageNewScenarioQuestion =
    "Вернуть все поля к начальным значениям? Введённый сценарий и последние результаты будут стёрты "
    "(сохраните его сначала, если он нужен).";
// The order offered only for the plan the fields show, as the window's
// menu entries are.
inline constexpr std::string_view kPageNoOrderText =
    "Заказа нет: поля не показывают готовый план. Нажмите «<max> за T».";
inline constexpr std::string_view kPageOrderCopiedText = "заказ скопирован";
// The charts' axis titles; the day chart's x title is the order's profit
// heading, kProfitHeading (words/OrderText.h).
inline constexpr std::string_view kPageProfitChartX = "закупка газеты, шт.";
inline constexpr std::string_view kPageProfitChartY = "итого за день";
inline constexpr std::string_view kPageDayChartY = "доля дней с меньшей прибылью";

// The page's own captions and names for screen readers: its stop button,
// the document's name before any is opened, what opening one says, the
// paper name's button, the explanation table's first column, the day
// chart's mark of the total, the charts', the bar's, the commands' and the
// order's names, and a demand level's field ("известия, спрос 3: штук").
inline constexpr std::string_view kPageStopCaption = "Стоп";
// The document's name is the window's too: what its save dialog offers.
inline constexpr std::string_view kPageFileName = "сценарий.gazety";
inline constexpr std::string_view kPageOpenedText = "открыт {file}";
inline constexpr std::string_view kPageRenameText = "переименовать газету";
inline constexpr std::string_view kPageDayColumn = "за день";
inline constexpr std::string_view kPageTotalMark = "итого";
inline constexpr std::string_view kPageProfitChartLabel = "итого по закупке каждой газеты";
inline constexpr std::string_view kPageDayChartLabel = "вероятность дня с прибылью меньше суммы";
inline constexpr std::string_view kPageProgressLabel = "ход поиска";
inline constexpr std::string_view kPageCommandsLabel = "сценарий";
inline constexpr std::string_view kPageOrderLabel = "заказ";
inline constexpr std::string_view kPageDemandLevelLabel = "{paper}, спрос {level}: {caption}";

// The page's journal section: the seller's days kept in the browser.
// {paper} a paper's name, {date} a date, {days} a count of days, {file} a
// file's name, {weekday} tomorrow's weekday.
inline constexpr std::string_view kPageJournalTodayTitle = "Сегодня";
inline constexpr std::string_view kPageJournalSoldOut = "распродано";
inline constexpr std::string_view kPageJournalSoldOutMarked = "распродано ✓";
// «распродано» at a minute the journal cannot hold ({reason}: the journal's
// reason, e.g. outside the opening hours): the day is a sell-out all the same.
inline constexpr std::string_view kPageJournalSoldOutNoMinute = "{reason} — записано «распродано» без минуты";
inline constexpr std::string_view kPageJournalSaveDay = "Записать день";
inline constexpr std::string_view kPageJournalSaved = "записано в журнал: {date}";
inline constexpr std::string_view kPageJournalNotSaved = "не записано: браузер не даёт хранить данные ({reason})";
inline constexpr std::string_view kPageJournalDeleted = "день {date} удалён";
inline constexpr std::string_view kPageJournalEdit = "Изменить";
inline constexpr std::string_view kPageJournalPastDays = "Прошлые дни ({days})";
inline constexpr std::string_view kPageJournalOpenMark = "не закрыт";
inline constexpr std::string_view kPageJournalImported = "из {file} добавлено дней: {days}";
inline constexpr std::string_view kPageJournalImportTitle = "Импорт журнала";
inline constexpr std::string_view kPageJournalFileName = "журнал.csv";
inline constexpr std::string_view kPageJournalShare = "Отправить";
inline constexpr std::string_view kPageJournalFilled = "спрос заполнен из журнала: дней {days}";
inline constexpr std::string_view kPageJournalTomorrow = "Заказ на завтра, {weekday}";
inline constexpr std::string_view kPageJournalNoTomorrow = "Заказа на завтра пока нет: в журнале нет закрытых дней.";
inline constexpr std::string_view kPageJournalChartLabel = "прибыль по дням журнала против плана";
inline constexpr std::string_view kPageJournalKept =
    "Дни журнала хранятся только в этом браузере на этом телефоне (хранилище сайта). Перед сменой телефона, "
    "браузера или очисткой данных сохраните журнал кнопкой «{export}» и откройте файл на новом месте "
    "кнопкой «{import}».";
inline constexpr std::string_view kPageJournalKeptDurable = "Браузер обещал не стирать эти данные сам.";
// A journal whose columns the page's days cannot hold all of: refused,
// nothing lost.
inline constexpr std::string_view kPageJournalNotKept =
    "в журнале есть данные, которые страница не хранит; откройте его в программе на компьютере";
inline constexpr std::string_view kPageJournalOtherTab = "журнал изменён в другой вкладке — показаны все дни";

}  // namespace gazety
