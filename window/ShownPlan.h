// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The plan a run left in the main window's result fields, and how it stands
// to the fields shown now: kept by TForm1, read by the details window, the
// order and the caption.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>

#include "engine/PlanOutcome.h"
#include "engine/Scenario.h"
#include "insight/PlanInsight.h"

namespace gazety {

// The plan the last run left in the result fields, and the fields' texts
// right after it.
struct TShownPlan {
  std::map<std::string, std::string, std::less<>> fields;  // all 53 edit fields
  TPlanResult plan;
  std::array<TPaperPrices, kPapers> prices{};
  TSearchReach reach;
};

// How the shown plan stands to the fields shown.
enum class TPlanState {
  None,     // no run has left a plan (or the last one failed)
  Current,  // the fields are those the plan left: a completed search
  Stopped,  // the same, but the search was stopped: the best plan found so far
  Old,      // a field changed since (or New, Open): the plan is not these fields'
  Running,  // a run is under way
};

}  // namespace gazety
