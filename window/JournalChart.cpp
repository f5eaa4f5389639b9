// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "window/JournalChart.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

#include "words/JournalText.h"
#include "words/PlanInsightText.h"

namespace gazety {

// Paints day profits from a stored vector of days. SetDays replaces the data and queues a repaint;
// paintEvent then works out the scale, axes, steps, line and legend afresh from the days and the
// present widget size, so no geometry is kept between paints. Days are spaced evenly by index, not
// by date, and the first and last entries give the date labels, so those labels are right only if
// the days come in date order.
TJournalChart::TJournalChart(QWidget* parent) : QWidget(parent) {
  setObjectName("JournalChart");
  setMinimumSize(360, 160);
}

void TJournalChart::SetDays(std::vector<TChartDay> days, std::string separator) {
  days_ = std::move(days);
  separator_ = std::move(separator);
  update();
}

void TJournalChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(rect(), palette().base());
  if (days_.empty()) {
    painter.drawText(rect(), Qt::AlignCenter,
                     QString::fromUtf8(journal_words::kNoDays.data(), static_cast<int>(journal_words::kNoDays.size())));
    return;
  }
  // Both bounds start at 0, so the scale takes in zero: profits of 50 and 80 give 0 to 80, while
  // -20 and 30 give -20 to 30.
  float low = 0.0f, high = 0.0f;
  for (const TChartDay& d : days_) {
    // An unknown expectation is replaced by the day's actual value, so a figure that is not drawn
    // cannot stretch the scale.
    low = std::min({low, d.actual, d.expectedKnown ? d.expected : d.actual});
    high = std::max({high, d.actual, d.expectedKnown ? d.expected : d.actual});
  }
  // If every value is 0 the range is empty and y would divide by zero; it becomes 0 to 1.
  if (high <= low) high = low + 1.0f;
  const QFontMetrics metrics(font());
  const QString highText = QString::fromStdString(MoneyText(high, separator_));
  const QString lowText = QString::fromStdString(MoneyText(low, separator_));
  const int left = std::max(metrics.horizontalAdvance(highText), metrics.horizontalAdvance(lowText)) + 10;
  const int top = metrics.height() + 4, bottom = height() - metrics.height() - 8, right = width() - 10;
  // A single day sits in the middle, as size() - 1 would be a zero divisor. With three days, index
  // 1 lies halfway.
  const auto x = [&](std::size_t i) {
    return days_.size() == 1 ? (left + right) / 2.0
                             : left + (right - left) * static_cast<double>(i) / static_cast<double>(days_.size() - 1);
  };
  // Pixel rows grow downward, so low lands on bottom and high on top.
  const auto y = [&](float v) {
    return bottom - (bottom - top) * static_cast<double>(v - low) / static_cast<double>(high - low);
  };

  painter.setPen(palette().color(QPalette::Text));
  painter.drawLine(left, top, left, bottom);
  painter.drawLine(left, bottom, right, bottom);
  painter.drawText(QRect(0, top - metrics.height() / 2, left - 4, metrics.height()), Qt::AlignRight, highText);
  painter.drawText(QRect(0, bottom - metrics.height() / 2, left - 4, metrics.height()), Qt::AlignRight, lowText);
  painter.drawText(QRect(left, bottom + 4, right - left, metrics.height()), Qt::AlignLeft,
                   QString::fromStdString(days_.front().date));
  painter.drawText(QRect(left, bottom + 4, right - left, metrics.height()), Qt::AlignRight,
                   QString::fromStdString(days_.back().date));
  // A zero line is drawn only strictly inside the range; otherwise zero is already an edge of the
  // plot.
  if (low < 0.0f && high > 0.0f) {
    painter.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    painter.drawLine(QPointF(left, y(0.0f)), QPointF(right, y(0.0f)));
  }

  // Expected: a step per day.
  painter.setPen(QPen(QColor(220, 120, 20), 2));
  for (std::size_t i = 0; i < days_.size(); ++i) {
    if (!days_[i].expectedKnown) continue;
    // Half the gap between neighbours, so the steps of adjacent days meet; a lone day gets 20
    // pixels on each side.
    const double half = days_.size() == 1 ? 20.0 : (x(1) - x(0)) / 2;
    painter.drawLine(QPointF(x(i) - half, y(days_[i].expected)), QPointF(x(i) + half, y(days_[i].expected)));
  }
  // Actual: dots joined.
  QPainterPath path;
  for (std::size_t i = 0; i < days_.size(); ++i) {
    const QPointF p(x(i), y(days_[i].actual));
    if (i == 0)
      path.moveTo(p);
    else
      path.lineTo(p);
  }
  painter.setPen(QPen(QColor(30, 90, 200), 1.5));
  painter.drawPath(path);
  painter.setBrush(QColor(30, 90, 200));
  // Beyond 120 days the dots are left out and the joined line stands alone.
  if (days_.size() <= 120) {
    for (std::size_t i = 0; i < days_.size(); ++i) painter.drawEllipse(QPointF(x(i), y(days_[i].actual)), 2.5, 2.5);
  }
  // Legend.
  painter.setPen(QColor(30, 90, 200));
  painter.drawText(QPoint(left + 6, top - 4),
                   QString::fromUtf8(journal_words::kActual.data(), static_cast<int>(journal_words::kActual.size())));
  painter.setPen(QColor(220, 120, 20));
  painter.drawText(
      QPoint(left + 16 +
                 metrics.horizontalAdvance(
                     QString::fromUtf8(journal_words::kActual.data(), static_cast<int>(journal_words::kActual.size()))),
             top - 4),
      QString::fromUtf8(journal_words::kExpected.data(), static_cast<int>(journal_words::kExpected.size())));
}

}  // namespace gazety
