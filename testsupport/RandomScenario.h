// Random but seeded scenarios for tests that compare against the engine's
// definitions: prices mostly small multiples of 0.25 (so totals tie often),
// sometimes negative levels or day counts, huge prices or odd shares.
#pragma once

#include <random>

#include "engine/Scenario.h"

namespace gazety::test_support {

inline TScenario RandomScenario(std::mt19937_64& rng, int maxBound) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto chance = [&](int percent) { return pick(0, 99) < percent; };
  TScenario s;
  const int top = pick(0, maxBound);
  const bool negativeLevels = chance(15);
  const bool negativeDays = chance(15);
  const bool hugePrices = chance(12);
  for (TPaperInput& paper : s.paper) {
    for (int i = 0; i < 6; ++i) {
      paper.shtuk[i] = pick(negativeLevels ? -top - 3 : 0, top);
      paper.dnej[i] = chance(20) ? 0 : pick(negativeDays ? -20 : 0, 40);
    }
    if (chance(30)) paper.shtuk[pick(0, 5)] = top;  // reach the bound more often
    float* prices[3] = {&paper.pok, &paper.prod, &paper.muk};
    for (float* price : prices) {
      if (hugePrices && chance(40)) {
        *price = static_cast<float>(pick(-3, 3)) * 1e38f;
      } else if (chance(15)) {
        *price = std::uniform_real_distribution<float>(-3.0f, 3.0f)(rng);
      } else {
        *price = 0.25f * static_cast<float>(pick(-4, 12));
      }
    }
  }
  const int shareKind = pick(0, 3);
  s.share = shareKind == 0 ? 0.0f : shareKind == 1 ? 1.0f : ShareFromPercent(pick(0, 100));
  return s;
}

}  // namespace gazety::test_support
