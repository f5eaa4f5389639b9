// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "window/ProfitChart.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "numeric/NumberText.h"
#include "window/PlotArea.h"
#include "words/ChartText.h"
#include "words/InsightSpelling.h"
#include "words/PageText.h"
#include "words/PlanInsightText.h"

namespace gazety {

namespace {

// In the order left, right, top, bottom. The left holds the turned y title and the tick texts, the
// top the two legend lines, which end at pixel 45, and the bottom the tick texts and the x title.
constexpr TChartMargins kMargins{86, 16, 50, 52};
constexpr double kLane = 7;  // height of one near-optimal band

}  // namespace

TProfitChart::TProfitChart(QWidget* parent) : QWidget(parent) {
  setObjectName("ProfitChart");
  setMinimumSize(400, 260);  // narrower than it likes, for the details window on a small screen
  setAutoFillBackground(false);
}

// Papers count from 0, and the index is not checked, so it must be below kPapers.
QColor TProfitChart::CurveColor(int paper) {
  static const QColor colors[kPapers] = {QColor(0, 70, 200), QColor(200, 30, 30), QColor(0, 140, 40)};
  return colors[paper];
}

// Each channel moves two thirds of its distance to 255, in whole numbers: the first paper's (0,
// 70, 200) becomes (170, 193, 236).
QColor TProfitChart::BandColor(int paper) {
  const QColor curve = CurveColor(paper);
  // The curve's colour a third of the way to white, opaque.
  return QColor(curve.red() + (255 - curve.red()) * 2 / 3, curve.green() + (255 - curve.green()) * 2 / 3,
                curve.blue() + (255 - curve.blue()) * 2 / 3);
}

QPointF TProfitChart::MarkerCenter(int paper) const {
  const TPlanResult& plan = insight_->explanation.result;
  // Papers sharing a quantity get their dots side by side.
  int before = 0, sharing = 0;
  for (int k = 0; k < kPapers; ++k) {
    if (plan.x[k] != plan.x[paper]) continue;
    ++sharing;
    if (k < paper) ++before;
  }
  // Dots stand 10 pixels apart, centred as a group on the true quantity: one alone has offset 0,
  // two get -5 and 5, three get -10, 0 and 10.
  const double offset = (before - (sharing - 1) / 2.0) * (2 * kMarkerRadius + 2);
  return PointAt(plan.x[paper], plan.total) + QPointF(offset, 0);
}

void TProfitChart::SetInsight(std::shared_ptr<const TPlanInsight> insight, std::vector<std::string> paperNames,
                              std::string separator) {
  insight_ = std::move(insight);
  paperNames_ = std::move(paperNames);
  separator_ = std::move(separator);
  // Reset first, so that a null insight, or one where every point overflows, still leaves ranges
  // that PointAt can divide by.
  xMax_ = 1.0;
  yMin_ = 0.0;
  yMax_ = 1.0;
  if (insight_) {
    // Starting from infinity and minus infinity, low <= high holds later only if some point had a
    // usable total.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const TProfitCurve& curve : insight_->curve) {
      for (const TCurvePoint& point : curve.points) {
        // Taken before the overflow check, so the x axis also covers quantities whose total cannot
        // be drawn.
        xMax_ = std::max(xMax_, static_cast<double>(point.quantity));
        if (point.overflow) continue;
        low = std::min(low, static_cast<double>(point.total));
        high = std::max(high, static_cast<double>(point.total));
      }
    }
    if (low <= high) {
      // Totals from 100 to 200 give an axis from 95 to 205. If all totals are equal the pad comes
      // from their size, at least 1: 50 gives 47.5 to 52.5, and 0 gives -1 to 1. The range is thus
      // not left empty.
      const double pad = high > low ? (high - low) * 0.05 : std::max(1.0, std::fabs(high) * 0.05);
      yMin_ = low - pad;
      yMax_ = high + pad;
    }
  }
  update();
}

// Built anew on each call from the current size, so a resize needs no handling and the dots, bands
// and axes share one mapping.
TPlotArea TProfitChart::Plot() const { return TPlotArea(size(), kMargins, 0, xMax_, yMin_, yMax_); }

QRectF TProfitChart::PlotArea() const { return Plot().Rect(); }

QPointF TProfitChart::PointAt(double quantity, double total) const { return Plot().PointAt(quantity, total); }

void TProfitChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Paint(painter);
}

// The order matters: bands lie at the bottom, and axes and curves are painted over them. The four
// painting steps dereference the insight, so the null case must return first.
void TProfitChart::Paint(QPainter& painter) const {
  BeginChart(painter, *this);
  if (!insight_) {
    painter.setPen(Qt::darkGray);
    painter.drawText(rect(), Qt::AlignCenter, QString::fromUtf8(kChartNoPlanText.data()));
    return;
  }
  PaintBands(painter);
  PaintAxes(painter);
  PaintCurves(painter);
  PaintLegend(painter);
}

