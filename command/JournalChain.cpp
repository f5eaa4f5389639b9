// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "command/JournalChain.h"

#include "numeric/Exceptions.h"

namespace gazety {

// Writes the journal's demand into the fields before CalculateCommand reads them, then builds the
// report from the record that run filled, so the order of these steps matters.
TJournalChainRun RunJournalChain(TFieldSet& fields, const TSalesJournal* journal, const TJournalFilter& filter,
                                 TCommandOptions options, bool fill) {
  TJournalChainRun run;
  if (journal != nullptr) {
    run.demand = DemandFromJournal(*journal, filter);
    if (fill) {
      FillDemandFields(fields, run.demand);
      KeepNotStockedOut(fields, run.demand);
    }
  }
  options.record = &run.record;
  try {
    run.outcome = CalculateCommand(fields, options);
  } catch (const Exception&) {
    // outcome still reads Completed after a throw, so callers must look at failure first.
    run.failure = std::current_exception();
  }
  if (journal != nullptr) run.report = JournalReportOf(*journal, filter, run.record);
  return run;
}

}  // namespace gazety
