// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The Calculate command over memory fields: reading order, the percentage
// message, failures and the result texts.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "command/CalculateCommand.h"
#include "command/FieldSet.h"
#include "command/FieldTable.h"
#include "command/JournalChain.h"
#include "numeric/Exceptions.h"

namespace gazety {
namespace {

using Assignments = std::vector<std::pair<std::string, std::string>>;

// Every observable property of the fields, to show that nothing changed.
std::map<std::string, std::string> Snapshot(const TMemoryFieldSet& f) {
  std::map<std::string, std::string> state;
  for (std::string_view name : kEditFieldNames) state[std::string(name)] = f.Text(name);
  state["ProgressBar1.Max"] = std::to_string(f.ProgressMax());
  state["ProgressBar1.Position"] = std::to_string(f.ProgressPosition());
  return state;
}

TMemoryFieldSet Fields(const Assignments& assignments, const std::string& separator = ",") {
  TMemoryFieldSet f(separator);
  for (const auto& [name, text] : assignments) f.SetText(name, text);
  return f;
}

// Start-up texts: the decimal separator in force, of one or more bytes,
// replaces the comma of every decimal default.
TEST(FieldTable, DefaultTextsTakeTheSeparator) {
  struct TCase {
    const char* name;
    const char* separator;
    const char* text;
  };
  const TCase cases[] = {
      {"pok1", ",", "0,5"},
      {"pok1", ".", "0.5"},
      {"prod2", "\xd9\xab",
       "1\xd9\xab"
       "2"},
      {"prod1", ".", "1"},
      {"slu4ij", ".", "30"},
      {"shtuk3_6", ".", "50"},
      {"dnej2_6", ",", "7"},
      {"NCount2", ".", "0"},
      {"total", ",", "0"},
      {"nosuch", ",", ""},
      {"", ",", ""},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(DefaultFieldText(c.name, c.separator), c.text) << c.name << " with " << c.separator;
  }
}

// The start-up fields under either separator: written with it, read with it,
// and the answer written with it; a second click repeats the whole search
// and ends with the same texts.
TEST(Command, DefaultsUnderEitherSeparator) {
  struct Row {
    const char* separator;
    const char* pok1;
    const char* mpd2;
    const char* total;
  } const rows[] = {{",", "0,5", "7,39200067520142", "37,3920021057129"},
                    {".", "0.5", "7.39200067520142", "37.3920021057129"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.separator);
    TMemoryFieldSet f(r.separator);
    EXPECT_EQ(f.Text("pok1"), r.pok1);
    EXPECT_EQ(CalculateCommand(f, {r.separator}), TCommandOutcome::Completed);
    EXPECT_EQ(f.ProgressMax(), 50);
    EXPECT_EQ(f.ProgressPosition(), 50);
    EXPECT_EQ(f.Text("NCount1"), "20");
    EXPECT_EQ(f.Text("NCount2"), "15");
    EXPECT_EQ(f.Text("NCount3"), "20");
    EXPECT_EQ(f.Text("MPD1"), "10");
    EXPECT_EQ(f.Text("MPD2"), r.mpd2);
    EXPECT_EQ(f.Text("MPD3"), "20");
    EXPECT_EQ(f.Text("total"), r.total);
    EXPECT_EQ(f.MessageCount(), 0);

    const auto first = Snapshot(f);
    f.SetProgressPosition(0);
    EXPECT_EQ(CalculateCommand(f, {r.separator}), TCommandOutcome::Completed);
    EXPECT_EQ(Snapshot(f), first);
  }
}

// Which failure a run meets first, and with which message.
struct FailureCase {
  const char* name;
  Assignments fields;
  std::string separator;
  std::string message;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FirstFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FirstFailure, IsReportedAndChangesNothing) {
  const FailureCase& c = GetParam();
  TMemoryFieldSet f = Fields(c.fields, c.separator);
  const auto before = Snapshot(f);
  try {
    CalculateCommand(f, {c.separator});
    FAIL() << "no failure";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), c.message);
  }
  EXPECT_EQ(Snapshot(f), before);
  EXPECT_EQ(f.MessageCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    ReadingOrder, FirstFailure,
    ::testing::Values(
        // The defaults are written with the separator in force; a comma typed
        // under "." is still rejected.
        FailureCase{"CommaTypedUnderDot", {{"pok1", "0,5"}}, ".", "'0,5' is not a valid floating point value"},
        FailureCase{"PercentageBeforePrices",
                    {{"slu4ij", "abc"}, {"pok1", "x"}},
                    ",",
                    "'abc' is not a valid floating point value"},
        FailureCase{
            "PricesInPaperOrder", {{"pok2", "w"}, {"muk1", "z"}}, ",", "'z' is not a valid floating point value"},
        FailureCase{
            "PricesBeforeLevels", {{"shtuk1_1", "y"}, {"pok3", "x"}}, ",", "'x' is not a valid floating point value"},
        FailureCase{
            "LevelsBeforeDays", {{"dnej1_1", "q"}, {"shtuk3_6", "1,5"}}, ",", "'1,5' is not a valid integer value"},
        FailureCase{"LevelWithTrailingSpace", {{"shtuk2_3", "20 "}}, ",", "'20 ' is not a valid integer value"},
        FailureCase{"DaysInLevelOrder", {{"dnej2_1", "a"}, {"dnej1_6", "b"}}, ",", "'b' is not a valid integer value"},
        FailureCase{"PriceBeyondSingle", {{"prod2", "1E39"}}, ",", "Floating point overflow"},
        FailureCase{"ZeroDayTotalOfPaper3",
                    {{"dnej3_1", "5"},
                     {"dnej3_2", "-5"},
                     {"dnej3_3", "0"},
                     {"dnej3_4", "0"},
                     {"dnej3_5", "0"},
                     {"dnej3_6", "0"}},
                    ",",
                    "Floating point division by zero"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// A percentage outside [0;100] shows its own message and changes nothing,
// even when a later field is badly formed.
TEST(Command, PercentageOutOfRangeShowsMessageOnly) {
  for (const char* percent : {"-1", "101", "100,5"}) {
    TMemoryFieldSet f = Fields({{"slu4ij", percent}, {"pok1", "bad"}});
    const auto before = Snapshot(f);
    EXPECT_EQ(CalculateCommand(f, {","}), TCommandOutcome::ShareRejected) << percent;
    EXPECT_EQ(f.MessageCount(), 1);
    EXPECT_EQ(f.MessageText(), "Неверное значение для\nлояльности покупателей!\n\nвведите значение [0;100]");
    EXPECT_EQ(f.MessageCaption(), " Информация");
    EXPECT_EQ(Snapshot(f), before) << percent;
  }
  for (const char* percent : {"100", "-0", "0", " 30 "}) {
    TMemoryFieldSet f = Fields({{"slu4ij", percent}});
    EXPECT_EQ(CalculateCommand(f, {","}), TCommandOutcome::Completed) << percent;
    EXPECT_EQ(f.MessageCount(), 0);
  }
}

TEST(Command, PriceWithSpacesIsAccepted) {
  TMemoryFieldSet f = Fields({{"pok1", " 0,5 "}});
  EXPECT_EQ(CalculateCommand(f, {","}), TCommandOutcome::Completed);
  EXPECT_EQ(f.Text("total"), "37,3920021057129");
}

// An overflow in mid-search ends the run; the texts of earlier reports stay.
TEST(Command, OverflowInSearchKeepsEarlierReports) {
  // One copy of paper 1 sold earns 3E38; two overflow the single range.
  TMemoryFieldSet f = Fields({{"prod1", "3E38"}, {"pok1", "0"}});
  try {
    CalculateCommand(f, {","});
    FAIL() << "no overflow";
  } catch (const EOverflow& e) {
    EXPECT_STREQ(e.what(), "Floating point overflow");
  }
  EXPECT_EQ(f.Text("NCount1"), "1");
  EXPECT_EQ(f.ProgressMax(), 50);
  EXPECT_EQ(f.ProgressPosition(), 2);
}

// With every level negative no plan reaches 0: the fields keep the previous
// run's texts.
TEST(Command, NoPlanReachingZeroKeepsPreviousTexts) {
  TMemoryFieldSet f(",");
  ASSERT_EQ(CalculateCommand(f, {","}), TCommandOutcome::Completed);
  for (const TFieldRow& field : kInputFields) {
    if (field.kind == TFieldKind::Level) f.SetText(field.name, std::to_string(-field.row));
  }
  EXPECT_EQ(CalculateCommand(f, {","}), TCommandOutcome::Completed);
  EXPECT_EQ(f.Text("NCount1"), "20");
  EXPECT_EQ(f.Text("total"), "37,3920021057129");
  EXPECT_EQ(f.ProgressMax(), 0);
  EXPECT_EQ(f.ProgressPosition(), 0);
}

TEST(Command, HexadecimalLevelsAreWholeNumbers) {
  TMemoryFieldSet f = Fields({{"shtuk1_6", "$32"}, {"shtuk2_6", "0x32"}, {"shtuk3_6", "X32"}});
  EXPECT_EQ(CalculateCommand(f, {","}), TCommandOutcome::Completed);
  EXPECT_EQ(f.Text("total"), "37,3920021057129");
}

// The journal's way to a plan in one call: its demand in the fields, the
// run, the report. Papers 2 and 3 are never stocked on the Tuesdays the
// seller worked, so their plan is 0 even with buyers switching to them.
TEST(JournalChain, FillsRunsAndReportsWithThePapersNotStockedAtZero) {
  TSalesJournal journal;
  const TJournalDay monday = DayFromCivil(2026, 11, 16);
  for (TJournalDay d = monday; d < monday + 28; ++d) {
    TJournalRow row{d, {}};
    row.paper[0] = TPaperDay{14, WeekdayOf(d) == 6 ? 0 : 3};
    if (WeekdayOf(d) == 1) row.paper[1] = TPaperDay{8, 1};
    journal.rows.push_back(row);
  }
  TMemoryFieldSet fields(",");
  fields.SetText("slu4ij", "100");
  const TJournalChainRun run = RunJournalChain(fields, &journal, {2, 0}, TCommandOptions{});
  ASSERT_FALSE(run.failure);
  EXPECT_EQ(run.outcome, TCommandOutcome::Completed);
  EXPECT_EQ(fields.Text("shtuk1_1"), "11");
  EXPECT_EQ(fields.Text("dnej2_1"), "4");
  ASSERT_TRUE(run.record.plan);
  EXPECT_GT(run.record.plan->x[0], 0);
  EXPECT_EQ(run.record.plan->x[1], 0);
  EXPECT_EQ(run.record.plan->x[2], 0);
  ASSERT_TRUE(run.report);
  EXPECT_TRUE(run.report->planKnown);
  EXPECT_EQ(run.report->days.days.size(), 4u);
  // Without a journal: the plain run, no report.
  TMemoryFieldSet plain(",");
  EXPECT_FALSE(RunJournalChain(plain, nullptr, {}, TCommandOptions{}).report);
}

}  // namespace
}  // namespace gazety
