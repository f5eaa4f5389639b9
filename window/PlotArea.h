// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// What the details window's charts (ProfitChart, DayChart) share about their
// plot: the white ground and small font they paint on, the plot area inside
// a chart's margins, the linear map of the values shown onto it, the two
// axes with their ticks and labels, the x axis' title, and the round tick
// values. Each chart keeps its own margins, ranges and what it draws inside.
//
//   const TPlotArea plot(size(), {56, 16, 30, 52}, xMin, xMax, 0, 1);
//   plot.PointAt(xMin, 1)   -> the top left corner of plot.Rect()
#pragma once

#include <string>
#include <vector>

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;
class QWidget;

namespace gazety {

// Space between a chart's edges and its plot area, in pixels.
struct TChartMargins {
  double left = 0, right = 0, top = 0, bottom = 0;
};

// A value on an axis and its text.
struct TTick {
  double value;
  QString text;
};

// Ticks at round values (1, 2 or 5 times a power of ten) across [low, high],
// their texts written exactly in decimal; none where they would be more
// than 50.
std::vector<TTick> Ticks(double low, double high, double minimumStep, const std::string& separator);

// How an x tick's text stands under its tick: centred in a fixed box, or
// centred and moved left or right as far as it takes to stay on the chart.
enum class TTickTextPlace { Centred, KeptOnChart };

// The ground every chart paints on first: white, and the 11-pixel font.
void BeginChart(QPainter& painter, const QWidget& chart);

class TPlotArea {
 public:
  // The area of a chart of `size` inside `margins` (at least one pixel each
  // way), showing x from xMin to xMax left to right and y from yMin to yMax
  // bottom to top.
  TPlotArea(const QSize& size, const TChartMargins& margins, double xMin, double xMax, double yMin, double yMax);

  const QRectF& Rect() const { return rect_; }
  // Where the value (x, y) is drawn, in the chart's pixels.
  QPointF PointAt(double x, double y) const;

  // The y axis on the left and the x axis along the bottom, in the pen set.
  void PaintAxisLines(QPainter& painter) const;
  // A tick below the x axis at value x, and its text.
  void PaintXTick(QPainter& painter, const TTick& tick, TTickTextPlace place) const;
  // A tick left of the y axis at value y, and its text right-aligned before it.
  void PaintYTick(QPainter& painter, double y, const QString& text) const;
  // The x axis' title, centred under the plot at the chart's bottom edge.
  void PaintXTitle(QPainter& painter, const QString& title) const;

 private:
  QSize size_;
  QRectF rect_;
  double xMin_, xMax_, yMin_, yMax_;
};

}  // namespace gazety
