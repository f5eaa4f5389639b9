// gazety-screenshots DIR: renders the main window after Calculate on the
// start-up fields, the details window of that plan and the printed order,
// into DIR/main-window.png, DIR/plan-details.png and DIR/order-page.png,
// and the sales journal window on DIR/journal-example.csv with its week
// table into DIR/journal-window.png and DIR/journal-week.png
// (offscreen platform, a locale with a decimal comma, as the start-up texts
// expect). The order page is an A4 page at 100 dots per inch.
#include <cstdio>
#include <string>

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QTableWidget>

#include "window/Application.h"
#include "window/JournalWindow.h"
#include "window/OrderSheet.h"
#include "window/PlanDetailsWindow.h"
#include "window/PlanInsightView.h"
#include "window/Unit1.h"

namespace {

bool Save(QWidget* widget, const std::string& path) {
  QCoreApplication::processEvents();
  if (widget->grab().save(QString::fromStdString(path))) return true;
  std::fprintf(stderr, "gazety-screenshots: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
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
  if (!Save(form.PlanInsight->Details(), dir + "/plan-details.png")) return 1;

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
  return 0;
}
