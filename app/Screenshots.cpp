// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// gazety-screenshots DIR: renders the main window after Calculate on the
// start-up fields, the details window of that plan and the printed order,
// into DIR/main-window.png, DIR/plan-details.png and DIR/order-page.png,
// and the sales journal window on DIR/journal-example.csv with its week
// table into DIR/journal-window.png and DIR/journal-week.png
// (offscreen platform, a locale with a decimal comma, as the start-up texts
// expect). The order page is an A4 page at 100 dots per inch.
//
// gazety-screenshots --screen DIR NAME: the same window on the display in
// use (an X server with a window manager), the whole screen grabbed with
// the window manager's frames: DIR/NAME-details.png (Calculate, then the
// details window), DIR/NAME-after-new.png (then New), DIR/NAME-after-esc.png
// (a long run stopped with Esc) and DIR/NAME-order-after-esc.png (its
// printed order, both sections); DIR/NAME-esc-before-first-plan.png (a run
// stopped before its first plan: the fields keep the earlier plan, marked);
// with docs/journal-example.csv at hand (run from the source folder),
// DIR/NAME-journal-open-day.png (the journal with today's open day) and
// DIR/NAME-journal-save-question.png (the question «Открыть журнал…» asks
// about the unsaved day).
#include <cstdio>
#include <string>

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QThread>
#include <QTableWidget>

#include "window/Application.h"
#include "window/JournalWindow.h"
#include "window/OrderSheet.h"
#include "window/PaperTitles.h"
#include "window/PlanDetailsWindow.h"
#include "window/PlanInsightView.h"
#include "window/Unit1.h"
#include "words/SampleText.h"

