// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The sales journal without the window: its CSV (round trip, open days, the
// seller's spreadsheet, the bad-row table and the reasons in both
// languages, safe saves that fail half-way), the censored demand estimate
// against the redistribution model of testsupport/JournalModel, the six
// levels (the written table's distance against a brute force, the split
// against every split tried, median ties), the filters, the blind spots and
// the days against the plan.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

#include "engine/LongSearch.h"
#include "engine/PlanOutcome.h"
#include "journal/DemandEstimate.h"
#include "journal/JournalCsv.h"
#include "journal/JournalDemand.h"
#include "journal/JournalFile.h"
#include "journal/JournalReview.h"
#include "journal/LevelReduction.h"
#include "words/JournalReason.h"
#include "testsupport/JournalModel.h"
#include "testsupport/JournalReading.h"

namespace gazety {
namespace {

using test_support::English;
using test_support::Reads;

TJournalRow Row(const char* date, std::optional<TPaperDay> p1, std::optional<TPaperDay> p2 = std::nullopt,
                std::optional<TPaperDay> p3 = std::nullopt) {
  return TJournalRow{*DayFromIso(date), {p1, p2, p3}};
}

TEST(JournalDate, IsoTextsAndWeekdays) {
  EXPECT_EQ(IsoFromDay(*DayFromIso("2024-02-29")), "2024-02-29");
  EXPECT_EQ(IsoFromDay(*DayFromIso("0001-01-01")), "0001-01-01");
  EXPECT_EQ(WeekdayOf(*DayFromIso("2026-12-20")), 7);
  EXPECT_EQ(WeekdayOf(*DayFromIso("1969-12-29")), 1);
  for (const char* bad : {"2025-02-29", "2026-13-01", "2026-00-10", "2026-1-01", "2026-01-1 ", "0000-01-01",
                          "2026/01/01", "", "2100-02-29", "20260101"}) {
    EXPECT_FALSE(DayFromIso(bad)) << bad;
  }
}

// One journal in the files a seller may hand in: semicolons with a BOM,
// CRLF, spaces, quotes and blank lines; and a spreadsheet in a Russian
// locale saves it (`sep=;`, dates DD.MM.YYYY, a separator at each line's
// end, whole numbers written 20,0). Each reads as that journal and is
// written back in the usual form, which reads as it again.
TEST(JournalCsv, ReadsEitherSeparatorAndTheSellersSpreadsheetAndWritesThemBack) {
  struct TCase {
    const char* name;
    std::string text;
  };
  const std::vector<TCase> cases = {
      {"semicolons",
       "\xEF\xBB\xBF"
       "date;bought1;returned1;bought2;returned2;bought3;returned3\r\n"
       "2026-12-15; 20 ;\"3\";;;7;0\r\n"
       "\r\n"
       ";;;;;;\r\n"
       "2026-12-14;18;0;15;2;7;1\r\n"},
      {"spreadsheet",
       "sep=;\r\n"
       "date;bought1;returned1;bought2;returned2;bought3;returned3;\r\n"
       "15.12.2026;20,0;3;;;7,00;0;\r\n"
       "14.12.2026;18;\"0\";15;2,0;7;1;\r\n"},
  };
  const TSalesJournal expected{{Row("2026-12-14", TPaperDay{18, 0}, TPaperDay{15, 2}, TPaperDay{7, 1}),
                                Row("2026-12-15", TPaperDay{20, 3}, std::nullopt, TPaperDay{7, 0})}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TJournalParse parsed = ParseJournalText(c.text, "j.csv");
    ASSERT_TRUE(Reads(parsed));
    EXPECT_EQ(parsed.journal, expected);
    const std::string written = WriteJournalText(parsed.journal);
    EXPECT_EQ(written,
              "date,bought1,returned1,bought2,returned2,bought3,returned3\n"
              "2026-12-14,18,0,15,2,7,1\n"
              "2026-12-15,20,3,,,7,0\n");
    const TJournalParse again = ParseJournalText(written, "j.csv");
    ASSERT_TRUE(Reads(again));
    EXPECT_EQ(again.journal, expected);
  }
  EXPECT_TRUE(ParseJournalText("date,bought1,returned1,bought2,returned2,bought3,returned3", "j").Ok());
}

// Copies bought with the returns not known yet: an open day, kept and
// written as it is, but no observation and no day against the plan.
TEST(JournalOpenDay, ReadWrittenAndLeftOutOfTheEstimateAndTheReview) {
  const std::string text =
      "date,bought1,returned1,bought2,returned2,bought3,returned3\n"
      "2026-12-14,10,2,6,1,,\n"
      "2026-12-15,12,,6,0,,\n";
  const TJournalParse parsed = ParseJournalText(text, "j.csv");
  ASSERT_TRUE(Reads(parsed));
  const TPaperDay open = *parsed.journal.rows[1].paper[0];
  EXPECT_TRUE(open.open);
  EXPECT_EQ(open.bought, 12);
  EXPECT_FALSE(open.SoldOut());
  EXPECT_EQ(WriteJournalText(parsed.journal), text);

  const TJournalDemand demand = DemandFromJournal(parsed.journal, {});
  EXPECT_EQ(demand.paper[0].days, 1);
  EXPECT_EQ(demand.paper[0].sellOuts, 0);
  EXPECT_EQ(demand.paper[0].table.shtuk[0], 8);
  EXPECT_EQ(demand.paper[1].days, 2);
  EXPECT_EQ(demand.paper[1].sellOuts, 1);

  const std::array<TPaperPrices, kPapers> prices = {TPaperPrices{0.5f, 1.0f, 0.25f}, TPaperPrices{0.5f, 1.0f, 0.25f},
                                                    TPaperPrices{0.5f, 1.0f, 0.25f}};
  const TDaysAgainstPlan days = DaysAgainstPlan(parsed.journal.rows, prices);
  ASSERT_EQ(days.days.size(), 1u);
  EXPECT_EQ(days.days[0].date, parsed.journal.rows[0].date);
  EXPECT_EQ(days.soldOutDays, 0);
}

// Each reason in English (the CLI) and Russian (the window) from one table.
TEST(JournalReason, FilesASpreadsheetCannotMeanAndTheirRussianText) {
  struct TCase {
    std::string text, english, russian;
  };
  const std::string head = "date,bought1,returned1,bought2,returned2,bought3,returned3\n";
  const std::vector<TCase> cases = {
      {head + "2026-12-01,\"20,5\",1,,,,\n",
       "j.csv:2: 8 cells, expected 7: quotes do not hide the separator ',' inside a cell",
       "j.csv, строка 2: ячеек 8, а нужно 7: кавычки не скрывают разделитель «,» внутри ячейки"},
      {std::string("\xFF\xFE"
                   "d\0a\0",
                   6),
       "j.csv: UTF-16 text; save the journal as UTF-8 CSV",
       "j.csv: текст в кодировке UTF-16; сохраните журнал как CSV в UTF-8"},
      {std::string("d\0a\0t\0e\0", 8), "j.csv: UTF-16 text; save the journal as UTF-8 CSV",
       "j.csv: текст в кодировке UTF-16; сохраните журнал как CSV в UTF-8"},
      {"date,bought1,returned1,bought2,returned2,bought3,returned3\r2026-12-01,5,1,,,,\r",
       "j.csv: lines end with CR alone; save the journal with LF or CR LF line ends",
       "j.csv: строки кончаются одним возвратом каретки (CR); сохраните журнал с концами строк LF или CR LF"},
      {"date;bought1;returned1;bought2;returned2;bought3;returned3\n2026-12-01;20;20,000;;;;\n",
       "j.csv:2: returned1 '20,000' is not a whole number", "j.csv, строка 2: returned1: «20,000» — не целое число"},
      {head + "2026-12-01,5,6,,,,\n", "j.csv:2: more handed back than bought (returned1 6 > bought1 5)",
       "j.csv, строка 2: сдано больше, чем куплено (returned1 6 > bought1 5)"},
      {head + "32.12.2026,5,1,,,,\n", "j.csv:2: date '32.12.2026' is not a date YYYY-MM-DD",
       "j.csv, строка 2: дата «32.12.2026» — не дата ГГГГ-ММ-ДД или ДД.ММ.ГГГГ"},
  };
  for (const TCase& c : cases) {
    const TJournalParse parsed = ParseJournalText(c.text, "j.csv");
    EXPECT_EQ(English(parsed.problem), c.english);
    EXPECT_EQ(JournalProblemText(parsed.problem, TLanguage::Russian), c.russian);
    EXPECT_TRUE(parsed.journal.rows.empty());
  }
}

// A count of copies sold that would keep the search busy for years is
// refused when the journal is read, naming the line and the most that runs.
TEST(JournalReason, ACountTooLargeForTheSearchIsRefusedBeforeAnyRun) {
  const std::int32_t most = LongSearchCount();
  EXPECT_FALSE(PlanByPlan(most));
  EXPECT_TRUE(PlanByPlan(most + 1) && PlanByPlanSeconds(most + 1, 1) > 60);
  const std::string head = "date,bought1,returned1,bought2,returned2,bought3,returned3\n2026-12-01,5,1,,,,\n";
  const TJournalParse typo = ParseJournalText(head + "2026-12-02,,,999999999,0,,\n", "j.csv");
  EXPECT_EQ(English(typo.problem),
            "j.csv:3: bought2 999999999 less returned2 0 sold more than 1048576 copies: the search would take longer "
            "than a minute; the largest count that runs at once is 1048576");
  // As many bought with nearly all handed back sells few: no search problem.
  EXPECT_TRUE(ParseJournalText(head + "2026-12-02,,,999999999,999999990,,\n", "j.csv").Ok());
  EXPECT_TRUE(ParseJournalText(head + "2026-12-02,1048576,0,,,,\n", "j.csv").Ok());
}

struct TBadCase {
  const char* label;
  std::string text;
  std::string error;
};

void PrintTo(const TBadCase& c, std::ostream* os) { *os << c.label; }

class JournalBadRows : public ::testing::TestWithParam<TBadCase> {};

TEST_P(JournalBadRows, NameTheLineAndTheReasonAndKeepNothing) {
  const std::string head = "date,bought1,returned1,bought2,returned2,bought3,returned3\n2026-12-01,5,1,5,1,5,1\n";
  const TJournalParse parsed = ParseJournalText(
      GetParam().text.starts_with("date") || GetParam().text.empty() || GetParam().text.starts_with("Date")
          ? GetParam().text
          : head + GetParam().text,
      "j.csv");
  EXPECT_EQ(English(parsed.problem), GetParam().error);
  EXPECT_TRUE(parsed.journal.rows.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JournalBadRows,
    ::testing::Values(
        TBadCase{"empty_file", "",
                 "j.csv: no header line (expected 'date,bought1,returned1,bought2,returned2,bought3,returned3')"},
        TBadCase{"unknown_header", "Date,bought1,returned1,bought2,returned2,bought3,returned3\n",
                 "j.csv:1: unknown header (expected 'date,bought1,returned1,bought2,returned2,bought3,returned3', ',' "
                 "or ';')"},
        TBadCase{"bad_date", "2026-02-30,1,0,,,,\n", "j.csv:3: date '2026-02-30' is not a date YYYY-MM-DD"},
        TBadCase{"date_twice", "2026-12-02,1,0,,,,\n2026-12-01,1,0,,,,\n",
                 "j.csv:4: date 2026-12-01 twice (first on line 2)"},
        TBadCase{"negative", "2026-12-02,-3,0,,,,\n", "j.csv:3: bought1 is negative (-3)"},
        TBadCase{"more_back_than_bought", "2026-12-02,,,4,5,,\n",
                 "j.csv:3: more handed back than bought (returned2 5 > bought2 4)"},
        TBadCase{"not_a_number", "2026-12-02,1,0,,,2.5,0\n", "j.csv:3: bought3 '2.5' is not a whole number"},
        TBadCase{"too_large", "2026-12-02,1000000000,0,,,,\n", "j.csv:3: bought1 '1000000000' is too large"},
        TBadCase{"returned_without_bought", "2026-12-02,,1,,,,\n", "j.csv:3: bought1 is empty but returned1 is not"},
        TBadCase{"open_day_bad_count", "2026-12-02,x,,,,,\n", "j.csv:3: bought1 'x' is not a whole number"},
        TBadCase{"cells", "2026-12-02,1,0\n", "j.csv:3: 3 cells, expected 7"},
        TBadCase{"other_separator", "2026-12-02;1;0;;;;\n", "j.csv:3: 1 cells, expected 7"},
        TBadCase{"invalid_utf8", "2026-12-02,1,0,,,,\xff\n", "j.csv:3: invalid UTF-8"}),
    [](const ::testing::TestParamInfo<TBadCase>& info) { return std::string(info.param.label); });

class JournalFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() / ("gazety-journal-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  static std::string Contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::size_t FilesInFolder() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder_), {}));
  }

  std::filesystem::path folder_;
};

TSalesJournal LongJournal(int days) {
  TSalesJournal journal;
  for (int d = 0; d < days; ++d) {
    journal.rows.push_back(TJournalRow{20000 + d, {TPaperDay{30 + d % 7, d % 5}, TPaperDay{12, d % 3}, std::nullopt}});
  }
  return journal;
}

TEST_F(JournalFileTest, SavesAndReadsBackKeepingThePermissions) {
  const std::string path = (folder_ / "journal.csv").string();
  ASSERT_TRUE(SaveJournalFile(path, LongJournal(3)).Ok());
  ::chmod(path.c_str(), 0640);
  ASSERT_TRUE(SaveJournalFile(path, LongJournal(40)).Ok());
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  const TJournalParse read = ReadJournalFile(path);
  ASSERT_TRUE(Reads(read));
  EXPECT_EQ(read.journal, LongJournal(40));
  EXPECT_EQ(FilesInFolder(), 1u);
  EXPECT_EQ(English(ReadJournalFile((folder_ / "none.csv").string()).problem),
            (folder_ / "none.csv").string() + ": cannot open: No such file or directory");
  EXPECT_EQ(English(ReadJournalFile(folder_.string()).problem), folder_.string() + ": is a directory");
}

// A save whose writes stop half-way (the file size limit is reached, as on
// a full disk) fails, leaves the old file whole and no temporary file.
TEST_F(JournalFileTest, ASaveThatFailsHalfWayLeavesTheOldFileWhole) {
  const std::string path = (folder_ / "journal.csv").string();
  ASSERT_TRUE(SaveJournalFile(path, LongJournal(5)).Ok());
  const std::string old = Contents(path);

  const std::string big = WriteJournalText(LongJournal(2000));
  ASSERT_GT(big.size(), 4096u);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  limited.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const TJournalProblem problem = SaveJournalFile(path, LongJournal(2000));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(English(problem), path + ": cannot write: File too large");
  EXPECT_EQ(JournalProblemText(problem, TLanguage::Russian),
            path + ": не удаётся записать: системная ошибка 27 (File too large)");
  EXPECT_EQ(Contents(path), old);
  EXPECT_EQ(FilesInFolder(), 1u);
  const TJournalProblem gone = SaveJournalFile((folder_ / "gone" / "j.csv").string(), LongJournal(1));
  EXPECT_EQ(
      JournalProblemText(gone, TLanguage::Russian),
      (folder_ / "gone" / "j.csv").string() + ": не удаётся создать рядом временный файл: нет такого файла или папки");
}

// The estimate against the model, value by value.
void ExpectMatchesModel(const std::vector<TDemandObservation>& observations) {
  std::vector<model::TModelDay> days;
  for (const TDemandObservation& o : observations) days.push_back({o.value, o.censored});
  const auto expected = model::RedistributeToTheRight(days);
  const TDemandEstimate estimate = EstimateDemand(observations);
  std::ostringstream label;
  for (const TDemandObservation& o : observations) label << o.value << (o.censored ? "+ " : " ");
  ASSERT_EQ(estimate.points.size(), expected.size()) << label.str();
  auto it = expected.begin();
  for (const TDemandPoint& p : estimate.points) {
    EXPECT_EQ(p.value, it->first) << label.str();
    EXPECT_NEAR(ToDouble(p.mass), model::ToDouble(it->second), 1e-15) << label.str();
    ++it;
  }
}

TEST(DemandEstimate, SmallJournalsAgainstTheRedistributionModel) {
  using O = TDemandObservation;
  const std::vector<std::vector<O>> journals = {
      {{5, false}, {5, true}},                                    // a sale and a sell-out at the same value
      {{5, true}, {5, false}, {5, false}, {3, true}},             // ties both ways
      {{4, true}, {6, true}, {6, true}},                          // every day sold out
      {{7, false}},                                               // one day
      {{7, true}},                                                // one day, sold out
      {{0, false}, {0, true}, {2, true}, {1, false}, {9, true}},  // completion above the last sale
      {{3, false}, {8, false}, {5, true}, {5, true}, {1, false}, {8, true}, {2, false}},
  };
  for (const auto& observations : journals) ExpectMatchesModel(observations);

  std::mt19937 random(2026);
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<O> observations(1 + random() % 12);
    for (O& o : observations) o = {static_cast<std::int32_t>(random() % 7), random() % 3 == 0};
    ExpectMatchesModel(observations);
  }
}

TEST(DemandEstimate, TiesCompletionAndThePaperNeverStocked) {
  // A sale of 5 and a sell-out of 5: the sell-out says only "at least 5".
  TDemandEstimate tie = EstimateDemand({{5, false}, {5, true}});
  ASSERT_EQ(tie.points.size(), 1u);
  EXPECT_EQ(tie.points[0].value, 5);
  EXPECT_EQ(tie.points[0].mass, 1);
  EXPECT_EQ(tie.completionMass, 0);

  const TDemandEstimate allOut = EstimateDemand({{4, true}, {6, true}});
  ASSERT_EQ(allOut.points.size(), 1u);
  EXPECT_EQ(allOut.points[0].value, 6);
  EXPECT_EQ(allOut.completionMass, 1);
  EXPECT_EQ(allOut.sellOuts, 2);

  const TDemandEstimate none = EstimateDemand({});
  EXPECT_TRUE(none.points.empty());
  EXPECT_EQ(none.days, 0);

  const TDemandEstimate biased = SalesAsDemand({{3, false}, {5, true}, {5, true}});
  ASSERT_EQ(biased.points.size(), 2u);
  EXPECT_EQ(biased.points[1].value, 5);
}

// Every split of `points` into `runs` runs, each at its best level: the
// least Wasserstein distance (levels tried: every value of the run).
TExtended BruteForceShift(const std::vector<TDemandPoint>& points, std::size_t from, int runs) {
  if (from == points.size()) return runs == 0 ? TExtended(0) : ExtendedFromParts(false, 1, 100);
  if (runs == 0) return ExtendedFromParts(false, 1, 100);
  TExtended best = ExtendedFromParts(false, 1, 100);
  for (std::size_t to = from; to < points.size(); ++to) {
    TExtended runBest = ExtendedFromParts(false, 1, 100);
    for (std::size_t l = from; l <= to; ++l) {
      TExtended c = 0;
      for (std::size_t t = from; t <= to; ++t)
        c = c + points[t].mass * Abs(static_cast<TExtended>(points[t].value - points[l].value));
      runBest = std::min(runBest, c);
    }
    best = std::min(best, runBest + BruteForceShift(points, to + 1, runs - 1));
  }
  return best;
}

// The Wasserstein distance between `points` and a table, from the two
// distribution functions: the integral of |F - G|.
TExtended TableDistance(const std::vector<TDemandPoint>& points, const TLevelTable& table) {
  std::vector<std::int32_t> xs;
  for (const TDemandPoint& p : points) xs.push_back(p.value);
  for (int r = 0; r < table.levels; ++r) xs.push_back(table.shtuk[static_cast<std::size_t>(r)]);
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::int64_t days = 0;
  for (int r = 0; r < table.levels; ++r) days += table.dnej[static_cast<std::size_t>(r)];
  TExtended distance = 0;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    TExtended f = 0, g = 0;
    for (const TDemandPoint& p : points) f = f + (p.value <= xs[i] ? p.mass : TExtended(0));
    for (int r = 0; r < table.levels; ++r) {
      if (table.shtuk[static_cast<std::size_t>(r)] <= xs[i])
        g = g + static_cast<TExtended>(table.dnej[static_cast<std::size_t>(r)]) / static_cast<TExtended>(days);
    }
    distance = distance + Abs(f - g) * static_cast<TExtended>(xs[i + 1] - xs[i]);
  }
  return distance;
}

