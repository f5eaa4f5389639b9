// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// What gazety-cli prints about the sales journal (English, full digits):
// the journal part of --explain, the "journal" member of --json, and the
// --week table of the seven weekday plans.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "command/JournalFields.h"

namespace gazety {

// The method in one line, shared by the text and the JSON.
extern const char* const kJournalMethod;

// The papers named by `paperNames`.
std::string JournalExplanationText(const TJournalReport& report, const std::string& separator,
                                   const std::vector<std::string>& paperNames);

nlohmann::ordered_json JournalJson(const TJournalReport& report, const std::string& separator);

// Why the journal cannot tell the switching share yet, in one line.
std::string SwitchingShareUnknownText(const TSwitchingShare& share);

std::string WeekText(const std::array<TWeekdayPlan, 7>& week, int weeks);

}  // namespace gazety
