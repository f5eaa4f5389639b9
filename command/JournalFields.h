// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The sales journal meets the window's fields: the 36 demand fields filled
// from a journal's demand, the seven weekday plans (the Calculate command
// run once per weekday on the fields in force with that weekday's demand),
// and the journal's report on a run (what the data cannot see and the days
// against the plan).
//
// Data flow: journal/JournalDemand gives the levels and day counts;
// DemandFieldTexts writes them as NAME=TEXT pairs (the CLI splices them into
// its assignments in command-line order, the window sets them); WeekPlans
// copies the input texts into memory fields per weekday and runs the
// command there, never touching the caller's fields; JournalReportOf reads
// the run's record (its table and plan) beside the journal's days.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "command/CalculateCommand.h"
#include "command/FieldSet.h"
#include "command/RunRecord.h"
#include "journal/JournalDemand.h"
#include "journal/JournalReview.h"

namespace gazety {

// shtuk and dnej of every paper with days or not stocked on the weekday
// (demand 0), as (name, text); a paper without days in the choice is left
// out, so its fields keep their texts.
std::vector<std::pair<std::string, std::string>> DemandFieldTexts(const TJournalDemand& demand);

void FillDemandFields(TFieldSet& fields, const TJournalDemand& demand);

// The switching share a slu4ij text stands for (as the Calculate command
// reads it), for taking switchers out of the journal's demand; 0 where the
// text is not a percentage from 0 to 100.
TExtended SwitchingShareOfText(std::string_view text, std::string_view separator);

// On fields in memory only (a plan worked out beside the seller's fields):
// a paper not stocked on the weekday gets prices at which no copy pays, so
// its plan is 0 whatever buyers switching from a sold-out paper would take.
void KeepNotStockedOut(TFieldSet& fields, const TJournalDemand& demand);

// `weeks` as in TJournalFilter (0: every week). Only the input texts of
// `fields` are read (slu4ij also for the switchers taken out of the
// journal's demand); options.record is ignored.
std::array<TWeekdayPlan, 7> WeekPlans(const TFieldSet& fields, const TSalesJournal& journal, int weeks,
                                      const TCommandOptions& options, const TOpeningHours& hours = {});

TJournalReport JournalReportOf(const TSalesJournal& journal, const TJournalFilter& filter, const TRunRecord& record);

}  // namespace gazety
