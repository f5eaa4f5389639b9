// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "window/PlotArea.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFontMetrics>
#include <QLineF>
#include <QPainter>
#include <QWidget>

#include "words/PlanInsightText.h"

namespace gazety {

std::vector<TTick> Ticks(double low, double high, double minimumStep, const std::string& sep) {
  std::vector<TTick> ticks;
  for (const TChartTick& tick : ChartTicks(low, high, minimumStep, sep))
    ticks.push_back({tick.value, QString::fromStdString(tick.text)});
  return ticks;
}

void BeginChart(QPainter& painter, const QWidget& chart) {
  painter.fillRect(chart.rect(), Qt::white);
  QFont small = chart.font();
  // Set in pixels rather than points, so the text keeps fitting the fixed 14- and 16-pixel boxes
  // it is drawn in.
  small.setPixelSize(11);
  painter.setFont(small);
}

TPlotArea::TPlotArea(const QSize& size, const TChartMargins& margins, double xMin, double xMax, double yMin,
                     double yMax)
    : size_(size),
      rect_(margins.left, margins.top, std::max(1.0, size.width() - margins.left - margins.right),
            std::max(1.0, size.height() - margins.top - margins.bottom)),
      xMin_(xMin),
      xMax_(xMax),
      yMin_(yMin),
      yMax_(yMax) {}

// Linear in both directions, with y subtracted because pixels count downwards. With x from 0 to
// 10, a left edge at 56 and a width of 200, the value 5 lands at 156. Both ranges must have a
// length other than zero, since they are divisors.
QPointF TPlotArea::PointAt(double x, double y) const {
  return QPointF(rect_.left() + (x - xMin_) / (xMax_ - xMin_) * rect_.width(),
                 rect_.bottom() - (y - yMin_) / (yMax_ - yMin_) * rect_.height());
}

void TPlotArea::PaintAxisLines(QPainter& painter) const {
  painter.drawLine(rect_.bottomLeft(), rect_.bottomRight());
  painter.drawLine(rect_.bottomLeft(), rect_.topLeft());
}

void TPlotArea::PaintXTick(QPainter& painter, const TTick& tick, TTickTextPlace place) const {
  const double x = PointAt(tick.value, yMin_).x();
  painter.drawLine(QPointF(x, rect_.bottom()), QPointF(x, rect_.bottom() + 4));
  if (place == TTickTextPlace::Centred) {
    painter.drawText(QRectF(x - 40, rect_.bottom() + 5, 80, 14), Qt::AlignHCenter | Qt::AlignTop, tick.text);
    return;
  }
  // On a chart 400 wide, a text box of 32 at x = 395 would start at 379; the clamp moves it to
  // 367, so it ends at 399. The inner max keeps the upper bound from falling below 0, which
  // std::clamp does not allow.
  const double textWidth = painter.fontMetrics().horizontalAdvance(tick.text) + 2;
  const double left = std::clamp(x - textWidth / 2, 0.0, std::max(0.0, size_.width() - textWidth - 1));
  painter.drawText(QRectF(left, rect_.bottom() + 5, textWidth, 14), Qt::AlignHCenter | Qt::AlignTop, tick.text);
}

void TPlotArea::PaintYTick(QPainter& painter, double y, const QString& text) const {
  const double at = PointAt(xMin_, y).y();
  painter.drawLine(QPointF(rect_.left() - 4, at), QPointF(rect_.left(), at));
  // The box runs from the chart's left edge to 7 pixels before the axis, so the left margin sets
  // the room for the text: a margin of 86 leaves 79.
  painter.drawText(QRectF(0, at - 7, rect_.left() - 7, 14), Qt::AlignRight | Qt::AlignVCenter, text);
}

void TPlotArea::PaintXTitle(QPainter& painter, const QString& title) const {
  // Measured from the chart's bottom, not the plot's, so the bottom margin must hold both tick
  // texts and title. With a margin of 52 the title starts 34 pixels below the axis, clear of the
  // tick texts, which end at 19.
  painter.drawText(QRectF(rect_.left(), size_.height() - 18, rect_.width(), 16), Qt::AlignHCenter | Qt::AlignBottom,
                   title);
}

}  // namespace gazety
