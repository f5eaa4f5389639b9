// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "window/JournalWindow.h"

#include <algorithm>
#include <set>
#include <thread>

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
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "command/FieldTable.h"
#include "command/JournalChain.h"
#include "command/JournalFields.h"
#include "journal/JournalCsv.h"
#include "engine/LongSearch.h"
#include "journal/JournalFile.h"
#include "numeric/NumberText.h"
#include "window/ErrorBox.h"
#include "window/JournalChart.h"
#include "window/Form.h"
#include "window/MainWindow.h"
#include "window/PlanInsightView.h"
#include "window/UnreadableField.h"
#include "words/JournalReason.h"
#include "words/JournalText.h"
#include "words/PlanInsightText.h"
#include "words/WindowText.h"

namespace gazety {

namespace {

namespace w = journal_words;

// Edits a sales journal in a table and, from it and the main window's input fields, computes a
// plan per weekday, a review and a chart. An edit is made on a copy of journal_, which Commit
// sorts and installs, keeping the old state in undo_; ShowDays then redraws the table and
// Recompute everything derived. A refused edit leaves journal_ alone and only redraws the table.
// saved_ holds the journal as last opened, or saved to its own file, and is what discarding
// returns to. Typing in the main window's fields marks the week stale and starts a timer that ends
// in Recompute.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

// The date, bought and returned per paper, then each paper's sell-out minute.
constexpr int kColumns = 1 + 3 * kPapers;
// Column 0 is the date, paper k has bought at 1 + 2k and returned at 2 + 2k, and the sell-out
// minutes follow. With three papers they would start at column 7. ShowDays, CellEdited and
// NameColumns all rely on this layout and must change together.
constexpr int kFirstSoldOutColumn = 1 + 2 * kPapers;

// A new object per use is enough: QSettings objects with the same names share one store, so
// BuildLayout reads at the next start what SetHours wrote.
QSettings JournalSettings() { return QSettings(QStringLiteral("gazety"), QStringLiteral("gazety")); }
constexpr const char* kHoursKey = "journal/hours";

// A count cell: digits only, at most nine; empty reads as nothing.
std::optional<std::int32_t> CountOf(const QString& text) {
  const QString t = text.trimmed();
  // Nine digits reach at most 999999999, which fits 32 bits, so the loop needs no overflow check;
  // ten digits could exceed 2147483647. The length is taken after trimming.
  if (t.isEmpty() || t.size() > 9) return std::nullopt;
  std::int32_t value = 0;
  for (QChar c : t) {
    // The direct comparison refuses signs, separators and digits of other scripts, which
    // QChar::isDigit would let through.
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c.unicode() - '0');
  }
  return value;
}

// A sell-out minute typed for a paper's day: empty clears it. Empty when
// taken, else the reason.
std::string SoldOutEdited(std::optional<TPaperDay>& paper, const std::string& name, const std::string& text,
                          const TOpeningHours& hours) {
  // Clearing is accepted for a paper without an entry too, where there is nothing to clear.
  if (text.empty()) {
    if (paper) paper->soldOutAt = kNoSellOutTime;
    return "";
  }
  const std::optional<TDayMinute> minute = MinuteFromClock(text);
  if (!minute) return w::BadTimeText(name + ", " + std::string(w::kSoldOutAt), text);
  // A minute may stand only on a paper that was bought, is closed and had no returns, because
  // selling out means that nothing came back. The checks come before the single assignment, so a
  // refused minute leaves the paper as it was.
  if (!paper || paper->bought == 0) return w::SoldOutNothingBoughtText(name);
  if (paper->open || paper->returned > 0) return w::SoldOutWithReturnsText(name);
  if (!WithinHours(hours, *minute)) {
    return w::SoldOutOutsideHoursText(name, ClockFromMinute(*minute), OpeningHoursText(hours));
  }
  paper->soldOutAt = *minute;
  return "";
}

// The largest demand level the week's runs would read: the journal's for the
// papers it has days of (every weekday falls back to at most these), the
// main window's fields for the rest. 0 where a level does not read (the run
// then fails at once).
std::int64_t LargestDemand(const TMemoryFieldSet& fields, const std::string& separator, const TSalesJournal& journal,
                           const TJournalFilter& filter) {
  TMemoryFieldSet planned(separator);
  for (std::string_view name : kInputFieldNames) planned.SetText(name, fields.Text(name));
  // The 0 stands where Filter puts the weekday combo's index, so it means every weekday. The
  // journal's levels overwrite those in `planned` alone; `fields` keeps the texts it was given.
  FillDemandFields(planned, DemandFromJournal(journal, {0, filter.weeks, filter.hours, filter.switchingShare}));
  std::int64_t largest = 0;
  for (int k = 1; k <= kPapers; ++k) {
    for (int i = 1; i <= kLevels; ++i) {
      // An unreadable level is passed over while the others still count: levels 40, "x" and 70
      // give 70.
      try {
        largest = std::max<std::int64_t>(largest, IntegerFromText(planned.Text(FieldName(TFieldKind::Level, k, i))));
      } catch (const Exception&) {
      }
    }
  }
  return largest;
}

}  // namespace

