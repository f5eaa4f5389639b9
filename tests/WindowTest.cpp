// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The main window driven like a user: its state at start-up, the tab order,
// Calculate with its results, messages and failures, a locale change, the
// real message boxes, long runs stopped with Esc or by closing, and result
// fields marked when they show a plan of other input texts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "command/CalculateCommand.h"
#include "command/DefaultScenario.h"
#include "command/FieldTable.h"
#include "engine/PlanOutcome.h"
#include "engine/PlanSearch.h"
#include "engine/PlanSearchTuning.h"
#include "numeric/Exceptions.h"
#include "numeric/NumberText.h"
#include "testsupport/FormFixture.h"
#include "window/ErrorBox.h"
#include "window/ProgressBar.h"
#include "window/Unit1.h"

namespace gazety {
namespace {

using test_support::kWaitMs;

using WindowTest = test_support::TFormFixture;

TEST_F(WindowTest, StartUpState) {
  EXPECT_EQ(form->windowTitle(), QString::fromUtf8("                                           г а з е т ы "));
  EXPECT_EQ(form->size(), QSize(514, 327));
  EXPECT_EQ(form->minimumSize(), form->maximumSize());
  EXPECT_EQ(form->pos(), QPoint(193, 127));
  EXPECT_EQ(form->font().family(), "MS Sans Serif");
  EXPECT_EQ(form->palette().color(QPalette::Window), form->palette().color(QPalette::Button));

  struct TExpected {
    const char* name;
    int left, top, width, height;
    const char* text;
    int fontPixels;
    bool bold;
  };
  const TExpected controls[] = {
      {"gazeta_1", 8, 8, 84, 24, "известия", 19, false},
      {"gazeta_3", 360, 8, 94, 24, "SPID-инфо", 19, false},
      {"Label17", 432, 32, 43, 20, "спрос", 16, false},
      {"Label21", 304, 56, 24, 13, "дней", 11, false},
      {"Label13", 420, 224, 92, 13, "прибыль <max>", 11, true},
      {"Label29", 8, 279, 150, 13, "покупаяют другую с вер-стью", 11, false},
      {"Label30", 200, 272, 14, 20, "%", 16, false},
      {"pok1", 8, 72, 49, 19, "0,5", 11, false},
      {"muk3", 360, 152, 49, 19, "0,4", 11, false},
      {"shtuk2_4", 256, 144, 33, 19, "30", 11, false},
      {"dnej1_6", 128, 192, 33, 19, "2", 11, false},
      {"dnej3_1", 479, 72, 33, 19, "6", 11, false},
      {"MPD1", 88, 240, 57, 19, "0", 11, false},
      {"MPD3", 439, 240, 58, 19, "0", 11, false},
      {"slu4ij", 168, 272, 25, 19, "30", 11, false},
      {"total", 424, 264, 73, 30, "0", 19, false},
      {"Button2", 224, 272, 113, 17, "<max> за T", 13, false},
  };
  for (const TExpected& c : controls) {
    SCOPED_TRACE(c.name);
    QWidget* widget = form->findChild<QWidget*>(c.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->pos(), QPoint(c.left, c.top));
    EXPECT_EQ(widget->height(), c.height);
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
      text = label->text();
      // A label grows to its caption where the substituted face is wider.
      EXPECT_GE(widget->width(), c.width);
    } else {
      EXPECT_EQ(widget->width(), c.width);
      if (auto* edit = qobject_cast<QLineEdit*>(widget)) text = edit->text();
      if (auto* button = qobject_cast<QPushButton*>(widget)) text = button->text();
    }
    EXPECT_EQ(text.toStdString(), c.text);
    EXPECT_EQ(widget->font().pixelSize(), c.fontPixels);
    EXPECT_EQ(widget->font().bold(), c.bold);
  }

  for (std::string_view name : kEditFieldNames) {
    SCOPED_TRACE(std::string(name));
    EXPECT_EQ(Text(name), DefaultFieldText(name, ","));
    EXPECT_FALSE(form->Edit(name)->hasFrame());
  }
  EXPECT_EQ(form->findChildren<QLabel*>().size(), 34);
  EXPECT_EQ(form->findChildren<QLineEdit*>().size(), 53);

