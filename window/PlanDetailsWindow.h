// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// «Подробнее о плане»: a separate window with the last finished or stopped
// run's plan: a summary (the plan, whether the search was stopped and how
// far it got, the near-optimal ranges), the explanation as a table (one
// column per paper, one row per fact, numbers as a seller reads them), the
// profit chart, and the plan day by day (its figures, the safer plan and
// the chart of the day profit's distribution). It is handed each new insight
// when one is ready and shows it at once; Esc and Ctrl+W close it. Actions
// with a shortcut go through AddAction, so more can join them.
//
// A line above it all says when the plan is not the one the main window
// shows (a run under way, fields changed since). It opens beside the main
// window within the screen's available area: in two columns where they
// fit, else in one; where even that does not fit, at the size the screen
// leaves, scrolling.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QKeySequence>
#include <QWidget>

#include "insight/PlanInsight.h"
#include "window/ShownPlan.h"

class QAction;
class QLabel;
class QGridLayout;
class QLineEdit;
class QScrollArea;
class QTableWidget;

namespace gazety {

class TDayChart;
class TProfitChart;

class TPlanDetailsWindow : public QWidget {
  Q_OBJECT

 public:
  explicit TPlanDetailsWindow(QWidget* parent = nullptr);

  // Null: no run has finished yet. The papers are named `paperNames`.
  void SetInsight(std::shared_ptr<const TPlanInsight> insight, const std::vector<std::string>& paperNames,
                  const std::string& separator);

  // How the main window's fields stand to this plan: a note above the rest
  // unless they are the plan's own.
  void SetPlanState(TPlanState state);

  // Sizes and moves the window next to `main` within the screen's available
  // area, where it does not cover `keepVisible` (the main window's total) if
  // it can.
  void PlaceBeside(const QWidget& main, const QWidget& keepVisible);
  // The same, only when it now covers `keepVisible` or leaves the screen, or
  // was placed before it had a plan to show.
  void KeepClearOf(const QWidget& main, const QWidget& keepVisible);

  // An action of this window with its shortcuts (active while it has focus).
  QAction* AddAction(const QString& text, const QList<QKeySequence>& shortcuts);

  QTableWidget* Table() const { return table_; }
  QLabel* Summary() const { return summary_; }
  QLabel* Note() const { return note_; }
  QScrollArea* ScrollArea() const { return scroll_; }
  QLabel* Days() const { return days_; }
  TProfitChart* Chart() const { return chart_; }
  TDayChart* DayChart() const { return dayChart_; }

 private:
  void FitTable();
  void Arrange(bool twoColumns);
  QSize NaturalSize(bool twoColumns);

  bool hasInsight_ = false;
  bool placedWithPlan_ = false;
  bool twoColumns_ = true;
  QLabel* note_;
  QScrollArea* scroll_;
  QWidget* content_;
  QGridLayout* grid_;
  QLabel* summary_;
  QTableWidget* table_;
  TProfitChart* chart_;
  QLabel* days_;
  TDayChart* dayChart_;
};

}  // namespace gazety
