#include "window/PlanDetailsWindow.h"

#include <QAction>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>

#include "words/PaperNames.h"
#include "words/InsightSpelling.h"
#include "numeric/NumberText.h"
#include "window/DayChart.h"
#include "words/PlanInsightText.h"
#include "window/ProfitChart.h"

namespace gazety {

TPlanDetailsWindow::TPlanDetailsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      summary_(new QLabel(this)),
      table_(new QTableWidget(this)),
      chart_(new TProfitChart(this)),
      days_(new QLabel(this)),
      dayChart_(new TDayChart(this)) {
  setObjectName("PlanDetailsWindow");
  setWindowTitle(QString::fromUtf8("Подробнее о плане"));
  for (QLabel* label : {summary_, days_}) {
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
  days_->setObjectName("DaysSummary");
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  table_->setWordWrap(false);
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* layout = new QGridLayout(this);
  layout->addWidget(summary_, 0, 0, 1, 2);
  layout->addWidget(table_, 1, 0);
  layout->addWidget(days_, 1, 1);
  layout->addWidget(chart_, 2, 0);
  layout->addWidget(dayChart_, 2, 1);
  layout->setRowStretch(2, 1);
  layout->setColumnStretch(0, 3);
  layout->setColumnStretch(1, 2);
  QAction* close = AddAction(QString::fromUtf8("Закрыть"), {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
  close->setObjectName("CloseDetailsAction");
  connect(close, &QAction::triggered, this, &QWidget::close);
  SetInsight(nullptr, {}, ",");
}

QAction* TPlanDetailsWindow::AddAction(const QString& text, const QList<QKeySequence>& shortcuts) {
  auto* action = new QAction(text, this);
  action->setShortcuts(shortcuts);
  action->setShortcutContext(Qt::WindowShortcut);
  addAction(action);
  return action;
}

void TPlanDetailsWindow::SetInsight(std::shared_ptr<const TPlanInsight> insight, const std::vector<std::string>&,
                                    const std::string& separator) {
  table_->clear();
  dayChart_->SetInsight(insight, separator);
  if (!insight) {
    summary_->setText(QString::fromUtf8("Расчёт ещё не выполнен: нажмите «<max> за T»."));
    days_->setText(QString());
    table_->setRowCount(0);
    table_->setColumnCount(0);
    table_->setFixedHeight(0);
    chart_->SetInsight(nullptr, {}, separator);
    return;
  }
  const TPlanExplanation& plan = insight->explanation;
  std::string summary = "План: " + IntegerToText(plan.result.x[0]) + ", " + IntegerToText(plan.result.x[1]) +
                        ", " + IntegerToText(plan.result.x[2]) + " шт.; итого за день " +
                        MoneyText(plan.result.total, separator) + ".";
  if (insight->reach.stopped) ((summary += '\n') += StoppedInsightText(insight->reach)) += '.';
  summary += "\nПочти так же выгодно — " + ToleranceInsightText(*insight, separator) + ":";
  for (int k = 0; k < kPapers; ++k) {
    (summary += k == 0 ? " " : "; ") += std::string(kPaperNames[k]) + " " + RangeText(insight->range[k], kRangeRussian);
  }
  summary_->setText(QString::fromStdString(summary));

  std::string days = "День за днём (каждый день — по одному уровню спроса на газету, с долей его дней):\n" +
                     DaysSummaryText(*insight, separator);
  const TDayByDay& d = insight->days;
  if (d.unavailable == TDaysUnavailable::None) {
    days += "\nплохой день (10 %) " + MoneyText(d.p10, separator) + ", обычный (медиана) " +
            MoneyText(d.median, separator) + ", хороший (90 %) " + MoneyText(d.p90, separator) + ", лучший " +
            MoneyText(d.best, separator);
    for (int k = 0; k < kPapers; ++k) {
      (days += '\n') += std::string(kPaperNames[k]) + ": распродано всё в " + ChanceText(d.sellOutChance[k]) +
                         " дней, сдаётся в среднем " + CopiesText(d.handedBack[k], separator) + " шт.";
    }
    (days += '\n') += kMeanDiffersText;
  }
  ((days += "\n\n") += SaferPlanText(*insight, separator)) += '.';
  days_->setText(QString::fromStdString(days));

  table_->setColumnCount(kPapers);
  QStringList headers;
  for (std::string_view name : kPaperNames) headers << QString::fromUtf8(name.data(), static_cast<int>(name.size()));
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
  FitTable();
  table_->setCurrentItem(nullptr);
  chart_->SetInsight(std::move(insight), {kPaperNames.begin(), kPaperNames.end()}, separator);
}

// The whole table without scrolling; a window already shown grows to fit it.
void TPlanDetailsWindow::FitTable() {
  table_->resizeRowsToContents();
  table_->resizeColumnsToContents();
  int height = table_->horizontalHeader()->sizeHint().height() + 2 * table_->frameWidth();
  for (int i = 0; i < table_->rowCount(); ++i) height += table_->rowHeight(i);
  table_->setFixedHeight(height);
  // The vertical header's labels are known only now: measure them, not its old width.
  int labels = 0;
  for (int i = 0; i < table_->rowCount(); ++i) {
    const QTableWidgetItem* header = table_->verticalHeaderItem(i);
    if (header != nullptr) labels = std::max(labels, table_->verticalHeader()->fontMetrics().horizontalAdvance(header->text()));
  }
  int width = std::max(labels + 16, table_->verticalHeader()->sizeHint().width()) + 2 * table_->frameWidth() + 8;
  for (int k = 0; k < kPapers; ++k) width += table_->columnWidth(k);
  table_->setMinimumWidth(width);
  if (layout() != nullptr) layout()->activate();
  const QSize needed = size().expandedTo(minimumSizeHint());
  if (needed != size()) resize(needed);
}

void TPlanDetailsWindow::KeepClearOf(const QWidget& main, const QWidget& keepVisible) {
  const QRect keep(keepVisible.mapToGlobal(QPoint(0, 0)), keepVisible.size());
  if (frameGeometry().intersects(keep)) PlaceBeside(main, keepVisible);
}

void TPlanDetailsWindow::PlaceBeside(const QWidget& main, const QWidget& keepVisible) {
  const QRect frame = main.frameGeometry();
  const QRect keep(keepVisible.mapToGlobal(QPoint(0, 0)), keepVisible.size());
  const QScreen* screen = main.screen() != nullptr ? main.screen() : QGuiApplication::primaryScreen();
  const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
  const QSize own = frameGeometry().size().expandedTo(size());
  const int gap = 8;
  // Right of the main window, left of it, below it, then right of the total alone.
  const QPoint candidates[] = {
      {frame.right() + gap, frame.top()},
      {frame.left() - gap - own.width(), frame.top()},
      {frame.left(), frame.bottom() + gap},
      {keep.right() + gap, available.top()},
  };
  for (const QPoint& at : candidates) {
    QRect placed(at, own);
    if (available.isValid()) {
      placed.moveLeft(std::clamp(placed.left(), available.left(), std::max(available.left(), available.right() - own.width())));
      placed.moveTop(std::clamp(placed.top(), available.top(), std::max(available.top(), available.bottom() - own.height())));
    }
    if (!placed.intersects(keep)) {
      move(placed.topLeft());
      return;
    }
  }
  move(candidates[0]);  // off the screen's edge rather than over the total
}

}  // namespace gazety
