// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The words and figures of the order a seller hands to the supplier: per
// paper the copies to buy, the purchase price and the amount to pay; the
// total to pay; optional seller and supplier lines; a stopped search's
// mark; and, for the seller alone, the expected profits. Money is rounded
// to two decimals as the insight rounds it; each amount to pay is rounded
// to whole kopecks and the total to pay is their sum, so the lines add up.
//
// Data flow: the window fills TOrderFigures from the plan its fields show
// (quantities, profits and total of the plan, purchase prices of its
// scenario); OrderText makes the clipboard's text, the printed page takes
// the same figures and words.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Scenario.h"
#include "numeric/Extended.h"
#include "insight/PlanInsight.h"

namespace gazety {

// Who the order is from and to; empty fields are left off.
struct TPartyLines {
  std::string name, kiosk, phone;
  bool Empty() const { return name.empty() && kiosk.empty() && phone.empty(); }
};

struct TOrderFigures {
  std::array<std::string, kPapers> names;
  std::array<std::int32_t, kPapers> copies{};
  std::array<float, kPapers> price{};   // purchase price per copy
  std::array<float, kPapers> profit{};  // expected daily profit
  float total = 0.0f;
  TSearchReach reach;  // stopped: the best plan found so far
  TPartyLines seller, supplier;
};

// copies x price in whole kopecks, halves away from zero (beyond 9e17
// kopecks, unrounded).
TExtended KopecksToPay(std::int32_t copies, float price);
// An amount of kopecks as money: "10", "10,5", "-0,25".
std::string KopecksText(TExtended kopecks, std::string_view separator);
// The sum of the papers' amounts to pay.
TExtended TotalKopecksToPay(const TOrderFigures& order);

// "продавец: Иванов, киоск у метро, тел. 123"; "" when the party is empty.
std::string PartyLine(std::string_view role, const TPartyLines& party);

// Headings of the printed order.
inline constexpr std::string_view kOrderTitle = "Заказ газет";
inline constexpr std::string_view kOrderPaperHeading = "газета";
inline constexpr std::string_view kOrderCopiesHeading = "закупить, шт.";
inline constexpr std::string_view kOrderPriceHeading = "цена за шт.";
inline constexpr std::string_view kOrderAmountHeading = "к оплате";
inline constexpr std::string_view kOrderTotalLabel = "итого к оплате";
inline constexpr std::string_view kSellerRole = "продавец";
inline constexpr std::string_view kSupplierRole = "поставщик";
inline constexpr std::string_view kProfitSectionTitle = "Для продавца: ожидаемая прибыль (поставщику не нужно)";
inline constexpr std::string_view kProfitHeading = "прибыль за день";
inline constexpr std::string_view kProfitTotalLabel = "итого прибыль за день";
// The printed explanation's corner, its rows per day, is the page's
// explanation's: kPageDayColumn (words/PageText.h).

// The order's settings dialog: its caption before the program's name, the
// two groups with their fields, and the choice of the seller's section.
inline constexpr std::string_view kOrderSettingsCaption = "Реквизиты заказа — ";
inline constexpr std::string_view kSellerGroup = "Продавец";
inline constexpr std::string_view kSupplierGroup = "Поставщик";
inline constexpr std::string_view kPartyNameLabel = "Имя:";
inline constexpr std::string_view kPartyKioskLabel = "Киоск:";
inline constexpr std::string_view kPartyPhoneLabel = "Телефон:";
inline constexpr std::string_view kProfitSectionOption = "Печатать раздел продавца (прибыль, таблица, график)";

// The order as text for the clipboard:
//   Заказ газет
//   известия: 20 шт. по 0,5 — к оплате 10
//   ...
//   итого к оплате: 30
//   прибыль за день: известия 7,39, правда 14,05, SPID-инфо 15,95; итого 37,39
// with the seller and supplier lines after the title and a stopped search's
// sentence before the profits; `withProfit` false leaves the last line off.
std::string OrderText(const TOrderFigures& order, std::string_view separator, bool withProfit);

}  // namespace gazety
