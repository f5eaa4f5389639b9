// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The chart of the details window: the plan's total against each paper's
// quantity (the other two fixed), one curve per paper in its own colour, the
// chosen quantities marked (side by side where papers share a quantity),
// each paper's near-optimal band in a lane of its own along the bottom with
// a legend entry, axes labelled with copies and money (PlotArea.h). Painted with QPainter from a shared,
// read-only insight; curves are drawn without antialiasing so that their
// pixels have exactly the paper's colour.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include "insight/PlanInsight.h"
#include "window/PlotArea.h"

class QPainter;

namespace gazety {

class TProfitChart : public QWidget {
  Q_OBJECT

 public:
  explicit TProfitChart(QWidget* parent = nullptr);

  // Null clears the chart.
  void SetInsight(std::shared_ptr<const TPlanInsight> insight, std::vector<std::string> paperNames,
                  std::string separator);

  static QColor CurveColor(int paper);
  static QColor BandColor(int paper);  // a light, opaque shade of the curve's colour
  static constexpr double kMarkerRadius = 4;

  // Where paper k's near-optimal band is drawn, and the centre of its dot
  // marking the chosen quantity (needs an insight).
  QRectF BandLane(int paper) const;
  QPointF MarkerCenter(int paper) const;

  // Where the point (quantity, total) is drawn, in widget pixels.
  QPointF PointAt(double quantity, double total) const;
  QRectF PlotArea() const;

  QSize sizeHint() const override { return {560, 320}; }

  // Paints the chart at its size onto `painter` (its own paint event, or a
  // printer's page, where it stays vectors).
  void Paint(QPainter& painter) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void PaintBands(QPainter& painter) const;
  void PaintAxes(QPainter& painter) const;
  void PaintCurves(QPainter& painter) const;
  void PaintLegend(QPainter& painter) const;
  TPlotArea Plot() const;

  std::shared_ptr<const TPlanInsight> insight_;
  std::vector<std::string> paperNames_;
  std::string separator_;
  double xMax_ = 1.0;
  double yMin_ = 0.0;
  double yMax_ = 1.0;
};

}  // namespace gazety
