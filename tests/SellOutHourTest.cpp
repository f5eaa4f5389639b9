// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The sell-out minute: its columns in the journal's CSV (read, checked
// against the opening hours, written only when used), the clock and the
// arrival profile, and the demand a timed sell-out stands for.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "journal/JournalCsv.h"
#include "journal/JournalDemand.h"
#include "journal/SellOutHour.h"
#include "journal/SwitchingShare.h"
#include "testsupport/JournalReading.h"

namespace gazety {
namespace {

using test_support::English;
using test_support::Reads;

constexpr std::string_view kTimedHead =
    "date,bought1,returned1,soldout1,bought2,returned2,soldout2,bought3,returned3,soldout3\n";

TEST(SellOutHour, ClockTexts) {
  struct TCase {
    const char* text;
    TDayMinute minute;  // kNoSellOutTime: refused
  };
  for (const TCase& c : {TCase{"07:00", 420}, TCase{"7:05", 425}, TCase{"23:59", 1439}, TCase{"00:00", 0},
                         TCase{"11:40:00", 700}, TCase{"11:40:59", 700}, TCase{"24:00", kNoSellOutTime},
                         TCase{"11:60", kNoSellOutTime}, TCase{"11.40", kNoSellOutTime}, TCase{"1140", kNoSellOutTime},
                         TCase{"11:4", kNoSellOutTime}, TCase{"111:40", kNoSellOutTime}, TCase{"", kNoSellOutTime},
                         TCase{"-1:00", kNoSellOutTime}, TCase{"11:40:60", kNoSellOutTime}}) {
    EXPECT_EQ(MinuteFromClock(c.text).value_or(kNoSellOutTime), c.minute) << c.text;
  }
  EXPECT_EQ(MinuteFromClock("24:00", true), 1440);
  EXPECT_EQ(ClockFromMinute(425), "07:05");

  TOpeningHours hours;
  EXPECT_EQ(ParseOpeningHours("06:30-21:00", hours), "");
  EXPECT_EQ(OpeningHoursText(hours), "06:30-21:00");
  EXPECT_EQ(OpeningHourCount(hours), 15);
  EXPECT_EQ(ParseOpeningHours("19:00-07:00", hours), "the opening hours 19:00-07:00 close before they open");
  EXPECT_EQ(ParseOpeningHours("7-19", hours), "'7-19' is not opening hours HH:MM-HH:MM");
  EXPECT_EQ(OpeningHoursText(hours), "06:30-21:00");  // a refused text changes nothing
}

TEST(SellOutHour, ArrivalProfiles) {
  TOpeningHours hours;  // 07:00-19:00: twelve hours
  EXPECT_EQ(ParseArrivals("1 2 3", hours), "the arrival profile names 3 hours, the opening hours 07:00-19:00 have 12");
  EXPECT_EQ(ParseArrivals("0 0 0 0 0 0 0 0 0 0 0 0", hours), "the arrival profile has no weight above 0");
  EXPECT_EQ(ParseArrivals("1 2 x", hours), "arrival weight 'x' is not a whole number from 0 to 100000");
  EXPECT_TRUE(hours.arrivals.empty());
  EXPECT_EQ(ParseArrivals("# buyers by hour\n3;3;1;1;1;1;1;1;1;1;1;0\n", hours), "");
  EXPECT_EQ(hours.arrivals.size(), 12u);
  // By the middle of 08:00 the first hour's 3 of 15 weights and half a
  // minute of the second's: 3.025 of 15.
  const TArrivedShare share = ArrivedBy(hours, 8 * 60);
  EXPECT_EQ(share.numerator * 15 * 120, share.denominator * 363);
  EXPECT_EQ(ArrivedBy(hours, 19 * 60).numerator, ArrivedBy(hours, 19 * 60).denominator);
  // Changing the hours to a day of another length refuses the profile.
  EXPECT_EQ(ParseOpeningHours("07:00-20:00", hours),
            "the arrival profile names 12 hours, the opening hours 07:00-20:00 have 13");
}

TEST(SellOutHour, DemandASellOutStandsFor) {
  const TOpeningHours day;  // even, 07:00-19:00
  // Gone by 11:00 of a twelve-hour day: about three times the copies;
  // at 18:40 hardly more; at the closing minute just the copies.
  EXPECT_EQ(DemandFromSellOut(day, 20, 11 * 60), 58);
  EXPECT_EQ(DemandFromSellOut(day, 20, 18 * 60 + 40), 21);
  EXPECT_EQ(DemandFromSellOut(day, 20, 19 * 60), 20);
  EXPECT_EQ(DemandFromSellOut(day, 1, 7 * 60), 1);
  // The opening minute: read at its middle, so large but finite.
  EXPECT_EQ(DemandFromSellOut(day, 2, 7 * 60), 1441);
  EXPECT_EQ(DemandFromSellOut(day, 999'999'999, 7 * 60), kJournalCountLimit);
  // Nobody comes in the first hour: a sell-out then tells nothing.
  TOpeningHours late;
  ASSERT_EQ(ParseArrivals("0 1 1 1 1 1 1 1 1 1 1 1", late), "");
  EXPECT_EQ(DemandFromSellOut(late, 10, 7 * 60 + 30), std::nullopt);
  EXPECT_EQ(DemandFromSellOut(late, 10, 13 * 60), 21);  // half the day's buyers by 13:00
}

TEST(SellOutHour, JournalColumnsReadAndWrittenOnlyWhenUsed) {
  const std::string text =
      "date;bought1;returned1;soldout1;bought2;returned2;soldout2;bought3;returned3;soldout3\r\n"
      "2026-12-15;20;0;11:40;15;2;;;;\r\n"
      "2026-12-14;18;0;;15;0;\"18:59:00\";7;1;\r\n";
  const TJournalParse parsed = ParseJournalText(text, "j.csv");
  ASSERT_TRUE(Reads(parsed));
  ASSERT_EQ(parsed.journal.rows.size(), 2u);
  EXPECT_EQ(parsed.journal.rows[1].paper[0]->soldOutAt, 700);
  EXPECT_EQ(parsed.journal.rows[0].paper[0]->soldOutAt, kNoSellOutTime);
  EXPECT_EQ(parsed.journal.rows[0].paper[1]->soldOutAt, 1139);
  const std::string written = WriteJournalText(parsed.journal);
  EXPECT_EQ(written, std::string(kTimedHead) +
                         "2026-12-14,18,0,,15,0,18:59,7,1,\n"
                         "2026-12-15,20,0,11:40,15,2,,,,\n");
  EXPECT_EQ(ParseJournalText(written, "j.csv").journal, parsed.journal);

  // The columns present but empty: saved as a journal without them.
  const TJournalParse untimed = ParseJournalText(std::string(kTimedHead) + "2026-12-14,18,0,,15,2,,,,\n", "j.csv");
  ASSERT_TRUE(Reads(untimed));
  EXPECT_EQ(WriteJournalText(untimed.journal),
            "date,bought1,returned1,bought2,returned2,bought3,returned3\n2026-12-14,18,0,15,2,,\n");
}

TEST(SellOutHour, BadSellOutMinutesNameLineAndReason) {
  struct TCase {
    const char* row;
    const char* error;
  };
  for (const TCase& c : {
           TCase{"2026-12-02,5,0,11.40,,,,,,", "j.csv:3: soldout1 '11.40' is not a time HH:MM"},
           TCase{"2026-12-02,5,0,25:00,,,,,,", "j.csv:3: soldout1 '25:00' is not a time HH:MM"},
           TCase{"2026-12-02,,,,5,2,12:00,,,",
                 "j.csv:3: soldout2 12:00 on a day with copies handed back (returned2 2)"},
           TCase{"2026-12-02,,,,,,,0,0,09:15", "j.csv:3: soldout3 09:15 on a day with nothing bought"},
           TCase{"2026-12-02,5,0,06:59,,,,,,", "j.csv:3: soldout1 06:59 is outside the opening hours 07:00-19:00"},
           TCase{"2026-12-02,5,0,19:01,,,,,,", "j.csv:3: soldout1 19:01 is outside the opening hours 07:00-19:00"},
           TCase{"2026-12-02,,,10:00,,,,,,", "j.csv:3: soldout1 is given but bought1 is empty"},
           TCase{"2026-12-02,5,0,,,", "j.csv:3: 6 cells, expected 10"},
       }) {
    const TJournalParse parsed =
        ParseJournalText(std::string(kTimedHead) + "2026-12-01,5,1,,5,1,,5,1,\n" + c.row + "\n", "j.csv");
    EXPECT_EQ(English(parsed.problem), c.error) << c.row;
    EXPECT_TRUE(parsed.journal.rows.empty());
  }
  // Other hours move the bounds.
  TOpeningHours hours;
  ASSERT_EQ(ParseOpeningHours("06:00-22:00", hours), "");
  const std::string early = std::string(kTimedHead) + "2026-12-02,5,0,06:30,,,,,,\n";
  EXPECT_TRUE(ParseJournalText(early, "j.csv", hours).Ok());
  const TJournalParse read = ParseJournalText(early, "j.csv", hours);
  EXPECT_EQ(SellOutOutsideHours(read.journal, TOpeningHours{}), "2026-12-02");
  EXPECT_EQ(SellOutOutsideHours(read.journal, hours), "");
}

// A year of one seller's days, simulated: each paper's demand uniform in
// [low, low + spread), its buyers at even random minutes of 07:00-19:00,
// served in the order they come; a buyer finding the paper gone takes one
// of the two others at random with `share`. Bought: `order` each day.
struct TSimulation {
  TSalesJournal journal;
  std::array<double, kPapers> ownMean{};
};

TSimulation Simulate(std::uint32_t seed, int days, std::array<int, kPapers> low, int spread,
                     std::array<int, kPapers> order, double share) {
  std::mt19937 random(seed);
  const auto unit = [&] { return static_cast<double>(random()) / 4294967296.0; };
  TSimulation out;
  for (int d = 0; d < days; ++d) {
    std::vector<std::pair<double, int>> buyers;
    for (int k = 0; k < kPapers; ++k) {
      const int demand = low[static_cast<std::size_t>(k)] + static_cast<int>(random() % static_cast<unsigned>(spread));
      out.ownMean[static_cast<std::size_t>(k)] += static_cast<double>(demand) / days;
      for (int b = 0; b < demand; ++b) buyers.emplace_back(720 * unit(), k);
    }
    std::sort(buyers.begin(), buyers.end());
    std::array<int, kPapers> left = order;
    std::array<double, kPapers> last{};
    for (auto [minute, k] : buyers) {
      if (left[static_cast<std::size_t>(k)] == 0) {
        if (unit() >= share) continue;
        k = (k + 1 + static_cast<int>(random() % 2)) % kPapers;
        if (left[static_cast<std::size_t>(k)] == 0) continue;
      }
      --left[static_cast<std::size_t>(k)];
      last[static_cast<std::size_t>(k)] = minute;
    }
    TJournalRow row{20000 + d, {}};
    for (int k = 0; k < kPapers; ++k) {
      const std::size_t i = static_cast<std::size_t>(k);
      TPaperDay day{order[i], left[i]};
      if (left[i] == 0) day.soldOutAt = 7 * 60 + static_cast<TDayMinute>(last[i]);
      row.paper[i] = day;
    }
    out.journal.rows.push_back(row);
  }
  return out;
}

double MeanOf(const TPaperDemand& paper) {
  double mean = 0;
  for (const TDemandPoint& p : paper.estimate.points) mean += ToDouble(p.mass) * p.value;
  return mean;
}

TSalesJournal WithoutMinutes(TSalesJournal journal) {
  for (TJournalRow& row : journal.rows)
    for (auto& day : row.paper)
      if (day) day->soldOutAt = kNoSellOutTime;
  return journal;
}

TEST(SellOutHour, MinutesRecoverTheDemandSellOutsHide) {
  // Paper 1 is bought 25 a day against demand 20..59: it sells out on
  // seven days of eight, often by noon. Nobody switches.
  const TSimulation days = Simulate(7, 365, {20, 10, 10}, 40, {25, 60, 60}, 0);
  const TJournalDemand timed = DemandFromJournal(days.journal, {});
  const TJournalDemand censored = DemandFromJournal(WithoutMinutes(days.journal), {});
  const TPaperDemand& paper = timed.paper[0];
  EXPECT_GT(paper.timedSellOuts, 250);
  EXPECT_EQ(paper.sellOuts, 0);  // timed sell-outs are no censored ones: no blind spot
  EXPECT_EQ(paper.estimate.completionMass, 0);
  EXPECT_NEAR(MeanOf(paper), days.ownMean[0], 2.0);
  EXPECT_LT(MeanOf(censored.paper[0]), days.ownMean[0] - 10);
  EXPECT_EQ(censored.paper[0].sellOuts, paper.timedSellOuts);
  // The papers that never sold out read the same either way.
  EXPECT_EQ(timed.paper[1].table.shtuk, censored.paper[1].table.shtuk);
}

TEST(SellOutHour, SwitchingShareFromAYearOfEarlySellOuts) {
  for (const double truth : {0.0, 0.25, 0.5}) {
    const TSimulation days = Simulate(11, 365, {15, 10, 12}, 30, {22, 45, 45}, truth);
    const TSwitchingShare share = SwitchingShareOf(days.journal, {});
    ASSERT_TRUE(share.known) << truth;
    EXPECT_LE(share.low, truth) << truth;
    EXPECT_GE(share.high, truth) << truth;
    EXPECT_LT(share.high - share.low, 0.5) << truth;
    EXPECT_EQ(share.percent, static_cast<std::int32_t>(TruncateToInt64(share.share * 100 + kHalf)));
    // Taking the switchers out brings the receiving papers to their own demand.
    const TJournalDemand own = DemandFromJournal(days.journal, {0, 0, {}, ExtendedFromDouble(truth)});
    EXPECT_NEAR(MeanOf(own.paper[1]), days.ownMean[1], 1.0) << truth;
  }
  // A month is too few days; it says how many it has.
  const TSwitchingShare month = SwitchingShareOf(Simulate(3, 8, {15, 10, 12}, 30, {22, 45, 45}, 0.3).journal, {});
  EXPECT_FALSE(month.known);
  EXPECT_LT(month.usualDays, kShareMinUsualDays * 2);
}

TEST(SellOutHour, SwitchersTakenOutOnlyBesideATimedSellOut) {
  // Day 1: paper 1 gone at 11:00 with 20 bought (58 asked, 38 turned away,
  // 19 towards paper 2); paper 2 sold 30 with copies left. Day 2: paper 1
  // sold out without a minute: nothing known, nothing taken out.
  const TSalesJournal journal{{TJournalRow{1, {TPaperDay{20, 0, false, 660}, TPaperDay{40, 10}, std::nullopt}},
                               TJournalRow{2, {TPaperDay{20, 0}, TPaperDay{40, 12}, std::nullopt}}}};
  const TJournalDemand none = DemandFromJournal(journal, {});
  const TJournalDemand half = DemandFromJournal(journal, {0, 0, {}, kHalf});
  EXPECT_EQ(none.paper[1].table.shtuk[0], 28);
  EXPECT_EQ(none.paper[1].table.shtuk[1], 30);
  EXPECT_EQ(half.paper[1].table.shtuk[0], 20);  // 30 - round(0.5 x 19)
  EXPECT_EQ(half.paper[1].table.shtuk[1], 28);
}

}  // namespace
}  // namespace gazety
