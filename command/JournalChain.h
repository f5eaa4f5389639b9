// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The journal's way to a plan, assembled once for every front end (the CLI,
// the journal window, the page): the journal's days through the filter to
// the censored estimate and its six levels, into the 36 demand fields, the
// Calculate command run on those fields, and the journal's report beside
// the run (what the data cannot see, the days against the plan).
//
// Data flow: RunJournalChain takes the caller's field set (the window's
// fields copied into memory, the CLI's own set with its progress notices);
// `fill` puts the journal's demand in the fields first, and keeps a paper
// not stocked on the weekday out of the plan (KeepNotStockedOut: the fields
// must be a copy in memory); the CLI has put the demand in command-line
// order already and passes false. The command's
// errors are caught and kept (`failure`), as the front ends show them;
// the record and the report are there whatever the outcome.
#pragma once

#include <exception>
#include <optional>

#include "command/CalculateCommand.h"
#include "command/FieldSet.h"
#include "command/JournalFields.h"
#include "command/RunRecord.h"
#include "journal/JournalDemand.h"
#include "journal/JournalReview.h"

namespace gazety {

struct TJournalChainRun {
  TJournalDemand demand;  // the filtered days' demand (empty papers without a journal)
  TCommandOutcome outcome = TCommandOutcome::Completed;
  std::exception_ptr failure;            // the command's error, if it raised one
  TRunRecord record;                     // the run's table and last plan
  std::optional<TJournalReport> report;  // with a journal: the journal beside the run
};

// `journal` may be null: the plain run. options.record is set to the run's
// own record.
TJournalChainRun RunJournalChain(TFieldSet& fields, const TSalesJournal* journal, const TJournalFilter& filter,
                                 TCommandOptions options, bool fill = true);

}  // namespace gazety
