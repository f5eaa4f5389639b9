#include "window/PlanDetailsWindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

#include "engine/InsightSpelling.h"
#include "numeric/NumberText.h"
#include "window/PlanInsightText.h"
#include "window/ProfitChart.h"

namespace gazety {

TPlanDetailsWindow::TPlanDetailsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      summary_(new QLabel(this)),
      table_(new QTableWidget(this)),
      chart_(new TProfitChart(this)) {
  setObjectName("PlanDetailsWindow");
  setWindowTitle(QString::fromUtf8("Подробнее о плане"));
  summary_->setTextFormat(Qt::PlainText);
  summary_->setWordWrap(true);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  table_->setWordWrap(false);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(summary_);
  layout->addWidget(table_);
  layout->addWidget(chart_, 1);
  SetInsight(nullptr, {}, ",");
}

void TPlanDetailsWindow::SetInsight(std::shared_ptr<const TPlanInsight> insight,
                                    const std::vector<std::string>& paperNames, const std::string& separator) {
  table_->clear();
  if (!insight) {
    summary_->setText(QString::fromUtf8("Расчёт ещё не выполнен: нажмите «<max> за T»."));
    table_->setRowCount(0);
    table_->setColumnCount(0);
    table_->setFixedHeight(0);
    chart_->SetInsight(nullptr, paperNames, separator);
    return;
  }
  const TPlanExplanation& plan = insight->explanation;
  std::string summary = "План: " + IntegerToText(plan.result.x[0]) + ", " + IntegerToText(plan.result.x[1]) +
                        ", " + IntegerToText(plan.result.x[2]) + " шт.; итого за день " +
                        DecimalToText(plan.result.total, separator) + ".\nПочти так же выгодно — " +
                        ToleranceInsightText(*insight, separator) + ":";
  for (int k = 0; k < kPapers; ++k) {
    summary += (k == 0 ? " " : "; ") + (k < static_cast<int>(paperNames.size()) ? paperNames[k] : "") + " " +
               RangeText(insight->range[k], kRangeRussian);
  }
  summary_->setText(QString::fromStdString(summary));

  table_->setColumnCount(kPapers);
  QStringList headers;
  for (int k = 0; k < kPapers; ++k) {
    headers << QString::fromStdString(k < static_cast<int>(paperNames.size()) ? paperNames[k] : "");
  }
  table_->setHorizontalHeaderLabels(headers);
  QStringList rows;
  for (int k = 0; k < kPapers; ++k) {
    const std::vector<TInsightLine> lines = PaperInsightLines(plan.paper[k], separator);
    table_->setRowCount(static_cast<int>(lines.size()));
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
      if (k == 0) rows << QString::fromStdString(lines[i].label + (lines[i].unit.empty() ? "" : ", " + lines[i].unit));
      auto* item = new QTableWidgetItem(QString::fromStdString(lines[i].value));
      item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table_->setItem(i, k, item);
    }
  }
  table_->setVerticalHeaderLabels(rows);
  table_->resizeRowsToContents();
  table_->resizeColumnsToContents();
  // The whole table, without scrolling.
  int height = table_->horizontalHeader()->sizeHint().height() + 2 * table_->frameWidth();
  for (int i = 0; i < table_->rowCount(); ++i) height += table_->rowHeight(i);
  table_->setFixedHeight(height);
  int width = table_->verticalHeader()->sizeHint().width() + 2 * table_->frameWidth();
  for (int k = 0; k < kPapers; ++k) width += table_->columnWidth(k);
  table_->setMinimumWidth(width);
  table_->setCurrentItem(nullptr);
  chart_->SetInsight(std::move(insight), paperNames, separator);
}

}  // namespace gazety
