// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The sales journal window driven through its own actions and keys: opened
// with Ctrl+J and from the context menu; «сегодня» with the plan's
// quantities and the evening's returns typed in; a bad cell put back with
// its reason; delete and undo; open, save, import and a bad file that
// changes nothing; the demand filled into the main window with the filter;
// the week table, its copy and the chart; today's day open until its
// returns are in; the question before unsaved days are dropped (another
// journal, closing, quitting); the week following the main window's fields.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include <QAbstractButton>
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
#include <QTimer>

#include "journal/JournalFile.h"
#include "testsupport/JournalWindowFixture.h"
#include "window/JournalChart.h"
#include "window/JournalWindow.h"

namespace gazety {
namespace {

class JournalWindowTest : public test_support::TJournalWindowFixture {
 protected:
  TJournalWindow* OpenWithKey() {
    TJournalWindow* journal = OpenJournalWithKey();
    if (journal == nullptr) return nullptr;
    journal->SetTodayFunction([] { return QDate(2026, 12, 16); });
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
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, QString::fromUtf8(text));
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits and closes the editor from the event loop.
    QPointer<QWidget> open(editor);
    EXPECT_TRUE(QTest::qWaitFor([&] { return open.isNull() || !open->isVisible(); }, test_support::kWaitMs));
  }
  // Four weeks: paper 1 sells 10 with 2 back, 14 of 14 on Saturdays.
  std::string FourWeeks() {
    std::string text = "date;bought1;returned1;bought2;returned2;bought3;returned3\n";
    for (int d = 0; d < 28; ++d) {
      const QDate date = QDate(2026, 11, 16).addDays(d);
      text += date.toString(Qt::ISODate).toStdString() + (date.dayOfWeek() == 6 ? ";14;0" : ";12;2") + ";6;1;;\n";
    }
    return Write("days.csv", text);
  }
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
  // The day stays open until its returns are in: «сдано» empty, shown as
  // open, no observation and no day against the plan.
  EXPECT_EQ((std::vector<std::string>{Cell(journal, 0, 2), Cell(journal, 0, 4), Cell(journal, 0, 6)}),
            (std::vector<std::string>(3, "")));
  for (const auto& paper : journal->Journal().rows[0].paper) EXPECT_TRUE(paper && paper->open);
  EXPECT_FALSE(journal->Days()->item(0, 0)->toolTip().isEmpty());
  EXPECT_FALSE(journal->Days()->item(0, 2)->toolTip().isEmpty());
  EXPECT_TRUE(journal->Chart()->Days().empty());
  // The cursor waits on what came back of the first paper.
  EXPECT_EQ(journal->Days()->currentColumn(), 2);
  Type(journal, "3");
  ASSERT_TRUE(journal->Journal().rows[0].paper[0]);
  EXPECT_EQ(journal->Journal().rows[0].paper[0]->returned, 3);
  EXPECT_FALSE(journal->Journal().rows[0].paper[0]->open);
  EXPECT_TRUE(journal->Journal().rows[0].paper[1]->open);
  // Every paper's returns in: the day is closed and counts.
  journal->Days()->setCurrentCell(0, 4);
  Type(journal, "0");
  journal->Days()->setCurrentCell(0, 6);
  Type(journal, "2");
  EXPECT_EQ(journal->Chart()->Days().size(), 1u);
  EXPECT_TRUE(journal->Days()->item(0, 0)->toolTip().isEmpty());

  // Not a number, more back than bought, a date twice: put back, reason shown.
  journal->Days()->setCurrentCell(0, 4);
  Type(journal, "x");
  EXPECT_EQ(journal->Journal().rows[0].paper[1]->returned, 0);
  EXPECT_NE(journal->Status()->text().indexOf(QString::fromUtf8("не целое число")), -1);
  journal->Days()->setCurrentCell(0, 4);
  Type(journal, "16");
  EXPECT_NE(journal->Status()->text().indexOf(QString::fromUtf8("сдано больше, чем куплено")), -1);
  EXPECT_EQ(Cell(journal, 0, 4), "0");
  // Emptied, the returns are unknown again: the day is open.
  journal->Days()->setCurrentCell(0, 4);
  Type(journal, "");
  EXPECT_TRUE(journal->Journal().rows[0].paper[1]->open);
  EXPECT_EQ(Cell(journal, 0, 4), "");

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

