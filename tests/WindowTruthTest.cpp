// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// What the window shows must be so: the details window never presents
// another scenario's plan as the one shown; a stopped search's plan is
// marked on the window, the copied and the printed order; no order is
// offered without a plan of the fields shown; the details window opens
// within the screen; a scenario file means the same numbers under either
// decimal separator; the caption and the boxes name the program; the order's
// seller and supplier come from their form. Driven through the window's own
// actions and keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "engine/search/SearchLimits.h"
#include "numeric/NumberText.h"
#include "window/OrderSheet.h"
#include "window/PlanDetailsWindow.h"
#include "window/Unit1.h"

namespace gazety {
namespace {

constexpr int kWaitMs = 10000;

QTemporaryDir g_settingsHome;
const bool g_settingsHomeSet = qputenv("XDG_CONFIG_HOME", g_settingsHome.path().toLocal8Bit());

class WindowTruthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    form = std::make_unique<TForm1>();
    form->SetMessageFunction([this](const std::string& text, const std::string&) { errors.push_back(text); });
    form->SetErrorFunction([this](const std::string& text) { errors.push_back(text); });
    form->Document->SetErrorFunction([this](const std::string& text) { errors.push_back(text); });
    form->Document->SetQuestionFunction([](const QString&) { return TScenarioDocument::TAnswer::Discard; });
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->Edit("pok1")->setFocus();
  }

  std::string Text(std::string_view name) const { return form->Edit(name)->text().toStdString(); }
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : form.get(), key, modifiers);
  }
  bool Idle() {
    return QTest::qWaitFor([&] { return !form->Running() && !form->PlanInsight->Pending(); }, kWaitMs);
  }
  void Calculate() {
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    ASSERT_TRUE(Idle());
  }
  // A run long enough to stop, stopped with Esc once it has found a plan.
  void CalculateAndStop() {
    const std::string longBound = IntegerToText(kTableBoundLimit + 1);
    for (const char* name : {"shtuk1_6", "shtuk2_6", "shtuk3_6"})
      form->Edit(name)->setText(QString::fromStdString(longBound));
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    ASSERT_TRUE(form->Running());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Text("NCount3") != "0"; }, kWaitMs));
    QTest::keyClick(form.get(), Qt::Key_Escape);
    ASSERT_TRUE(Idle());
  }
  std::string Copied() {
    QApplication::clipboard()->setText("nothing copied");
    Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    return QApplication::clipboard()->text().toStdString();
  }
  // The order printed to a PDF, as text ("" when nothing was printed).
  std::string Printed() {
    const QString pdf = dir.filePath("order.pdf");
    QFile::remove(pdf);
    form->Actions->SetPrintDialogFunction([&](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      return true;
    });
    Key(Qt::Key_P, Qt::ControlModifier);
    if (!QFile::exists(pdf)) return "";
    std::string text;
    if (FILE* pipe = popen(("pdftotext -layout '" + pdf.toStdString() + "' - 2>&1").c_str(), "r")) {
      char buffer[4096];
      for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
      pclose(pipe);
    }
    return text;
  }
  TPlanDetailsWindow* OpenDetails() {
    Key(Qt::Key_I, Qt::ControlModifier);
    TPlanDetailsWindow* details = form->PlanInsight->Details();
    EXPECT_TRUE(details != nullptr && QTest::qWaitFor([&] { return details->isVisible(); }, kWaitMs));
    QApplication::setActiveWindow(form.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->Edit("pok1")->setFocus();
    return details;
  }
  // True when the details window says its plan is not the fields' (or shows none).
  static bool MarkedAsNotShown(const TPlanDetailsWindow* details) {
    const auto* note = details->findChild<QLabel*>("PlanStateNote");
    const bool marked = note != nullptr && note->isVisible() && !note->text().isEmpty();
    return marked || details->Summary()->text().contains(QString::fromUtf8("ещё не выполнен"));
  }

  QTemporaryDir dir;
  std::unique_ptr<TForm1> form;
  std::vector<std::string> errors;
};

