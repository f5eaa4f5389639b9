// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The words of a scenario file that cannot be opened or saved, as the
// window's error box and the page's message show them; the reason itself
// comes from words/ScenarioReason in Russian.
//
//   ScenarioOpenFailedText("плохой.gazety:2: …")
//     -> "Не удалось открыть сценарий.\nплохой.gazety:2: …"
//   ScenarioSaveFailedText("завтра.gazety", UnwritableFieldText("pok1", "…"))
//     -> "Не удалось сохранить сценарий «завтра.gazety»: текст поля pok1 не записать (…)"
#pragma once

#include <string>
#include <string_view>

namespace gazety {

inline std::string ScenarioOpenFailedText(std::string_view reason) {
  return "Не удалось открыть сценарий.\n" + std::string(reason);
}

inline std::string ScenarioSaveFailedText(std::string_view file, std::string_view why) {
  return "Не удалось сохранить сценарий «" + std::string(file) + "»: " + std::string(why);
}

inline std::string UnwritableFieldText(std::string_view field, std::string_view reason) {
  return "текст поля " + std::string(field) + " не записать (" + std::string(reason) + ")";
}

}  // namespace gazety