  EXPECT_EQ(form->ProgressBar1->geometry(), QRect(8, 304, 505, 16));
  EXPECT_EQ(form->ProgressBar1->Max(), 50);
  EXPECT_EQ(form->ProgressBar1->Position(), 0);
  EXPECT_EQ(form->ProgressBar1->minimum(), 0);
  EXPECT_EQ(form->ProgressBar1->maximum(), 50);
  EXPECT_EQ(form->ProgressBar1->value(), 0);
}

TEST_F(WindowTest, TabWalksTheListedOrder) {
  // The progress bar is in the list but takes no focus; Tab then wraps.
  const char* const order[] = {
      "pok1",     "prod1",    "muk1",     "shtuk1_1", "dnej1_1",  "shtuk1_2", "dnej1_2",  "shtuk1_3",
      "dnej1_3",  "shtuk1_4", "dnej1_4",  "shtuk1_5", "dnej1_5",  "shtuk1_6", "dnej1_6",  "Button2",
      "NCount1",  "pok2",     "prod2",    "muk2",     "pok3",     "prod3",    "muk3",     "shtuk2_1",
      "shtuk2_2", "shtuk2_3", "shtuk2_4", "shtuk2_5", "shtuk2_6", "dnej2_1",  "dnej2_2",  "dnej2_3",
      "dnej2_4",  "dnej2_5",  "dnej2_6",  "dnej3_1",  "dnej3_2",  "dnej3_3",  "dnej3_4",  "dnej3_5",
      "dnej3_6",  "shtuk3_1", "shtuk3_2", "shtuk3_3", "shtuk3_4", "shtuk3_5", "shtuk3_6", "MPD1",
      "NCount2",  "NCount3",  "MPD2",     "MPD3",     "slu4ij",   "total",    "pok1",
  };
  form->Edit("pok1")->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, kWaitMs));
  for (const char* expected : order) {
    ASSERT_EQ(QApplication::focusWidget()->objectName().toStdString(), expected);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
}

TEST_F(WindowTest, CalculateOnDefaultsTwice) {
  const std::vector<std::string> expected = {"20", "15", "20", "10", "7,39200067520142", "20", "37,3920021057129"};
  for (int click = 1; click <= 2; ++click) {
    SCOPED_TRACE(click);
    Click();
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(ResultTexts(), expected);
    EXPECT_EQ(form->ProgressBar1->Max(), 50);
    EXPECT_EQ(form->ProgressBar1->Position(), 50);
    EXPECT_EQ(form->ProgressBar1->value(), 50);
  }
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(errors.empty());
  // Inputs take input again; a result shows the start of its text.
  EXPECT_TRUE(form->Button2->isEnabled());
  EXPECT_TRUE(form->Edit("pok1")->isEnabled());
  EXPECT_FALSE(form->Edit("MPD2")->isReadOnly());
  EXPECT_EQ(form->Edit("MPD2")->cursorPosition(), 0);
}

