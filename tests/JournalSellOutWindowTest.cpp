// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The journal window's sell-out minutes: the column round-trips through
// open and save, bad minutes are put back with a Russian reason, the
// opening hours refuse to leave a noted minute outside, and the switching
// share the journal shows is proposed and only taken when accepted.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "journal/JournalFile.h"
#include "testsupport/JournalWindowFixture.h"
#include "window/JournalWindow.h"

namespace gazety {
namespace {

class JournalSellOutWindowTest : public test_support::TJournalWindowFixture {
 protected:
  TJournalWindow* OpenJournal() {
    TJournalWindow* journal = OpenJournalWithKey();
    if (journal == nullptr) return nullptr;
    journal->SetHours("07:00-19:00");
    return journal;
  }
  void TearDown() override {
    if (TJournalWindow* journal = form->Actions->Journal()) journal->SetHours("07:00-19:00");  // the setting kept
    test_support::TJournalWindowFixture::TearDown();
  }
  // Sets a cell's text as the table's editor commits it.
  void Put(TJournalWindow* journal, int row, int column, const char* text) {
    journal->Days()->item(row, column)->setText(QString::fromUtf8(text));
  }
};

TEST_F(JournalSellOutWindowTest, TheColumnRoundTripsAndBadMinutesArePutBack) {
  TJournalWindow* journal = OpenJournal();
  ASSERT_NE(journal, nullptr);
  const std::string text =
      "date,bought1,returned1,soldout1,bought2,returned2,soldout2,bought3,returned3,soldout3\n"
      "2026-12-14,20,0,11:40,15,3,,,,\n"
      "2026-12-15,20,2,,15,0,,,,\n";
  ASSERT_TRUE(journal->Open(QString::fromStdString(Write("timed.csv", text))));
  // The minutes are the last columns: newest day first.
  const int soldOut1 = 7, soldOut2 = 8;
  EXPECT_EQ(journal->Days()->item(1, soldOut1)->text().toStdString(), "11:40");
  EXPECT_EQ(journal->Days()->horizontalHeaderItem(soldOut1)->text().toStdString(), "известия\nраспродано в");

  // A minute typed for paper 2's sell-out on the newest day; then bad ones.
  Put(journal, 0, soldOut2, "9:05");
  EXPECT_EQ(journal->Journal().rows[1].paper[1]->soldOutAt, 9 * 60 + 5);
  EXPECT_EQ(journal->Days()->item(0, soldOut2)->text().toStdString(), "09:05");
  struct TCase {
    int column;
    const char* typed;
    const char* reason;
  };
  for (const TCase& c : {TCase{soldOut1, "11.40", "известия, распродано в: «11.40» — не время ЧЧ:ММ"},
                         TCase{soldOut1, "12:00", "известия: время распродажи — только для дня, когда ничего не сдано"},
                         TCase{soldOut2, "19:30", "правда: 19:30 — вне часов работы 07:00-19:00"},
                         TCase{2, "1", "правда: время распродажи — только для дня, когда ничего не сдано"}}) {
    if (c.column == 2) {
      Put(journal, 0, 4, "1");  // handing back copies of paper 2 on its timed sell-out
    } else {
      Put(journal, 0, c.column, c.typed);
    }
    EXPECT_EQ(journal->Status()->text().toStdString(), c.reason) << c.typed;
  }
  EXPECT_EQ(journal->Journal().rows[1].paper[1]->returned, 0);
  EXPECT_EQ(journal->Journal().rows[1].paper[0]->soldOutAt, kNoSellOutTime);

  // Saved with the columns, read back equal; without any minute, without them.
  const std::string saved = dir.filePath("saved.csv").toStdString();
  ASSERT_TRUE(journal->SaveTo(QString::fromStdString(saved)));
  const TJournalParse back = ReadJournalFile(saved);
  ASSERT_TRUE(back.Ok());
  EXPECT_EQ(back.journal, journal->Journal());
  ASSERT_TRUE(journal->Open(QString::fromStdString(saved)));
  EXPECT_EQ(journal->Days()->item(0, soldOut2)->text().toStdString(), "09:05");
  Put(journal, 0, soldOut2, "");
  Put(journal, 1, soldOut1, "");
  ASSERT_TRUE(journal->SaveTo(QString::fromStdString(saved)));
  std::ifstream in(saved);
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(header, "date,bought1,returned1,bought2,returned2,bought3,returned3");
  EXPECT_TRUE(errors.empty());
}

TEST_F(JournalSellOutWindowTest, HoursKeepTheMinutesInsideAndTheShareWaitsForTheSeller) {
  TJournalWindow* journal = OpenJournal();
  ASSERT_NE(journal, nullptr);
  // Forty days: paper 1 gone at 11:00 on thirty of them; paper 2 sells
  // about 8 more beside them than on its usual days.
  std::string text = "date,bought1,returned1,soldout1,bought2,returned2,soldout2,bought3,returned3,soldout3\n";
  for (int d = 0; d < 40; ++d) {
    const int extra = d % 3 * 2 + 8;
    text += QDate(2026, 1, 1).addDays(d).toString(Qt::ISODate).toStdString() +
            (d % 4 == 0 ? ",30,10,,40," + std::to_string(40 - extra) + ",,,,\n"
                        : ",20,0,11:00,40," + std::to_string(32 - extra) + ",,,,\n");
  }
  ASSERT_TRUE(journal->Open(QString::fromStdString(Write("share.csv", text))));

  EXPECT_FALSE(journal->SetHours("12:00-19:00"));
  EXPECT_EQ(journal->Status()->text().toStdString(),
            "часы 12:00-19:00 не годятся: 2026-01-02 распродано вне их; часы оставлены прежними");
  EXPECT_EQ(journal->Hours()->text().toStdString(), "07:00-19:00");
  EXPECT_FALSE(journal->SetHours("7-19"));
  EXPECT_TRUE(journal->SetHours("06:00-19:00"));
  EXPECT_EQ(journal->OpeningHours().open, 6 * 60);

  // The share is proposed beside the review; the typed one stays until accepted.
  ASSERT_TRUE(journal->Share().known);
  EXPECT_NE(journal->Review()->text().indexOf(QString::fromUtf8("доля переключения по журналу: ")), -1);
  EXPECT_EQ(Text("slu4ij"), "30");
  EXPECT_TRUE(journal->AcceptShareAction->isEnabled());
  journal->AcceptShareAction->trigger();
  EXPECT_EQ(Text("slu4ij"), std::to_string(journal->Share().percent));
  EXPECT_FALSE(journal->AcceptShareAction->isEnabled());
}

}  // namespace
}  // namespace gazety
