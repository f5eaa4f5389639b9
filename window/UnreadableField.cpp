// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "window/UnreadableField.h"

#include "command/FieldTable.h"
#include "engine/Scenario.h"
#include "numeric/Exceptions.h"

namespace gazety {

// Replays the command's conversion field by field into a throwaway scenario and returns the name
// of the first row whose text throws, so the order of kInputFields decides which of several bad
// texts is named.
std::optional<std::string_view> UnreadableField(const std::function<std::string(std::string_view)>& textOf,
                                                std::string_view separator) {
  TScenario scenario;
  for (const TFieldRow& field : kInputFields) {
    try {
      StoreFieldText(scenario, field, textOf(field.name), separator);
    } catch (const Exception&) {
      return field.name;
    }
    // Checked as soon as the share is stored: with 150 there, a bad text in a later row goes
    // unnamed.
    if (field.kind == TFieldKind::Share && !ShareInRange(scenario.share)) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace gazety
