// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The sales journal window driven through its own actions and keys: opened
// with Ctrl+J and from the context menu; «сегодня» with the plan's
// quantities and the evening's returns typed in; a bad cell put back with
// its reason; delete and undo; open, save, import and a bad file that
// changes nothing; the demand filled into the main window with the filter;
// the week table, its copy and the chart.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPrinter>
#include <QFileInfo>
#include <QMessageBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "journal/JournalFile.h"
#include "testsupport/FormFixture.h"
#include "window/JournalChart.h"
#include "window/JournalWindow.h"

namespace gazety {
namespace {

class JournalWindowTest : public test_support::TFormFixture {
 protected:
  TJournalWindow* OpenWithKey() {
    QTest::keyClick(form.get(), Qt::Key_J, Qt::ControlModifier);
    TJournalWindow* journal = form->Actions->Journal();
    if (journal == nullptr) return nullptr;
    journal->SetTodayFunction([] { return QDate(2026, 12, 16); });
    journal->SetErrorFunction([this](const std::string& text) { errors.push_back(text); });
    journal->SetAskFunction([] { return static_cast<int>(QMessageBox::Discard); });
    QApplication::setActiveWindow(journal);
    EXPECT_TRUE(QTest::qWaitForWindowActive(journal));
    return journal;
  }
  std::string Cell(TJournalWindow* journal, int row, int column) {
    return journal->Days()->item(row, column)->text().toStdString();
  }
  // Opens the current cell of the days with F2, types `text` over it and
  // presses Enter.
  void Type(TJournalWindow* journal, const char* text) {
    journal->Days()->setFocus();
    QTest::keyClick(journal->Days(), Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, journal->Days());
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QString::fromUtf8(text));
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits and closes the editor from the event loop.
    QPointer<QWidget> open(editor);
    EXPECT_TRUE(QTest::qWaitFor([&] { return open.isNull() || !open->isVisible(); }, test_support::kWaitMs));
  }
  std::string Write(const char* name, const std::string& text) {
    const std::string path = dir.filePath(name).toStdString();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  QTemporaryDir dir;
};

TEST_F(JournalWindowTest, TodayWithThePlanThenTheEveningsReturnsDeleteAndUndo) {
  Click();
  ASSERT_TRUE(WaitIdle());
  ASSERT_EQ(Text("NCount1"), "20");

  QMenu* menu = form->Actions->ContextMenu(form.get());
  EXPECT_TRUE(menu->actions().contains(form->Actions->JournalAction));
  delete menu;

  TJournalWindow* journal = OpenWithKey();
  ASSERT_NE(journal, nullptr);
  EXPECT_TRUE(journal->isVisible());

  QTest::keyClick(journal->Days(), Qt::Key_Insert);
  ASSERT_EQ(journal->Journal().rows.size(), 1u);
  EXPECT_EQ(Cell(journal, 0, 0), "2026-12-16");
  EXPECT_EQ((std::vector<std::string>{Cell(journal, 0, 1), Cell(journal, 0, 3), Cell(journal, 0, 5)}),
            (std::vector<std::string>{"20", "15", "20"}));
  // The cursor waits on what came back of the first paper.
  EXPECT_EQ(journal->Days()->currentColumn(), 2);
  Type(journal, "3");
  ASSERT_TRUE(journal->Journal().rows[0].paper[0]);
  EXPECT_EQ(journal->Journal().rows[0].paper[0]->returned, 3);

  // Not a number, more back than bought, a date twice: put back, reason shown.
  journal->Days()->setCurrentCell(0, 4);
  Type(journal, "x");
  EXPECT_EQ(journal->Journal().rows[0].paper[1]->returned, 0);
  EXPECT_NE(journal->Status()->text().indexOf(QString::fromUtf8("не целое число")), -1);
  journal->Days()->setCurrentCell(0, 4);
  Type(journal, "16");
  EXPECT_NE(journal->Status()->text().indexOf(QString::fromUtf8("сдано больше, чем куплено")), -1);
  EXPECT_EQ(Cell(journal, 0, 4), "0");

  // A second day, then delete the newest and undo.
  journal->SetTodayFunction([] { return QDate(2026, 12, 17); });
  QTest::keyClick(journal->Days(), Qt::Key_T, Qt::ControlModifier);
  ASSERT_EQ(journal->Journal().rows.size(), 2u);
  EXPECT_EQ(Cell(journal, 0, 0), "2026-12-17");  // newest first
  journal->Days()->setCurrentCell(0, 0);
  journal->Days()->setFocus();
  QTest::keyClick(journal->Days(), Qt::Key_Delete);
  ASSERT_EQ(journal->Journal().rows.size(), 1u);
  QTest::keyClick(journal->Days(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(journal->Journal().rows.size(), 2u);
  EXPECT_TRUE(errors.empty());

  // Closing the journal keeps its days; closing the main window with
  // unsaved days asks, and "stay" keeps both open.
  QTest::keyClick(journal, Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !journal->isVisible(); }, test_support::kWaitMs));
  int asked = 0;
  journal->SetAskFunction([&] {
    ++asked;
    return static_cast<int>(QMessageBox::Cancel);
  });
  EXPECT_FALSE(form->close());
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(form->isVisible());
  QTest::keyClick(form.get(), Qt::Key_J, Qt::ControlModifier);
  EXPECT_EQ(form->Actions->Journal(), journal);
  EXPECT_EQ(journal->Journal().rows.size(), 2u);
  journal->SetAskFunction([&] {
    ++asked;
    return static_cast<int>(QMessageBox::Discard);
  });
  EXPECT_TRUE(form->close());
  EXPECT_EQ(asked, 2);
}

TEST_F(JournalWindowTest, OpenFillWeekCopySaveAndABadFile) {
  TJournalWindow* journal = OpenWithKey();
  ASSERT_NE(journal, nullptr);
  std::string text = "date;bought1;returned1;bought2;returned2;bought3;returned3\n";
  // Four weeks: paper 1 sells 10 with 2 back, 14 of 14 on Saturdays.
  for (int d = 0; d < 28; ++d) {
    const QDate date = QDate(2026, 11, 16).addDays(d);
    text += date.toString(Qt::ISODate).toStdString() + (date.dayOfWeek() == 6 ? ";14;0" : ";12;2") + ";6;1;;\n";
  }
  const std::string path = Write("days.csv", text);
  const std::string bad =
      Write("bad.csv", "date,bought1,returned1,bought2,returned2,bought3,returned3\n2026-12-01,5,6,,,,\n");

  ASSERT_TRUE(journal->Open(QString::fromStdString(path)));
  EXPECT_EQ(journal->Days()->rowCount(), 28);
  EXPECT_FALSE(journal->Open(QString::fromStdString(bad)));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], bad + ", строка 2: сдано больше, чем куплено (returned1 6 > bought1 5)");
  EXPECT_EQ(journal->Days()->rowCount(), 28);
  EXPECT_EQ(journal->FilePath().toStdString(), path);

