// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The Calculate command on a worker thread: its coalesced reports, applied
// in turn, end in exactly the headless command's state; a stop ends a long
// run; the percentage message and failures come with the last report.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "command/CalculationRun.h"
#include "command/FieldSet.h"
#include "command/FieldTable.h"
#include "engine/PlanSearch.h"
#include "engine/PlanSearchTuning.h"
#include "numeric/Exceptions.h"
#include "numeric/NumberText.h"

namespace gazety {
namespace {

using namespace std::chrono_literals;

TCalculationRun::TInputs Inputs(const TMemoryFieldSet& fields) {
  TCalculationRun::TInputs inputs;
  for (std::string_view name : kInputFieldNames) inputs.emplace(name, fields.Text(name));
  return inputs;
}

// Takes a report on every notification, as the window does, and applies it
// to memory fields; fails when a notification comes while one is still out.
class TConsumer {
 public:
  void Notify() {
    std::lock_guard lock(mutex_);
    if (outstanding_) doubled_ = true;
    outstanding_ = true;
    changed_.notify_all();
  }

  // Applies reports until the run finishes; returns the last one.
  TRunReport Drain(TCalculationRun& run, TMemoryFieldSet& fields) {
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, 30s, [this] { return outstanding_; })) return {};
        outstanding_ = false;
      }
      TRunReport report = run.TakeReport();
      ++reports_;
      for (const auto& [name, text] : report.texts) fields.SetText(name, text);
      if (report.progressMax) fields.SetProgressMax(*report.progressMax);
      if (report.progressPosition) fields.SetProgressPosition(*report.progressPosition);
      if (report.finished) return report;
    }
  }

  bool Doubled() const { return doubled_; }
  int Reports() const { return reports_; }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool outstanding_ = false;
  bool doubled_ = false;
  int reports_ = 0;
};

TEST(CalculationRun, ReportsEndInTheHeadlessState) {
  struct TCase {
    const char* label;
    std::vector<std::pair<const char*, const char*>> edits;
  };
  const TCase cases[] = {
      {"defaults", {}},
      // Every price 0: every plan ties at a total of 0 and is reported.
      {"all ties",
       {{"pok1", "0"},
        {"prod1", "0"},
        {"muk1", "0"},
        {"pok2", "0"},
        {"prod2", "0"},
        {"muk2", "0"},
        {"pok3", "0"},
        {"prod3", "0"},
        {"muk3", "0"}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.label);
    TMemoryFieldSet headless(",");
    for (const auto& [name, text] : c.edits) headless.SetText(name, text);
    const auto inputs = Inputs(headless);
    ASSERT_EQ(CalculateCommand(headless, {","}), TCommandOutcome::Completed);

    TMemoryFieldSet shown(",");
    TConsumer consumer;
    TCalculationRun run(inputs, ",", 0, [&] { consumer.Notify(); });
    const TRunReport last = consumer.Drain(run, shown);
    ASSERT_TRUE(last.finished);
    EXPECT_EQ(last.outcome, TCommandOutcome::Completed);
    EXPECT_FALSE(last.failure);
    EXPECT_FALSE(last.message);
    EXPECT_FALSE(consumer.Doubled());
    for (std::string_view name : kResultFieldNames) EXPECT_EQ(shown.Text(name), headless.Text(name)) << name;
    EXPECT_EQ(shown.ProgressMax(), headless.ProgressMax());
    EXPECT_EQ(shown.ProgressPosition(), headless.ProgressPosition());
  }
}

TEST(CalculationRun, StopEndsALongRun) {
  // Above the table limit every plan goes through EvaluatePlan: a run that
  // no improvement of the search can make short.
  const std::int32_t longBound = kTableBoundLimit + 1;
  TMemoryFieldSet fields(",");
  for (const char* name : {"shtuk1_6", "shtuk2_6", "shtuk3_6"}) fields.SetText(name, IntegerToText(longBound));
  TCalculationRun run(Inputs(fields), ",", 0, [] {});
  EXPECT_FALSE(run.WaitFinished(50ms));
  run.Stop();
  ASSERT_TRUE(run.WaitFinished(5s));
  const TRunReport report = run.TakeReport();
  EXPECT_TRUE(report.finished);
  EXPECT_EQ(report.outcome, TCommandOutcome::Stopped);
  EXPECT_EQ(report.progressMax, longBound);
}

TEST(CalculationRun, MessageAndFailureComeWithTheLastReport) {
  TMemoryFieldSet fields(",");
  fields.SetText("slu4ij", "101");
  {
    TCalculationRun run(Inputs(fields), ",", 0, [] {});
    ASSERT_TRUE(run.WaitFinished(5s));
    const TRunReport report = run.TakeReport();
    EXPECT_EQ(report.outcome, TCommandOutcome::ShareRejected);
    ASSERT_TRUE(report.message);
    EXPECT_EQ(report.message->text, InvalidShareMessage);
    EXPECT_EQ(report.message->caption, InvalidShareCaption);
    EXPECT_TRUE(report.texts.empty());
    EXPECT_FALSE(report.progressMax);
  }
  fields.SetText("slu4ij", "30");
  fields.SetText("muk3", "0.4");
  {
    TCalculationRun run(Inputs(fields), ",", 0, [] {});
    ASSERT_TRUE(run.WaitFinished(5s));
    const TRunReport report = run.TakeReport();
    ASSERT_TRUE(report.failure);
    EXPECT_THROW(std::rethrow_exception(report.failure), EConvertError);
    EXPECT_FALSE(report.message);
  }
}

}  // namespace
}  // namespace gazety
