// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "journal/JournalReview.h"

#include <algorithm>
#include <optional>

namespace gazety {

// Each paper is tried alone: its learning order replaces its quantity in the plan while the others
// stay, and the total is held against the one shared `base`. A paper that is not blind keeps zeros
// in its order, days and costs.
std::array<TBlindSpot, kPapers> BlindSpotsOf(const TJournalDemand& demand, const TPreparedScenario& table,
                                             const TPlanQuantities& plan) {
  std::array<TBlindSpot, kPapers> spots{};
  const std::optional<TPlanResult> base = EvaluatePlanOrOverflow(table, plan);
  for (int k = 0; k < kPapers; ++k) {
    const TPaperDemand& paper = demand.paper[static_cast<std::size_t>(k)];
    TBlindSpot& spot = spots[static_cast<std::size_t>(k)];
    // Only sell-outs without a minute hide demand (paper.sellOuts counts those).
    if (paper.days == 0 || paper.sellOuts == 0) continue;
    // Exactly half is not enough: 3 sell-outs in 6 days give false, 4 in 6 give true.
    spot.mostlySoldOut = 2 * paper.sellOuts > paper.days;
    spot.topSoldOut = paper.estimate.completionMass > 0;
    spot.blind = spot.mostlySoldOut || spot.topSoldOut;
    if (!spot.blind) continue;
    spot.largestSellOut = paper.estimate.largestSellOut;
    spot.largestSeen = std::max(paper.estimate.largestSellOut, paper.estimate.largestSale);
    const std::int32_t above = std::max(spot.largestSeen, plan[static_cast<std::size_t>(k)]);
    // A fifth rounded up without adding first: 12 gives 2 + 1 = 3, so an order of 15; 0 still
    // gives a step of 1.
    const std::int32_t step = std::max<std::int32_t>(1, above / 5 + (above % 5 != 0 ? 1 : 0));
    // The test subtracts so that the sum is never formed past the count limit; there the order
    // stays at `above`.
    spot.learningOrder = above > kJournalCountLimit - step ? above : above + step;
    // Rounded up in whole numbers: 10 days with 4 sell-outs give 33 / 4 = 8 days. The divisor is
    // not 0, since papers without such sell-outs were skipped above.
    spot.learningDays = std::clamp((3 * paper.days + paper.sellOuts - 1) / paper.sellOuts, 3, 14);
    const std::optional<TPlanResult> learning =
        EvaluatePlanOrOverflow(table, WithQuantity(plan, k, spot.learningOrder));
    // When either evaluation overflows, the order and days still stand and only the cost stays
    // unknown.
    if (base && learning) {
      const TExtended perDay = static_cast<TExtended>(base->total) - learning->total;
      spot.costKnown = true;
      spot.costPerDay = static_cast<float>(perDay);
      spot.cost = static_cast<float>(perDay * static_cast<TExtended>(spot.learningDays));
    }
  }
  return spots;
}

// Keeps the order of `rows` and uses the same prices for every day, whatever the date.
TDaysAgainstPlan DaysAgainstPlan(const std::vector<TJournalRow>& rows,
                                 const std::array<TPaperPrices, kPapers>& prices) {
  TDaysAgainstPlan result;
  TExtended sum = 0;
  for (const TJournalRow& row : rows) {
    // A day with an open paper has no known profit yet.
    if (std::any_of(row.paper.begin(), row.paper.end(),
                    [](const std::optional<TPaperDay>& day) { return day && day->open; })) {
      continue;
    }
    TExtended profit = 0;
    bool stocked = false, soldOut = false;
    for (int k = 0; k < kPapers; ++k) {
      const auto& day = row.paper[static_cast<std::size_t>(k)];
      // This must come before SoldOut(), which is also true for a closed day with no copies
      // bought.
      if (!day || !day->Observed()) continue;
      const TPaperPrices& price = prices[static_cast<std::size_t>(k)];
      stocked = true;
      soldOut = soldOut || day->SoldOut();
      // With 10 bought, 3 returned, prod 5, muk 1 and pok 3 the paper adds 35 + 3 - 30 = 8.
      profit = profit + static_cast<TExtended>(day->Sold()) * price.prod +
               static_cast<TExtended>(day->returned) * price.muk - static_cast<TExtended>(day->bought) * price.pok;
    }
    if (!stocked) continue;
    result.days.push_back({row.date, static_cast<float>(profit), soldOut});
    result.soldOutDays += soldOut ? 1 : 0;
    // The mean is built from the extended profits, not from the floats stored per day, so their
    // rounding does not add up.
    sum = sum + profit;
  }
  // Without a day kept the mean stays 0 and nothing is divided by zero.
  if (!result.days.empty()) {
    result.mean = static_cast<float>(sum / static_cast<TExtended>(static_cast<std::int64_t>(result.days.size())));
  }
  return result;
}

}  // namespace gazety
