// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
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
// a run's final report; the report's record (scenario, last plan, how far the
// search got) becomes a TPlanInsight on a worker thread of its own, so the
// window never waits for it (the safer plan alone may take tens of
// milliseconds at large demand); when it is ready it comes back to the
// window's thread and is shared read-only with the tooltips, the details
// window and its charts. A new run cancels an insight still being computed.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QKeySequence>
#include <QObject>
#include <QPointer>

#include "command/CalculationRun.h"
#include "insight/PlanInsight.h"
#include "window/ShownPlan.h"

class QMenu;
class QWidget;

namespace gazety {

class TForm;
class TPlanDetailsWindow;

class TPlanInsightView : public QObject {
  Q_OBJECT

 public:
  explicit TPlanInsightView(TForm& form);
  // Cancels and waits for an insight still being computed.
  ~TPlanInsightView() override;

  // «Подробнее о плане…» and its key (Ctrl+I).
  static QString DetailsActionText();
  static QKeySequence DetailsShortcut();

  void RunStarted();
  // How the main window's fields stand to the plan (the details window's note).
  void SetPlanState(TPlanState state);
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
  // A paper was renamed: the tooltips and the details window name it anew.
  void PaperTitlesChanged();
  // True while the insight of the last run is being computed.
  bool Pending() const { return pending_; }

 signals:
  // The details window was created (it is kept until the main window goes).
  void DetailsCreated(TPlanDetailsWindow* details);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetTooltips();
  void ClearTooltips();
  void CancelWork();
  void Ready(unsigned generation, std::shared_ptr<const TPlanInsight> insight);

  TForm& form_;
  std::shared_ptr<const TPlanInsight> insight_;
  std::string separator_ = ",";
  QPointer<TPlanDetailsWindow> details_;
  std::thread worker_;
  std::shared_ptr<std::atomic<bool>> stop_;
  unsigned generation_ = 0;  // of the insight the window waits for
  bool pending_ = false;
  TPlanState state_ = TPlanState::None;
};

}  // namespace gazety