// The least distance over every way to give `days` whole days to the
// table's levels.
TExtended LeastDistanceOverCounts(const std::vector<TDemandPoint>& points, TLevelTable table, std::int32_t days,
                                  int r = 0) {
  if (r + 1 == table.levels) {
    table.dnej[static_cast<std::size_t>(r)] = days;
    return TableDistance(points, table);
  }
  TExtended best = ExtendedFromParts(false, 1, 100);
  for (std::int32_t d = 0; d <= days; ++d) {
    table.dnej[static_cast<std::size_t>(r)] = d;
    best = std::min(best, LeastDistanceOverCounts(points, table, days - d, r + 1));
  }
  return best;
}

// A random estimate of `count` values, the first below `firstBelow`, each
// next 1 to `gapUpTo` above the one before, masses in proportion to whole
// weights 1 to `weightUpTo`.
struct TRandomEstimateShape {
  std::size_t count;
  std::uint32_t weightUpTo, firstBelow, gapUpTo;
};
std::vector<TDemandPoint> RandomEstimate(std::mt19937& random, const TRandomEstimateShape& shape) {
  std::vector<std::uint32_t> raw(shape.count);
  std::uint32_t total = 0;
  for (std::uint32_t& r : raw) total += (r = 1 + random() % shape.weightUpTo);
  std::int32_t value = static_cast<std::int32_t>(random() % shape.firstBelow);
  std::vector<TDemandPoint> points;
  for (const std::uint32_t r : raw) {
    points.push_back({value, static_cast<TExtended>(static_cast<std::int64_t>(r)) /
                                 static_cast<TExtended>(static_cast<std::int64_t>(total))});
    value += 1 + static_cast<std::int32_t>(random() % shape.gapUpTo);
  }
  return points;
}

