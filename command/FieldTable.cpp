// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "command/FieldTable.h"

namespace gazety {

std::string DefaultFieldText(std::string_view name, std::string_view separator) {
  const TFieldRow* field = FindField(name);
  if (field == nullptr) return "";
  std::string text;
  for (char c : field->defaultText) {
    // The separator goes in whole, whatever its length: "0,7" becomes "0.7" under ".".
    if (c == ',')
      text += separator;
    else
      text.push_back(c);
  }
  return text;
}

// Papers count from 1 in the table, so "MPD3" reads profit[2]. An input row throws, because it has
// no part in a plan.
TResultValue ResultFieldValue(const TPlanResult& plan, const TFieldRow& field) {
  switch (field.kind) {
    case TFieldKind::Quantity: return plan.x[field.paper - 1];
    case TFieldKind::Profit: return plan.profit[field.paper - 1];
    case TFieldKind::Total: return plan.total;
    default: throw std::logic_error("ResultFieldValue: not a result field");
  }
}

void StoreFieldText(TScenario& scenario, const TFieldRow& field, std::string_view text, std::string_view separator) {
  switch (field.kind) {
    case TFieldKind::Share: scenario.share = ShareFromPercent(DecimalFromText(text, separator)); return;
    case TFieldKind::Price:
      // The row's member pointer picks the price: "muk3" writes paper[2].muk. The text is
      // converted before the assignment, so a failure leaves this member as it was, while fields
      // stored earlier keep their new values.
      scenario.paper[field.paper - 1].*field.price = StoreSingle(DecimalFromText(text, separator));
      return;
    // Whole numbers are read without the separator, and both paper and row are shifted to
    // zero-based: "shtuk2_5" fills paper[1].shtuk[4].
    case TFieldKind::Level: scenario.paper[field.paper - 1].shtuk[field.row - 1] = IntegerFromText(text); return;
    case TFieldKind::Days: scenario.paper[field.paper - 1].dnej[field.row - 1] = IntegerFromText(text); return;
    default: throw std::logic_error("StoreFieldText: not an input field");
  }
}

std::string ResultFieldText(const TPlanResult& plan, const TFieldRow& field, std::string_view separator) {
  const TResultValue value = ResultFieldValue(plan, field);
  // get_if gives null when the value is a float, the only other alternative, so the std::get below
  // cannot throw.
  if (const std::int32_t* quantity = std::get_if<std::int32_t>(&value)) return IntegerToText(*quantity);
  return DecimalToText(std::get<float>(value), separator);
}

}  // namespace gazety
