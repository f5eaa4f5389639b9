// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Per-paper tables for the fast plan search.
//
// Everything `EvaluatePlan` computes for one paper from its own quantity n
// alone (sold, leftover before allocation, spill, the purchase cost, and the
// profit in the two allocation cases that do not depend on the offer: all
// unsold copies taken, rules 2/4/6, and nothing offered, rule 7) is computed
// here once per quantity, with the same helpers and expressions as
// `EvaluatePlan`. Only the allocation of offers that depend on the other
// papers' quantities is left to the search's inner loop.
//
// Overflow: the direct search raises EOverflow at the first plan, in visiting
// order, whose evaluation stores a value beyond the single range. The tables
// therefore never raise: an entry whose ExpectPaper/SpillOf overflows is
// marked `overflows` (every plan using it raises), and the two precomputed
// profits hold the unchecked rounding (+-inf on overflow), which makes the
// total of a plan that uses them non-finite, so the search re-evaluates that
// plan with `EvaluatePlan` and the exception comes out at the right plan.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "numeric/DoubleEnclosure.h"
#include "numeric/FloatStore.h"
#include "numeric/UpperBounds.h"
#include "engine/PlanOutcome.h"
#include "engine/SearchTypes.h"
#include "engine/Scenario.h"

namespace gazety {

// What paper k contributes at quantity n, independent of the other papers.
struct TPaperEntry {
  TExtended cost = 0;  // PurchaseCost(n)
  float sold = 0.0f;
  float leftover = 0.0f;  // before allocation
  float spill = 0.0f;
  float saturated = 0.0f;  // profit when offers take every unsold copy
  float unoffered = 0.0f;  // profit when nothing is offered
  bool overflows = false;  // ExpectPaper or SpillOf raises at this quantity
  // sold (prod c) + cost, enclosed (LinearBaseOf): the part of the profit's
  // upper bound an offer does not change.
  TEnclosure upperBase;
};

// Profit of a receiving paper whose offer fits into its unsold copies and
// sells `extra` of them (rules 1, 3, 5): leftover becomes L - extra, rounded.
inline float FittedProfit(const TPaperPrices& price, const TPaperEntry& e, float extra) {
  return UncheckedProfit(price, e.sold, extra, SingleDifference(e.leftover, extra), e.cost);
}
// A double at or above FittedProfit's single, from the paper's terms and
// the entry's base (numeric/UpperBounds.h), where the tables hold them
// (kLinearUpperBoundPays); +infinity where there is none below 2^125.
inline double FittedProfitUpper(const TLinearTerms& terms, const TPaperEntry& e, float extra) {
  return LinearUpperOf(e.upperBase, terms, extra, SingleDifference(e.leftover, extra));
}

// A closed range of offered amounts (spill values) a receiving paper may see.
struct TOfferRange {
  float min = 0.0f;
  float max = 0.0f;
};

// What offers a in `a` and b in `b` amount to, as AllocateSpill tests and
// sells them: the offer compared with the leftover (a, b or the unrounded
// a + b) lies in [offLo, offHi] (extended sums are monotone), and the extra
// sold when it fits (b, a or round(a + b)) in [extraLo, extraHi]. Rule 7
// (nothing offered) is possible only when 0 lies in both ranges.
struct TOfferSpan {
  bool unoffered = false;
  TExtended offLo = 0, offHi = 0;
  float extraLo = 0.0f, extraHi = 0.0f;
  // offLo and offHi themselves where they are doubles (the sums exact in
  // double), else NaN.
  double offLoDouble = std::numeric_limits<double>::quiet_NaN();
  double offHiDouble = std::numeric_limits<double>::quiet_NaN();

  // The ends compared with a leftover l, in double where they are doubles:
  // the same comparisons, a double and a single compare exactly in either
  // type.
  bool HiAbove(float l) const { return offHiDouble == offHiDouble ? offHiDouble > l : offHi > l; }
  bool HiBelow(float l) const { return offHiDouble == offHiDouble ? offHiDouble < l : offHi < l; }
  bool LoAtMost(float l) const { return offLoDouble == offLoDouble ? offLoDouble <= l : offLo <= l; }
};
TOfferSpan OfferSpan(TOfferRange a, TOfferRange b);

struct TPlanTables {
  std::int64_t size = 0;  // searchBound + 1 entries per paper
  std::vector<TPaperEntry> paper[kPapers];
  // Paper 3's quantities 0 .. fastEnd3 - 1 have no overflowing entry; the
  // first plan of each row at or beyond it raises.
  std::int64_t fastEnd3 = 0;
  bool anyOverflows = false;  // some entry of some paper has `overflows`
  // Each paper's prices times 0.01, enclosed, for the profits' upper bounds
  // (where kLinearUpperBoundPays).
  TLinearTerms terms[kPapers];
  // Each paper's largest upperBase magnitude and |leftover| among the
  // entries that do not overflow (TOfferedUpper's allowance for a row).
  double baseMagnitudeMax[kPapers] = {};
  float leftoverAbsMax[kPapers] = {};
  // Regions may be skipped by their bounds (finite inputs; whether a region
  // can overflow is decided per region, PlanRegions.h).
  bool prune = false;
};

// What paper 3 is offered in a row: a = spill of paper 2 and b = spill of
// paper 1, both fixed by the row's x1 and x2, as AllocateSpill tests them.
struct TPaper3Offer {
  bool offered = false;  // not rule 7
  // The offer (a + b unrounded, a or b) fits a leftover l, offer <= l,
  // exactly where fitsFrom <= l: fitsFrom is the smallest single at or above
  // the offer, and l a single (NaNs fail both).
  float fitsFrom = 0.0f;
  float extra = 0.0f;  // sold when the offer fits (rules 1, 3, 5)
};
TPaper3Offer Paper3Offer(const TPaperEntry& e1, const TPaperEntry& e2);

// True when the share, every price and every weight is finite.
bool FiniteInputs(const TPreparedScenario& scenario);

// Fills `tables` for quantities 0 .. searchBound. Checks `stop` as it goes.
TSearchEnd BuildPlanTables(const TPreparedScenario& scenario, const TStopFlag* stop, TPlanTables& tables);

}  // namespace gazety