// The table as written: its distance is the one reported, and no other day
// counts for its levels come nearer the estimate.
TEST(LevelReduction, TheReportedShiftIsThatOfTheWrittenTableAndTheLeast) {
  // 12 sold with 2 back, a sell-out of 12, 20 and 30 sold with 5 back: the
  // estimate 10 / 20 / 30 with 1/4, 3/8, 3/8 has mean 21,25; on 4 whole days
  // no table has it, and the shift says how far the written one is.
  const TJournalDemand demand =
      DemandFromJournal(TSalesJournal{{Row("2026-03-02", TPaperDay{12, 2}), Row("2026-03-03", TPaperDay{12, 0}),
                                       Row("2026-03-04", TPaperDay{25, 5}), Row("2026-03-05", TPaperDay{35, 5})}},
                        {});
  const TLevelTable& written = demand.paper[0].table;
  EXPECT_EQ(written.shtuk, (std::array<std::int32_t, kLevels>{10, 20, 30, 0, 0, 0}));
  EXPECT_NEAR(ToDouble(written.shift), 1.25, 1e-15);
  EXPECT_NEAR(ToDouble(written.shift), ToDouble(TableDistance(demand.paper[0].estimate.points, written)), 1e-15);

  std::mt19937 random(11);
  for (int trial = 0; trial < 60; ++trial) {
    const std::vector<TDemandPoint> points = RandomEstimate(random, {2 + random() % 7, 9, 4, 5});
    const std::int32_t days = 1 + static_cast<std::int32_t>(random() % 8);
    const TLevelTable table = ReduceToLevels(points, days);
    std::int32_t sum = 0;
    for (std::int32_t d : table.dnej) sum += d;
    EXPECT_EQ(sum, days);
    EXPECT_NEAR(ToDouble(table.shift), ToDouble(TableDistance(points, table)), 1e-12) << trial;
    EXPECT_NEAR(ToDouble(table.shift), ToDouble(LeastDistanceOverCounts(points, table, days)), 1e-12) << trial;
  }
}

