// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The captions of the main window's form and the names of its commands,
// as the window (window/Unit1, window/WindowActions) and the page (through
// its module) both show them.
#pragma once

#include <string_view>

namespace gazety {

// Around each paper's fields.
inline constexpr std::string_view kPriceCaption = "цена";
inline constexpr std::string_view kDemandCaption = "спрос";
inline constexpr std::string_view kPurchaseCaption = "покупка";
inline constexpr std::string_view kSaleCaption = "продажа";
inline constexpr std::string_view kReturnCaption = "сдача";
inline constexpr std::string_view kCopiesCaption = "штук";
inline constexpr std::string_view kDaysCaption = "дней";
inline constexpr std::string_view kQuantityCaption = "закупок/д";
inline constexpr std::string_view kProfitCaption = "прибыль <max>";
// Below the papers: the share's two lines and its unit, the button, the
// total.
inline constexpr std::string_view kShareCaptionFirst = "в отсутствии любимой газеты";
inline constexpr std::string_view kShareCaptionSecond = "покупаяют другую с вер-стью";
inline constexpr std::string_view kShareUnit = "%";
inline constexpr std::string_view kCalculateCaption = "<max> за T";
inline constexpr std::string_view kTotalCaption = "итого:";

// The commands of the menus.
inline constexpr std::string_view kOpenScenarioAction = "Открыть сценарий…";
inline constexpr std::string_view kSaveScenarioAction = "Сохранить сценарий";
inline constexpr std::string_view kNewScenarioAction = "Новый сценарий";
inline constexpr std::string_view kCopyOrderAction = "Копировать заказ";
inline constexpr std::string_view kPrintOrderAction = "Печать заказа…";
inline constexpr std::string_view kPlanDetailsAction = "Подробнее о плане…";

}  // namespace gazety
