// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Where a unit of the plan search puts the plans it keeps: the interface
// the caller's own sink (PlanSearch.cpp) and a worker's TKeptPlans
// (SearchPipeline.h) share.
#pragma once

#include <concepts>
#include <cstdint>

#include "engine/PlanOutcome.h"

namespace gazety {

// best       plans below it need not be kept; Report raises it to the
//            reported total, Refresh may raise it further (never above the
//            direct loop's best at that point of the visiting order)
// Report     keeps a plan whose total is not below `best`
// Flush      a point where the caller may see the plans kept so far
// Interrupted  the search was asked to stop, or nobody waits for it any more
// hintX2     where the sink's last unit found its best (-1: none yet), for
//            the next unit's head start
template <class S>
concept PlanSink = requires(S sink, const S& constSink, const TPlanResult& r) {
  { sink.best } -> std::convertible_to<float>;
  { sink.hintX2 } -> std::convertible_to<std::int64_t>;
  sink.Report(r);
  sink.Flush();
  sink.Refresh();
  { constSink.Interrupted() } -> std::same_as<bool>;
};

}  // namespace gazety