// The split as it was first written, trying every start of every run: the
// reference for the divide-and-conquer one.
std::vector<std::int32_t> QuadraticSplitLevels(const std::vector<TDemandPoint>& points) {
  const std::size_t n = points.size();
  std::vector<TExtended> w(n + 1, 0), wv(n + 1, 0);
  for (std::size_t t = 0; t < n; ++t) {
    w[t + 1] = w[t] + points[t].mass;
    wv[t + 1] = wv[t] + points[t].mass * static_cast<TExtended>(points[t].value);
  }
  const auto medianOf = [&](std::size_t i, std::size_t j) {
    const TExtended half = (w[j + 1] - w[i]) * kHalf;
    std::size_t m = i;
    while (m < j && w[m + 1] - w[i] < half) ++m;
    return m;
  };
  const auto costOf = [&](std::size_t i, std::size_t j, std::size_t m) {
    const TExtended v = static_cast<TExtended>(points[m].value);
    return v * (w[m] - w[i]) - (wv[m] - wv[i]) + (wv[j + 1] - wv[m + 1]) - v * (w[j + 1] - w[m + 1]);
  };
  const TExtended kInfinite = ExtendedFromParts(false, 1, 16000);
  std::vector<std::vector<TExtended>> best(kLevels, std::vector<TExtended>(n, kInfinite));
  std::vector<std::vector<std::size_t>> start(kLevels, std::vector<std::size_t>(n, 0));
  for (std::size_t j = 0; j < n; ++j) best[0][j] = costOf(0, j, medianOf(0, j));
  for (std::size_t k = 1; k < static_cast<std::size_t>(kLevels); ++k) {
    for (std::size_t j = k; j < n; ++j) {
      for (std::size_t i = j + 1; i-- > k;) {
        const TExtended c = best[k - 1][i - 1] + costOf(i, j, medianOf(i, j));
        if (c < best[k][j]) {
          best[k][j] = c;
          start[k][j] = i;
        }
      }
    }
  }
  std::vector<std::int32_t> levels;
  std::size_t j = n - 1;
  for (int k = kLevels - 1; k >= 0; --k) {
    const std::size_t i = k == 0 ? 0 : start[static_cast<std::size_t>(k)][j];
    levels.insert(levels.begin(), points[medianOf(i, j)].value);
    if (i > 0) j = i - 1;
  }
  return levels;
}

