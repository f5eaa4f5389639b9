// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "window/Unit1.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <exception>
#include <stdexcept>
#include <thread>
#include <utility>

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QKeySequence>
#include <QLineEdit>
#include <QMetaObject>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>

#include "command/FieldTable.h"
#include "words/FormText.h"
#include "words/PaperNames.h"
#include "words/WindowText.h"
#include "window/AccessibleNames.h"
#include "engine/LongSearch.h"
#include "window/ErrorBox.h"
#include "window/PaperTitles.h"
#include "window/JournalWindow.h"
#include "window/LocaleSeparator.h"
#include "window/MessageBox.h"
#include "window/ProgressBar.h"
#include "window/UnreadableField.h"

namespace gazety {

TForm1* Form1 = nullptr;

namespace {

// How long a click waits for its run before the window shows the running
// state; the start-up scenario takes a few milliseconds.
constexpr std::chrono::milliseconds kInstantRun{100};

constexpr auto kLabel = TControlKind::Label;
constexpr auto kEdit = TControlKind::Edit;
constexpr auto kButton = TControlKind::Button;
constexpr auto kBar = TControlKind::ProgressBar;

// The name of an edit field, from the field table (whose names are string
// literals, so data() ends in a NUL).
constexpr const char* Field(TFieldKind kind, int paper = 0, int row = 0) { return FieldName(kind, paper, row).data(); }
constexpr const char* Field(float TPaperInput::*price, int paper) { return FieldName(price, paper).data(); }

// Positions within a paper's block, from its left edge X, that are not the
// same for every paper.
struct TBlockOffsets {
  int daysLeft = 120;          // the day-count edits
  int profitCaptionLeft = 64;  // "прибыль <max>"
  int profitLeft = 80;         // the profit edit
  int profitWidth = 57;        // the profit edit's width
};

// Paper 3's block departs from the others here.
constexpr TBlockOffsets kPaper3Offsets{.daysLeft = 119, .profitCaptionLeft = 60, .profitLeft = 79, .profitWidth = 58};

// One paper's column block at its left edge X.
struct TPaperBlock {
  int paper;
  int left;  // X
  const char* title;
  const char* titleCaption;
  int titleWidth;
  // Labels: price and demand headings; purchase, copies, days, sale and
  // return captions; quantity and profit captions.
  const char* priceHeading;
  const char* demandHeading;
  const char* purchaseCaption;
  const char* copiesCaption;
  const char* daysCaption;
  const char* saleCaption;
  const char* returnCaption;
  const char* quantityCaption;
  const char* profitCaption;
  TBlockOffsets offsets = {};
};

constexpr TPaperBlock kPaperBlocks[kPapers] = {
    {1, 8, "gazeta_1", kPaperNames[0].data(), 84, "Label1", "Label5", "Label2", "Label7", "Label6", "Label3", "Label4",
     "Label11", "Label28"},
    {2, 184, "gazeta_2", kPaperNames[1].data(), 65, "Label8", "Label16", "Label18", "Label22", "Label21", "Label19",
     "Label20", "Label9", "Label12"},
    {3, 360, "gazeta_3", kPaperNames[2].data(), 94, "Label15", "Label17", "Label25", "Label24", "Label23", "Label26",
     "Label27", "Label10", "Label13", kPaper3Offsets},
};

constexpr int kControlsPerBlock = 15 + 2 * kLevels;

// kind, name, left, top, width, height, caption, font height (0: the form's
// 11 px), bold. Edit fields have no caption here: their start-up texts come
// from DefaultFieldText with the decimal separator in force.
constexpr std::array<TControlDescription, kControlsPerBlock> PaperControls(const TPaperBlock& b) {
  const int x = b.left;
  const int k = b.paper;
  std::array<TControlDescription, kControlsPerBlock> c{};
  int n = 0;
  c[n++] = {kLabel, b.title, x, 8, b.titleWidth, 24, b.titleCaption, 19};
  c[n++] = {kLabel, b.priceHeading, x, 32, 36, 20, kPriceCaption.data(), 16};
  c[n++] = {kLabel, b.demandHeading, x + 72, 32, 43, 20, kDemandCaption.data(), 16};
  c[n++] = {kLabel, b.purchaseCaption, x, 56, 41, 13, kPurchaseCaption.data()};
  c[n++] = {kLabel, b.copiesCaption, x + 72, 56, 24, 13, kCopiesCaption.data()};
  c[n++] = {kLabel, b.daysCaption, x + 120, 56, 24, 13, kDaysCaption.data()};
  c[n++] = {kEdit, Field(&TPaperInput::pok, k), x, 72, 49, 19, nullptr};
  c[n++] = {kLabel, b.saleCaption, x, 96, 44, 13, kSaleCaption.data()};
  c[n++] = {kEdit, Field(&TPaperInput::prod, k), x, 112, 49, 19, nullptr};
  c[n++] = {kLabel, b.returnCaption, x, 136, 29, 13, kReturnCaption.data()};
  c[n++] = {kEdit, Field(&TPaperInput::muk, k), x, 152, 49, 19, nullptr};
  for (int i = 1; i <= kLevels; ++i) {
    const int top = 72 + 24 * (i - 1);
    c[n++] = {kEdit, Field(TFieldKind::Level, k, i), x + 72, top, 33, 19, nullptr};
    c[n++] = {kEdit, Field(TFieldKind::Days, k, i), x + b.offsets.daysLeft, top, 33, 19, nullptr};
  }
  c[n++] = {kLabel, b.quantityCaption, x, 224, 52, 13, kQuantityCaption.data()};
  c[n++] = {kLabel, b.profitCaption, x + b.offsets.profitCaptionLeft, 224, 92, 13, kProfitCaption.data(), 0, true};
  c[n++] = {kEdit, Field(TFieldKind::Quantity, k), x, 240, 57, 19, nullptr};
  c[n++] = {kEdit, Field(TFieldKind::Profit, k), x + b.offsets.profitLeft, 240, b.offsets.profitWidth, 19, nullptr};
  if (n != kControlsPerBlock) throw std::logic_error("a control left out of the block");
  return c;
}

constexpr TControlDescription kBelowBlocks[] = {
    {kLabel, "Label14", 8, 268, 153, 13, kShareCaptionFirst.data()},
    {kLabel, "Label29", 8, 279, 150, 13, kShareCaptionSecond.data()},
    {kEdit, Field(TFieldKind::Share), 168, 272, 25, 19, nullptr},
    {kLabel, "Label30", 200, 272, 14, 20, kShareUnit.data(), 16},
    {kButton, "Button2", 224, 272, 113, 17, kCalculateCaption.data(), 13},
    {kLabel, "Label31", 360, 264, 57, 24, kTotalCaption.data(), 19},
    {kEdit, Field(TFieldKind::Total), 424, 264, 73, 30, nullptr, 19},
    {kBar, "ProgressBar1", 8, 304, 505, 16, nullptr, 0, false, 50},
};

// The three paper blocks, then the controls below them.
constexpr auto kControls = [] {
  std::array<TControlDescription, kPapers * kControlsPerBlock + std::size(kBelowBlocks)> all{};
  std::size_t n = 0;
  for (const TPaperBlock& block : kPaperBlocks) {
    for (const TControlDescription& control : PaperControls(block)) all[n++] = control;
  }
  for (const TControlDescription& control : kBelowBlocks) all[n++] = control;
  if (n != all.size()) throw std::logic_error("a control left out");
  return all;
}();

// Paper 1 column by column with the button and its first result next,
// then the prices of papers 2 and 3, their levels and day counts (paper 3's
// day counts first), the results and the percentage.
constexpr auto kTabOrder = [] {
  std::array<const char*, kEditFieldNames.size() + 2> order{};
  std::size_t n = 0;
  const auto prices = [&](int k) {
    for (auto member : {&TPaperInput::pok, &TPaperInput::prod, &TPaperInput::muk}) order[n++] = Field(member, k);
  };
  const auto column = [&](TFieldKind kind, int k) {
    for (int i = 1; i <= kLevels; ++i) order[n++] = Field(kind, k, i);
  };
  prices(1);
  for (int i = 1; i <= kLevels; ++i) {
    order[n++] = Field(TFieldKind::Level, 1, i);
    order[n++] = Field(TFieldKind::Days, 1, i);
  }
  order[n++] = "Button2";
  order[n++] = Field(TFieldKind::Quantity, 1);
  prices(2);
  prices(3);
  column(TFieldKind::Level, 2);
  column(TFieldKind::Days, 2);
  column(TFieldKind::Days, 3);
  column(TFieldKind::Level, 3);
  order[n++] = Field(TFieldKind::Profit, 1);
  order[n++] = Field(TFieldKind::Quantity, 2);
  order[n++] = Field(TFieldKind::Quantity, 3);
  order[n++] = Field(TFieldKind::Profit, 2);
  order[n++] = Field(TFieldKind::Profit, 3);
  order[n++] = Field(TFieldKind::Share);
  order[n++] = "ProgressBar1";
  order[n++] = Field(TFieldKind::Total);
  if (n != order.size()) throw std::logic_error("a control left out of the tab order");
  return order;
}();

// Caption: words/FormText.
constexpr TFormDescription kForm1 = {
    "Form1", kFormCaption.data(), 193, 127, 514, 327, "MS Sans Serif", 11, kControls, kTabOrder,
};

// An edit shows the start of its text, as a fresh field does.
void SetFieldText(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  edit->setCursorPosition(0);
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : TForm(kForm1, parent),
      Button2(Button("Button2")),
      ProgressBar1(ProgressBar("ProgressBar1")),
      PlanInsight(new TPlanInsightView(*this)),
      Document(new TScenarioDocument(*this)),
      Actions(new TWindowActions(*this, *Document)),
      separator_(LocaleDecimalSeparator()),
      showMessage_(
          [this](const std::string& text, const std::string& caption) { ShowMessageBox(this, text, caption); }),
      showError_([](const std::string& message) { ShowErrorBox(nullptr, message); }) {
  for (std::string_view name : kEditFieldNames) {
    SetFieldText(Edit(name), QString::fromStdString(DefaultFieldText(name, separator_)));
  }
  ApplyAccessibleNames(*this, kForm1.controls);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  for (std::string_view name : kEditFieldNames) {
    connect(Edit(name), &QLineEdit::textChanged, this, &TForm1::ShowPlanState);
  }
  connect(this, &TForm1::PlanStateChanged, PlanInsight, [this] { PlanInsight->SetPlanState(PlanState()); });
  connect(this, &TForm1::PaperTitlesChanged, PlanInsight, &TPlanInsightView::PaperTitlesChanged);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, [this] {
    if (run_) run_->Stop();
  });
}

// The worker must not outlive the window.
TForm1::~TForm1() { run_.reset(); }

std::vector<std::string> TForm1::PaperTitles() const { return PaperTitlesOn(*this); }

void TForm1::SetPaperTitles(const std::vector<std::string>& names) {
  const std::vector<std::string> before = PaperTitles();
  for (int k = 0; k < kPapers && k < static_cast<int>(names.size()); ++k) {
    if (names[k] != before[k]) ShowPaperTitle(*this, k, names[k]);
  }
  if (PaperTitles() != before) emit PaperTitlesChanged();
}

void TForm1::Button2Click() {
  if (run_) return;
  try {
    runWrote_ = false;
    PlanInsight->RunStarted();
    TCalculationRun::TInputs inputs;
    for (std::string_view name : kInputFieldNames) inputs.emplace(name, Edit(name)->text().toStdString());
    run_ = std::make_unique<TCalculationRun>(std::move(inputs), separator_, 0, [this] {
      QMetaObject::invokeMethod(this, &TForm1::DeliverReport, Qt::QueuedConnection);
    });
    if (run_->WaitFinished(kInstantRun)) {
      DeliverReport();
      return;
    }
    SetRunning(true);
  } catch (...) {
    ReportFailure(std::current_exception());
  }
}

void TForm1::DeliverReport() {
  if (!run_) return;  // a notification that arrived after its run was shown
  try {
    TRunReport report = run_->TakeReport();
    ApplyReport(report);
    if (!report.finished) return;
    run_.reset();
    longSearchNote_.clear();
    KeepPlan(report);
    SetRunning(false);
    PlanInsight->RunEnded(report, separator_);
    if (report.message) showMessage_(report.message->text, report.message->caption);
    if (report.failure) {
      ReportFailure(report.failure);
      PointAtUnreadableField();
    }
  } catch (...) {
    ReportFailure(std::current_exception());
  }
}

void TForm1::ApplyReport(const TRunReport& report) {
  for (const auto& [name, text] : report.texts) SetFieldText(Edit(name), QString::fromStdString(text));
  if (!report.texts.empty() && !runWrote_) {
    runWrote_ = true;  // the fields now show this run's plans
    ShowPlanState();
  }
  // A run sets the maximum once, before any position.
  if (report.progressMax) ProgressBar1->SetMax(*report.progressMax);
  // A search that goes plan by plan says so at once, with about how long.
  if (report.progressMax && PlanByPlan(*report.progressMax)) {
    longSearchNote_ = LongSearchText(*report.progressMax, std::max(1u, std::thread::hardware_concurrency()));
    emit PlanStateChanged();
  }
  if (report.progressPosition) ProgressBar1->SetPosition(*report.progressPosition);
}

void TForm1::KeepPlan(const TRunReport& report) {
  // A run without a plan of its own leaves the previous one in the fields.
  if (!RunExplainable(report.outcome, report.failure != nullptr, report.record)) return;
  TShownPlan shown;
  for (std::string_view name : kEditFieldNames) shown.fields.emplace(name, Edit(name)->text().toStdString());
  shown.plan = *report.record.plan;
  shown.prices = report.record.scenario->price;
  shown.reach = ReachOf(report.outcome, report.record);
  shownPlan_ = std::move(shown);
}

TPlanState TForm1::PlanState() const {
  if (run_) return TPlanState::Running;
  if (!shownPlan_) return TPlanState::None;
  for (const auto& [name, text] : shownPlan_->fields) {
    if (Edit(name)->text().toStdString() != text) return TPlanState::Old;
  }
  return shownPlan_->reach.stopped ? TPlanState::Stopped : TPlanState::Current;
}

bool TForm1::ShowsEarlierResults() const {
  if (!shownPlan_ || (run_ && runWrote_)) return false;
  const auto keeps = [&](std::string_view name) {
    return Edit(name)->text().toStdString() == shownPlan_->fields.find(name)->second;
  };
  const bool inputsChanged = !std::all_of(kInputFieldNames.begin(), kInputFieldNames.end(), keeps);
  return inputsChanged && std::all_of(kResultFieldNames.begin(), kResultFieldNames.end(), keeps);
}

void TForm1::WatchPlanState(QObject* receiver, std::function<void()> changed) {
  connect(this, &TForm1::PlanStateChanged, receiver, std::move(changed));
}

void TForm1::WatchPaperTitles(QObject* receiver, std::function<void()> changed) {
  connect(this, &TForm1::PaperTitlesChanged, receiver, std::move(changed));
}

// A plan of a stopped search is marked where the seller reads it: the result
// fields in italics and the caption (set by the document, which asks);
// results of earlier fields in grey, and the caption says so too.
void TForm1::ShowPlanState() {
  const TPlanState state = PlanState();
  const bool earlier = ShowsEarlierResults();
  if (state == shownState_ && earlier == shownEarlier_) return;
  const bool wasStopped = shownState_ == TPlanState::Stopped;
  const bool wasEarlier = std::exchange(shownEarlier_, earlier);
  shownState_ = state;
  const bool stopped = state == TPlanState::Stopped;
  if (stopped != wasStopped || earlier != wasEarlier) {
    QPalette grey;  // only the text's colour set: the rest as the form's
    grey.setColor(QPalette::Text, palette().color(QPalette::Disabled, QPalette::Text));
    const QString mark = QString::fromStdString(stopped ? StoppedPlanMark() : earlier ? EarlierPlanMark() : "");
    for (std::string_view name : kResultFieldNames) {
      QLineEdit* edit = Edit(name);
      QFont font = edit->font();
      font.setItalic(stopped);
      edit->setFont(font);
      if (earlier != wasEarlier) edit->setPalette(earlier ? grey : QPalette());
      edit->setAccessibleDescription(mark);
    }
  }
  emit PlanStateChanged();
}

void TForm1::StopRun() {
  if (!run_) return;
  run_->Stop();
  run_.reset();
  SetRunning(false);
}

void TForm1::SetRunning(bool running) {
  ShowPlanState();
  if (running) focusBeforeRun_ = QApplication::focusWidget();
  for (std::string_view name : kInputFieldNames) Edit(name)->setEnabled(!running);
  // The result fields stay readable but are not typed into while written.
  for (std::string_view name : kResultFieldNames) Edit(name)->setReadOnly(running);
  Button2->setEnabled(!running);
  if (running) return;
  // The focus saved by this run goes back once; a quick run, which never
  // showed the running state, saved none and moves nothing.
  const QPointer<QWidget> focus = std::exchange(focusBeforeRun_, nullptr);
  if (focus && focus->window() == this && isActiveWindow()) focus->setFocus(Qt::OtherFocusReason);
}

void TForm1::ReportFailure(const std::exception_ptr& failure) {
  if (showError_) showError_(ExceptionMessage(failure));
}

// The error box says what text did not convert; the cursor goes to the
// field that holds it, selected, ready to be typed over.
void TForm1::PointAtUnreadableField() {
  const auto field =
      UnreadableField([this](std::string_view name) { return Edit(name)->text().toStdString(); }, separator_);
  if (!field) return;
  QLineEdit* edit = Edit(*field);
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
}

void TForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) separator_ = LocaleDecimalSeparator();
  TForm::changeEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
  // Unsaved changes to a document: save, discard or stay open.
  if (!Document->MayDiscard()) {
    event->ignore();
    return;
  }
  // Unsaved days in the sales journal: the same question.
  if (Actions->Journal() != nullptr && !Actions->Journal()->MayDiscard()) {
    event->ignore();
    return;
  }
  StopRun();
  TForm::closeEvent(event);
}

}  // namespace gazety
