// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "words/OrderText.h"

#include <cstdlib>

#include "numeric/NumberText.h"
#include "words/PlanInsightText.h"
#include "words/WindowText.h"

namespace gazety {

// Cuts the product to whole kopecks and lets the cut-off part decide the rounding: 3 copies at
// 0.125 give 37.5, which truncates to 37, leaves 0.5 and becomes 38.
TExtended KopecksToPay(std::int32_t copies, float price) {
  // copies x price is exact in the extended format (24 + 31 bits); x 100 rounds once.
  const TExtended cents = TExtended(copies) * TExtended(price) * TExtended(100);
  const TExtended limit(900000000000000000);
  // The negated test lets only amounts shown to lie inside the limit reach the int64 conversion;
  // the limit also leaves room for the step of one below.
  if (!(cents < limit && cents > -limit)) return cents;  // beyond whole kopecks' reach: as it is
  std::int64_t whole = TruncateToInt64(cents);
  const TExtended rest = cents - TExtended(whole);
  // Truncation goes toward zero, so the rest has the amount's sign and at most one of these two
  // steps applies.
  if (rest >= kHalf) ++whole;
  if (rest <= -kHalf) --whole;
  return TExtended(whole);
}

std::string KopecksText(TExtended kopecks, std::string_view separator) {
  return MoneyText(kopecks / TExtended(100), separator);
}

TExtended TotalKopecksToPay(const TOrderFigures& order) {
  TExtended total(0);
  // Adds amounts already rounded: three papers at 37.5 kopecks give 38 + 38 + 38 = 114, where
  // rounding their sum, 112.5, would give 113.
  for (int k = 0; k < kPapers; ++k) total = total + KopecksToPay(order.copies[k], order.price[k]);
  return total;
}

std::string PartyLine(std::string_view role, const TPartyLines& party) {
  if (party.Empty()) return "";
  std::string line(role);
  line += ":";
  // The first part present follows a space and later ones a comma, so a party with only a phone
  // gets no stray comma.
  const char* glue = " ";
  for (const std::string* part : {&party.name, &party.kiosk}) {
    if (part->empty()) continue;
    line.append(glue).append(*part);
    glue = ", ";
  }
  if (!party.phone.empty()) line.append(glue).append("тел.\u00A0").append(party.phone);
  return line;
}

std::string OrderText(const TOrderFigures& order, std::string_view separator, bool withProfit) {
  std::string text(kOrderTitle);
  text += '\n';
  for (const auto& [role, party] : {std::pair{kSellerRole, &order.seller}, std::pair{kSupplierRole, &order.supplier}}) {
    const std::string line = PartyLine(role, *party);
    if (!line.empty()) text.append(line).append("\n");
  }
  for (int k = 0; k < kPapers; ++k) {
    text.append(order.names[k]).append(": ").append(IntegerToText(order.copies[k])).append(" шт. по ");
    text.append(MoneyText(order.price[k], separator)).append(" — к оплате ");
    text.append(KopecksText(KopecksToPay(order.copies[k], order.price[k]), separator)).append("\n");
  }
  text.append(kOrderTotalLabel).append(": ").append(KopecksText(TotalKopecksToPay(order), separator)).append("\n");
  if (order.reach.stopped) text.append(StoppedOrderText(order.reach)).append("\n");
  if (withProfit) {
    text.append(kProfitHeading).append(":");
    for (int k = 0; k < kPapers; ++k) {
      text.append(k == 0 ? " " : ", ").append(order.names[k]).append(" ").append(MoneyText(order.profit[k], separator));
    }
    // The plan's own total, not a sum of the rounded profits before it, so the last digit can
    // differ from theirs.
    text.append("; итого ").append(MoneyText(order.total, separator)).append("\n");
  }
  return text;
}

}  // namespace gazety
