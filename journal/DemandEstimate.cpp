// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "journal/DemandEstimate.h"

#include <algorithm>

namespace gazety {

namespace {

// Turns a paper's observed days into demand values with masses, in two ways that share the counts
// made here. EstimateDemand separates sales from sell-outs, sorts both and walks up the distinct
// sale values, carrying the share of demand not yet placed. SalesAsDemand sorts all days together
// and gives each the same weight. With no observations both return no points.
TDemandEstimate Counted(const std::vector<TDemandObservation>& observations) {
  TDemandEstimate estimate;
  estimate.days = static_cast<int>(observations.size());
  for (const TDemandObservation& o : observations) {
    if (o.censored) {
      ++estimate.sellOuts;
      estimate.largestSellOut = std::max(estimate.largestSellOut, o.value);
    } else {
      estimate.largestSale = std::max(estimate.largestSale, o.value);
    }
  }
  return estimate;
}

}  // namespace

TDemandEstimate EstimateDemand(const std::vector<TDemandObservation>& observations) {
  TDemandEstimate estimate = Counted(observations);
  std::vector<std::int32_t> sales, sellOuts;
  for (const TDemandObservation& o : observations) (o.censored ? sellOuts : sales).push_back(o.value);
  std::sort(sales.begin(), sales.end());
  std::sort(sellOuts.begin(), sellOuts.end());

  // For sales 3 and 5 and a sell-out of 4, value 3 has n = 3 and gets 1/3, leaving 2/3; value 5
  // has n = 1 and takes all of it.
  TExtended survival = 1;
  int group = -1;
  std::int64_t stillAtRisk = -1;  // n - d of the previous sale value
  for (std::size_t i = 0; i < sales.size();) {
    const std::int32_t v = sales[i];
    std::size_t j = i;
    while (j < sales.size() && sales[j] == v) ++j;
    const std::int64_t d = static_cast<std::int64_t>(j - i);
    // At risk: sales of v or more, sell-outs of more than v.
    const auto firstAbove = std::upper_bound(sellOuts.begin(), sellOuts.end(), v);
    const std::int64_t n =
        static_cast<std::int64_t>(sales.size() - i) + static_cast<std::int64_t>(sellOuts.end() - firstAbove);
    const TExtended mass = survival * static_cast<TExtended>(d) / static_cast<TExtended>(n);
    // A sell-out since the previous sale value changes the weight of a day.
    if (n != stillAtRisk) ++group;
    stillAtRisk = n - d;
    estimate.points.push_back({v, mass, static_cast<std::int32_t>(d), group});
    survival = survival * static_cast<TExtended>(n - d) / static_cast<TExtended>(n);
    i = j;
  }
  // Survival is exactly 0 once the last value has n = d. Otherwise a sell-out lies above every
  // sale, so appending its value keeps the points ascending; with sell-outs only, it takes the
  // whole mass.
  if (survival > 0 && !sellOuts.empty()) {
    estimate.completionMass = survival;
    estimate.points.push_back({estimate.largestSellOut, survival, 0, -1});
  }
  return estimate;
}

TDemandEstimate SalesAsDemand(const std::vector<TDemandObservation>& observations) {
  TDemandEstimate estimate = Counted(observations);
  std::vector<std::int32_t> values;
  for (const TDemandObservation& o : observations) values.push_back(o.value);
  std::sort(values.begin(), values.end());
  for (std::size_t i = 0; i < values.size();) {
    std::size_t j = i;
    while (j < values.size() && values[j] == values[i]) ++j;
    // Days of 3, 3, 5 and 8 give masses 0.5, 0.25 and 0.25. All points share group 0 because each
    // day weighs the same, and the count here includes sell-outs.
    estimate.points.push_back({values[i],
                               static_cast<TExtended>(static_cast<std::int64_t>(j - i)) /
                                   static_cast<TExtended>(static_cast<std::int64_t>(values.size())),
                               static_cast<std::int32_t>(j - i), 0});
    i = j;
  }
  return estimate;
}

}  // namespace gazety
