// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The sell-out minute: its columns in the journal's CSV (read, checked
// against the opening hours, written only when used), the clock and the
// arrival profile, and the demand a timed sell-out stands for.
#include <gtest/gtest.h>

#include <string>

#include "journal/JournalCsv.h"
#include "journal/SellOutHour.h"

namespace gazety {
namespace {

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
  ASSERT_TRUE(parsed.Ok()) << parsed.error;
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
  ASSERT_TRUE(untimed.Ok()) << untimed.error;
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
           TCase{"2026-12-02,,,10:00,,,,,,", "j.csv:3: soldout1 is given but bought1 and returned1 are empty"},
           TCase{"2026-12-02,5,0,,,", "j.csv:3: 6 cells, expected 10"},
       }) {
    const TJournalParse parsed =
        ParseJournalText(std::string(kTimedHead) + "2026-12-01,5,1,,5,1,,5,1,\n" + c.row + "\n", "j.csv");
    EXPECT_EQ(parsed.error, c.error) << c.row;
    EXPECT_TRUE(parsed.journal.rows.empty());
  }
  // Other hours move the bounds.
  TOpeningHours hours;
  ASSERT_EQ(ParseOpeningHours("06:00-22:00", hours), "");
  const std::string early = std::string(kTimedHead) + "2026-12-02,5,0,06:30,,,,,,\n";
  EXPECT_TRUE(ParseJournalText(early, "j.csv", hours).Ok());
  const TJournalParse read = ParseJournalText(early, "j.csv", hours);
  EXPECT_EQ(SellOutOutsideHours(read.journal, TOpeningHours{}),
            "2026-12-02: soldout1 06:30 is outside the opening hours 07:00-19:00");
  EXPECT_EQ(SellOutOutsideHours(read.journal, hours), "");
}

}  // namespace
}  // namespace gazety
