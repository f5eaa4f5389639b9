// gazety-screenshots DIR: renders the main window after Calculate on the
// start-up fields, and the details window of that plan, into
// DIR/main-window.png and DIR/plan-details.png (offscreen platform, a locale
// with a decimal comma, as the start-up texts expect).
#include <cstdio>
#include <string>

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocale>
#include <QPixmap>

#include "window/Application.h"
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
  return 0;
}