// Item 1: after New, Open or typing over a field the details window does not
// present the earlier plan as the one shown.
TEST_F(WindowTruthTest, DetailsMarkAPlanThatIsNotTheFields) {
  Calculate();
  TPlanDetailsWindow* details = OpenDetails();
  ASSERT_NE(details, nullptr);
  EXPECT_FALSE(MarkedAsNotShown(details)) << "the plan the fields show";

  Key(Qt::Key_N, Qt::ControlModifier);  // Новый сценарий
  ASSERT_EQ(Text("NCount1"), "0");
  EXPECT_TRUE(MarkedAsNotShown(details)) << details->Summary()->text().toStdString();

  Calculate();
  EXPECT_FALSE(MarkedAsNotShown(details));
  std::ofstream(dir.filePath("other.gazety").toStdString()) << "pok1=0,6\n";
  ASSERT_TRUE(form->Document->Open(dir.filePath("other.gazety")));
  EXPECT_TRUE(MarkedAsNotShown(details)) << "after Open";

  Calculate();
  form->Edit("prod2")->setText("2");
  EXPECT_TRUE(MarkedAsNotShown(details)) << "after an input was typed over";
}

// Item 2: a stopped search's plan is marked on the window, the copied order
// and the printed one.
TEST_F(WindowTruthTest, StoppedPlanIsMarkedEverywhere) {
  CalculateAndStop();
  EXPECT_TRUE(form->windowTitle().contains(QString::fromUtf8("остановлен"))) << form->windowTitle().toStdString();
  EXPECT_TRUE(form->Edit("total")->font().italic());
  const std::string copied = Copied();
  EXPECT_NE(copied.find("остановлен"), std::string::npos) << copied;
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
  const std::string printed = Printed();
  EXPECT_NE(printed.find("остановлен"), std::string::npos) << printed;

  // A completed run takes the marks away.
  for (const char* name : {"shtuk1_6", "shtuk2_6", "shtuk3_6"}) form->Edit(name)->setText("60");
  Calculate();
  EXPECT_FALSE(form->windowTitle().contains(QString::fromUtf8("остановлен")));
  EXPECT_FALSE(form->Edit("total")->font().italic());
  EXPECT_EQ(Copied().find("остановлен"), std::string::npos);
}

// Item 3: no order of zeros or of fields typed over: copying and printing are
// offered only for the plan the fields show.
TEST_F(WindowTruthTest, OrderOnlyForThePlanShown) {
  const auto offered = [&] {
    return form->Actions->CopyOrderAction->isEnabled() && form->Actions->PrintOrderAction->isEnabled();
  };
  EXPECT_FALSE(offered()) << "before any run";
  EXPECT_EQ(Copied(), "nothing copied");
  Calculate();
  EXPECT_TRUE(offered());
  EXPECT_NE(Copied(), "nothing copied");
  form->Edit("pok1")->setText("0,6");
  EXPECT_FALSE(offered()) << "an input typed over";
  EXPECT_EQ(Copied(), "nothing copied");
  form->Edit("pok1")->setText("0,5");
  EXPECT_TRUE(offered()) << "back to the plan's fields";
  form->Edit("total")->setText("99");
  EXPECT_FALSE(offered()) << "a result typed over";
  Calculate();
  Key(Qt::Key_N, Qt::ControlModifier);
  EXPECT_FALSE(offered()) << "after New";
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) return;
  EXPECT_EQ(Printed(), "") << "nothing printed after New";
}

// Item 4: the details window lies within the screen's available area, opened
// before a run and after it.
TEST_F(WindowTruthTest, DetailsWithinTheScreen) {
  TPlanDetailsWindow* details = OpenDetails();
  ASSERT_NE(details, nullptr);
  const QRect available = form->screen()->availableGeometry();
  EXPECT_TRUE(available.contains(details->frameGeometry()))
      << "before a run: " << details->frameGeometry().x() << "," << details->frameGeometry().y() << " "
      << details->frameGeometry().width() << "x" << details->frameGeometry().height();
  Calculate();
  QTest::qWait(0);
  EXPECT_TRUE(available.contains(details->frameGeometry()))
      << "after a run: " << details->frameGeometry().x() << "," << details->frameGeometry().y() << " "
      << details->frameGeometry().width() << "x" << details->frameGeometry().height() << " in " << available.width()
      << "x" << available.height();
}

