// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The entries of the main window's menu (window/WindowActions adds them,
// with their keys; the page names its commands alike through its module,
// web/GazetyModule.cpp) and of the plan's details window. The entries for
// the papers' names and the journal are words/WindowText and
// words/JournalText.
#pragma once

#include <string_view>

namespace gazety {

inline constexpr std::string_view kPlanDetailsAction = "Подробнее о плане…";
inline constexpr std::string_view kOpenScenarioAction = "Открыть сценарий…";
inline constexpr std::string_view kRecentScenariosMenu = "Недавние сценарии";
inline constexpr std::string_view kSaveScenarioAction = "Сохранить сценарий";
inline constexpr std::string_view kSaveScenarioAsAction = "Сохранить сценарий как…";
inline constexpr std::string_view kNewScenarioAction = "Новый сценарий";
inline constexpr std::string_view kCopyOrderAction = "Копировать заказ";
inline constexpr std::string_view kPrintOrderAction = "Печать заказа…";
inline constexpr std::string_view kOrderSettingsAction = "Реквизиты заказа…";

// The details window: its caption and its one action.
inline constexpr std::string_view kDetailsCaption = "Подробнее о плане";
inline constexpr std::string_view kCloseEntry = "Закрыть";

}  // namespace gazety