  // Closing the journal with unsaved days asks, and so does closing the
  // main window: "stay" keeps both open with the days.
  int asked = 0;
  int answer = QMessageBox::Cancel;
  journal->SetAskFunction([&] {
    ++asked;
    return answer;
  });
  QTest::keyClick(journal, Qt::Key_Escape);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(journal->isVisible());
  EXPECT_FALSE(form->close());
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(journal->Journal().rows.size(), 2u);
  // "Discard" goes back to the file (here none: no days), and Undo brings
  // the days back.
  answer = QMessageBox::Discard;
  QTest::keyClick(journal, Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !journal->isVisible(); }, test_support::kWaitMs));
  EXPECT_EQ(asked, 3);
  EXPECT_TRUE(journal->Journal().rows.empty());
  form->Actions->JournalAction->trigger();
  EXPECT_EQ(form->Actions->Journal(), journal);
  EXPECT_TRUE(journal->isVisible());
  EXPECT_TRUE(journal->UndoAction->isEnabled());
  journal->UndoAction->trigger();
  EXPECT_EQ(journal->Journal().rows.size(), 2u);
  EXPECT_TRUE(form->close());
  EXPECT_EQ(asked, 4);
}

// «Открыть журнал…» over unsaved days asks first, as the scenario documents
// do: staying, or a file that cannot be read, leaves the days and their
// undo; saving writes them before the other journal opens.
TEST_F(JournalWindowTest, OpeningAnotherJournalAsksFirst) {
  TJournalWindow* journal = OpenWithKey();
  ASSERT_NE(journal, nullptr);
  const char* head = "date,bought1,returned1,bought2,returned2,bought3,returned3\n";
  const std::string first = Write("first.csv", std::string(head) + "2026-12-01,10,2,,,,\n");
  const std::string second = Write("second.csv", std::string(head) + "2026-12-02,7,1,,,,\n");
  const std::string bad = Write("bad.csv", std::string(head) + "2026-12-03,5,6,,,,\n");
  ASSERT_TRUE(journal->Open(QString::fromStdString(first)));
  journal->Days()->setCurrentCell(0, 2);
  Type(journal, "4");
  ASSERT_TRUE(journal->Modified());
  ASSERT_TRUE(journal->UndoAction->isEnabled());
  const TSalesJournal edited = journal->Journal();

  int asked = 0, dialogs = 0;
  int answer = QMessageBox::Cancel;
  std::string chosen = second;
  journal->SetAskFunction([&] {
    ++asked;
    return answer;
  });
  journal->SetFileFunction([&](bool save, const QString&) {
    ++dialogs;
    EXPECT_FALSE(save);
    return QString::fromStdString(chosen);
  });
  const auto open = [&] { QTest::keyClick(journal->Days(), Qt::Key_O, Qt::ControlModifier); };

  open();  // stay
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(journal->Journal(), edited);
  EXPECT_TRUE(journal->Modified());
  EXPECT_TRUE(journal->UndoAction->isEnabled());

  answer = QMessageBox::Discard;  // but the file chosen is refused
  chosen = bad;
  open();
  EXPECT_EQ(asked, 2);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("строка 2: сдано больше, чем куплено"), std::string::npos) << errors[0];
  EXPECT_EQ(journal->Journal(), edited);
  EXPECT_EQ(journal->FilePath().toStdString(), first);
  EXPECT_TRUE(journal->UndoAction->isEnabled());
  QTest::keyClick(journal->Days(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(journal->Journal().rows[0].paper[0]->returned, 2);
  QTest::keyClick(journal->Days(), Qt::Key_Z, Qt::ControlModifier);  // nothing more to undo
  journal->Days()->setCurrentCell(0, 2);
  Type(journal, "4");
  ASSERT_EQ(journal->Journal(), edited);

  answer = QMessageBox::Save;  // the edit goes to its file, then the other opens
  chosen = second;
  open();
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(journal->FilePath().toStdString(), second);
  EXPECT_EQ(journal->Days()->rowCount(), 1);
  EXPECT_EQ(Cell(journal, 0, 0), "2026-12-02");
  const TJournalParse kept = ReadJournalFile(first);
  ASSERT_TRUE(kept.Ok()) << kept.problem.file;
  EXPECT_EQ(kept.journal, edited);

  // No unsaved days: no question. A journal of a header alone says so.
  chosen = Write("empty.csv", head);
  open();
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(journal->Days()->rowCount(), 0);
  EXPECT_EQ(journal->Status()->text().toStdString(), "В журнале нет дней.");
}

TEST_F(JournalWindowTest, OpenFillWeekCopySaveAndABadFile) {
  Click();
  ASSERT_TRUE(WaitIdle());
  TJournalWindow* journal = OpenWithKey();
  ASSERT_NE(journal, nullptr);
  const std::string path = FourWeeks();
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
  // The main window's results are of the fields before the fill, and say so.
  EXPECT_TRUE(form->ShowsEarlierResults());
  EXPECT_TRUE(form->windowTitle().contains(QString::fromUtf8("прежних"))) << form->windowTitle().toStdString();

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

// The real question: the scenario documents' words and title.
TEST_F(JournalWindowTest, TheQuestionNamesTheJournal) {
  TJournalWindow journal(*form);
  ASSERT_TRUE(journal.Open(QString::fromStdString(
      Write("first.csv", "date,bought1,returned1,bought2,returned2,bought3,returned3\n2026-12-01,10,2,,,,\n"))));
  journal.Today();
  ASSERT_TRUE(journal.Modified());
  QString title, text;
  QAbstractButton* preferred = nullptr;
  bool seen = false;
  std::function<void()> answer = [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return QTimer::singleShot(10, answer);
    title = box->windowTitle();
    text = box->text();
    preferred = box->defaultButton();
    seen = preferred == box->button(QMessageBox::Save);
    QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
  };
  QTimer::singleShot(10, answer);
  journal.OpenAsked();
  EXPECT_TRUE(seen);
  EXPECT_EQ(title.toStdString(), "Газеты");
  EXPECT_EQ(text.toStdString(), "Сохранить изменения в журнале «first.csv»?");
  EXPECT_TRUE(journal.Modified());  // stayed
}

// The week table holds the main window's prices: a field changed there marks
// it stale at once and it follows a moment later, as a journal window opened
// afresh would show it.
TEST_F(JournalWindowTest, WeekFollowsTheMainWindowsFields) {
  TJournalWindow* journal = OpenWithKey();
  ASSERT_NE(journal, nullptr);
  const QString path = QString::fromStdString(FourWeeks());
  ASSERT_TRUE(journal->Open(path));
  ASSERT_TRUE(journal->Week()[0].plan);
  const float monday = journal->Week()[0].plan->total;
  EXPECT_FALSE(journal->WeekStale());

  SetText("prod1", "3");  // the first paper sells dearer
  EXPECT_TRUE(journal->WeekStale());
  EXPECT_TRUE(journal->WeekNote()->isVisibleTo(journal));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !journal->WeekStale(); }, test_support::kWaitMs));
  EXPECT_FALSE(journal->WeekNote()->isVisibleTo(journal));
  ASSERT_TRUE(journal->Week()[0].plan);
  EXPECT_GT(journal->Week()[0].plan->total, monday);

  // A field that does not read: no week, and the note names the field.
  SetText("muk1", "x");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !journal->WeekStale(); }, test_support::kWaitMs));
  EXPECT_FALSE(journal->Week()[0].plan);
  EXPECT_EQ(journal->WeekNote()->text().toStdString(),
            "План на неделю не рассчитан: в поле «известия, сдача» главного окна «x» — не число.");
  EXPECT_TRUE(journal->WeekNote()->isVisibleTo(journal));
  SetText("muk1", "0,2");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !journal->WeekStale(); }, test_support::kWaitMs));
  EXPECT_FALSE(journal->WeekNote()->isVisibleTo(journal));

  // Demand a paper without days would search plan by plan for years: not
  // here, on the window's thread; the note says why.
  for (const char* name : {"shtuk1_6", "shtuk3_6"}) SetText(name, "2000000");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !journal->WeekStale(); }, test_support::kWaitMs));
  EXPECT_FALSE(journal->Week()[0].plan);
  EXPECT_TRUE(journal->WeekNote()->text().contains(QString::fromUtf8("перебор по одному плану")))
      << journal->WeekNote()->text().toStdString();
  EXPECT_EQ(journal->WeekTable()->item(0, 1)->text(), QString::fromUtf8("—"));
  for (const char* name : {"shtuk1_6", "shtuk3_6"}) SetText(name, "50");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !journal->WeekStale(); }, test_support::kWaitMs));

  TJournalWindow fresh(*form);
  ASSERT_TRUE(fresh.Open(path));
  for (int d = 0; d < 7; ++d) {
    SCOPED_TRACE(d);
    const auto& shown = journal->Week()[static_cast<std::size_t>(d)].plan;
    const auto& expected = fresh.Week()[static_cast<std::size_t>(d)].plan;
    ASSERT_TRUE(shown && expected);
    EXPECT_EQ(shown->x, expected->x);
    EXPECT_EQ(journal->WeekTable()->item(d, 1 + kPapers)->text(), fresh.WeekTable()->item(d, 1 + kPapers)->text());
  }
}

}  // namespace
}  // namespace gazety
