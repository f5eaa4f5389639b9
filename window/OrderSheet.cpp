#include "window/OrderSheet.h"

#include <algorithm>

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>

#include "words/PlanInsightText.h"
#include "window/ProfitChart.h"

namespace gazety {

namespace {

// The page is laid out in units of a page kLogicalWidth wide.
constexpr double kLogicalWidth = 800.0;
constexpr double kMargin = 40.0;

QString Q(const std::string& text) { return QString::fromStdString(text); }

void SetFont(QPainter& painter, double pixels, bool bold = false) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(static_cast<int>(pixels));
  font.setBold(bold);
  painter.setFont(font);
}

// Draws one row of cells from `top`, the first left-aligned, the others
// right-aligned in their columns; returns the row's bottom.
double Row(QPainter& painter, double top, const std::vector<double>& columnLefts, double right,
           const std::vector<QString>& cells) {
  const double height = QFontMetricsF(painter.font()).height() + 4;
  for (std::size_t i = 0; i < cells.size() && i < columnLefts.size(); ++i) {
    const double left = columnLefts[i];
    const double end = i + 1 < columnLefts.size() ? columnLefts[i + 1] - 8 : right;
    const QRectF cell(left, top, end - left, height);
    painter.drawText(cell, (i == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter, cells[i]);
  }
  return top + height;
}

}  // namespace

std::string OrderText(const TOrder& order) {
  std::string text;
  for (int k = 0; k < kPapers; ++k) {
    text.append(PaperName(order.paperNames, k)).append(": ").append(order.quantities[k]).append(" шт., прибыль ");
    text.append(order.profits[k]).append("\n");
  }
  text.append("итого: ").append(order.total).append("\n");
  return text;
}

void PaintOrderPage(QPaintDevice& device, const TOrder& order) {
  QPainter painter(&device);
  const double scale = device.width() / kLogicalWidth;
  painter.scale(scale, scale);
  const double pageHeight = device.height() / scale;
  const double right = kLogicalWidth - kMargin;
  painter.setPen(Qt::black);

  double y = kMargin;
  SetFont(painter, 22, true);
  y = Row(painter, y, {kMargin}, right, {QString::fromUtf8("Заказ газет")});
  SetFont(painter, 13);
  y = Row(painter, y, {kMargin}, right,
          {QLocale(QLocale::Russian, QLocale::Russia).toString(order.when, QStringLiteral("d MMMM yyyy, HH:mm"))});
  y += 12;

  // The order itself.
  SetFont(painter, 15, true);
  const std::vector<double> orderColumns = {kMargin, 330, 520};
  y = Row(painter, y, orderColumns, right,
          {QString::fromUtf8("газета"), QString::fromUtf8("закупить, шт."), QString::fromUtf8("прибыль за день")});
  painter.drawLine(QPointF(kMargin, y), QPointF(right, y));
  SetFont(painter, 15);
  for (int k = 0; k < kPapers; ++k) {
    y = Row(painter, y, orderColumns, right,
            {Q(PaperName(order.paperNames, k)), Q(order.quantities[k]), Q(order.profits[k])});
  }
  painter.drawLine(QPointF(kMargin, y), QPointF(right, y));
  SetFont(painter, 15, true);
  y = Row(painter, y, orderColumns, right, {QString::fromUtf8("итого"), QString(), Q(order.total)});
  y += 16;

  if (!order.insight) return;

  // The explanation: one row per fact, one column per paper.
  SetFont(painter, 11, true);
  const std::vector<double> tableColumns = {kMargin, 330, 480, 630};
  std::vector<QString> header = {QString::fromUtf8("за день")};
  for (int k = 0; k < kPapers; ++k) header.push_back(Q(PaperName(order.paperNames, k)));
  y = Row(painter, y, tableColumns, right, header);
  painter.drawLine(QPointF(kMargin, y), QPointF(right, y));
  SetFont(painter, 11);
  std::array<std::vector<TInsightLine>, kPapers> lines;
  for (int k = 0; k < kPapers; ++k) lines[k] = PaperInsightLines(order.insight->explanation.paper[k], order.separator);
  for (std::size_t i = 0; i < lines[0].size(); ++i) {
    const TInsightLine& first = lines[0][i];
    std::vector<QString> cells = {Q(first.label + (first.unit.empty() ? "" : ", " + first.unit))};
    for (int k = 0; k < kPapers; ++k) cells.push_back(i < lines[k].size() ? Q(lines[k][i].value) : QString());
    y = Row(painter, y, tableColumns, right, cells);
  }
  y += 16;

  // The profit chart in what is left of the page.
  const double chartHeight = std::min(360.0, pageHeight - kMargin - y);
  if (chartHeight < 120) return;
  TProfitChart chart;
  chart.SetInsight(order.insight, order.paperNames, order.separator);
  chart.resize(static_cast<int>(right - kMargin), static_cast<int>(chartHeight));
  chart.render(&painter, QPoint(static_cast<int>(kMargin), static_cast<int>(y)), QRegion(),
               QWidget::DrawChildren);
}

}  // namespace gazety
