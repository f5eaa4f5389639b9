// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The best-first search of the fast plan search, for observers that want
// only the latest report, where no plan of the cube can overflow.
//
// Best first (latest-only observers, where no plan of the cube can
// overflow). The direct loop's last report is the last plan, in visiting
// order, of the largest total M, when M is not below 0.0 (ties go to the
// later plan, so no later plan reaches M), and no report at all otherwise.
// One depth-first search over the whole cube finds it: the incumbent is a
// (total, position) pair that starts at (0.0, before the first plan), a
// plan replaces it when its total is higher or equal and its position later,
// and a region is skipped when its bound is below the incumbent's total, or
// equal to it and its last plan not after the incumbent's. Of the two halves
// of a region the one with the higher bound is searched first (the later one
// on a tie), so a good incumbent is found early. Then every progress step is
// made in order, with that one report right after the step of its x1: a
// subsequence of the direct loop's calls that ends in its last report. A
// stop before the search has ended reports nothing. Where the bounds skip
// too little (kBestFirstBudgetShare, kBestFirstCheckShare), the search gives up before it has
// reported anything, and the visiting-order walk runs from the start, as
// for any latest-only observer: the result is that walk's, which is the
// direct loop's. The search runs on as
// many threads as the visiting-order walk would, sharing the incumbent
// (TBestFirst); the largest pair does not depend on who finds it.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/search/RowKernel.h"

namespace gazety::search_detail {

// Runs it on `threads` threads and reports through `observer`: every
// progress step, then the answer right after the step of its x1. Nothing
// where it gave up on its budget: it has then called the observer not at
// all, and the visiting-order walk takes over; `incumbent` is then the total
// of the best plan it had found (a plan of the cube), or 0.0, and
// `incumbentX2` that plan's x2, or -1.
std::optional<TSearchEnd> SearchBestFirst(const TSearchContext& ctx, const TStopFlag* stop, unsigned threads,
                                          TSearchObserver& observer, float& incumbent, std::int64_t& incumbentX2);

}  // namespace gazety::search_detail
