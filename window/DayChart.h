// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The day-by-day chart of the details window: the chance that a day brings
// less than a given amount, as a step curve over the day profit, with 0 and
// the plan's expected total marked. Painted with QPainter from a shared,
// read-only insight; without a day-by-day view it says why.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include "insight/PlanInsight.h"

class QPainter;

namespace gazety {

class TDayChart : public QWidget {
  Q_OBJECT

 public:
  explicit TDayChart(QWidget* parent = nullptr);

  // The papers are named `paperNames` where the chart says why it has no days.
  void SetInsight(std::shared_ptr<const TPlanInsight> insight, std::vector<std::string> paperNames,
                  std::string separator);

  static QColor StepColor() { return QColor(90, 40, 150); }
  static QColor TotalColor() { return QColor(0, 120, 120); }

  // Where (day profit, chance 0..1) is drawn, in widget pixels.
  QPointF PointAt(double profit, double chance) const;
  QRectF PlotArea() const;

  QSize sizeHint() const override { return {460, 320}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void PaintAxes(QPainter& painter) const;
  void PaintSteps(QPainter& painter) const;
  void PaintMarks(QPainter& painter) const;

  std::shared_ptr<const TPlanInsight> insight_;
  std::vector<std::string> paperNames_;
  std::string separator_ = ",";
  double xMin_ = 0.0;
  double xMax_ = 1.0;
};

}  // namespace gazety
