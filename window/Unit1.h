// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The main window: every control of the calculator from one form
// description, and the Calculate command on Button2.
//
// A click runs the command on a worker thread over a snapshot of the input
// texts (TCalculationRun); its writes reach the controls through queued,
// coalesced reports, so the window keeps painting, the bar advances and the
// result fields follow the search. While a run lasts the input fields and
// the button take no input; Esc stops the run, closing the window stops it
// and closes. A run that ends within a moment is shown at once, without
// any visible change of state. The percentage message and failures are
// shown after the run's last writes, through replaceable functions (the real
// message and error boxes by default).
//
// Beyond Calculate, without a visible control of its own, the window keeps
// scenario documents (ScenarioDocument), hands the order to the clipboard
// and the printer (OrderSheet) and offers these through shortcuts and
// context menus (WindowActions); closing with unsaved changes to a document
// asks first.
//
// The plan shown: once a run ends with a plan (completed or stopped) the
// window keeps it with every field's text right after it. The plan belongs
// to the fields shown (PlanState) only while no field differs from those
// texts; copying and printing are offered only then, the details window
// marks an insight that no longer belongs to them, and a stopped search is
// marked on the window (caption, result fields) and on the order. A run
// that leaves no plan (stopped before its first, failed) keeps the one
// before; while the result fields still show it for other input texts, the
// window marks them as results of earlier fields (caption, grey text).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>

#include "command/CalculationRun.h"
#include "window/Form.h"
#include "window/MainWindow.h"
#include "window/PlanInsightView.h"
#include "window/ShownPlan.h"
#include "window/ScenarioDocument.h"
#include "window/WindowActions.h"

class QCloseEvent;
class QEvent;
class QPushButton;

namespace gazety {

class TForm1 : public TForm, public TMainWindow {
  Q_OBJECT

 public:
  // The percentage message (text, caption), shown modally.
  using TMessageFunction = std::function<void(const std::string& text, const std::string& caption)>;
  // The standard error box for a failure's message.
  using TErrorFunction = std::function<void(const std::string& message)>;

  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  void SetMessageFunction(TMessageFunction showMessage) { showMessage_ = std::move(showMessage); }
  void SetErrorFunction(TErrorFunction showError) { showError_ = std::move(showError); }

  // What the helpers see (MainWindow.h).
  TForm& Form() override { return *this; }
  const std::string& DecimalSeparator() const override { return separator_; }
  bool Running() const override { return run_ != nullptr; }
  TPlanState PlanState() const override;
  const std::optional<TShownPlan>& ShownPlan() const override { return shownPlan_; }
  bool ShowsEarlierResults() const override;
  TPlanInsightView& InsightView() const override { return *PlanInsight; }
  void WatchPlanState(QObject* receiver, std::function<void()> changed) override;
  // The papers' names, paper 1 first (window/PaperTitles.h); renaming
  // emits PaperTitlesChanged when a name changes.
  std::vector<std::string> PaperTitles() const override;
  void SetPaperTitles(const std::vector<std::string>& names) override;
  void WatchPaperTitles(QObject* receiver, std::function<void()> changed) override;
  const std::string& LongSearchNote() const override { return longSearchNote_; }

 signals:
  // PlanState() may have changed (a field's text, a run began or ended).
  void PlanStateChanged();
  // A paper was renamed.
  void PaperTitlesChanged();

 public:
  QPushButton* const Button2;
  TProgressBar* const ProgressBar1;
  // Tooltips and the details window of the last finished or stopped run.
  TPlanInsightView* const PlanInsight;
  // Open, save, new and recent scenarios; the caption.
  TScenarioDocument* const Document;
  // Shortcuts and context menus; copying and printing the order.
  TWindowActions* const Actions;

 public slots:
  void Button2Click();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void DeliverReport();
  void ApplyReport(const TRunReport& report);
  void StopRun();
  void SetRunning(bool running);
  void ReportFailure(const std::exception_ptr& failure);
  void PointAtUnreadableField();
  void KeepPlan(const TRunReport& report);
  void ShowPlanState();

  std::string separator_;
  std::optional<TShownPlan> shownPlan_;
  std::string longSearchNote_;
  TPlanState shownState_ = TPlanState::None;
  bool shownEarlier_ = false;  // the result fields are marked as ShowsEarlierResults
  bool runWrote_ = false;      // the run under way has written its first plan
  std::unique_ptr<TCalculationRun> run_;
  QPointer<QWidget> focusBeforeRun_;  // where the focus was when the running state began; given back once
  TMessageFunction showMessage_;
  TErrorFunction showError_;
};

// The main window, created at start-up and owned by the application object.
extern TForm1* Form1;

}  // namespace gazety
