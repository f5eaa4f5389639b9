// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "window/JournalWindow.h"

#include <algorithm>
#include <set>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "command/FieldTable.h"
#include "command/JournalChain.h"
#include "command/JournalFields.h"
#include "journal/JournalFile.h"
#include "numeric/NumberText.h"
#include "window/ErrorBox.h"
#include "window/JournalChart.h"
#include "window/Form.h"
#include "window/MainWindow.h"
#include "window/PlanInsightView.h"
#include "words/JournalReason.h"
#include "words/JournalText.h"
#include "words/PlanInsightText.h"

namespace gazety {

namespace {

namespace w = journal_words;

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

constexpr int kColumns = 1 + 2 * kPapers;

// A count cell: digits only, at most nine; empty reads as nothing.
std::optional<std::int32_t> CountOf(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty() || t.size() > 9) return std::nullopt;
  std::int32_t value = 0;
  for (QChar c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c.unicode() - '0');
  }
  return value;
}

}  // namespace

TJournalWindow::TJournalWindow(TMainWindow& window)
    : QWidget(&window.Form(), Qt::Window),
      TodayAction(AddAction("JournalTodayAction", w::kToday,
                            {QKeySequence(Qt::CTRL | Qt::Key_T), QKeySequence(Qt::Key_Insert)})),
      DeleteAction(AddAction("JournalDeleteAction", w::kDelete, {QKeySequence(Qt::Key_Delete)})),
      UndoAction(AddAction("JournalUndoAction", w::kUndo, {QKeySequence(Qt::CTRL | Qt::Key_Z)})),
      OpenAction(AddAction("JournalOpenAction", w::kOpen, {QKeySequence(Qt::CTRL | Qt::Key_O)})),
      SaveAction(AddAction("JournalSaveAction", w::kSave, {QKeySequence(Qt::CTRL | Qt::Key_S)})),
      SaveAsAction(AddAction("JournalSaveAsAction", w::kSaveAs, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)})),
      ImportAction(AddAction("JournalImportAction", w::kImport, {})),
      ExportAction(AddAction("JournalExportAction", w::kExport, {})),
      FillAction(AddAction("JournalFillAction", w::kFill, {QKeySequence(Qt::CTRL | Qt::Key_D)})),
      CopyWeekAction(
          AddAction("JournalCopyWeekAction", w::kCopyWeek, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)})),
      PrintWeekAction(AddAction("JournalPrintWeekAction", w::kPrintWeek, {})),
      window_(window),
      days_(new QTableWidget(0, kColumns, this)),
      weekTable_(new QTableWidget(7, 2 + kPapers, this)),
      weekday_(new QComboBox(this)),
      weeks_(new QSpinBox(this)),
      review_(new QLabel(this)),
      status_(new QLabel(this)),
      chart_(new TJournalChart(this)),
      today_([] { return QDate::currentDate(); }),
      chooseFile_([this](bool save, const QString& title) {
        return save ? QFileDialog::getSaveFileName(this, title, path_, Q(w::kCsvFilter))
                    : QFileDialog::getOpenFileName(this, title, path_, Q(w::kCsvFilter));
      }),
      showError_([this](const std::string& text) { ShowErrorBox(this, text); }),
      printDialog_([this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
      }),
      askSave_([this] {
        return QMessageBox::question(this, Q(w::kTitle), Q(w::kUnsaved),
                                     QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
      }) {
  setObjectName("JournalWindow");
  setWindowTitle(Q(w::kTitle));
  days_->setObjectName("JournalDays");
  days_->verticalHeader()->hide();
  days_->setSelectionBehavior(QAbstractItemView::SelectItems);
  days_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                         QAbstractItemView::EditKeyPressed);
  days_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  days_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow);
  days_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  days_->setContextMenuPolicy(Qt::ActionsContextMenu);
  days_->addActions({TodayAction, DeleteAction, UndoAction});
  connect(days_, &QTableWidget::cellChanged, this, &TJournalWindow::CellEdited);

  weekTable_->setObjectName("JournalWeek");
  NameColumns();
  window_.WatchPaperTitles(this, [this] { Recompute(); });
  weekTable_->verticalHeader()->hide();
  weekTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  weekTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  weekTable_->setContextMenuPolicy(Qt::ActionsContextMenu);
  weekTable_->addActions({CopyWeekAction, PrintWeekAction});
  weekTable_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  weekTable_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  weekTable_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  weekTable_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);

  weekday_->setObjectName("JournalWeekdayFilter");
  weekday_->addItem(Q(w::kEveryDay));
  for (std::string_view day : w::kWeekdays) weekday_->addItem(Q(day));
  weeks_->setObjectName("JournalWeeksFilter");
  weeks_->setRange(0, 9999);
  connect(weeks_, &QSpinBox::valueChanged, this, &TJournalWindow::Recompute);
  connect(weekday_, &QComboBox::currentIndexChanged, this, &TJournalWindow::Recompute);

  review_->setObjectName("JournalReview");
  review_->setWordWrap(true);
  review_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  status_->setObjectName("JournalStatus");
  status_->setStyleSheet("color: #b00000");

  auto* tools = new QToolBar(this);
  tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
  tools->addActions({TodayAction, DeleteAction, UndoAction});
  tools->addSeparator();
  tools->addActions({OpenAction, SaveAction, SaveAsAction, ImportAction, ExportAction});

  auto* filter = new QHBoxLayout;
  filter->addWidget(new QLabel(Q(w::kDays), this));
  filter->addWidget(weekday_);
  filter->addWidget(new QLabel(Q(w::kWeeks), this));
  filter->addWidget(weeks_);
  auto* fill = new QToolBar(this);
  fill->setToolButtonStyle(Qt::ToolButtonTextOnly);
  fill->addAction(FillAction);
  filter->addWidget(fill);
  filter->addStretch();

  auto* right = new QWidget(this);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  auto* weekTitle = new QLabel("<b>" + Q(w::kWeekTable) + "</b>", right);
  auto* weekTools = new QToolBar(right);
  weekTools->setToolButtonStyle(Qt::ToolButtonTextOnly);
  weekTools->addActions({CopyWeekAction, PrintWeekAction});
  auto* weekHead = new QHBoxLayout;
  weekHead->addWidget(weekTitle);
  weekHead->addStretch();
  weekHead->addWidget(weekTools);
  rightLayout->addLayout(weekHead);
  rightLayout->addWidget(weekTable_);
  rightLayout->addWidget(review_);
  rightLayout->addWidget(chart_, 1);

  auto* split = new QSplitter(this);
  split->addWidget(days_);
  split->addWidget(right);
  split->setStretchFactor(1, 1);
  split->setChildrenCollapsible(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tools);
  layout->addLayout(filter);
  layout->addWidget(split, 1);
  layout->addWidget(status_);

  auto* close = AddAction("JournalCloseAction", "", {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
  connect(close, &QAction::triggered, this, &QWidget::close);
  connect(TodayAction, &QAction::triggered, this, &TJournalWindow::Today);
  connect(DeleteAction, &QAction::triggered, this, &TJournalWindow::DeleteDays);
  connect(UndoAction, &QAction::triggered, this, &TJournalWindow::Undo);
  connect(OpenAction, &QAction::triggered, this, [this] {
    const QString path = chooseFile_(false, Q(w::kOpen));
    if (!path.isEmpty()) Open(path);
  });
  connect(SaveAction, &QAction::triggered, this, &TJournalWindow::Save);
  connect(SaveAsAction, &QAction::triggered, this, [this] {
    const QString path = chooseFile_(true, Q(w::kSaveAs));
    if (!path.isEmpty()) SaveTo(path);
  });
  connect(ImportAction, &QAction::triggered, this, [this] {
    const QString path = chooseFile_(false, Q(w::kImport));
    if (!path.isEmpty()) Import(path);
  });
  connect(ExportAction, &QAction::triggered, this, [this] {
    const QString path = chooseFile_(true, Q(w::kExport));
    if (!path.isEmpty()) Export(path);
  });
  connect(FillAction, &QAction::triggered, this, &TJournalWindow::FillDemand);
  connect(CopyWeekAction, &QAction::triggered, this, &TJournalWindow::CopyWeek);
  connect(PrintWeekAction, &QAction::triggered, this, &TJournalWindow::PrintWeek);
  UndoAction->setEnabled(false);
  resize(1180, 640);
  ShowDays();
  Recompute();
}

QAction* TJournalWindow::AddAction(const char* objectName, std::string_view text, const QList<QKeySequence>& keys) {
  auto* action = new QAction(Q(text), this);
  action->setObjectName(objectName);
  action->setShortcuts(keys);
  action->setShortcutContext(Qt::WindowShortcut);
  addAction(action);
  return action;
}

TJournalFilter TJournalWindow::Filter() const { return {weekday_->currentIndex(), weeks_->value()}; }

void TJournalWindow::Commit(TSalesJournal changed) {
  std::sort(changed.rows.begin(), changed.rows.end(),
            [](const TJournalRow& a, const TJournalRow& b) { return a.date < b.date; });
  undo_.push_back(journal_);
  journal_ = std::move(changed);
  modified_ = true;
  UndoAction->setEnabled(true);
  status_->clear();
  ShowDays();
  Recompute();
}

void TJournalWindow::ShowDays() {
  showing_ = true;
  days_->setRowCount(static_cast<int>(journal_.rows.size()));
  for (std::size_t i = 0; i < journal_.rows.size(); ++i) {
    const TJournalRow& row = journal_.rows[journal_.rows.size() - 1 - i];  // newest first
    const int r = static_cast<int>(i);
    days_->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(IsoFromDay(row.date))));
    for (int k = 0; k < kPapers; ++k) {
      const auto& paper = row.paper[static_cast<std::size_t>(k)];
      days_->setItem(r, 1 + 2 * k,
                     new QTableWidgetItem(paper ? QString::fromStdString(IntegerToText(paper->bought)) : QString()));
      days_->setItem(r, 2 + 2 * k,
                     new QTableWidgetItem(paper ? QString::fromStdString(IntegerToText(paper->returned)) : QString()));
    }
  }
  showing_ = false;
  days_->resizeColumnsToContents();
  days_->setMinimumWidth(days_->horizontalHeader()->length() + days_->verticalScrollBar()->sizeHint().width() +
                         2 * days_->frameWidth());
  setWindowTitle((path_.isEmpty() ? QString() : QFileInfo(path_).fileName() + (modified_ ? "* — " : " — ")) +
                 Q(w::kTitle));
}