TEST(LevelReduction, DivideAndConquerSplitsAsEverySplitTried) {
  std::mt19937 random(5);
  int differentButEqual = 0;
  for (int trial = 0; trial < 200; ++trial) {
    const std::size_t n = 7 + random() % (trial < 150 ? 30 : 300);
    std::vector<std::uint32_t> raw(n);
    std::uint64_t total = 0;
    for (std::uint32_t& r : raw) total += (r = 1 + random() % (trial % 3 == 0 ? 3 : 1000));
    std::vector<TDemandPoint> points;
    std::int32_t value = static_cast<std::int32_t>(random() % 5);
    for (std::size_t i = 0; i < n; ++i) {
      points.push_back({value, static_cast<TExtended>(static_cast<std::int64_t>(raw[i])) /
                                   static_cast<TExtended>(static_cast<std::int64_t>(total))});
      value += 1 + static_cast<std::int32_t>(random() % (trial % 2 == 0 ? 3 : 40));
    }
    const std::vector<std::int32_t> got = [&] {
      const TLevelTable table = ReduceToLevels(points, 100);
      return std::vector<std::int32_t>(table.shtuk.begin(), table.shtuk.end());
    }();
    const std::vector<std::int32_t> want = QuadraticSplitLevels(points);
    // Where two splits move exactly as much demand, the rounding of the sums
    // may pick either: then only the distance must agree.
    const auto moved = [&](const std::vector<std::int32_t>& levels) {
      TExtended sum = 0;
      for (const TDemandPoint& p : points) {
        std::int32_t nearest = std::numeric_limits<std::int32_t>::max();
        for (std::int32_t level : levels) nearest = std::min(nearest, std::abs(p.value - level));
        sum = sum + p.mass * static_cast<TExtended>(nearest);
      }
      return ToDouble(sum);
    };
    if (got != want) {
      ++differentButEqual;
      EXPECT_NEAR(moved(got), moved(want), 1e-15) << "trial " << trial;
    }
  }
  // Most splits have no such tie.
  EXPECT_LT(differentButEqual, 10);
}

