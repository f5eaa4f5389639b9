#include "command/FieldTable.h"

namespace gazety {

std::string DefaultFieldText(std::string_view name, std::string_view separator) {
  const TFieldRow* field = FindField(name);
  if (field == nullptr) return "";
  std::string text;
  for (char c : field->defaultText) {
    if (c == ',') text += separator;
    else text.push_back(c);
  }
  return text;
}

TResultValue ResultFieldValue(const TPlanResult& plan, const TFieldRow& field) {
  switch (field.kind) {
    case TFieldKind::Quantity: return plan.x[field.paper - 1];
    case TFieldKind::Profit: return plan.profit[field.paper - 1];
    case TFieldKind::Total: return plan.total;
    default: throw std::logic_error("ResultFieldValue: not a result field");
  }
}

std::string ResultFieldText(const TPlanResult& plan, const TFieldRow& field, std::string_view separator) {
  const TResultValue value = ResultFieldValue(plan, field);
  if (const std::int32_t* quantity = std::get_if<std::int32_t>(&value)) return IntegerToText(*quantity);
  return DecimalToText(std::get<float>(value), separator);
}

}  // namespace gazety