void TJournalWindow::CellEdited(int r, int column) {
  if (showing_ || r < 0 || r >= static_cast<int>(journal_.rows.size())) return;
  const std::size_t index = journal_.rows.size() - 1 - static_cast<std::size_t>(r);
  TSalesJournal changed = journal_;
  TJournalRow& row = changed.rows[index];
  const QString text = days_->item(r, column)->text().trimmed();
  std::string problem;
  if (column == 0) {
    const std::optional<TJournalDay> date = DayFromIso(text.toStdString());
    if (!date) {
      problem = w::BadDateText(text.toStdString());
    } else if (*date != row.date && std::any_of(journal_.rows.begin(), journal_.rows.end(),
                                                [&](const TJournalRow& other) { return other.date == *date; })) {
      problem = w::DateTwiceText(text.toStdString());
    } else {
      row.date = *date;
    }
  } else {
    const int k = (column - 1) / 2;
    const bool bought = (column - 1) % 2 == 0;
    auto& paper = row.paper[static_cast<std::size_t>(k)];
    const std::string name = PaperName(window_.InsightView().PaperNames(), k);
    if (text.isEmpty()) {
      if (bought)
        paper.reset();  // not stocked that day
      else if (paper)
        paper->returned = 0;
    } else if (const std::optional<std::int32_t> count = CountOf(text)) {
      TPaperDay day = paper.value_or(TPaperDay{});
      (bought ? day.bought : day.returned) = *count;
      if (!paper && !bought) day.bought = *count;  // handed back on a day not yet stocked: bought at least that
      if (day.returned > day.bought)
        problem = w::MoreReturnedText(name);
      else
        paper = day;
    } else {
      problem = w::BadCountText(name + ", " + std::string(bought ? w::kBought : w::kReturned), text.toStdString());
    }
  }
  if (!problem.empty()) {
    status_->setText(QString::fromStdString(problem));
    ShowDays();  // the cell as it was
    return;
  }
  const TJournalDay date = row.date;
  Commit(std::move(changed));
  // Keep the edited day under the cursor (a new date may move it).
  for (int i = 0; i < days_->rowCount(); ++i) {
    if (days_->item(i, 0)->text().toStdString() == IsoFromDay(date)) days_->setCurrentCell(i, column);
  }
}