TEST_F(WindowTest, PercentageOutOfRangeShowsOnlyItsMessage) {
  for (const char* percent : {"101", "-1"}) {
    SCOPED_TRACE(percent);
    messages.clear();
    SetText("slu4ij", percent);
    Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.empty(); }, kWaitMs));
    ASSERT_TRUE(WaitIdle());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, " Информация");
    EXPECT_EQ(messages[0].text, "Неверное значение для\nлояльности покупателей!\n\nвведите значение [0;100]");
    EXPECT_EQ(ResultTexts(), std::vector<std::string>(7, "0"));
    EXPECT_EQ(form->ProgressBar1->Max(), 50);
    EXPECT_EQ(form->ProgressBar1->Position(), 0);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTest, BadFieldsGoToTheErrorBox) {
  struct TCase {
    const char* field;
    const char* text;
    const char* message;
  };
  const TCase cases[] = {
      // Letters in the percentage: a conversion error, not the percentage message.
      {"slu4ij", "abc", "'abc' is not a valid floating point value"},
      {"dnej2_3", "33 ", "'33 ' is not a valid integer value"},
      {"pok1", "1E39", "Floating point overflow"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.field);
    errors.clear();
    const QString before = form->Edit(c.field)->text();
    SetText(c.field, c.text);
    Click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.empty(); }, kWaitMs));
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(errors, std::vector<std::string>{c.message});
    // The box keeps its text; the cursor waits in the field it speaks of.
    EXPECT_EQ(form->focusWidget(), form->Edit(c.field));
    EXPECT_EQ(form->Edit(c.field)->selectedText().toStdString(), c.text);
    EXPECT_EQ(ResultTexts(), std::vector<std::string>(7, "0"));
    EXPECT_EQ(form->ProgressBar1->Position(), 0);
    form->Edit(c.field)->setText(before);
  }
  // The window carries on: the next click works.
  EXPECT_TRUE(form->isVisible());
  Click();
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(Text("total"), "37,3920021057129");
  EXPECT_TRUE(messages.empty());
}

TEST_F(WindowTest, LocaleChangeSwitchesTheSeparator) {
  EXPECT_EQ(form->DecimalSeparator(), ",");
  const QLocale russian;
  QLocale::setDefault(QLocale::c());
  QEvent change(QEvent::LocaleChange);
  QApplication::sendEvent(form.get(), &change);
  EXPECT_EQ(form->DecimalSeparator(), ".");
  // The start-up texts were written with ",": the first price now fails.
  Click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.empty(); }, kWaitMs));
  EXPECT_EQ(errors, std::vector<std::string>{"'0,5' is not a valid floating point value"});
  QLocale::setDefault(russian);
  QApplication::sendEvent(form.get(), &change);
  EXPECT_EQ(form->DecimalSeparator(), ",");
}

// Closes the next modal message box, once it is up, after noting what it shows.
struct TBoxSeen {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  bool seen = false;
};

void CloseNextMessageBox(TBoxSeen& seen) {
  QTimer::singleShot(10, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return CloseNextMessageBox(seen);
    seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(), true};
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
  });
}

TEST(WindowBoxes, RealPercentageMessageAndErrorBox) {
  TForm1 form;  // with the real boxes
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

  TBoxSeen message;
  CloseNextMessageBox(message);
  form.Edit("slu4ij")->setText("101");
  QTest::mouseClick(form.Button2, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return message.seen && !form.Running(); }, kWaitMs));
  EXPECT_EQ(message.caption, QString::fromUtf8(" Информация"));
  EXPECT_EQ(message.text, QString::fromUtf8(InvalidShareMessage));
  EXPECT_EQ(message.icon, QMessageBox::Critical);
  EXPECT_EQ(message.buttons, QMessageBox::Ok);

  TBoxSeen error;
  CloseNextMessageBox(error);
  form.Edit("slu4ij")->setText("abc");
  QTest::mouseClick(form.Button2, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return error.seen && !form.Running(); }, kWaitMs));
  // The application title: the program file's name.
  EXPECT_EQ(error.caption, "gazety_window_tests");
  EXPECT_EQ(error.text, "'abc' is not a valid floating point value.");
  EXPECT_EQ(error.icon, QMessageBox::Critical);
  EXPECT_EQ(error.buttons, QMessageBox::Ok);
  EXPECT_TRUE(form.isVisible());
}

// A failure leaving any handler stops at the application object's boundary
// and shows in the standard error box; a failure that is not one of ours
// shows an empty message.
TEST(WindowBoxes, FailureLeavingAHandlerShowsInTheErrorBox) {
  struct TCase {
    const char* label;
    std::function<void()> handler;
    const char* text;
  };
  const TCase cases[] = {
      {"ours", [] { throw EOverflow(); }, "Floating point overflow."},
      {"foreign", [] { throw std::runtime_error("not shown"); }, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.label);
    TBoxSeen error;
    CloseNextMessageBox(error);
    QTimer::singleShot(0, c.handler);
    ASSERT_TRUE(QTest::qWaitFor([&] { return error.seen; }, kWaitMs));
    EXPECT_EQ(error.caption, "gazety_window_tests");
    EXPECT_EQ(error.text.toStdString(), c.text);
    EXPECT_EQ(error.icon, QMessageBox::Critical);
  }
}

