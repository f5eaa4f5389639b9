// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "window/PlanInsightView.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QShortcut>

#include "command/FieldTable.h"
#include "window/PaperTitles.h"
#include "window/Form.h"
#include "window/PlanDetailsWindow.h"
#include "words/MenuText.h"
#include "words/PlanInsightText.h"

namespace gazety {

// The view is a child of the form, so Qt deletes it with the form. The event filter is there to
// see the form's Close event.
TPlanInsightView::TPlanInsightView(TForm& form) : QObject(&form), form_(form) {
  setObjectName("PlanInsightView");
  form_.installEventFilter(this);
  auto* shortcut = new QShortcut(DetailsShortcut(), &form_);
  connect(shortcut, &QShortcut::activated, this, &TPlanInsightView::OpenDetails);
}

QString TPlanInsightView::DetailsActionText() {
  return QString::fromUtf8(kPlanDetailsAction.data(), static_cast<qsizetype>(kPlanDetailsAction.size()));
}

QKeySequence TPlanInsightView::DetailsShortcut() { return QKeySequence(Qt::CTRL | Qt::Key_I); }

// The worker posts its result to this object, so it has to finish before the object goes.
// Destroying a std::thread that is still joinable would also end the program.
TPlanInsightView::~TPlanInsightView() {
  CancelWork();
  if (worker_.joinable()) worker_.join();
}

// Only signals and does not wait, so the window stays responsive; joining is left to RunEnded and
// the destructor. A worker started under generation 5 may still post its result, but Ready(5) then
// finds generation 6 and drops it.
void TPlanInsightView::CancelWork() {
  if (stop_) stop_->store(true);
  ++generation_;  // whatever is still on its way is not shown
  pending_ = false;
}

void TPlanInsightView::RunStarted() {
  CancelWork();
  ClearTooltips();
}

void TPlanInsightView::RunEnded(const TRunReport& report, const std::string& separator) {
  CancelWork();
  ClearTooltips();
  // After a failure or the percentage message the details keep the last one.
  if (!RunExplainable(report.outcome, report.failure != nullptr, report.record)) return;
  // Set only past the check above, so a run that cannot be explained leaves the kept insight with
  // the separator it was shown with.
  separator_ = separator;
  // The previous worker was told to stop when this run started.
  if (worker_.joinable()) worker_.join();
  // Each worker gets a flag of its own, since the previous one stays true after a cancel. The
  // worker holds a shared copy, so replacing stop_ here cannot leave it with a dangling pointer.
  stop_ = std::make_shared<std::atomic<bool>>(false);
  pending_ = true;
  // Scenario, plan and reach are copied before the thread starts, so the report may go away
  // meanwhile. The worker reads no member: it uses `this` only as the target of the posted call.
  // Both record pointers are dereferenced here, which relies on RunExplainable having accepted the
  // report.
  worker_ = std::thread([this, generation = generation_, stop = stop_, scenario = *report.record.scenario,
                         plan = *report.record.plan, reach = ReachOf(report.outcome, report.record)] {
    auto insight = std::make_shared<const TPlanInsight>(InsightOf(scenario, plan, TTolerance{}, reach, stop.get()));
    // A queued call runs Ready in this object's own thread, where widgets may be touched.
    QMetaObject::invokeMethod(
        this, [this, generation, insight] { Ready(generation, insight); }, Qt::QueuedConnection);
  });
}

// The insight must be stored before SetTooltips, which dereferences it. A details window that
// exists but is hidden still gets the new plan, but is not moved.
void TPlanInsightView::Ready(unsigned generation, std::shared_ptr<const TPlanInsight> insight) {
  if (generation != generation_) return;
  pending_ = false;
  insight_ = std::move(insight);
  SetTooltips();
  if (details_) {
    details_->SetInsight(insight_, PaperNames(), separator_);
    details_->SetPlanState(state_);
    if (details_->isVisible()) details_->KeepClearOf(form_, *form_.Edit(FieldName(TFieldKind::Total)));
  }
}

TPlanDetailsWindow* TPlanInsightView::Details() const { return details_; }

// Remembered even without a details window, because OpenDetails passes it on when it creates one.
void TPlanInsightView::SetPlanState(TPlanState state) {
  state_ = state;
  if (details_) details_->SetPlanState(state);
}

// The window is filled and placed only when created; later calls just bring it to the front. It
// may open before the first run, with a null insight. DetailsCreated is emitted before the window
// is shown, so receivers can still add to it.
void TPlanInsightView::OpenDetails() {
  if (!details_) {
    details_ = new TPlanDetailsWindow(&form_);
    details_->SetInsight(insight_, PaperNames(), separator_);
    details_->SetPlanState(state_);
    details_->PlaceBeside(form_, *form_.Edit(FieldName(TFieldKind::Total)));
    emit DetailsCreated(details_);
  }
  details_->show();
  details_->raise();
  details_->activateWindow();
}

bool TPlanInsightView::eventFilter(QObject* watched, QEvent* event) {
  // The details go with the main window.
  if (watched == &form_ && event->type() == QEvent::Close && details_) details_->close();
  // False lets the form handle its own events as usual, closing included.
  return false;
}

void TPlanInsightView::AddDetailsAction(QMenu* menu) {
  QAction* details = menu->addAction(DetailsActionText() + "\t" + DetailsShortcut().toString(QKeySequence::NativeText));
  details->setObjectName("PlanDetailsAction");
  connect(details, &QAction::triggered, this, &TPlanInsightView::OpenDetails);
}

std::vector<std::string> TPlanInsightView::PaperNames() const { return PaperTitlesOn(form_); }

void TPlanInsightView::PaperTitlesChanged() {
  // Nothing shows the names yet, and Ready reads them afresh when an insight arrives.
  if (!insight_) return;
  SetTooltips();
  if (!details_) return;
  details_->SetInsight(insight_, PaperNames(), separator_);
  details_->SetPlanState(state_);
}

// Tooltips are plain text, which Qt never wraps: their lines are wrapped here.
constexpr int kTooltipWidth = 72;

// Needs insight_ to be set. Papers count from 0 here but from 1 in the field names, so paper 0
// fills the fields numbered 1.
void TPlanInsightView::SetTooltips() {
  for (int k = 0; k < kPapers; ++k) {
    const QString tip =
        QString::fromStdString(WrapLines(PaperTooltip(*insight_, k, separator_, PaperNames()), kTooltipWidth));
    form_.Edit(FieldName(TFieldKind::Quantity, k + 1))->setToolTip(tip);
    form_.Edit(FieldName(TFieldKind::Profit, k + 1))->setToolTip(tip);
  }
  form_.Edit(FieldName(TFieldKind::Total))
      ->setToolTip(QString::fromStdString(WrapLines(TotalTooltip(*insight_, separator_, PaperNames()), kTooltipWidth)));
}

void TPlanInsightView::ClearTooltips() {
  // An empty text makes Qt show no tooltip at all.
  for (std::string_view name : kResultFieldNames) form_.Edit(name)->setToolTip(QString());
}

}  // namespace gazety
