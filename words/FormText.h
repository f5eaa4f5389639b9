// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The main window's own captions, as its form gives them (byte for byte,
// the spelling and spacing included), and the message box the calculation
// shows on a share out of range. window/Unit1 lays the captions out on the
// form; command/CalculateCommand shows the message through its field set.
// The papers' titles are words/PaperNames.
#pragma once

#include <string_view>

namespace gazety {

// The form's caption: 43 spaces, then the letters of the word each
// followed by a space.
inline constexpr std::string_view kFormCaption = "                                           г а з е т ы ";

// Each paper's block, top to bottom.
inline constexpr std::string_view kPriceHeading = "цена";
inline constexpr std::string_view kDemandHeading = "спрос";
inline constexpr std::string_view kPurchaseCaption = "покупка";
inline constexpr std::string_view kCopiesCaption = "штук";
inline constexpr std::string_view kDaysCaption = "дней";
inline constexpr std::string_view kSaleCaption = "продажа";
inline constexpr std::string_view kReturnCaption = "сдача";
inline constexpr std::string_view kQuantityCaption = "закупок/д";
inline constexpr std::string_view kProfitCaption = "прибыль <max>";

// Below the blocks: the share's two lines, the button, the total.
inline constexpr std::string_view kShareCaptionFirstLine = "в отсутствии любимой газеты";
inline constexpr std::string_view kShareCaptionSecondLine = "покупаяют другую с вер-стью";
inline constexpr std::string_view kRunButtonCaption = "<max> за T";
inline constexpr std::string_view kTotalCaption = "итого:";

// A share outside 0..100: the message and its box's caption.
inline constexpr std::string_view kInvalidShareMessage =
    "Неверное значение для\nлояльности покупателей!\n\nвведите значение [0;100]";
inline constexpr std::string_view kInvalidShareCaption = " Информация";

}  // namespace gazety