TEST(LevelReduction, ExactUpToSixValuesOtherwiseTheLeastShift) {
  const TExtended quarter = ExtendedFromParts(false, 1, -2);
  const TLevelTable exact = ReduceToLevels({{0, quarter}, {4, quarter + quarter}, {9, quarter}}, 10);
  EXPECT_EQ(exact.levels, 3);
  EXPECT_EQ(exact.shtuk, (std::array<std::int32_t, kLevels>{0, 4, 9, 0, 0, 0}));
  EXPECT_EQ(exact.dnej,
            (std::array<std::int32_t, kLevels>{3, 5, 2, 0, 0, 0}));  // 2,5 / 5 / 2,5: the smaller level wins
  EXPECT_NEAR(ToDouble(exact.shift), 0.45, 1e-15);  // the rounding moves 0,05 of the mass 4 and 5 copies

  std::mt19937 random(7);
  for (int trial = 0; trial < 40; ++trial) {
    const std::vector<TDemandPoint> points = RandomEstimate(random, {7 + random() % 4, 20, 3, 6});
    const TLevelTable table = ReduceToLevels(points, 37);
    EXPECT_EQ(table.levels, kLevels);
    EXPECT_GE(ToDouble(table.shift), ToDouble(BruteForceShift(points, 0, kLevels)) - 1e-12);
    EXPECT_NEAR(ToDouble(table.shift), ToDouble(TableDistance(points, table)), 1e-12);
    EXPECT_TRUE(std::is_sorted(table.shtuk.begin(), table.shtuk.end()));
    std::int32_t days = 0;
    for (std::int32_t d : table.dnej) days += d;
    EXPECT_EQ(days, 37);
    // The shift is what the table moves: recompute it from the levels.
    TExtended moved = 0;
    for (const TDemandPoint& p : points) {
      TExtended nearest = ExtendedFromParts(false, 1, 100);
      for (int r = 0; r < kLevels; ++r)
        nearest = std::min(nearest, Abs(static_cast<TExtended>(p.value - table.shtuk[static_cast<std::size_t>(r)])));
      moved = moved + p.mass * nearest;
    }
    EXPECT_LE(ToDouble(moved), ToDouble(table.shift) + 1e-12);
  }
}

TSalesJournal FourWeeks() {
  // 28 days from Monday 2026-11-16: paper 1 sells 10 + weekday, returns 2,
  // except on Sundays (sold out at 12); paper 2 only on Mondays (sold 5 of 6);
  // paper 3 never.
  TSalesJournal journal;
  const TJournalDay first = *DayFromIso("2026-11-16");
  for (TJournalDay d = first; d < first + 28; ++d) {
    TJournalRow row{d, {}};
    const int weekday = WeekdayOf(d);
    row.paper[0] = weekday == 7 ? TPaperDay{12, 0} : TPaperDay{12 + weekday, 2};
    if (weekday == 1) row.paper[1] = TPaperDay{6, 1};
    journal.rows.push_back(row);
  }
  return journal;
}