// AddAction is called from the initializer list, which works because it needs only the QWidget
// base, built first. The order in the body matters: BuildLayout loads the kept opening hours
// before Recompute uses them, and ConnectActions disables AcceptShareAction before Recompute
// decides whether it is on offer. The other way round, the action would stay disabled.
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
      AcceptShareAction(AddAction("JournalAcceptShareAction", w::kAcceptShare, {})),
      window_(window),
      days_(new QTableWidget(0, kColumns, this)),
      weekTable_(new QTableWidget(7, 2 + kPapers, this)),
      weekday_(new QComboBox(this)),
      weeks_(new QSpinBox(this)),
      review_(new QLabel(this)),
      status_(new QLabel(this)),
      hoursEdit_(new QLineEdit(this)),
      weekNote_(new QLabel(this)),
      chart_(new TJournalChart(this)),
      recomputeLater_(new QTimer(this)),
      today_([] { return QDate::currentDate(); }),
      chooseFile_([this](bool save, const QString& title) {
        // path_ is read when the dialog opens, so it starts at the current file. A cancelled
        // dialog returns an empty string, which the callers take as nothing to do.
        return save ? QFileDialog::getSaveFileName(this, title, path_, Q(w::kCsvFilter))
                    : QFileDialog::getOpenFileName(this, title, path_, Q(w::kCsvFilter));
      }),
      showError_([this](const std::string& text) { ShowErrorBox(this, text, std::string(kProgramName)); }),
      printDialog_([this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
      }),
      askSave_([this] {
        const QString name = path_.isEmpty() ? QString() : QFileInfo(path_).fileName();
        QMessageBox box(QMessageBox::Question, Q(kProgramName),
                        QString::fromStdString(w::UnsavedQuestionText(name.toStdString())),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
        // Return saves. Escape gives Cancel, which AskAboutUnsaved treats as staying.
        box.setDefaultButton(QMessageBox::Save);
        return box.exec();
      }) {
  setObjectName("JournalWindow");
  setWindowTitle(Q(w::kTitle));
  BuildDaysTable();
  BuildWeekTable();
  BuildFilter();
  BuildLayout();
  ConnectActions();
  resize(1180, 640);
  ShowDays();
  Recompute();
}

// The days, newest first, edited in place, and the line below them.
void TJournalWindow::BuildDaysTable() {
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
  // Why a cell was put back.
  status_->setObjectName("JournalStatus");
  status_->setStyleSheet("color: #b00000");
}

// The week table, the review below it and the note that says the week is
// stale. They follow the main window's papers' names and fields.
void TJournalWindow::BuildWeekTable() {
  weekTable_->setObjectName("JournalWeek");
  NameColumns();
  // A renamed paper needs the whole Recompute, not just new headers, as the review text carries
  // the names too.
  window_.WatchPaperTitles(this, [this] { Recompute(); });
  for (std::string_view name : kInputFieldNames)
    connect(window_.Form().Edit(name), &QLineEdit::textChanged, this, &TJournalWindow::FieldsChanged);
  // Together with the restart in FieldsChanged this waits for a pause: typing 125 quickly gives
  // one recomputation, 250 ms after the last key, instead of three.
  recomputeLater_->setSingleShot(true);
  recomputeLater_->setInterval(250);
  connect(recomputeLater_, &QTimer::timeout, this, &TJournalWindow::Recompute);
  weekTable_->verticalHeader()->hide();
  weekTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  weekTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  weekTable_->setContextMenuPolicy(Qt::ActionsContextMenu);
  weekTable_->addActions({CopyWeekAction, PrintWeekAction});
  weekTable_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  weekTable_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  weekTable_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  weekTable_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  weekNote_->setObjectName("JournalWeekNote");
  weekNote_->setWordWrap(true);
  weekNote_->hide();

  review_->setObjectName("JournalReview");
  review_->setWordWrap(true);
  review_->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

// Which days the demand and the review are made from.
void TJournalWindow::BuildFilter() {
  weekday_->setObjectName("JournalWeekdayFilter");
  // Every day takes index 0 and the weekdays follow from 1, which lets Filter pass the combo's
  // index on as the weekday without converting it.
  weekday_->addItem(Q(w::kEveryDay));
  for (std::string_view day : w::kWeekdays) weekday_->addItem(Q(day));
  weeks_->setObjectName("JournalWeeksFilter");
  weeks_->setRange(0, 9999);
  connect(weeks_, &QSpinBox::valueChanged, this, &TJournalWindow::Recompute);
  // Connected after the items are in: the first addItem moves the index from -1 to 0, and that
  // signal would run Recompute before BuildLayout has loaded the hours.
  connect(weekday_, &QComboBox::currentIndexChanged, this, &TJournalWindow::Recompute);
}

// The tool bar, the filter row, the days beside the week, review and chart,
// the status line.
void TJournalWindow::BuildLayout() {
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
  // The opening hours the sell-out minutes lie in, kept with the settings.
  hoursEdit_->setObjectName("JournalHours");
  if (std::string kept = JournalSettings().value(kHoursKey).toString().toStdString(); !kept.empty()) {
    TOpeningHours read;
    // ParseOpeningHours returns a problem text, empty on success. Parsing into a local means that
    // a kept text which no longer reads leaves hours_ at its initial value.
    if (ParseOpeningHours(kept, read).empty()) hours_ = read;
  }
  hoursEdit_->setText(QString::fromStdString(OpeningHoursText(hours_)));
  hoursEdit_->setMaximumWidth(hoursEdit_->fontMetrics().horizontalAdvance("00:00-00:00") + 16);
  // editingFinished comes on Return and also when the field loses focus. SetHours returns early
  // for equal hours, so merely passing through the field recomputes nothing.
  connect(hoursEdit_, &QLineEdit::editingFinished, this, [this] { SetHours(hoursEdit_->text()); });
  filter->addWidget(new QLabel(Q(w::kHours), this));
  filter->addWidget(hoursEdit_);
  auto* share = new QToolBar(this);
  share->setToolButtonStyle(Qt::ToolButtonTextOnly);
  share->addAction(AcceptShareAction);
  filter->addWidget(share);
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
  rightLayout->addWidget(weekNote_);
  rightLayout->addWidget(weekTable_);
  rightLayout->addWidget(review_);
  // The stretch gives the chart the spare height, as the week table keeps its fixed size.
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
}

// The commands: keys, tool bars and context menus all trigger these.
void TJournalWindow::ConnectActions() {
  // This action has no text and sits in no tool bar; it exists for its keys. It goes through
  // QWidget::close, so closeEvent still asks about unsaved days.
  auto* close = AddAction("JournalCloseAction", "", {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)});
  connect(close, &QAction::triggered, this, &QWidget::close);
  connect(TodayAction, &QAction::triggered, this, &TJournalWindow::Today);
  connect(DeleteAction, &QAction::triggered, this, &TJournalWindow::DeleteDays);
  connect(UndoAction, &QAction::triggered, this, &TJournalWindow::Undo);
  connect(OpenAction, &QAction::triggered, this, &TJournalWindow::OpenAsked);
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
  connect(AcceptShareAction, &QAction::triggered, this, &TJournalWindow::AcceptShare);
  AcceptShareAction->setEnabled(false);
  UndoAction->setEnabled(false);
}

// Adding the action to the window makes its keys work with the focus in any child widget, and the
// window context keeps them from firing while another window is active. Tool bars and context
// menus share the same QAction, so enabling or disabling it once shows everywhere.
QAction* TJournalWindow::AddAction(const char* objectName, std::string_view text, const QList<QKeySequence>& keys) {
  auto* action = new QAction(Q(text), this);
  action->setObjectName(objectName);
  action->setShortcuts(keys);
  action->setShortcutContext(Qt::WindowShortcut);
  addAction(action);
  return action;
}

// The widgets and the main window's share field are read anew on each call. Recompute therefore
// takes one result and uses it for the demand bound, the week, the review and the chart.
TJournalFilter TJournalWindow::Filter() const {
  const std::string share = window_.Form().Edit(FieldName(TFieldKind::Share))->text().toStdString();
  return {weekday_->currentIndex(), weeks_->value(), hours_, SwitchingShareOfText(share, window_.DecimalSeparator())};
}

// Accepted cell edits, new days, deletions and imports all end here. Sorting by date lets ShowDays
// put the newest day on top by plain reversal. The previous journal goes to undo_ whole, so an
// import of 30 days is undone in one step.
void TJournalWindow::Commit(TSalesJournal changed) {
  std::sort(changed.rows.begin(), changed.rows.end(),
            [](const TJournalRow& a, const TJournalRow& b) { return a.date < b.date; });
  undo_.push_back(journal_);
  journal_ = std::move(changed);
  UndoAction->setEnabled(true);
  status_->clear();
  ShowDays();
  Recompute();
}

// Rebuilds every row from journal_: with 5 days, table row 0 shows index 4 and row 4 shows index
// 0. CellEdited applies the same reversal. Because all items are replaced, a cell holding refused
// text falls back to the journal's value.
void TJournalWindow::ShowDays() {
  // Each setItem emits cellChanged; the flag makes CellEdited ignore these writes instead of
  // taking them for edits by the user.
  showing_ = true;
  days_->setRowCount(static_cast<int>(journal_.rows.size()));
  const QColor openText = palette().color(QPalette::Disabled, QPalette::Text);
  for (std::size_t i = 0; i < journal_.rows.size(); ++i) {
    const TJournalRow& row = journal_.rows[journal_.rows.size() - 1 - i];  // newest first
    const int r = static_cast<int>(i);
    auto* date = new QTableWidgetItem(QString::fromStdString(IsoFromDay(row.date)));
    days_->setItem(r, 0, date);
    bool open = false;
    for (int k = 0; k < kPapers; ++k) {
      const auto& paper = row.paper[static_cast<std::size_t>(k)];
      days_->setItem(r, 1 + 2 * k,
                     new QTableWidgetItem(paper ? QString::fromStdString(IntegerToText(paper->bought)) : QString()));
      auto* returned = new QTableWidgetItem(
          paper && !paper->open ? QString::fromStdString(IntegerToText(paper->returned)) : QString());
      if (paper && paper->open) {
        // Waiting for the evening's returns: not counted until they are in.
        open = true;
        returned->setToolTip(Q(w::kOpenDay));
        days_->item(r, 1 + 2 * k)->setForeground(openText);
      }
      days_->setItem(r, 2 + 2 * k, returned);
      days_->setItem(r, kFirstSoldOutColumn + k,
                     new QTableWidgetItem(paper && paper->SoldOutTimed()
                                              ? QString::fromStdString(ClockFromMinute(paper->soldOutAt))
                                              : QString()));
    }
    // One open paper is enough to mark the whole date, even if the day's other papers are closed.
    if (open) {
      date->setForeground(openText);
      date->setToolTip(Q(w::kOpenDay));
      QFont italic = date->font();
      italic.setItalic(true);
      date->setFont(italic);
    }
  }
  showing_ = false;
  days_->resizeColumnsToContents();
  // The horizontal scroll bar is switched off, so the minimum width has to hold all columns, the
  // vertical scroll bar and both frame edges, or the last columns could be out of reach.
  days_->setMinimumWidth(days_->horizontalHeader()->length() + days_->verticalScrollBar()->sizeHint().width() +
                         2 * days_->frameWidth());
  // The title is refreshed here, which is why SaveTo calls ShowDays although no day has changed. A
  // modified journal shows as "sales.csv* — "; without a file there is neither a name nor a star.
  setWindowTitle((path_.isEmpty() ? QString() : QFileInfo(path_).fileName() + (Modified() ? "* — " : " — ")) +
                 Q(w::kTitle));
}

void TJournalWindow::CellEdited(int r, int column) {
  // Leaves out the writes of ShowDays and any row that has no day behind it.
  if (showing_ || r < 0 || r >= static_cast<int>(journal_.rows.size())) return;
  const std::size_t index = journal_.rows.size() - 1 - static_cast<std::size_t>(r);
  // The edit is tried on a copy, so a refusal needs no rollback: `changed` is simply dropped.
  TSalesJournal changed = journal_;
  TJournalRow& row = changed.rows[index];
  const QString text = days_->item(r, column)->text().trimmed();
  std::string problem;
  if (column == 0) {
    // The date identifies a row: DeleteDays, Import and the cursor search below find days by it,
    // so a date that another row holds is refused. Typing the row's own date again is allowed.
    const std::optional<TJournalDay> date = DayFromIso(text.toStdString());
    if (!date) {
      problem = w::BadDateText(text.toStdString());
    } else if (*date != row.date && std::any_of(journal_.rows.begin(), journal_.rows.end(),
                                                [&](const TJournalRow& other) { return other.date == *date; })) {
      problem = w::DateTwiceText(text.toStdString());
    } else {
      row.date = *date;
    }
  } else if (column >= kFirstSoldOutColumn) {
    problem = SoldOutEdited(row.paper[static_cast<std::size_t>(column - kFirstSoldOutColumn)],
                            PaperName(window_.InsightView().PaperNames(), column - kFirstSoldOutColumn),
                            text.toStdString(), hours_);
  } else {
    // Column 1 gives k = 0 with remainder 0, the first paper's bought cell; column 2 gives k = 0
    // with remainder 1, its returned cell.
    const int k = (column - 1) / 2;
    const bool bought = (column - 1) % 2 == 0;
    auto& paper = row.paper[static_cast<std::size_t>(k)];
    const std::string name = PaperName(window_.InsightView().PaperNames(), k);
    if (text.isEmpty()) {
      if (bought) {
        paper.reset();  // not stocked that day
      } else if (paper) {
        paper->returned = 0;  // the returns not known: the day is open again
        paper->open = true;
      }
    } else if (const std::optional<std::int32_t> count = CountOf(text)) {
      // Copies bought on a day not yet stocked open it; the returns close it.
      TPaperDay day = paper.value_or(TPaperDay{.bought = 0, .returned = 0, .open = true});
      (bought ? day.bought : day.returned) = *count;
      if (!bought) day.open = false;
      // Typing 5 returned for a paper without an entry thus gives 5 bought, 5 returned and a
      // closed day. With bought left at 0 the next check would refuse it.
      if (!paper && !bought) day.bought = *count;  // handed back on a day not yet stocked: bought at least that
      if (day.returned > day.bought)
        problem = w::MoreReturnedText(name);
      else if (day.SoldOutTimed() && day.returned > 0)
        problem = w::SoldOutWithReturnsText(name);  // the minute first, then the returns
      else if (day.SoldOutTimed() && day.bought == 0)
        problem = w::SoldOutNothingBoughtText(name);
      else
        paper = day;
    } else {
      problem = w::BadCountText(name + ", " + std::string(bought ? w::kBought : w::kReturned), text.toStdString());
    }
  }
  if (!problem.empty()) {
    // ShowDays does not touch the status line, so the reason stays visible until a later
    // successful change clears it.
    status_->setText(QString::fromStdString(problem));
    ShowDays();  // the cell as it was
    return;
  }
  // `row` refers into `changed`, which the next line moves away, so the date has to be copied
  // first.
  const TJournalDay date = row.date;
  Commit(std::move(changed));
  // Keep the edited day under the cursor (a new date may move it).
  for (int i = 0; i < days_->rowCount(); ++i) {
    if (days_->item(i, 0)->text().toStdString() == IsoFromDay(date)) days_->setCurrentCell(i, column);
  }
}

// Adds a row for today if there is none, and in either case puts the cursor on the first paper's
// returned cell. A second call on the same day therefore changes no data and leads straight to
// typing the returns.
void TJournalWindow::Today() {
  const QDate today = today_();
  const TJournalDay date = DayFromCivil(today.year(), today.month(), today.day());
  const auto existing =
      std::find_if(journal_.rows.begin(), journal_.rows.end(), [&](const TJournalRow& r) { return r.date == date; });
  if (existing == journal_.rows.end()) {
    TJournalRow row{date, {}};
    // A paper whose quantity field is empty, unreadable or 0 gets no entry, which counts as not
    // stocked. Field numbers start at 1, hence k + 1.
    for (int k = 0; k < kPapers; ++k) {
      const std::optional<std::int32_t> planned =
          CountOf(window_.Form().Edit(FieldName(TFieldKind::Quantity, k + 1))->text());
      // Open until the evening's returns are typed in.
      if (planned && *planned > 0) row.paper[static_cast<std::size_t>(k)] = TPaperDay{*planned, 0, true};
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

// Several selected cells may lie in one row, so the days are gathered as a set of dates. With
// nothing selected, the row of the current cell counts. Deleting by date needs no translation from
// the table's reversed order.
void TJournalWindow::DeleteDays() {
  std::set<TJournalDay> gone;
  // The result is dereferenced without a check because date cells hold IsoFromDay's text:
  // CellEdited redraws the table after every edit, accepted or refused.
  for (const QTableWidgetItem* item : days_->selectedItems())
    gone.insert(*DayFromIso(days_->item(item->row(), 0)->text().toStdString()));
  if (gone.empty() && days_->currentRow() >= 0)
    gone.insert(*DayFromIso(days_->item(days_->currentRow(), 0)->text().toStdString()));
  if (gone.empty()) return;
  // Read before Commit rebuilds the table. Deleting the last of 5 rows, row 4, leaves 4 rows, and
  // min(4, 3) puts the cursor on row 3.
  const int keep = days_->currentRow();
  TSalesJournal changed = journal_;
  std::erase_if(changed.rows, [&](const TJournalRow& r) { return gone.count(r.date) != 0; });
  Commit(std::move(changed));
  if (days_->rowCount() > 0) days_->setCurrentCell(std::min(keep, days_->rowCount() - 1), 0);
}

// Steps back one whole snapshot; the journal it replaces is not kept, so there is no redo. path_
// and saved_ stay as they are, as undoing does not touch the file.
void TJournalWindow::Undo() {
  if (undo_.empty()) return;
  journal_ = std::move(undo_.back());
  undo_.pop_back();
  UndoAction->setEnabled(!undo_.empty());
  status_->clear();
  ShowDays();
  Recompute();
}

// The file is read into a local first, so a failure is reported and changes nothing in the window.
// On success the undo history goes too, as its snapshots belong to the previous file. Nothing is
// asked about unsaved days here; OpenAsked does that before calling.
bool TJournalWindow::Open(const QString& path) {
  const TJournalParse parsed = ReadJournalFile(path.toStdString(), hours_);
  if (!parsed.Ok()) {
    FileError(parsed.problem);
    return false;
  }
  journal_ = parsed.journal;
  saved_ = journal_;
  undo_.clear();
  UndoAction->setEnabled(false);
  path_ = path;
  status_->clear();
  if (journal_.rows.empty()) status_->setText(Q(w::kNoDays));  // a header and nothing else
  ShowDays();
  Recompute();
  return true;
}

// A file that could not be read or written, in the error box, in Russian:
// the file, the line and the reason.
void TJournalWindow::FileError(const TJournalProblem& problem) {
  showError_(JournalProblemText(problem, TLanguage::Russian));
}

// False means that no file was chosen or the write failed. AskAboutUnsaved then stays, so the
// unsaved days are kept.
bool TJournalWindow::Save() {
  if (path_.isEmpty()) {
    const QString path = chooseFile_(true, Q(w::kSaveAs));
    return !path.isEmpty() && SaveTo(path);
  }
  return SaveTo(path_);
}

// path_ and saved_ change only after the write has succeeded. A failed save under a new name thus
// leaves the old file as the current one and the changes still unsaved.
bool TJournalWindow::SaveTo(const QString& path) {
  const TJournalProblem problem = SaveJournalFile(path.toStdString(), journal_);
  if (!problem.Ok()) {
    FileError(problem);
    return false;
  }
  path_ = path;
  saved_ = journal_;
  ShowDays();
  return true;
}

// Merges by date: a day in the file replaces the whole row of the same date, and other days are
// kept. Days 1 to 5 in the journal and 4 to 8 in the file give eight days, with 4 and 5 from the
// file. path_ stays, as the import belongs to the current journal.
bool TJournalWindow::Import(const QString& path) {
  const TJournalParse parsed = ReadJournalFile(path.toStdString(), hours_);
  if (!parsed.Ok()) {
    FileError(parsed.problem);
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

// Writes the file as SaveTo does but leaves path_ and saved_ alone, so an export does not count as
// saving.
bool TJournalWindow::Export(const QString& path) {
  const TJournalProblem problem = SaveJournalFile(path.toStdString(), journal_);
  if (!problem.Ok()) FileError(problem);
  return problem.Ok();
}

void TJournalWindow::FillDemand() {
  const TJournalDemand demand = DemandFromJournal(journal_, Filter());
  for (const auto& [name, text] : DemandFieldTexts(demand))
    window_.Form().Edit(name)->setText(QString::fromStdString(text));
  // Each changed field has fired FieldsChanged, marking the week stale and starting the timer.
  // Recomputing now stops that timer and shows the result at once.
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
  // The coordinates below assume a page 800 units wide. On a page of 4800 pixels the scale is 6,
  // so the line step of 22 becomes 132 pixels.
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
  // A loop of its own, because the sell-out columns come after the bought and returned pairs of
  // all papers.
  for (int k = 0; k < kPapers; ++k) headers << QString::fromStdString(PaperName(names, k)) + "\n" + Q(w::kSoldOutAt);
  days_->setHorizontalHeaderLabels(headers);
  QStringList weekHeaders = {Q(w::kWeekday)};
  for (int k = 0; k < kPapers; ++k) weekHeaders << QString::fromStdString(PaperName(names, k));
  weekHeaders << Q(w::kTotal);
  weekTable_->setHorizontalHeaderLabels(weekHeaders);
}

// Refreshes what is derived from the journal and the main window's fields. The first half plans
// each weekday for the week table; the second runs the filtered days once for the review, the
// share on offer and the chart's prices. Stopping the timer lets this call stand in for a pending
// one, and hiding the note and enabling the table undo what FieldsChanged did.
void TJournalWindow::Recompute() {
  recomputeLater_->stop();
  weekNote_->hide();
  weekTable_->setEnabled(true);
  NameColumns();
  // The main window's input texts, in memory.
  const std::string& separator = window_.DecimalSeparator();
  TMemoryFieldSet fields(separator);
  for (std::string_view name : kInputFieldNames) fields.SetText(name, window_.Form().Edit(name)->text().toStdString());
  TCommandOptions options;
  options.separator = separator;
  options.threads = 1;
  const TJournalFilter filter = Filter();
  // Demand so large that the search would go plan by plan runs here on the
  // window's thread, where nothing could stop it: the week is not computed
  // (the main window's run says how long it takes and stops on Esc).
  const std::int64_t bound = LargestDemand(fields, separator, journal_, filter);
  const bool planByPlan = PlanByPlan(bound);
  if (planByPlan) {
    // Fresh entries replace the last results, so the table below shows dashes and not an outdated
    // week. Weekday numbers start at 1, the array at 0.
    for (int d = 0; d < 7; ++d) {
      week_[static_cast<std::size_t>(d)] = TWeekdayPlan{};
      week_[static_cast<std::size_t>(d)].weekday = d + 1;
    }
    // hardware_concurrency may return 0 when the count is not known, so the estimate is given at
    // least one thread.
    weekNote_->setText(QString::fromStdString(
        w::WeekTooLongText(LongSearchText(bound, std::max(1u, std::thread::hardware_concurrency())))));
    weekNote_->show();
  } else {
    week_ = WeekPlans(fields, journal_, filter.weeks, options, hours_);
  }
  // A main window's field that does not read stops every day: name it.
  if (!week_[0].plan && !week_[0].error.empty()) {
    // The day can also have failed for a reason other than a field; then nothing is found and no
    // note is shown.
    const auto bad = UnreadableField([&](std::string_view name) { return fields.Text(name); }, separator);
    if (bad) {
      const QLineEdit* edit = window_.Form().Edit(*bad);
      weekNote_->setText(QString::fromStdString(
          w::WeekFieldProblemText(edit->accessibleName().toStdString(), edit->text().toStdString())));
      weekNote_->show();
    }
  }

  const std::vector<std::string> names = window_.InsightView().PaperNames();
  for (int d = 0; d < 7; ++d) {
    const TWeekdayPlan& day = week_[static_cast<std::size_t>(d)];
    weekTable_->setItem(d, 0, new QTableWidgetItem(Q(w::kWeekdays[static_cast<std::size_t>(d)])));
    for (int k = 0; k < kPapers; ++k) {
      // A star marks a quantity whose demand is a fallback, so 12 appears as "12*".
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
  std::optional<TJournalChainRun> run;
  if (!planByPlan) run = RunJournalChain(planned, &journal_, filter, options);
  const TRunRecord record = run ? run->record : TRunRecord{};
  // Without a run, or with a run that gave no report, the report is made from the journal
  // directly, so the review still has something to show when the search was skipped.
  const TJournalReport report = run && run->report ? *run->report : JournalReportOf(journal_, filter, record);
  share_ = report.share;
  // The share is offered only where accepting it would change the field: an estimate of 30 beside
  // a field reading 30 leaves the action disabled.
  AcceptShareAction->setEnabled(share_.known &&
                                window_.Form().Edit(FieldName(TFieldKind::Share))->text().toStdString() !=
                                    IntegerToText(share_.percent));
  review_->setText(QString::fromStdString(w::ReviewText(report, names, separator)).trimmed());

  std::vector<TChartDay> chart;
  // The day profits need the scenario's prices. Without a scenario the chart gets an empty list
  // and shows its text for no days.
  if (record.scenario) {
    // The weekday filter is replaced by 0 here, so the chart covers all weekdays within the chosen
    // weeks even when the review is about one of them.
    for (const TDayProfit& day :
         DaysAgainstPlan(FilterRows(journal_, {0, filter.weeks, filter.hours}), record.scenario->price).days) {
      // Each day is set against the plan of its own weekday: WeekdayOf counts from 1, so weekday 1
      // reads week_[0]. A weekday without a plan is passed on as not known.
      const TWeekdayPlan& plan = week_[static_cast<std::size_t>(WeekdayOf(day.date) - 1)];
      chart.push_back({IsoFromDay(day.date), day.profit, plan.plan.has_value(), plan.plan ? plan.plan->total : 0.0f});
    }
  }
  chart_->SetDays(std::move(chart), separator);
}

// Takes hours only if they parse and still contain the sell-out minutes already in the journal.
// Otherwise hours_ stays, the field gets its old text back and the status line says why. Unchanged
// hours count as success.
bool TJournalWindow::SetHours(const QString& text) {
  TOpeningHours read = hours_;
  const std::string typed = text.trimmed().toStdString();
  std::string problem = ParseOpeningHours(typed, read).empty() ? std::string() : w::BadHoursText(typed);
  if (problem.empty()) {
    const std::string outside = SellOutOutsideHours(journal_, read);
    // The first ten characters are the ISO date, YYYY-MM-DD, which names the day in the way.
    if (!outside.empty()) problem = w::HoursExcludeDayText(OpeningHoursText(read), outside.substr(0, 10));
  }
  if (!problem.empty()) {
    status_->setText(QString::fromStdString(problem));
    hoursEdit_->setText(QString::fromStdString(OpeningHoursText(hours_)));
    return false;
  }
  // Rewritten before the comparison, so the same hours typed in another accepted form are still
  // shown in the standard one.
  hoursEdit_->setText(QString::fromStdString(OpeningHoursText(read)));
  if (read == hours_) return true;
  hours_ = read;
  JournalSettings().setValue(kHoursKey, QString::fromStdString(OpeningHoursText(hours_)));
  status_->clear();
  Recompute();
  return true;
}

// Filling the field starts the stale timer, and the direct Recompute replaces that wait. It also
// compares the field with the estimate again and disables the action if they now agree.
void TJournalWindow::AcceptShare() {
  if (!share_.known) return;
  window_.Form().Edit(FieldName(TFieldKind::Share))->setText(QString::fromStdString(IntegerToText(share_.percent)));
  Recompute();
}

// Go means that nothing is at stake or the save succeeded; Stay covers Cancel as well as a save
// that failed or was itself cancelled. Discard only reports the choice: closeEvent then reverts
// the journal, while OpenAsked leaves it to Open to replace the days.
TJournalWindow::TAnswer TJournalWindow::AskAboutUnsaved() {
  if (!Modified()) return TAnswer::Go;
  const int answer = askSave_();
  if (answer == QMessageBox::Save) return Save() ? TAnswer::Go : TAnswer::Stay;
  if (answer == QMessageBox::Discard) return TAnswer::Discard;
  return TAnswer::Stay;
}

// Both Go and Discard give permission; the journal is not reverted here, even if the user chose to
// discard.
bool TJournalWindow::MayDiscard() { return AskAboutUnsaved() != TAnswer::Stay; }

// Back to the file as last opened or saved; Undo brings the days back.
void TJournalWindow::DiscardChanges() {
  if (!Modified()) return;
  undo_.push_back(journal_);
  journal_ = saved_;
  UndoAction->setEnabled(true);
  status_->clear();
  ShowDays();
  Recompute();
}

void TJournalWindow::OpenAsked() {
  // Staying, a cancelled dialog or a bad file leave the days, their undo
  // and the file as they are.
  if (AskAboutUnsaved() == TAnswer::Stay) return;
  const QString path = chooseFile_(false, Q(w::kOpen));
  if (!path.isEmpty()) Open(path);
}

// Ignoring the event keeps the window open. On Discard the journal goes back to saved_ before the
// window closes, so if it is shown again it agrees with the file and has nothing to ask about.
void TJournalWindow::closeEvent(QCloseEvent* event) {
  const TAnswer answer = AskAboutUnsaved();
  if (answer == TAnswer::Stay) {
    event->ignore();
    return;
  }
  if (answer == TAnswer::Discard) DiscardChanges();
  QWidget::closeEvent(event);
}

void TJournalWindow::FieldsChanged() {
  weekNote_->setText(Q(w::kWeekStale));
  weekNote_->show();
  weekTable_->setEnabled(false);
  // start() on a running timer begins the interval anew, so Recompute waits until the fields have
  // been left alone for its full length.
  recomputeLater_->start();
}

// The timer itself is the stale state: FieldsChanged starts it, and its firing or a direct
// Recompute ends it, so no separate flag can drift from it.
bool TJournalWindow::WeekStale() const { return recomputeLater_->isActive(); }

}  // namespace gazety
