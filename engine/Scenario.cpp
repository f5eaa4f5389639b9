// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "engine/Scenario.h"

#include "numeric/FloatStore.h"

namespace gazety {

float ShareFromPercent(TExtended percent) { return StoreSingle(percent * kHundredth); }

bool ShareInRange(float share) { return !(share < 0.0f) && !(share > 1.0f); }

namespace {

TDemandTable PreparePaper(const TPaperInput& input) {
  TDemandTable table;
  table.shtuk = input.shtuk;

  // Day counts as singles (exact below 2^24 in magnitude).
  std::array<float, kLevels> days{};
  for (int i = 0; i < kLevels; ++i) days[i] = StoreSingle(static_cast<TExtended>(input.dnej[i]));

  float total = 0.0f;
  // The sum is rounded to single after each addition, so with large day counts the result can
  // depend on the order of the levels.
  for (int i = 0; i < kLevels; ++i) total = StoreSingle(static_cast<TExtended>(total) + days[i]);

  for (int i = 0; i < kLevels; ++i) {
    // The quotient stays in extended precision and only the product below is rounded to single.
    // Day counts 1, 1, 2, 0, 0, 0 give total 4, scale 25 and weights 25, 25, 50, 0, 0, 0.
    const TExtended scale = DivideExtended(100, static_cast<TExtended>(total));
    table.weight[i] = StoreSingle(scale * static_cast<TExtended>(days[i]));
  }

  // Starting at 0 keeps the maximum from going negative when every level is below 0.
  std::int32_t maxShtuk = 0;
  for (int i = 0; i < kLevels; ++i) {
    if (table.shtuk[i] >= maxShtuk) maxShtuk = table.shtuk[i];
  }
  table.maxShtuk = maxShtuk;
  return table;
}

}  // namespace

TPreparedScenario PrepareDemand(const TScenario& scenario) {
  TPreparedScenario prepared;
  prepared.share = scenario.share;
  for (int k = 0; k < kPapers; ++k) {
    const TPaperInput& paper = scenario.paper[k];
    prepared.demand[k] = PreparePaper(paper);
    prepared.price[k] = TPaperPrices{paper.pok, paper.prod, paper.muk};
  }
  // One bound serves all papers: maxima 40, 25 and 60 give 60, so each quantity runs over 0..60.
  std::int32_t bound = 0;
  for (int k = 0; k < kPapers; ++k) {
    if (prepared.demand[k].maxShtuk > bound) bound = prepared.demand[k].maxShtuk;
  }
  prepared.searchBound = bound;
  return prepared;
}

}  // namespace gazety
