// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The main window's own captions, as its form gives them (byte for byte,
// the spelling and spacing included), and the message box the calculation
// shows on a share out of range. window/Unit1 lays the captions out on the
// form, the page takes them from its module (web/GazetyModule.cpp);
// command/CalculateCommand shows the message through its field set. The
// papers' titles are words/PaperNames, the menus' commands words/MenuText.
#pragma once

#include <string_view>

namespace gazety {

// The form's caption: 43 spaces, then the letters of the word each
// followed by a space.
inline constexpr std::string_view kFormCaption = "                                           г а з е т ы ";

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

// A share outside 0..100: the message and its box's caption.
inline constexpr std::string_view kInvalidShareMessage =
    "Неверное значение для\nлояльности покупателей!\n\nвведите значение [0;100]";
inline constexpr std::string_view kInvalidShareCaption = " Информация";

}  // namespace gazety
