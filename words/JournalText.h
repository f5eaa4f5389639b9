// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The Russian words of the sales journal as the seller reads them in the
// journal window: its captions and commands, the weekdays, the week table
// as copied text, what the data cannot see and the days against the plan.
// Money is rounded to two decimals, as in the plan's insight.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "journal/JournalReview.h"

namespace gazety::journal_words {

inline constexpr std::string_view kTitle = "Журнал продаж";
inline constexpr std::string_view kMenuEntry = "Журнал продаж…";
inline constexpr std::string_view kDate = "дата";
inline constexpr std::string_view kBought = "куплено";
inline constexpr std::string_view kReturned = "сдано";
inline constexpr std::string_view kToday = "Сегодня";
inline constexpr std::string_view kDelete = "Удалить день";
inline constexpr std::string_view kUndo = "Отменить";
inline constexpr std::string_view kOpen = "Открыть журнал…";
inline constexpr std::string_view kSave = "Сохранить журнал";
inline constexpr std::string_view kSaveAs = "Сохранить журнал как…";
inline constexpr std::string_view kImport = "Импорт CSV…";
inline constexpr std::string_view kExport = "Экспорт CSV…";
inline constexpr std::string_view kFill = "Заполнить спрос из журнала";
inline constexpr std::string_view kWeekTable = "План на неделю";
inline constexpr std::string_view kCopyWeek = "Копировать неделю";
inline constexpr std::string_view kPrintWeek = "Печать недели…";
inline constexpr std::string_view kDays = "дни:";
inline constexpr std::string_view kEveryDay = "все дни";
inline constexpr std::string_view kWeeks = "последние недели (0 — все):";
inline constexpr std::string_view kWeekday = "день недели";
inline constexpr std::string_view kTotal = "итого";
inline constexpr std::string_view kCsvFilter = "Журнал продаж (*.csv);;Все файлы (*)";
inline constexpr std::string_view kActual = "фактически";
inline constexpr std::string_view kExpected = "план";
inline constexpr std::string_view kByDays = "по дням";
// The week table no longer holds the main window's fields; it is being
// computed again.
inline constexpr std::string_view kWeekStale = "Поля главного окна изменились — план на неделю пересчитывается…";
// A day whose returns are not yet known (its «сдано» empty, its date grey):
// the tooltip of both.
inline constexpr std::string_view kOpenDay = "день не закрыт: впишите, сколько сдано, — до тех пор он не считается";
inline constexpr std::string_view kNoDays = "В журнале нет дней.";
inline constexpr std::string_view kSoldOutAt = "распродано в";
inline constexpr std::string_view kHours = "часы работы:";
inline constexpr std::string_view kAcceptShare = "Принять долю";

// A paper never stocked on a weekday (the week table's mark).
inline constexpr std::string_view kNotStocked = "не продаётся в этот день";
inline constexpr std::array<std::string_view, 7> kNotStockedOn = {
    "по понедельникам", "по вторникам", "по средам", "по четвергам", "по пятницам", "по субботам", "по воскресеньям"};

inline constexpr std::array<std::string_view, 7> kWeekdays = {"понедельник", "вторник", "среда",      "четверг",
                                                              "пятница",     "суббота", "воскресенье"};

// The week could not be computed: a main window's field does not read as a
// number. "План на неделю не рассчитан: в поле «известия, покупка» главного
// окна «abc» — не число."
std::string WeekFieldProblemText(std::string_view field, std::string_view text);

// The week is not computed here: its search would go plan by plan.
// "План на неделю не рассчитан: " + the main window's note on such a search.
std::string WeekTooLongText(std::string_view longSearch);

// The question before unsaved days are dropped (opening another journal,
// closing the window, quitting): "Сохранить изменения в журнале «days.csv»?";
// `fileName` empty: a journal not yet saved.
std::string UnsavedQuestionText(std::string_view fileName);

// The bad value of a cell: "дата: 2026-02-30 — не дата ГГГГ-ММ-ДД".
std::string BadDateText(std::string_view text);
std::string BadCountText(std::string_view column, std::string_view text);
std::string MoreReturnedText(std::string_view paper);
std::string DateTwiceText(std::string_view date);
// The minute of a sell-out: "известия, распродано в: «11.40» — не время ЧЧ:ММ".
std::string BadTimeText(std::string_view column, std::string_view text);
std::string SoldOutWithReturnsText(std::string_view paper);
std::string SoldOutNothingBoughtText(std::string_view paper);
std::string SoldOutOutsideHoursText(std::string_view paper, std::string_view time, std::string_view hours);
// "«7-19» — не часы работы ЧЧ:ММ-ЧЧ:ММ", or the first day outside them.
std::string BadHoursText(std::string_view text);
std::string HoursExcludeDayText(std::string_view hours, std::string_view date);

// The switching share the journal shows, for the window's proposal:
// "доля переключения по журналу: 43 % (от 35 до 51 %, 30 дн. у распродаж
// других газет)" or why it cannot be told yet.
std::string SwitchingShareText(const TSwitchingShare& share);

// "понедельник: известия 20 шт., правда 15 шт., SPID-инфо 20 шт.; итого 37,39",
// one line a weekday (a '*' after a paper whose weekday took every weekday's
// days), then the note on the '*'.
std::string WeekText(const std::array<TWeekdayPlan, 7>& week, const std::vector<std::string>& paperNames,
                     std::string_view separator);

// "правда: по воскресеньям в журнале не продавалась — спрос 0":
// a paper never stocked on the weekday (TPaperDemand::notStocked).
std::string NotStockedText(std::string_view paperName, int weekday);

// What the journal says beside the plan: the days against the plan ("за 30
// дней в среднем 29,40 в день; план ждёт 31,68 по дням (37,39 по модели);
// распродано в 40 % дней"), then one line per blind spot with its learning
// order.
std::string ReviewText(const TJournalReport& report, const std::vector<std::string>& paperNames,
                       std::string_view separator);

}  // namespace gazety::journal_words