void TJournalWindow::Today() {
  const QDate today = today_();
  const TJournalDay date = DayFromCivil(today.year(), today.month(), today.day());
  const auto existing =
      std::find_if(journal_.rows.begin(), journal_.rows.end(), [&](const TJournalRow& r) { return r.date == date; });
  if (existing == journal_.rows.end()) {
    TJournalRow row{date, {}};
    for (int k = 0; k < kPapers; ++k) {
      const std::optional<std::int32_t> planned =
          CountOf(window_.Form().Edit(FieldName(TFieldKind::Quantity, k + 1))->text());
      if (planned && *planned > 0) row.paper[static_cast<std::size_t>(k)] = TPaperDay{*planned, 0};
    }
    TSalesJournal changed = journal_;
    changed.rows.push_back(row);
    Commit(std::move(changed));
  }
  for (int i = 0; i < days_->rowCount(); ++i) {
    if (days_->item(i, 0)->text().toStdString() == IsoFromDay(date)) days_->setCurrentCell(i, 2);  // what came back
  }
  days_->setFocus();
}

void TJournalWindow::DeleteDays() {
  std::set<TJournalDay> gone;
  for (const QTableWidgetItem* item : days_->selectedItems())
    gone.insert(*DayFromIso(days_->item(item->row(), 0)->text().toStdString()));
  if (gone.empty() && days_->currentRow() >= 0)
    gone.insert(*DayFromIso(days_->item(days_->currentRow(), 0)->text().toStdString()));
  if (gone.empty()) return;
  const int keep = days_->currentRow();
  TSalesJournal changed = journal_;
  std::erase_if(changed.rows, [&](const TJournalRow& r) { return gone.count(r.date) != 0; });
  Commit(std::move(changed));
  if (days_->rowCount() > 0) days_->setCurrentCell(std::min(keep, days_->rowCount() - 1), 0);
}