// Every paper asked for more copies than the search keeps tables for: every
// plan goes through EvaluatePlan, a search of days however fast the rest of
// the search becomes.
constexpr std::int32_t kLongBound = kTableBoundLimit + 1;

class LongRunTest : public WindowTest {
 protected:
  // By a mouse click on Button2, or with `click()` as a shortcut would,
  // leaving the focus where it is.
  void StartLongRun(bool byMouse = true) {
    for (const char* name : {"shtuk1_6", "shtuk2_6", "shtuk3_6"}) SetText(name, IntegerToText(kLongBound).c_str());
    if (byMouse)
      Click();
    else
      form->Button2->click();
    ASSERT_TRUE(form->Running());
    // The bar takes the new range and the results climb while it runs.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return form->ProgressBar1->Max() == kLongBound && Text("NCount3") != "0"; }, kWaitMs));
    EXPECT_TRUE(form->Running());
    EXPECT_FALSE(form->Button2->isEnabled());
    EXPECT_FALSE(form->Edit("pok1")->isEnabled());
    EXPECT_FALSE(form->Edit("slu4ij")->isEnabled());
    EXPECT_TRUE(form->Edit("total")->isReadOnly());
  }
};

TEST_F(LongRunTest, EscStopsAndKeepsAReportedPlan) {
  ASSERT_NO_FATAL_FAILURE(StartLongRun());
  QTest::keyClick(form.get(), Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Running(); }, 3000));
  EXPECT_LT(form->ProgressBar1->Position(), kLongBound);
  EXPECT_TRUE(form->Button2->isEnabled());
  EXPECT_TRUE(form->Edit("pok1")->isEnabled());
  EXPECT_FALSE(form->Edit("total")->isReadOnly());
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(messages.empty());

  // The seven texts are one report, not a mix of two: they are the plan
  // their quantities name.
  TScenario scenario = DefaultScenario();
  for (TPaperInput& paper : scenario.paper) paper.shtuk[5] = kLongBound;
  const TPreparedScenario prepared = PrepareDemand(scenario);
  const TPlanResult plan = EvaluatePlan(prepared, IntegerFromText(Text("NCount1")), IntegerFromText(Text("NCount2")),
                                        IntegerFromText(Text("NCount3")));
  EXPECT_EQ(Text("MPD1"), DecimalToText(plan.profit[0], ","));
  EXPECT_EQ(Text("MPD2"), DecimalToText(plan.profit[1], ","));
  EXPECT_EQ(Text("MPD3"), DecimalToText(plan.profit[2], ","));
  EXPECT_EQ(Text("total"), DecimalToText(plan.total, ","));

  // The window takes the next click.
  for (const char* name : {"shtuk1_6", "shtuk2_6", "shtuk3_6"}) SetText(name, "50");
  Click();
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(Text("total"), "37,3920021057129");
}

// The largest demand level a field takes: the quantities never wrap and Esc
// stops the run just the same.
TEST_F(LongRunTest, EscStopsARunAtTheLargestDemandLevel) {
  SetText("shtuk2_6", "2147483647");
  Click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->ProgressBar1->Max() == 2147483647; }, kWaitMs));
  ASSERT_TRUE(form->Running());
  // Plan by plan: the caption says so at once, and how long it would take.
  EXPECT_EQ(form->windowTitle().toStdString(),
            "Газеты: перебор по одному плану (спрос до 2147483647\u00A0шт.) — больше 2000000000 лет; "
            "Esc — остановить");
  QTest::keyClick(form.get(), Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Running(); }, 3000));
  EXPECT_EQ(form->windowTitle().toStdString(), "Газеты: поиск остановлен — план не окончательный");
  EXPECT_TRUE(errors.empty());
  EXPECT_GE(IntegerFromText(Text("NCount1")), 0);
  EXPECT_GE(IntegerFromText(Text("NCount2")), 0);
  EXPECT_GE(IntegerFromText(Text("NCount3")), 0);
  EXPECT_GE(form->ProgressBar1->Position(), 0);
  EXPECT_TRUE(form->Button2->isEnabled());
}

