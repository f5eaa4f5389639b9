// The scenario the window shows at start-up, as the engine tests use it.
#pragma once

#include "numeric/FloatStore.h"
#include "engine/Scenario.h"

namespace gazety::testing {

inline TScenario DefaultScenario() {
  TScenario s;
  // Prices as the fields hold them: decimal to extended, then to single.
  const long double prices[3][3] = {{0.5L, 1.0L, 0.2L}, {0.7L, 1.2L, 0.3L}, {1.0L, 2.0L, 0.4L}};
  const std::int32_t days[3][6] = {{3, 17, 37, 29, 12, 2}, {4, 24, 33, 20, 12, 7}, {6, 12, 43, 27, 10, 2}};
  for (int k = 0; k < 3; ++k) {
    s.paper[k].pok = StoreSingle(prices[k][0]);
    s.paper[k].prod = StoreSingle(prices[k][1]);
    s.paper[k].muk = StoreSingle(prices[k][2]);
    for (int i = 0; i < 6; ++i) {
      s.paper[k].shtuk[i] = 10 * i;
      s.paper[k].dnej[i] = days[k][i];
    }
  }
  s.share = ShareFromPercent(30.0L);
  return s;
}

}  // namespace gazety::testing