  // Saturdays only: four of them, each a sell-out of 14.
  journal->WeekdayFilter()->setCurrentIndex(6);
  QTest::keyClick(journal->Days(), Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(Text("shtuk1_1"), "14");
  EXPECT_EQ(Text("dnej1_1"), "4");
  EXPECT_EQ(Text("shtuk1_2"), "0");
  EXPECT_EQ(Text("dnej1_2"), "0");
  EXPECT_EQ(Text("shtuk3_1"), "0");  // paper 3 never stocked on the Saturdays worked: demand 0
  EXPECT_EQ(Text("dnej3_1"), "4");

  // The week: a plan for every day as the table shows it; Saturdays, which
  // sold out at 14, get more of the first paper than Mondays.
  for (int d = 0; d < 7; ++d) {
    ASSERT_TRUE(journal->Week()[static_cast<std::size_t>(d)].plan) << d;
    EXPECT_EQ(journal->WeekTable()->item(d, 1)->text().toInt(),
              journal->Week()[static_cast<std::size_t>(d)].plan->x[0]);
  }
  const int monday = journal->Week()[0].plan->x[0], saturday = journal->Week()[5].plan->x[0];
  EXPECT_GT(saturday, monday);
  QTest::keyClick(journal->Days(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  const std::string copied = QApplication::clipboard()->text().toStdString();
  EXPECT_TRUE(copied.starts_with("понедельник: известия " + std::to_string(monday) + " шт., правда ")) << copied;
  EXPECT_NE(copied.find("суббота: известия " + std::to_string(saturday) + " шт."), std::string::npos) << copied;
  EXPECT_EQ(journal->Chart()->Days().size(), 28u);
  const QString pdf = dir.filePath("week.pdf");
  journal->SetPrintDialogFunction([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  });
  journal->PrintWeekAction->trigger();
  EXPECT_GT(QFileInfo(pdf).size(), 1000);
  EXPECT_NE(journal->Review()->text().indexOf(QString::fromUtf8("распродано в")), -1);

  // Edit, save, read back.
  journal->Days()->setCurrentCell(0, 2);
  Type(journal, "1");
  EXPECT_TRUE(journal->Modified());
  const std::string saved = dir.filePath("saved.csv").toStdString();
  ASSERT_TRUE(journal->SaveTo(QString::fromStdString(saved)));
  EXPECT_FALSE(journal->Modified());
  const TJournalParse back = ReadJournalFile(saved);
  ASSERT_TRUE(back.Ok()) << back.problem.file;
  EXPECT_EQ(back.journal, journal->Journal());
  EXPECT_EQ(back.journal.rows.back().paper[0]->returned, 1);

  // Import replaces the days it holds and adds the rest.
  const std::string more =
      Write("more.csv",
            "date,bought1,returned1,bought2,returned2,bought3,returned3\n2026-12-13,9,9,,,,\n2026-12-20,8,1,,,,\n");
  ASSERT_TRUE(journal->Import(QString::fromStdString(more)));
  EXPECT_EQ(journal->Days()->rowCount(), 29);
  EXPECT_EQ(Cell(journal, 1, 2), "9");
  QTest::keyClick(journal->Days(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(journal->Days()->rowCount(), 28);

  QTest::keyClick(journal, Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !journal->isVisible(); }, test_support::kWaitMs));
}

}  // namespace
}  // namespace gazety
