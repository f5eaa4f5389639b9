// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The benchmarks' common scenario: the start-up scenario (prices, day counts
// and share as the field table gives them) with every paper's demand levels
// scaled to 0, B/5, .., B.
#pragma once

#include <cstdint>

#include "command/DefaultScenario.h"
#include "engine/Scenario.h"

namespace gazety {

inline TScenario ScaledScenario(std::int32_t bound) {
  TScenario s = DefaultScenario();
  for (TPaperInput& paper : s.paper) {
    for (int i = 0; i < kLevels; ++i) {
      paper.shtuk[i] = static_cast<std::int32_t>(static_cast<std::int64_t>(bound) * i / (kLevels - 1));
    }
  }
  return s;
}

}  // namespace gazety