void TJournalWindow::Undo() {
  if (undo_.empty()) return;
  journal_ = std::move(undo_.back());
  undo_.pop_back();
  modified_ = true;
  UndoAction->setEnabled(!undo_.empty());
  status_->clear();
  ShowDays();
  Recompute();
}

bool TJournalWindow::Open(const QString& path) {
  const TJournalParse parsed = ReadJournalFile(path.toStdString());
  if (!parsed.Ok()) {
    showError_(JournalProblemText(parsed.problem, TLanguage::Russian));
    return false;
  }
  journal_ = parsed.journal;
  undo_.clear();
  UndoAction->setEnabled(false);
  path_ = path;
  modified_ = false;
  status_->clear();
  ShowDays();
  Recompute();
  return true;
}

bool TJournalWindow::Save() {
  if (path_.isEmpty()) {
    const QString path = chooseFile_(true, Q(w::kSaveAs));
    return !path.isEmpty() && SaveTo(path);
  }
  return SaveTo(path_);
}

bool TJournalWindow::SaveTo(const QString& path) {
  const TJournalProblem problem = SaveJournalFile(path.toStdString(), journal_);
  if (!problem.Ok()) {
    showError_(JournalProblemText(problem, TLanguage::Russian));
    return false;
  }
  path_ = path;
  modified_ = false;
  ShowDays();
  return true;
}

bool TJournalWindow::Import(const QString& path) {
  const TJournalParse parsed = ReadJournalFile(path.toStdString());
  if (!parsed.Ok()) {
    showError_(JournalProblemText(parsed.problem, TLanguage::Russian));
    return false;
  }
  TSalesJournal changed = journal_;
  for (const TJournalRow& row : parsed.journal.rows) {
    std::erase_if(changed.rows, [&](const TJournalRow& r) { return r.date == row.date; });
    changed.rows.push_back(row);
  }
  Commit(std::move(changed));
  return true;
}

bool TJournalWindow::Export(const QString& path) {
  const TJournalProblem problem = SaveJournalFile(path.toStdString(), journal_);
  if (!problem.Ok()) showError_(JournalProblemText(problem, TLanguage::Russian));
  return problem.Ok();
}

void TJournalWindow::FillDemand() {
  const TJournalDemand demand = DemandFromJournal(journal_, Filter());
  for (const auto& [name, text] : DemandFieldTexts(demand))
    window_.Form().Edit(name)->setText(QString::fromStdString(text));
  Recompute();
}

std::string TJournalWindow::WeekCopyText() const {
  return w::WeekText(week_, window_.InsightView().PaperNames(), window_.DecimalSeparator());
}

void TJournalWindow::CopyWeek() { QApplication::clipboard()->setText(QString::fromStdString(WeekCopyText())); }

