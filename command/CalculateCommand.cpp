// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "command/CalculateCommand.h"

#include "command/FieldTable.h"
#include "engine/PlanSearch.h"
#include "engine/Scenario.h"
#include "words/FormText.h"

namespace gazety {

// ShowMessage takes std::string, so this pointer is read up to a terminating zero; the text behind
// data() must end with one.
const char* const InvalidShareMessage = kInvalidShareMessage.data();
const char* const InvalidShareCaption = kInvalidShareCaption.data();

namespace {

// Writes each reported plan into the result fields, in table order, and
// moves the bar.
class TFieldWriter : public TSearchObserver {
 public:
  // Keeps references to the field set and separator and a raw record pointer, so all three must
  // outlive the search; a null record means nothing is kept besides the fields.
  TFieldWriter(TFieldSet& fields, const std::string& separator, TRunRecord* record)
      : fields_(fields), separator_(separator), record_(record) {}

  void OnProgress(std::int32_t x1) override {
    fields_.SetProgressPosition(x1);
    // The latest x1 is what ReachOf later uses to tell how far a stopped search got.
    if (record_ != nullptr) record_->x1 = x1;
  }

  void OnImprovement(const TPlanResult& r) override {
    for (const TFieldRow& field : kResultFields) fields_.SetText(field.name, ResultFieldText(r, field, separator_));
    // Each report overwrites the one before, so the record ends with the last plan reported, or
    // with none if the search reported nothing.
    if (record_ != nullptr) record_->plan = r;
  }

 private:
  TFieldSet& fields_;
  const std::string& separator_;
  TRunRecord* record_;
};

}  // namespace

TCommandOutcome CalculateCommand(TFieldSet& fields, const TCommandOptions& options) {
  const std::string& sep = options.separator;

  // The inputs in table order; the percentage comes first and is checked
  // before anything else is read.
  TScenario scenario;
  for (const TFieldRow& field : kInputFields) {
    StoreFieldText(scenario, field, fields.Text(field.name), sep);
    // The share row stands first in the table, so a share outside the range ends the run before a
    // malformed price could raise a conversion error. Text that is no number at all throws in
    // StoreFieldText and never reaches this check.
    if (field.kind == TFieldKind::Share && !ShareInRange(scenario.share)) {
      fields.ShowMessage(InvalidShareMessage, InvalidShareCaption);
      return TCommandOutcome::ShareRejected;
    }
  }

  const TPreparedScenario prepared = PrepareDemand(scenario);
  // Stored before the search starts, so a stopped run still has its scenario; RunExplainable needs
  // both this and a plan.
  if (options.record != nullptr) options.record->scenario = prepared;
  // Set before the search, because the positions the writer passes on are measured against this
  // maximum.
  fields.SetProgressMax(prepared.searchBound);

  TFieldWriter writer(fields, sep, options.record);
  TSearchOptions searchOptions;
  searchOptions.stop = options.stop;
  searchOptions.threads = options.threads;
  searchOptions.reports = options.latestOnly ? TReportMode::LatestOnly : TReportMode::Every;
  const TSearchEnd end = SearchBestPlan(prepared, writer, searchOptions);
  return end == TSearchEnd::Completed ? TCommandOutcome::Completed : TCommandOutcome::Stopped;
}

}  // namespace gazety
