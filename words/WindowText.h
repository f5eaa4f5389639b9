// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The window's own words around the plan: the program's name for captions
// and message-box titles, the caption with a document and with a stopped
// search, and the marks a plan carries when it is not the finished plan of
// the fields shown (in the details window, on the copied and printed order).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "insight/PlanInsight.h"

namespace gazety {

// The program's name as a seller reads it (the desktop entry's Russian name).
inline constexpr std::string_view kProgramName = "Газеты";

// The main window's caption beyond the form's own: "today.gazety* — Газеты",
// then `mark` where given (StoppedPlanMark, EarlierPlanMark) after ": ".
// `fileName` empty: no document.
// `note`, where given, follows as the caption's last part (a long search).
std::string WindowCaptionText(std::string_view fileName, bool modified, std::string_view mark,
                              std::string_view note = {});

// While a search goes plan by plan (demand above the tables' limit), the
// caption says so at once, with about how long it takes on `threads`:
// "перебор по одному плану (спрос до 2000000 шт.) — около 3 ч; Esc — остановить".
std::string LongSearchText(std::int64_t searchBound, unsigned threads);

// The short mark of a stopped search's plan: "поиск остановлен — план не окончательный".
std::string StoppedPlanMark();

// The short mark of result fields that still show the plan of earlier
// fields (a field typed over or filled from the journal since, a run stopped
// or failed before it wrote a plan): "результаты — для прежних значений полей".
std::string EarlierPlanMark();

// One sentence on a stopped search's plan for the order: how far it got and
// that a completed search may find a better one.
std::string StoppedOrderText(const TSearchReach& reach);

// The details window's first line when its plan is not the one the main
// window shows: an older plan while a run is under way, or after the fields
// changed.
extern const char* const kDetailsRunningText;
extern const char* const kDetailsOldPlanText;
// Before any run that left a plan.
extern const char* const kDetailsNoPlanText;

// Renaming the papers: the menu entry, the dialog's caption and each
// field's label ("Газета 1"), and its note.
inline constexpr std::string_view kPaperNamesMenuEntry = "Названия газет…";
inline constexpr std::string_view kPaperNamesCaption = "Названия газет";
inline constexpr std::string_view kPaperNameLabel = "Газета";
inline constexpr std::string_view kPaperNamesNote =
    "Названия сохраняются в сценарии и стоят в подсказках, заказе и журнале.";

}  // namespace gazety
