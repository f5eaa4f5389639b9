// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The switching share (the window's `slu4ij`) as the journal shows it.
//
// The model: of the buyers who find their paper sold out, the share s buys
// another paper instead, split evenly between the two others. So on a day
// paper i sold out at a noted minute, leaving about U_i = demand - bought
// buyers unserved (journal/SellOutHour.h), a paper j that still had copies
// left sold its usual sales plus about s x U_i / 2 of them.
//
// The estimate: per paper j, its usual sales are the mean of its sales on
// the days (of the filter's weeks) it had copies left and no other paper
// sold out; on the days it had copies left and some other paper sold out
// at a noted minute, x = the sum of U_i / 2 over those papers and y = its
// sales beyond the usual. Days on which another paper sold out without a
// minute are left out (how many buyers it turned away is unknown). Then
//
//   s = sum y / sum x   (a ratio estimate: the excess per unserved buyer),
//
// and its interval is s +- 1.96 standard errors: the spread of the days'
// residuals y - s x (which holds the noise of the days' demand and of the
// unserved buyers read from the minutes) and of the usual sales' means,
// cut to [0, 1]. It needs at least kShareMinDays such days and
// kShareMinUsualDays usual days of each paper used; with fewer it says so.
// Bias: both kinds of days are days with copies left, but a paper that
// also receives switchers sells out sooner, so on a journal where the
// receiving paper often sells out the share leans low.
//
// The share written to the field is a whole percentage, rounded half up
// from the exact ratio (TExtended sums of whole numbers, the same on every
// backend); the interval is only shown.
#pragma once

#include <cstdint>

#include "journal/JournalDemand.h"
#include "numeric/Extended.h"

namespace gazety {

inline constexpr int kShareMinDays = 10;
inline constexpr int kShareMinUsualDays = 5;

struct TSwitchingShare {
  bool known = false;
  int days = 0;              // days (per receiving paper) beside a timed sell-out of another paper
  int usualDays = 0;         // days (per paper) with copies left and no sell-out of another paper
  TExtended unserved = 0;    // the sum of x over the days used
  TExtended share = 0;       // with known: in [0, 1]
  double low = 0, high = 0;  // with known: the interval, within [0, 1]
  std::int32_t percent = 0;  // with known: the share as a whole percentage for slu4ij
};

// The filter's weeks and hours are used; its weekday is not (the share is
// the same on every weekday, and one weekday seldom has days enough).
TSwitchingShare SwitchingShareOf(const TSalesJournal& journal, const TJournalFilter& filter);

}  // namespace gazety
