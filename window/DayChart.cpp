// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "window/DayChart.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPen>

#include "words/ChartText.h"
#include "words/OrderText.h"
#include "words/PlanInsightText.h"
#include "window/PlotArea.h"

namespace gazety {

namespace {

constexpr TChartMargins kMargins{56, 16, 30, 52};

// Gates all use of the day list: it fails for a null insight, for days marked unavailable and for
// an empty list. The Paint methods dereference insight_ unchecked, so they may run only after this
// has passed.
bool HasDays(const std::shared_ptr<const TPlanInsight>& insight) {
  return insight && insight->days.unavailable == TDaysUnavailable::None && !insight->days.days.empty();
}

}  // namespace

TDayChart::TDayChart(QWidget* parent) : QWidget(parent) {
  setObjectName("DayChart");
  setMinimumSize(360, 260);  // narrower than it likes, for the details window on a small screen
}

void TDayChart::SetInsight(std::shared_ptr<const TPlanInsight> insight, std::vector<std::string> paperNames,
                           std::string separator) {
  insight_ = std::move(insight);
  paperNames_ = std::move(paperNames);
  separator_ = std::move(separator);
  // Without days the range stays 0 to 1, so Plot() still has a non-zero width to map from.
  xMin_ = 0.0;
  xMax_ = 1.0;
  if (HasDays(insight_)) {
    const double total = insight_->explanation.result.total;
    // 0 and the total are included along with the worst and best day, so both vertical lines of
    // PaintMarks fall inside the axis.
    const double low = std::min({0.0, total, static_cast<double>(insight_->days.worst)});
    const double high = std::max({0.0, total, static_cast<double>(insight_->days.best)});
    // 5 % of the span is added at each end: with low -200 and high 800 the pad is 50 and the axis
    // runs from -250 to 850. If all values are 0 the pad is 1, which avoids an empty range.
    const double pad = high > low ? (high - low) * 0.05 : 1.0;
    xMin_ = low - pad;
    xMax_ = high + pad;
  }
  update();
}

// Built afresh on each call from the current widget size and range, so a resize leaves nothing
// stale.
TPlotArea TDayChart::Plot() const { return TPlotArea(size(), kMargins, xMin_, xMax_, 0, 1); }

QRectF TDayChart::PlotArea() const { return Plot().Rect(); }

QPointF TDayChart::PointAt(double profit, double chance) const { return Plot().PointAt(profit, chance); }

void TDayChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  BeginChart(painter, *this);
  if (!HasDays(insight_)) {
    painter.setPen(Qt::darkGray);
    const QString text = insight_ ? QString::fromStdString(DaysSummaryText(*insight_, separator_, paperNames_))
                                  : QString::fromUtf8(kChartNoPlanText.data());
    painter.drawText(rect().adjusted(12, 0, -12, 0), Qt::AlignCenter | Qt::TextWordWrap, text);
    return;
  }
  // The steps are painted last and so lie over the axes and the vertical lines.
  PaintAxes(painter);
  PaintMarks(painter);
  PaintSteps(painter);
}

void TDayChart::PaintAxes(QPainter& painter) const {
  const TPlotArea plot = Plot();
  const QRectF& area = plot.Rect();
  painter.setPen(QPen(Qt::black, 1));
  plot.PaintAxisLines(painter);
  for (const TTick& tick : Ticks(xMin_, xMax_, 0.0, separator_))
    plot.PaintXTick(painter, tick, TTickTextPlace::Centred);
  for (int percent = 0; percent <= 100; percent += 25) {
    plot.PaintYTick(painter, percent / 100.0, QString::number(percent) + QString::fromUtf8(" %"));
  }
  plot.PaintXTitle(painter, QString::fromUtf8(kProfitHeading.data()));
  painter.drawText(QRectF(area.left(), 4, area.width(), 16), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8(kDayChartYTitle.data()));
}

// 0 and the expected total, as vertical lines.
void TDayChart::PaintMarks(QPainter& painter) const {
  const QRectF area = PlotArea();
  const double total = insight_->explanation.result.total;
  painter.setPen(QPen(Qt::gray, 1, Qt::DashLine));
  const double zero = PointAt(0, 0).x();
  painter.drawLine(QPointF(zero, area.top()), QPointF(zero, area.bottom()));
  painter.drawText(QRectF(zero + 3, area.top(), 40, 14), Qt::AlignLeft | Qt::AlignTop, "0");
  painter.setPen(QPen(TotalColor(), 2));
  const double x = PointAt(total, 0).x();
  painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
  const QString label =
      QString::fromStdString(DayChartTotalText(MoneyText(insight_->explanation.result.total, separator_)));
  const double textWidth = painter.fontMetrics().horizontalAdvance(label) + 4;
  // The label goes left of the line when it would overrun the right edge: with x 300, text width
  // 60 and edge 344, 363 is too far, so it spans 237 to 297. It sits 14 pixels below the "0"
  // label, keeping the two apart when the total is near 0.
  const bool right = x + 3 + textWidth <= area.right();
  painter.drawText(QRectF(right ? x + 3 : x - 3 - textWidth, area.top() + 14, textWidth, 14),
                   (right ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop, label);
}

// P(day profit < v): 0 left of the worst day, rising at each kind of day.
void TDayChart::PaintSteps(QPainter& painter) const {
  const QRectF area = PlotArea();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(StepColor(), 2));
  QPolygonF steps;
  TExtended below = 0;
  steps.append(PointAt(xMin_, 0));
  // Two points at the same profit make each riser, so the days must come in ascending profit.
  // Chances 0.25 at -100 and 0.75 at 300 give (-100, 0), (-100, 0.25), (300, 0.25), (300, 1).
  for (const TDayOutcome& day : insight_->days.days) {
    steps.append(PointAt(day.profit, ToDouble(below)));
    below += day.probability;
    steps.append(PointAt(day.profit, ToDouble(std::min(below, TExtended(1)))));
  }
  steps.append(PointAt(xMax_, 1.0));
  // Widened by 2 pixels so the thick line is not cut where it runs along 0 % or 100 %.
  painter.setClipRect(area.adjusted(-2, -2, 2, 2));
  painter.drawPolyline(steps);
  painter.restore();
}

}  // namespace gazety
