// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The scenario the window holds at start-up: every input field's start-up
// text read as the Calculate command reads it. For the tests and the
// benchmarks (they link the command layer).
//
//   DefaultScenario().paper[1].pok  -> 0.699999988079071044921875f (the single of 0.7)
//   DefaultScenario().share         -> ShareFromPercent(30)
#pragma once

#include "command/FieldTable.h"
#include "engine/Scenario.h"

namespace gazety {

inline TScenario DefaultScenario() {
  TScenario scenario;
  // The start-up texts are written with a comma.
  for (const TFieldRow& field : kInputFields) StoreFieldText(scenario, field, field.defaultText, ",");
  return scenario;
}

}  // namespace gazety
