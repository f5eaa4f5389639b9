// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// A paper's daily demand estimated from its journal days.
//
// A day with copies handed back shows the demand exactly (it was what was
// sold); a sell-out shows only that demand was at least what was bought: a
// right-censored observation. EstimateDemand is the Kaplan-Meier
// product-limit estimate for whole-number demand:
//
//   S before v = the product over the sale values u < v of (1 - d_u / n_u),
//   mass at v  = S before v * d_v / n_v,
//
// d_v the days that sold exactly v with copies left over, n_v the days whose
// demand is known to be at least v: those that sold v or more with copies
// left over, and the sell-outs of MORE than v copies. A sell-out of exactly
// v copies says "demand >= v" and so says nothing about whether demand was v
// or more: at a tie of a sale and a sell-out at the same value, the
// sell-out counts as censored just below v (the censoring comes first),
// not after the sale as in the usual convention for continuous times,
// which would read every sell-out of v as "demand > v" and lean high. With
// this ordering the estimate is the nonparametric maximum-likelihood
// estimate of a whole-number demand.
//
// Completion: where the largest sell-out lies above every plain sale, the
// estimate leaves mass S above the last sale value unplaced; it goes to the
// largest sell-out value ("at least that many", the least demand the data
// allows). Demand above the largest order is never seen, so the plan from
// the estimate never orders more than the largest order; JournalReview
// says so and suggests a learning order.
//
// SalesAsDemand reads every day's sales as its demand, censored or not: the
// biased estimate, kept for comparison.
#pragma once

#include <cstdint>
#include <vector>

#include "numeric/Extended.h"

namespace gazety {

struct TDemandObservation {
  std::int32_t value = 0;  // copies sold
  bool censored = false;   // a sell-out: demand was at least `value`
};

struct TDemandPoint {
  std::int32_t value = 0;
  TExtended mass = 0;  // share of days, > 0
  // The mass in whole days where it is one: points of the same weight group
  // (>= 0) have masses in proportion to their `sales`, the days that sold
  // exactly `value` with copies left over (no sell-out lies between them, so
  // each such day weighs the same). -1: no such group (the completion).
  std::int32_t sales = 0;
  int weightGroup = -1;
};

struct TDemandEstimate {
  std::vector<TDemandPoint> points;  // ascending values; the masses add up to 1 (rounding aside)
  int days = 0;                      // observations used
  int sellOuts = 0;                  // of them censored
  std::int32_t largestSellOut = -1;  // -1 when none
  std::int32_t largestSale = -1;     // the largest plain (uncensored) sale; -1 when none
  TExtended completionMass = 0;      // put at largestSellOut because nothing above it was seen
};

TDemandEstimate EstimateDemand(const std::vector<TDemandObservation>& observations);
TDemandEstimate SalesAsDemand(const std::vector<TDemandObservation>& observations);

}  // namespace gazety
