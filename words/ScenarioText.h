// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// What the window says about scenario documents: the file dialogs' captions
// and filter, the question before unsaved fields are dropped, and a recent
// document that is gone. Why a scenario was not opened or saved is
// words/DocumentText (the page says it alike), why a file or a text was
// refused words/ScenarioReason; window/ScenarioDocument puts these around it.
#pragma once

#include <string>
#include <string_view>

namespace gazety {

// The open dialog's caption; the save dialog's is the menu's
// kSaveScenarioAction (words/MenuText.h).
inline constexpr std::string_view kOpenScenarioCaption = "Открыть сценарий";

// The file dialogs' filter: "Сценарии (*.gazety);;Все файлы (*)".
std::string ScenarioFileFilter(std::string_view extension);

// "Сохранить изменения в сценарии «today.gazety»?"
std::string SaveChangesQuestion(std::string_view fileName);

// A recent document that is gone: "Сценария «PATH» больше нет; он убран из
// списка недавних."
std::string RecentScenarioGoneText(std::string_view path);

}  // namespace gazety