TEST(JournalDemand, WeekdaysWeeksAndTheFallback) {
  const TSalesJournal journal = FourWeeks();
  EXPECT_EQ(FilterRows(journal, {}).size(), 28u);
  EXPECT_EQ(FilterRows(journal, {0, 1}).size(), 7u);
  EXPECT_EQ(FilterRows(journal, {0, 2}).front().date, *DayFromIso("2026-11-30"));
  EXPECT_EQ(FilterRows(journal, {3, 0}).size(), 4u);
  EXPECT_EQ(FilterRows(journal, {3, 2}).size(), 2u);

  const TJournalDemand tuesday = DemandFromJournal(journal, {2, 0});
  EXPECT_FALSE(tuesday.paper[0].fallback);
  EXPECT_EQ(tuesday.paper[0].days, 4);
  EXPECT_EQ(tuesday.paper[0].table.levels, 1);
  EXPECT_EQ(tuesday.paper[0].table.shtuk[0], 12);
  EXPECT_EQ(tuesday.paper[0].table.dnej[0], 4);
  // Papers 2 and 3 are never stocked on the four Tuesdays the seller
  // worked: demand 0 on them, so a plan of 0.
  for (int k : {1, 2}) {
    EXPECT_TRUE(tuesday.paper[static_cast<std::size_t>(k)].notStocked) << k;
    EXPECT_FALSE(tuesday.paper[static_cast<std::size_t>(k)].fallback) << k;
    EXPECT_EQ(tuesday.paper[static_cast<std::size_t>(k)].days, 0) << k;
  }
  EXPECT_EQ(tuesday.paper[1].table.shtuk, (std::array<std::int32_t, kLevels>{}));
  EXPECT_EQ(tuesday.paper[1].table.dnej, (std::array<std::int32_t, kLevels>{4, 0, 0, 0, 0, 0}));
  // Three of paper 2's Mondays gone: too few, every weekday's days instead.
  TSalesJournal fewMondays = journal;
  for (int week = 1; week < 4; ++week) fewMondays.rows[static_cast<std::size_t>(7 * week)].paper[1].reset();
  const TJournalDemand monday = DemandFromJournal(fewMondays, {1, 0});
  EXPECT_TRUE(monday.paper[1].fallback);
  EXPECT_FALSE(monday.paper[1].notStocked);
  EXPECT_EQ(monday.paper[1].days, 1);

  // Two weeks of Sundays are too few: all 14 days of paper 1 instead.
  const TJournalDemand sunday = DemandFromJournal(journal, {7, 2});
  EXPECT_TRUE(sunday.paper[0].fallback);
  EXPECT_EQ(sunday.paper[0].days, 14);
  EXPECT_EQ(sunday.paper[0].sellOuts, 2);

  const TJournalDemand all = DemandFromJournal(journal, {});
  EXPECT_EQ(all.paper[0].table.levels, 6);  // 11..16 sold, 12 with the sell-outs
  std::int32_t days = 0;
  for (std::int32_t d : all.paper[0].table.dnej) days += d;
  EXPECT_EQ(days, 28);
}

TPreparedScenario PreparedFrom(const TJournalDemand& demand) {
  TScenario scenario;
  for (int k = 0; k < kPapers; ++k) {
    TPaperInput& paper = scenario.paper[static_cast<std::size_t>(k)];
    paper.pok = 0.5f;
    paper.prod = 1.0f;
    paper.muk = 0.25f;
    const TPaperDemand& d = demand.paper[static_cast<std::size_t>(k)];
    if (d.days > 0) {
      paper.shtuk = d.table.shtuk;
      paper.dnej = d.table.dnej;
    } else {
      paper.dnej[0] = 1;
    }
  }
  return PrepareDemand(scenario);
}

TEST(JournalReview, BlindSpotsAndTheirLearningOrder) {
  TSalesJournal journal;
  // Paper 1 sells out on 6 of 8 days at 20; paper 2 sells 9 or 10 of 12.
  for (int d = 0; d < 8; ++d) {
    journal.rows.push_back(
        TJournalRow{20000 + d, {d < 6 ? TPaperDay{20, 0} : TPaperDay{20, 3}, TPaperDay{12, 2 + d % 2}, std::nullopt}});
  }
  const TJournalDemand demand = DemandFromJournal(journal, {});
  const TPreparedScenario table = PreparedFrom(demand);
  const TPlanQuantities plan{20, 10, 0};
  const auto spots = BlindSpotsOf(demand, table, plan);
  EXPECT_TRUE(spots[0].blind);
  EXPECT_TRUE(spots[0].mostlySoldOut);
  EXPECT_TRUE(spots[0].topSoldOut);
  EXPECT_EQ(spots[0].largestSellOut, 20);
  EXPECT_EQ(spots[0].learningOrder, 24);
  EXPECT_EQ(spots[0].learningDays, 4);  // 3 x 8 / 6
  ASSERT_TRUE(spots[0].costKnown);
  // Four more copies that the table says are all handed back: 4 x (0,5 - 0,25) a day.
  EXPECT_FLOAT_EQ(spots[0].costPerDay, 1.0f);
  EXPECT_FLOAT_EQ(spots[0].cost, 4.0f);
  EXPECT_FALSE(spots[1].blind);
  EXPECT_FALSE(spots[2].blind);
}

