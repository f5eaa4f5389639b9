// The chart of the details window: the plan's total against each paper's
// quantity (the other two fixed), one curve per paper in its own colour, the
// chosen quantities marked, each paper's near-optimal band shaded, axes
// labelled with copies and money. Painted with QPainter from a shared,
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

class QPainter;

#include "engine/PlanInsight.h"

namespace gazety {

class TProfitChart : public QWidget {
  Q_OBJECT

 public:
  explicit TProfitChart(QWidget* parent = nullptr);

  // Null clears the chart.
  void SetInsight(std::shared_ptr<const TPlanInsight> insight, std::vector<std::string> paperNames,
                  std::string separator);

  static QColor CurveColor(int paper);
  static QColor BandColor(int paper);  // translucent, over white

  // Where the point (quantity, total) is drawn, in widget pixels.
  QPointF PointAt(double quantity, double total) const;
  QRectF PlotArea() const;

  QSize sizeHint() const override { return {620, 340}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void PaintBands(QPainter& painter) const;
  void PaintAxes(QPainter& painter) const;
  void PaintCurves(QPainter& painter) const;
  void PaintLegend(QPainter& painter) const;

  std::shared_ptr<const TPlanInsight> insight_;
  std::vector<std::string> paperNames_;
  std::string separator_;
  double xMax_ = 1.0;
  double yMin_ = 0.0;
  double yMax_ = 1.0;
};

}  // namespace gazety
