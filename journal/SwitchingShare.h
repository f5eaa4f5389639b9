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
// The estimate, a likelihood over whole percentages. Per paper j, its own
// demand is read (DemandEstimate, sell-outs censored or timed as usual)
// from its "usual" days: those on which no other paper sold out, so no
// buyer switched to it. On a day some other paper sold out at a noted
// minute, leaving x = the sum of U_i / 2 buyers to come its way, the
// switchers it got are taken as Poisson with mean s x (each unserved buyer
// switches with s, to one of two papers), so what it sold is its own
// demand plus them: exactly that when it had copies left, at least what it
// bought when it sold out too. The share is the whole percentage (0..100)
// of the greatest likelihood over those days; its interval holds the
// percentages whose likelihood is within the 95 % likelihood-ratio bound
// (2 x the log ratio at most 3.84). Days on which another paper sold out
// without a minute are left out (how many buyers it turned away is not
// known). It needs at least kShareMinDays such days and kShareMinUsualDays
// usual days of each paper used; with fewer it says so, and where its
// interval holds every share from 0 to 100 % it says it cannot tell.
//
// Taking sell-outs of the receiving paper into the likelihood (as "at
// least") keeps the days on which switchers emptied it, which a ratio of
// sales on days with copies left would drop, leaning low.
//
// The percentage written to the field comes from TExtended arithmetic only
// (e^-x by halving, a series and squaring; the likelihood's products kept
// with their binary exponent apart), the same on every backend; the
// interval is only shown.
#pragma once

#include <cstdint>

#include "journal/JournalDemand.h"
#include "numeric/Extended.h"

namespace gazety {

inline constexpr int kShareMinDays = 10;
inline constexpr int kShareMinUsualDays = 5;

struct TSwitchingShare {
  bool known = false;
  bool fitsAny = false;      // enough days, but every share from 0 to 100 % fits them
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