// Sold 10 of 10 twice and 20 of 30: demand of 20 was seen, so the warning
// is about demand above 20, and the learning order lies above both that
// and the plan's own 22.
TEST(JournalReview, TheBlindSpotStartsAboveTheLargestValueSeen) {
  const TSalesJournal journal{
      {Row("2026-03-02", TPaperDay{10, 0}), Row("2026-03-03", TPaperDay{10, 0}), Row("2026-03-04", TPaperDay{30, 10})}};
  const TJournalDemand demand = DemandFromJournal(journal, {});
  const TPreparedScenario table = PreparedFrom(demand);
  for (const std::int32_t planned : {22, 12}) {
    const auto spots = BlindSpotsOf(demand, table, TPlanQuantities{planned, 0, 0});
    ASSERT_TRUE(spots[0].blind);
    EXPECT_EQ(spots[0].largestSeen, 20);
    EXPECT_EQ(spots[0].learningOrder, planned == 22 ? 27 : 24);
    ASSERT_TRUE(spots[0].costKnown);
  }
}

// A day with nothing bought says nothing about demand: neither a sell-out
// in the estimate nor a day against the plan.
TEST(JournalReview, NothingBoughtIsNoObservation) {
  const TSalesJournal journal{{Row("2026-03-02", TPaperDay{0, 0}), Row("2026-03-03", TPaperDay{0, 0}, TPaperDay{5, 1}),
                               Row("2026-03-04", TPaperDay{12, 2})}};
  const TJournalDemand demand = DemandFromJournal(journal, {});
  EXPECT_EQ(demand.paper[0].days, 1);
  EXPECT_EQ(demand.paper[0].sellOuts, 0);
  EXPECT_EQ(demand.paper[0].estimate.largestSellOut, -1);
  const auto spots = BlindSpotsOf(demand, PreparedFrom(demand), TPlanQuantities{10, 4, 0});
  EXPECT_FALSE(spots[0].blind);
  const TDaysAgainstPlan days =
      DaysAgainstPlan(journal.rows, {TPaperPrices{0.5f, 1.0f, 0.25f}, TPaperPrices{0.5f, 1.0f, 0.25f}, TPaperPrices{}});
  ASSERT_EQ(days.days.size(), 2u);
  EXPECT_EQ(days.days[0].date, journal.rows[1].date);
  EXPECT_EQ(days.soldOutDays, 0);
}

// Seven days, one copy back each: the pair 12 / 15 is one level, and with
// equal days the lower weighted median is 12.
TEST(LevelReduction, AMedianTieIsDecidedInWholeDays) {
  TSalesJournal journal;
  TJournalDay day = *DayFromIso("2026-03-02");
  for (const std::int32_t sold : {3, 12, 15, 25, 31, 37, 44})
    journal.rows.push_back(Row("2026-03-02", TPaperDay{sold + 1, 1}));
  for (TJournalRow& row : journal.rows) row.date = day++;
  const TLevelTable table = DemandFromJournal(journal, {}).paper[0].table;
  EXPECT_EQ(table.shtuk, (std::array<std::int32_t, kLevels>{3, 12, 25, 31, 37, 44}));
  EXPECT_EQ(table.dnej, (std::array<std::int32_t, kLevels>{1, 2, 1, 1, 1, 1}));
  // The same on sales as demand, where every day weighs the same too.
  const TDemandEstimate plain = SalesAsDemand(PaperObservations(journal.rows, 0));
  EXPECT_EQ(ReduceToLevels(plain.points, 7).shtuk[1], 12);
}

TEST(JournalReview, ActualProfitOfEachDay) {
  const std::vector<TJournalRow> rows = {Row("2026-12-14", TPaperDay{10, 2}, TPaperDay{4, 0}),
                                         Row("2026-12-15", std::nullopt),
                                         Row("2026-12-16", TPaperDay{10, 10}, std::nullopt, TPaperDay{1, 1})};
  const std::array<TPaperPrices, kPapers> prices = {TPaperPrices{0.5f, 1.0f, 0.25f}, TPaperPrices{1.0f, 2.0f, 0.0f},
                                                    TPaperPrices{2.0f, 3.0f, 1.0f}};
  const TDaysAgainstPlan days = DaysAgainstPlan(rows, prices);
  ASSERT_EQ(days.days.size(), 2u);
  EXPECT_FLOAT_EQ(days.days[0].profit, 8 * 1.0f + 2 * 0.25f - 10 * 0.5f + 4 * 2.0f - 4 * 1.0f);  // 7,5
  EXPECT_TRUE(days.days[0].soldOut);
  EXPECT_FLOAT_EQ(days.days[1].profit, 10 * 0.25f - 5.0f + 1.0f - 2.0f);  // -3,5
  EXPECT_FALSE(days.days[1].soldOut);
  EXPECT_FLOAT_EQ(days.mean, 2.0f);
  EXPECT_EQ(days.soldOutDays, 1);
}

}  // namespace
}  // namespace gazety
