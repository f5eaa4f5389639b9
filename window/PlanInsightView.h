// The plan insight in the main window, without any visible control of its
// own: when a run ends (completed or stopped) it explains the plan in the
// tooltips of the result fields (NCountk and MPDk: paper k; total: the full
// total and the near-optimal ranges) and in the details window; when a run
// starts the tooltips go, so nothing stale is shown. The details window opens
// from the result fields' context menu (their standard edit menu plus one
// entry), from the window background's context menu and by a shortcut; the
// menus themselves are built by window/WindowActions, which asks this view
// for its entry.
//
// Data flow: TForm1 calls RunStarted() on a click and RunEnded(report) with
// a run's final report; the report's record (scenario and last plan) becomes
// a TPlanInsight, shared read-only with the details window and its chart.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QKeySequence>
#include <QObject>
#include <QPointer>

#include "command/CalculationRun.h"
#include "engine/PlanInsight.h"

class QMenu;
class QWidget;

namespace gazety {

class TForm;
class TPlanDetailsWindow;

class TPlanInsightView : public QObject {
  Q_OBJECT

 public:
  explicit TPlanInsightView(TForm& form);

  // «Подробнее о плане…» and its key (Ctrl+I).
  static QString DetailsActionText();
  static QKeySequence DetailsShortcut();

  void RunStarted();
  void RunEnded(const TRunReport& report, const std::string& separator);

  // Opens (or raises) the details window.
  void OpenDetails();
  // «Подробнее о плане…» at the end of `menu`.
  void AddDetailsAction(QMenu* menu);
  // Null until the details window is first opened.
  TPlanDetailsWindow* Details() const;
  // The last finished or stopped run's insight; null before the first.
  const std::shared_ptr<const TPlanInsight>& Insight() const { return insight_; }
  // The three papers' names, from the window's captions.
  std::vector<std::string> PaperNames() const;

 signals:
  // The details window was created (it is kept until the main window goes).
  void DetailsCreated(TPlanDetailsWindow* details);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetTooltips();
  void ClearTooltips();

  TForm& form_;
  std::shared_ptr<const TPlanInsight> insight_;
  std::string separator_ = ",";
  QPointer<TPlanDetailsWindow> details_;
};

}  // namespace gazety