// Near-optimal bands, each a paper's quantities from low to high in a lane
// of its own along the bottom of the plot, so that overlapping bands stay
// apart instead of blending.
QRectF TProfitChart::BandLane(int paper) const {
  const QRectF area = PlotArea();
  const TNearOptimalRange& r = insight_->range[paper];
  // Half a copy is added on each side, so a range of a single quantity still has a width; it is
  // then cut to the plot and kept at least 2 pixels wide. Lanes stack upwards from the axis with
  // the last paper lowest, and each is 6 pixels high with a gap of 1. Only the x of PointAt is
  // used, so the 0 passed as total has no effect.
  const double x0 = std::max(area.left(), PointAt(r.low - 0.5, 0).x());
  const double x1 = std::min(area.right(), PointAt(r.high + 0.5, 0).x());
  return QRectF(x0, area.bottom() - (kPapers - paper) * kLane, std::max(2.0, x1 - x0), kLane - 1);
}

void TProfitChart::PaintBands(QPainter& painter) const {
  for (int k = 0; k < kPapers; ++k) painter.fillRect(BandLane(k), BandColor(k));
}

// Axes with their ticks and titles.
void TProfitChart::PaintAxes(QPainter& painter) const {
  const TPlotArea plot = Plot();
  const QRectF& area = plot.Rect();
  painter.setPen(QPen(Qt::black, 1));
  plot.PaintAxisLines(painter);
  // The minimum step of 1 is for whole copies; the totals below pass 0.
  for (const TTick& tick : Ticks(0, xMax_, 1.0, separator_))
    plot.PaintXTick(painter, tick, TTickTextPlace::KeptOnChart);
  for (const TTick& tick : Ticks(yMin_, yMax_, 0.0, separator_)) plot.PaintYTick(painter, tick.value, tick.text);
  plot.PaintXTitle(painter, QString::fromUtf8(kProfitChartXTitle.data()));
  painter.save();
  // Moves the origin to the left edge at the plot's mid-height, then turns it so the title reads
  // upwards. The rectangle is therefore centred on 0 and as long as the plot is high. Without the
  // save and restore around it, everything painted later would be turned too.
  painter.translate(12, area.center().y());
  painter.rotate(-90);
  painter.drawText(QRectF(-area.height() / 2, -10, area.height(), 16), Qt::AlignCenter,
                   QString::fromUtf8(kPageProfitChartY.data()));
  painter.restore();
}

// The curves, broken where a plan overflows; then the chosen quantities.
void TProfitChart::PaintCurves(QPainter& painter) const {
  const QRectF area = PlotArea();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  // One pixel wider than the plot on each side, so the 2-pixel pen is not cut along the edges.
  painter.setClipRect(area.adjusted(-1, -1, 1, 1));
  for (int k = 0; k < kPapers; ++k) {
    painter.setPen(QPen(CurveColor(k), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Collects neighbouring points until an overflow or the end. Two good points, an overflow and
    // one more good point give a line and then a single dot, with no line across the gap.
    QPolygonF run;
    auto flush = [&] {
      // One point makes no line segment, so it is drawn as a dot to stay visible.
      if (run.size() == 1) painter.drawPoint(run.front());
      if (run.size() > 1) painter.drawPolyline(run);
      run.clear();
    };
    for (const TCurvePoint& point : insight_->curve[k].points) {
      if (point.overflow) {
        flush();
        continue;
      }
      run.append(PointAt(point.quantity, point.total));
    }
    // Draws the last stretch, which no overflow has ended.
    flush();
  }
  // A loop of its own after all the curves, so that no curve covers another paper's dot.
  for (int k = 0; k < kPapers; ++k) {
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(CurveColor(k));
    painter.drawEllipse(MarkerCenter(k), kMarkerRadius, kMarkerRadius);
  }
  painter.restore();
}

// Legend above the plot.
void TProfitChart::PaintLegend(QPainter& painter) const {
  const TPlanExplanation& plan = insight_->explanation;
  double x = PlotArea().left();
  for (int k = 0; k < kPapers; ++k) {
    const std::string name = PaperName(paperNames_, k);
    const QString label = QString::fromStdString(ProfitLegendText(name, IntegerToText(plan.result.x[k])));
    painter.setPen(QPen(CurveColor(k), 2));
    painter.drawLine(QPointF(x, 18), QPointF(x + 18, 18));
    painter.setPen(Qt::black);
    const double textWidth = painter.fontMetrics().horizontalAdvance(label);
    painter.drawText(QRectF(x + 22, 10, textWidth + 4, 16), Qt::AlignLeft | Qt::AlignVCenter, label);
    // Moves past the 22 pixels of line sample and gap, the text, and 24 pixels of space: a text of
    // 60 puts the next entry 106 further right.
    x += 22 + textWidth + 24;
  }
  // The bands' entry, on a line of its own.
  x = PlotArea().left();
  // The swatches are 6 pixels wide and touch; three of them make 18, the length of a curve's
  // sample above, so the texts of both legend lines start at the same x.
  for (int k = 0; k < kPapers; ++k) painter.fillRect(QRectF(x + 6 * k, 32, 6, 10), BandColor(k));
  painter.setPen(Qt::black);
  painter.drawText(QRectF(x + 22, 29, PlotArea().width() - 22, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(
                       BandsLegendText(ToleranceText(insight_->tolerance, separator_, " %"), insight_->reach.stopped)));
}

}  // namespace gazety