namespace {

bool Save(QWidget* widget, const std::string& path) {
  QCoreApplication::processEvents();
  if (widget->grab().save(QString::fromStdString(path))) return true;
  std::fprintf(stderr, "gazety-screenshots: cannot write %s\n", path.c_str());
  return false;
}

// Lets the window system and the window manager settle.
void Settle(int milliseconds) {
  QDeadlineTimer deadline(milliseconds);
  while (!deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool SaveScreen(const std::string& path) {
  Settle(600);
  if (QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(path))) return true;
  std::fprintf(stderr, "gazety-screenshots: cannot write %s\n", path.c_str());
  return false;
}

bool WaitIdle(gazety::TForm1& form) {
  QDeadlineTimer deadline(60000);
  auto busy = [&] { return form.Running() || form.PlanInsight->Pending(); };
  while (busy() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return !busy();
}

void PressEscape(gazety::TForm1& form) {
  for (QShortcut* shortcut : form.findChildren<QShortcut*>()) {
    if (shortcut->key() == QKeySequence(Qt::Key_Escape)) emit shortcut->activated();
  }
}

// Esc before a run's first plan; the journal with an open day and the
// question before it is dropped.
int LaterScreenShots(gazety::TForm1& form, const std::string& prefix) {
  // A plan of these fields, then the tables of the largest demand they
  // take, which cost seconds before any plan.
  for (const char* name : {"shtuk1_6", "shtuk2_6", "shtuk3_6"}) form.Edit(name)->setText("60");
  form.Button2Click();
  if (!WaitIdle(form)) return 1;
  for (const char* name : {"shtuk1_6", "shtuk2_6", "shtuk3_6"}) form.Edit(name)->setText("1048576");
  form.Button2Click();
  Settle(300);
  PressEscape(form);
  if (!WaitIdle(form)) return 1;
  if (!SaveScreen(prefix + "-esc-before-first-plan.png")) return 1;

  const QString example = QStringLiteral("docs/journal-example.csv");
  if (!QFile::exists(example)) return 0;
  for (const char* name : {"shtuk1_6", "shtuk2_6", "shtuk3_6"}) form.Edit(name)->setText("60");
  form.Actions->OpenJournal();
  gazety::TJournalWindow* journal = form.Actions->Journal();
  if (!journal->Open(example)) return 1;
  journal->SetTodayFunction([] { return QDate(2026, 12, 14); });
  journal->Today();
  journal->raise();
  journal->activateWindow();
  if (!SaveScreen(prefix + "-journal-open-day.png")) return 1;

  bool shot = false;
  QTimer::singleShot(800, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    shot = SaveScreen(prefix + "-journal-save-question.png");
    box->button(QMessageBox::Cancel)->click();
  });
  journal->OpenAsked();
  return shot ? 0 : 1;
}

int ScreenShots(int argc, char** argv) {
  const std::string prefix = std::string(argv[2]) + "/" + argv[3];
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  gazety::TApplication application(argc, argv);
  gazety::TForm1 form;
  form.show();
  Settle(800);
  form.Button2Click();
  if (!WaitIdle(form)) return 1;
  form.PlanInsight->OpenDetails();
  if (!SaveScreen(prefix + "-details.png")) return 1;
  form.Document->New();
  if (!SaveScreen(prefix + "-after-new.png")) return 1;

  form.PlanInsight->Details()->close();
  for (const char* name : {"shtuk1_6", "shtuk2_6", "shtuk3_6"}) form.Edit(name)->setText("65537");
  form.activateWindow();
  form.Button2Click();
  Settle(1500);
  for (QShortcut* shortcut : form.findChildren<QShortcut*>()) {
    if (shortcut->key() == QKeySequence(Qt::Key_Escape)) emit shortcut->activated();
  }
  if (!WaitIdle(form)) return 1;
  if (!SaveScreen(prefix + "-after-esc.png")) return 1;
  QImage page(827, 1169, QImage::Format_RGB32);
  page.fill(Qt::white);
  gazety::TOrder order = form.Actions->CurrentOrder();
  order.when = QDateTime(QDate(2026, 12, 16), QTime(7, 30));
  order.figures.seller = {std::string(gazety::kSampleSellerName), std::string(gazety::kSampleSellerKiosk),
                          std::string(gazety::kSampleSellerPhone)};
  order.figures.supplier = {std::string(gazety::kSampleSupplierName), "", ""};
  gazety::PaintOrderPage(page, order);
  if (!page.save(QString::fromStdString(prefix + "-order-after-esc.png"))) return 1;
  return LaterScreenShots(form, prefix);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--screen") return ScreenShots(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: gazety-screenshots DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  gazety::TApplication application(argc, argv);

  gazety::TForm1 form;
  form.show();
  form.Button2Click();
  QDeadlineTimer deadline(60000);
  // The run, then its insight, computed off the window's thread.
  auto busy = [&] { return form.Running() || form.PlanInsight->Pending(); };
  while (busy() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  if (busy()) {
    std::fprintf(stderr, "gazety-screenshots: the run did not end\n");
    return 1;
  }
  if (!Save(&form, dir + "/main-window.png")) return 1;

  form.PlanInsight->OpenDetails();
  // All of its content, not what the small offscreen screen leaves of it.
  QWidget* content = form.PlanInsight->Details()->ScrollArea()->widget();
  content->resize(content->sizeHint());
  if (!Save(content, dir + "/plan-details.png")) return 1;

  QImage page(827, 1169, QImage::Format_RGB32);
  page.fill(Qt::white);
  gazety::TOrder order = form.Actions->CurrentOrder();
  order.when = QDateTime(QDate(2026, 12, 16), QTime(7, 30));  // the same picture every time
  gazety::PaintOrderPage(page, order);
  if (!page.save(QString::fromStdString(dir + "/order-page.png"))) {
    std::fprintf(stderr, "gazety-screenshots: cannot write %s/order-page.png\n", dir.c_str());
    return 1;
  }

  form.Actions->OpenJournal();
  gazety::TJournalWindow* journal = form.Actions->Journal();
  if (!journal->Open(QString::fromStdString(dir + "/journal-example.csv"))) return 1;
  journal->Days()->setCurrentCell(0, 2);
  if (!Save(journal, dir + "/journal-window.png")) return 1;
  if (!Save(journal->WeekTable(), dir + "/journal-week.png")) return 1;

  // The papers renamed: the dialog, then the main window with the new names.
  gazety::TPaperNamesDialog names(form.PaperTitles(), &form);
  names.NameEdit(0)->setText(QString::fromUtf8(gazety::kSamplePaperName1.data()));
  names.NameEdit(2)->setText(QString::fromUtf8(gazety::kSamplePaperName3.data()));
  names.show();
  if (!Save(&names, dir + "/paper-names.png")) return 1;
  form.SetPaperTitles(names.Names());
  if (!Save(&form, dir + "/main-window-renamed.png")) return 1;
  return 0;
}