// Focus goes back where it was before a long run, and only after that run:
// a quick run later leaves the focus where the user put it.
TEST_F(LongRunTest, QuickRunAfterALongOneLeavesTheFocusAlone) {
  QLineEdit* const before = form->Edit("muk2");
  before->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == before; }, kWaitMs));
  ASSERT_NO_FATAL_FAILURE(StartLongRun(false));
  QTest::keyClick(form.get(), Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Running(); }, 3000));
  EXPECT_EQ(QApplication::focusWidget(), before);

  for (const char* name : {"shtuk1_6", "shtuk2_6", "shtuk3_6"}) SetText(name, "50");
  QLineEdit* const chosen = form->Edit("prod3");
  chosen->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == chosen; }, kWaitMs));
  form->Button2->click();
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(Text("total"), "37,3920021057129");
  EXPECT_EQ(QApplication::focusWidget(), chosen);
}

// Result fields that show a plan of other input texts say so on the main
// window itself (caption, grey text, the fields' description): after a field
// was typed over, and after Esc before the run's first plan, which leaves
// the previous plan's texts in the fields. A run's own plans are not marked.
TEST_F(WindowTest, ResultsOfEarlierFieldsAreMarked) {
  const QString caption = form->windowTitle();
  const auto marked = [&] {
    const bool inCaption = form->windowTitle().contains(QString::fromUtf8("прежних"));
    const bool onFields = form->Edit("total")->accessibleDescription().contains(QString::fromUtf8("прежних"));
    EXPECT_EQ(inCaption, onFields);
    return inCaption && onFields;
  };
  Click();
  ASSERT_TRUE(WaitIdle());
  const std::vector<std::string> plan = ResultTexts();
  ASSERT_EQ(plan[6], "37,3920021057129");
  EXPECT_FALSE(marked());
  EXPECT_EQ(form->windowTitle(), caption);

  SetText("prod1", "2");
  EXPECT_TRUE(marked());
  EXPECT_NE(form->Edit("total")->palette().color(QPalette::Text), form->Edit("pok1")->palette().color(QPalette::Text));
  SetText("prod1", "1");  // the fields of the plan again
  EXPECT_FALSE(marked());
  EXPECT_EQ(form->windowTitle(), caption);
  EXPECT_EQ(form->Edit("total")->palette().color(QPalette::Text), form->Edit("pok1")->palette().color(QPalette::Text));

  // The largest demand the tables take: the search reports its first plan
  // only after seconds of building them, so Esc comes first.
  const std::string bound = IntegerToText(kTableBoundLimit);
  for (const char* name : {"shtuk1_6", "shtuk2_6", "shtuk3_6"}) SetText(name, bound.c_str());
  Click();
  ASSERT_TRUE(form->Running());
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->ProgressBar1->Max() == kTableBoundLimit; }, kWaitMs));
  QTest::keyClick(form.get(), Qt::Key_Escape);
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(ResultTexts(), plan);  // the fields are never cleared
  EXPECT_TRUE(marked());
  EXPECT_FALSE(form->Edit("total")->font().italic());
  EXPECT_TRUE(errors.empty());

  // A completed run of these fields: its own plan, unmarked.
  for (const char* name : {"shtuk1_6", "shtuk2_6", "shtuk3_6"}) SetText(name, "60");
  Click();
  ASSERT_TRUE(WaitIdle());
  EXPECT_NE(ResultTexts(), plan);
  EXPECT_FALSE(marked());
  EXPECT_EQ(form->windowTitle(), caption);
}

TEST_F(LongRunTest, ClosingStopsTheRunAndCloses) {
  ASSERT_NO_FATAL_FAILURE(StartLongRun());
  EXPECT_TRUE(form->close());
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(form->Running());
  form.reset();  // nothing left to wait for
}

}  // namespace
}  // namespace gazety
