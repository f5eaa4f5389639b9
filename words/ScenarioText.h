// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// What the window says about scenario documents: the file dialogs' captions
// and filter, the question before unsaved fields are dropped, and why a
// scenario was not opened or saved. Why a file or a text was refused is
// words/ScenarioReason; window/ScenarioDocument puts these around it.
#pragma once

#include <string>
#include <string_view>

namespace gazety {

inline constexpr std::string_view kOpenScenarioCaption = "Открыть сценарий";
inline constexpr std::string_view kSaveScenarioCaption = "Сохранить сценарий";

// The file dialogs' filter: "Сценарии (*.gazety);;Все файлы (*)".
std::string ScenarioFileFilter(std::string_view extension);

// The name offered for a new document: "сценарий.gazety".
std::string SuggestedScenarioName(std::string_view extension);

// "Сохранить изменения в сценарии «today.gazety»?"
std::string SaveChangesQuestion(std::string_view fileName);

// The first line of the box when a scenario does not open; the reason
// follows on the next line.
inline constexpr std::string_view kScenarioNotOpened = "Не удалось открыть сценарий.\n";

// "Не удалось сохранить сценарий «PATH»: " and then why: the system's
// reason, or UnwritableFieldText.
std::string ScenarioNotSavedText(std::string_view path);

// "текст поля pok1 не записать (в нём перевод строки)".
std::string UnwritableFieldText(std::string_view field, std::string_view reason);

// A recent document that is gone: "Сценария «PATH» больше нет; он убран из
// списка недавних."
std::string RecentScenarioGoneText(std::string_view path);

}  // namespace gazety