// Item 5: a file written under "." opens in a "," window as the same numbers;
// a file whose first line names no separator reads as written.
TEST_F(WindowTruthTest, ScenarioFileMeansTheSameNumbersUnderEitherSeparator) {
  ASSERT_EQ(form->DecimalSeparator(), ",");
  const std::string body = "muk1=0.2\nslu4ij=12.5\npok2=0.45\nshtuk1_6=70\n";
  std::ofstream(dir.filePath("point.gazety").toStdString()) << "# gazety scenario; decimal separator \".\"\n" << body;
  ASSERT_TRUE(form->Document->Open(dir.filePath("point.gazety")));
  EXPECT_EQ(Text("muk1"), "0,2");
  EXPECT_EQ(Text("slu4ij"), "12,5");
  EXPECT_EQ(Text("pok2"), "0,45");
  EXPECT_EQ(Text("shtuk1_6"), "70");
  Calculate();
  EXPECT_TRUE(errors.empty()) << errors.front();

  std::ofstream(dir.filePath("old.gazety").toStdString()) << "# gazety scenario\n" << body;
  ASSERT_TRUE(form->Document->Open(dir.filePath("old.gazety")));
  EXPECT_EQ(Text("muk1"), "0.2") << "an older file reads as written";
}

// Item 8: the safer plan's sentence, cut short at large demand, ends with its
// ranges' "шт." and one full stop; no line breaks between a number and its unit.
TEST_F(WindowTruthTest, SaferPlanReadsWell) {
  // Demand levels 0, 200, .., 1000: a box of nearly as good plans too large to search whole.
  for (int k = 1; k <= 3; ++k) {
    for (int i = 1; i <= 6; ++i) {
      form->Edit("shtuk" + std::to_string(k) + "_" + std::to_string(i))->setText(QString::number((i - 1) * 200));
    }
  }
  Calculate();
  TPlanDetailsWindow* details = OpenDetails();
  ASSERT_NE(details, nullptr);
  const std::string days = details->Days()->text().toStdString();
  EXPECT_NE(days.find("перебор сокращён"), std::string::npos) << days;
  EXPECT_TRUE(days.ends_with("\u00A0шт.")) << days;
  EXPECT_EQ(days.find("шт.."), std::string::npos) << days;
  EXPECT_EQ(days.find(" %"), std::string::npos) << "a breakable space before %: " << days;
  EXPECT_EQ(days.find(" шт."), std::string::npos) << "a breakable space before шт.: " << days;
}

// Item 12: with a document the caption names the file and the program, with
// no run of spaces before it; the boxes about documents are titled «Газеты».
TEST_F(WindowTruthTest, CaptionAndBoxesNameTheProgram) {
  std::ofstream(dir.filePath("today.gazety").toStdString()) << "pok1=0,6\n";
  ASSERT_TRUE(form->Document->Open(dir.filePath("today.gazety")));
  EXPECT_EQ(form->windowTitle().toStdString(), "today.gazety — Газеты");
  std::string title;
  QTimer::singleShot(0, [&] {
    if (QWidget* box = QApplication::activeModalWidget()) {
      title = box->windowTitle().toStdString();
      box->close();
    }
  });
  form->Document->OpenRecent(dir.filePath("gone.gazety"));  // a file that is gone: an information box
  EXPECT_EQ(title, "Газеты");
}

// Item 14: the seller and supplier lines and the seller's section, set in
// their small form from the context menu's action, go on the order.
TEST_F(WindowTruthTest, OrderSettingsFromTheirForm) {
  bool filled = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TOrderSettingsDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    dialog->SellerName->setText(QString::fromUtf8("Петрова"));
    dialog->SupplierPhone->setText("123-45-67");
    dialog->ProfitSection->setChecked(false);
    filled = true;
    dialog->accept();
  });
  form->Actions->OrderSettingsAction->trigger();
  ASSERT_TRUE(filled);
  const TOrderSettings saved = LoadOrderSettings();
  EXPECT_EQ(saved.seller.name, "Петрова");
  EXPECT_EQ(saved.supplier.phone, "123-45-67");
  EXPECT_FALSE(saved.profitSection);
  QApplication::setActiveWindow(form.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  form->Edit("pok1")->setFocus();
  Calculate();
  const std::string copied = Copied();
  EXPECT_NE(copied.find("продавец: Петрова\nпоставщик: тел.\u00A0123-45-67\n"), std::string::npos) << copied;
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
  const std::string printed = Printed();
  EXPECT_NE(printed.find("Петрова"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("Для продавца"), std::string::npos) << "the seller's section left off:\n" << printed;
}

}  // namespace
}  // namespace gazety
