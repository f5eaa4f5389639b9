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

std::string ResultFieldText(const TPlanResult& plan, const TFieldRow& field, std::string_view separator) {
  switch (field.kind) {
    case TFieldKind::Quantity: return IntegerToText(plan.x[field.paper - 1]);
    case TFieldKind::Profit: return DecimalToText(plan.profit[field.paper - 1], separator);
    case TFieldKind::Total: return DecimalToText(plan.total, separator);
    default: throw std::logic_error("ResultFieldText: not a result field");
  }
}

}  // namespace gazety
