// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "window/PlanDetailsWindow.h"

#include <vector>

#include <QAction>
#include <QFrame>
#include <QGridLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>

#include "window/DayChart.h"
#include "words/MenuText.h"
#include "words/PlanInsightText.h"
#include "words/WindowText.h"
#include "window/ProfitChart.h"

namespace gazety {

TPlanDetailsWindow::TPlanDetailsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      note_(new QLabel(this)),
      scroll_(new QScrollArea(this)),
      content_(new QWidget),
      grid_(new QGridLayout(content_)),
      summary_(new QLabel(content_)),
      table_(new QTableWidget(content_)),
      chart_(new TProfitChart(content_)),
      days_(new QLabel(content_)),
      dayChart_(new TDayChart(content_)) {
  setObjectName("PlanDetailsWindow");
  setWindowTitle(QString::fromUtf8(kDetailsCaption.data()));
  note_->setObjectName("PlanStateNote");
  note_->setTextFormat(Qt::PlainText);
  note_->setWordWrap(true);
  note_->setStyleSheet(
      QStringLiteral("QLabel { background: #fff3c4; color: #5a3a00; padding: 6px; font-weight: bold; }"));
  note_->hide();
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
  scroll_->setObjectName("PlanDetailsScroll");
  scroll_->setWidget(content_);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(note_);
  outer->addWidget(scroll_, 1);
  Arrange(true);
  QAction* close = AddAction(QString::fromUtf8(kCloseEntry.data()),
                             {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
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

void TPlanDetailsWindow::SetInsight(std::shared_ptr<const TPlanInsight> insight,
                                    const std::vector<std::string>& paperNames, const std::string& separator) {
  table_->clear();
  dayChart_->SetInsight(insight, paperNames, separator);
  hasInsight_ = insight != nullptr;
  if (!insight) {
    note_->hide();
    summary_->setText(QString::fromUtf8(kDetailsNoPlanText));
    days_->setText(QString());
    table_->setRowCount(0);
    table_->setColumnCount(0);
    table_->setFixedHeight(0);
    chart_->SetInsight(nullptr, {}, separator);
    return;
  }
  const TPlanExplanation& plan = insight->explanation;
  summary_->setText(QString::fromStdString(PlanSummaryText(*insight, separator, paperNames)));

  const std::string days = DetailsDaysText(*insight, separator, paperNames);
  days_->setText(QString::fromStdString(days));

  table_->setColumnCount(kPapers);
  QStringList headers;
  for (int k = 0; k < kPapers; ++k) headers << QString::fromStdString(PaperName(paperNames, k));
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
  chart_->SetInsight(std::move(insight), paperNames, separator);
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
    if (header != nullptr)
      labels = std::max(labels, table_->verticalHeader()->fontMetrics().horizontalAdvance(header->text()));
  }
  int width = std::max(labels + 10, table_->verticalHeader()->sizeHint().width()) + 2 * table_->frameWidth() + 2;
  for (int k = 0; k < kPapers; ++k) width += table_->columnWidth(k);
  table_->setMinimumWidth(width);
}

void TPlanDetailsWindow::SetPlanState(TPlanState state) {
  const char* note = nullptr;
  if (hasInsight_ && state == TPlanState::Running) note = kDetailsRunningText;
  if (hasInsight_ && (state == TPlanState::Old || state == TPlanState::None)) note = kDetailsOldPlanText;
  note_->setText(note != nullptr ? QString::fromUtf8(note) : QString());
  note_->setVisible(note != nullptr);
  table_->setEnabled(note == nullptr);
}

// Two columns: the table beside the days, the profit chart beside the day
// chart; one column: all of them below each other.
void TPlanDetailsWindow::Arrange(bool twoColumns) {
  twoColumns_ = twoColumns;
  for (QWidget* w : std::initializer_list<QWidget*>{summary_, table_, days_, chart_, dayChart_}) grid_->removeWidget(w);
  for (int i = 0; i < 5; ++i) {
    grid_->setRowStretch(i, 0);
    grid_->setColumnStretch(i % 2, 0);
  }
  // One column is for narrow screens: thin margins.
  grid_->setContentsMargins(twoColumns ? QMargins(9, 9, 9, 9) : QMargins(4, 4, 2, 4));
  if (twoColumns) {
    grid_->addWidget(summary_, 0, 0, 1, 2);
    grid_->addWidget(table_, 1, 0);
    grid_->addWidget(days_, 1, 1);
    grid_->addWidget(chart_, 2, 0);
    grid_->addWidget(dayChart_, 2, 1);
    grid_->setRowStretch(2, 1);
    grid_->setColumnStretch(0, 3);
    grid_->setColumnStretch(1, 2);
  } else {
    grid_->addWidget(summary_, 0, 0);
    grid_->addWidget(table_, 1, 0);
    grid_->addWidget(chart_, 2, 0);
    grid_->addWidget(days_, 3, 0);
    grid_->addWidget(dayChart_, 4, 0);
    grid_->setRowStretch(2, 1);
    grid_->setRowStretch(4, 1);
  }
  grid_->activate();
}

// The window's size with nothing scrolled away, in an arrangement.
QSize TPlanDetailsWindow::NaturalSize(bool twoColumns) {
  Arrange(twoColumns);
  QSize size = content_->minimumSizeHint().expandedTo(content_->sizeHint());
  // Labels that wrap report a small width; give them the width the others take.
  const int width = size.width();
  size.setHeight(std::max(size.height(), grid_->hasHeightForWidth() ? grid_->totalHeightForWidth(width) : 0));
  size += QSize(2 * scroll_->frameWidth(), 2 * scroll_->frameWidth());
  if (note_->isVisible()) size.rheight() += note_->heightForWidth(width) + 12;
  return size;
}

void TPlanDetailsWindow::KeepClearOf(const QWidget& main, const QWidget& keepVisible) {
  const QRect keep(keepVisible.mapToGlobal(QPoint(0, 0)), keepVisible.size());
  const QScreen* screen = main.screen() != nullptr ? main.screen() : QGuiApplication::primaryScreen();
  const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
  const bool offScreen = available.isValid() && !available.contains(frameGeometry());
  // Placed while it had no plan to show, it was sized for a line of text:
  // the first plan sizes and places it again (later ones leave it where
  // the user may have moved it).
  const bool sizedForNothing = !placedWithPlan_ && hasInsight_;
  if (frameGeometry().intersects(keep) || offScreen || sizedForNothing) PlaceBeside(main, keepVisible);
}

void TPlanDetailsWindow::PlaceBeside(const QWidget& main, const QWidget& keepVisible) {
  placedWithPlan_ = hasInsight_;
  const QRect frame = main.frameGeometry();
  const QRect keep(keepVisible.mapToGlobal(QPoint(0, 0)), keepVisible.size());
  const QScreen* screen = main.screen() != nullptr ? main.screen() : QGuiApplication::primaryScreen();
  const QRect available = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1280, 900);
  // This window's frame adds what the main window's frame adds to its own,
  // and a little more: unlike the main window it can be resized, which some
  // window managers give a thicker border.
  const QSize decoration = frame.size() - main.size() + (frame.size() != main.size() ? QSize(4, 6) : QSize(0, 0));
  const int gap = 8;
  // Where it may go, in order: right of the main window, left of it, below
  // it, right of the total, left of the total (over the main window's
  // inputs, but not its results).
  const QRect regions[] = {
      QRect(QPoint(frame.right() + 1 + gap, available.top()), available.bottomRight()),
      QRect(available.topLeft(), QPoint(frame.left() - 1 - gap, available.bottom())),
      QRect(QPoint(available.left(), frame.bottom() + 1 + gap), available.bottomRight()),
      QRect(QPoint(keep.right() + 1 + gap, available.top()), available.bottomRight()),
      QRect(available.topLeft(), QPoint(keep.left() - 1 - gap, available.bottom())),
  };
  const auto place = [&](const QRect& region, QSize client, bool twoColumns) {
    Arrange(twoColumns);
    client = client.boundedTo(region.size() - decoration);
    resize(client);
    const QSize outer = client + decoration;
    const bool leftOfSomething = &region == &regions[1] || &region == &regions[4];  // flush with its right edge
    const int x = leftOfSomething ? region.right() + 1 - outer.width() : region.left();
    const int y = std::clamp(frame.top(), region.top(), std::max(region.top(), region.bottom() + 1 - outer.height()));
    move(x, y);  // a window's position is its frame's
  };
  for (bool twoColumns : {true, false}) {
    const QSize natural = NaturalSize(twoColumns);
    for (const QRect& region : regions) {
      if (region.width() >= natural.width() + decoration.width() &&
          region.height() >= natural.height() + decoration.height()) {
        place(region, natural, twoColumns);
        return;
      }
    }
  }
  // Nothing holds it whole: one column, scrolling, beside the main window
  // (the wider side) where that leaves it a usable width, else below it,
  // else beside the total, else wherever the screen has room.
  const QSize natural = NaturalSize(false);
  const QRect& side = regions[0].width() >= regions[1].width() ? regions[0] : regions[1];
  const QRect& byTotal = regions[3].width() >= regions[4].width() ? regions[3] : regions[4];
  constexpr int kUsableWidth = 360, kUsableHeight = 300;
  if (side.width() >= kUsableWidth + decoration.width())
    place(side, natural, false);
  else if (regions[2].height() >= kUsableHeight + decoration.height())
    place(regions[2], natural, false);
  else if (byTotal.width() >= kUsableWidth + decoration.width())
    place(byTotal, natural, false);
  else
    place(available, natural, false);
}

}  // namespace gazety
