// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The entries of the main window's menu (window/WindowActions adds them,
// with their keys) and of the plan's details window. The entries for the
// papers' names and the journal are words/WindowText and words/JournalText.
#pragma once

#include <string_view>

namespace gazety {

inline constexpr std::string_view kDetailsMenuEntry = "Подробнее о плане…";
inline constexpr std::string_view kOpenScenarioMenuEntry = "Открыть сценарий…";
inline constexpr std::string_view kRecentScenariosMenu = "Недавние сценарии";
inline constexpr std::string_view kSaveScenarioMenuEntry = "Сохранить сценарий";
inline constexpr std::string_view kSaveScenarioAsMenuEntry = "Сохранить сценарий как…";
inline constexpr std::string_view kNewScenarioMenuEntry = "Новый сценарий";
inline constexpr std::string_view kCopyOrderMenuEntry = "Копировать заказ";
inline constexpr std::string_view kPrintOrderMenuEntry = "Печать заказа…";
inline constexpr std::string_view kOrderSettingsMenuEntry = "Реквизиты заказа…";

// The details window: its caption and its one action.
inline constexpr std::string_view kDetailsCaption = "Подробнее о плане";
inline constexpr std::string_view kCloseEntry = "Закрыть";

}  // namespace gazety