void TJournalWindow::PrintWeek() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(Q(w::kWeekTable));
  if (!printDialog_ || !printDialog_(printer)) return;
  QPainter painter(&printer);
  const double scale = printer.width() / 800.0;
  painter.scale(scale, scale);
  QFont font = painter.font();
  font.setPointSizeF(16);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QPointF(40, 60), Q(w::kWeekTable));
  font.setPointSizeF(11);
  font.setBold(false);
  painter.setFont(font);
  double y = 100;
  for (const QString& line : QString::fromStdString(WeekCopyText()).split('\n')) {
    painter.drawText(QPointF(40, y), line);
    y += 22;
  }
}

// The columns name the papers as the main window does now.
void TJournalWindow::NameColumns() {
  const std::vector<std::string> names = window_.InsightView().PaperNames();
  QStringList headers = {Q(w::kDate)};
  for (int k = 0; k < kPapers; ++k) {
    headers << QString::fromStdString(PaperName(names, k)) + "\n" + Q(w::kBought)
            << QString::fromStdString(PaperName(names, k)) + "\n" + Q(w::kReturned);
  }
  days_->setHorizontalHeaderLabels(headers);
  QStringList weekHeaders = {Q(w::kWeekday)};
  for (int k = 0; k < kPapers; ++k) weekHeaders << QString::fromStdString(PaperName(names, k));
  weekHeaders << Q(w::kTotal);
  weekTable_->setHorizontalHeaderLabels(weekHeaders);
}

void TJournalWindow::Recompute() {
  NameColumns();
  // The main window's input texts, in memory.
  const std::string& separator = window_.DecimalSeparator();
  TMemoryFieldSet fields(separator);
  for (std::string_view name : kInputFieldNames) fields.SetText(name, window_.Form().Edit(name)->text().toStdString());
  TCommandOptions options;
  options.separator = separator;
  options.threads = 1;
  const TJournalFilter filter = Filter();
  week_ = WeekPlans(fields, journal_, filter.weeks, options);

  const std::vector<std::string> names = window_.InsightView().PaperNames();
  for (int d = 0; d < 7; ++d) {
    const TWeekdayPlan& day = week_[static_cast<std::size_t>(d)];
    weekTable_->setItem(d, 0, new QTableWidgetItem(Q(w::kWeekdays[static_cast<std::size_t>(d)])));
    for (int k = 0; k < kPapers; ++k) {
      const bool fallback = day.demand.paper[static_cast<std::size_t>(k)].fallback;
      weekTable_->setItem(d, 1 + k,
                          new QTableWidgetItem(day.plan ? QString::fromStdString(
                                                              IntegerToText(day.plan->x[static_cast<std::size_t>(k)])) +
                                                              (fallback ? "*" : "")
                                                        : QString("—")));
    }
    weekTable_->setItem(
        d, 1 + kPapers,
        new QTableWidgetItem(day.plan ? QString::fromStdString(MoneyText(day.plan->total, separator)) : QString("—")));
  }
  weekTable_->resizeColumnsToContents();
  weekTable_->resizeRowsToContents();

  // The plan from the filtered days, and the journal beside it.
  TMemoryFieldSet planned(separator);
  for (std::string_view name : kInputFieldNames) planned.SetText(name, fields.Text(name));
  options.latestOnly = true;
  const TJournalChainRun run = RunJournalChain(planned, &journal_, filter, options);
  const TRunRecord& record = run.record;
  const TJournalReport& report = *run.report;
  review_->setText(QString::fromStdString(w::ReviewText(report, names, separator)).trimmed());

  std::vector<TChartDay> chart;
  if (record.scenario) {
    for (const TDayProfit& day :
         DaysAgainstPlan(FilterRows(journal_, {0, filter.weeks}), record.scenario->price).days) {
      const TWeekdayPlan& plan = week_[static_cast<std::size_t>(WeekdayOf(day.date) - 1)];
      chart.push_back({IsoFromDay(day.date), day.profit, plan.plan.has_value(), plan.plan ? plan.plan->total : 0.0f});
    }
  }
  chart_->SetDays(std::move(chart), separator);
}

bool TJournalWindow::MayDiscard() {
  if (!modified_ || journal_.rows.empty()) return true;
  const int answer = askSave_();
  if (answer == QMessageBox::Cancel) return false;
  if (answer == QMessageBox::Save) return Save();
  return true;
}

}  // namespace gazety
