#include "window/PlanInsightView.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>

#include "command/FieldTable.h"
#include "numeric/NumberText.h"
#include "window/Form.h"
#include "window/PlanDetailsWindow.h"
#include "window/PlanInsightText.h"

namespace gazety {

TPlanInsightView::TPlanInsightView(TForm& form) : QObject(&form), form_(form) {
  setObjectName("PlanInsightView");
  for (std::string_view name : kResultFieldNames) form_.Edit(name)->installEventFilter(this);
  form_.installEventFilter(this);
  auto* shortcut = new QShortcut(DetailsShortcut(), &form_);
  connect(shortcut, &QShortcut::activated, this, &TPlanInsightView::OpenDetails);
}

QString TPlanInsightView::DetailsActionText() { return QString::fromUtf8("Подробнее о плане…"); }

QKeySequence TPlanInsightView::DetailsShortcut() { return QKeySequence(Qt::CTRL | Qt::Key_I); }

void TPlanInsightView::RunStarted() { ClearTooltips(); }

void TPlanInsightView::RunEnded(const TRunReport& report, const std::string& separator) {
  ClearTooltips();
  // After a failure or the percentage message the details keep the last one.
  if (!RunExplainable(report.outcome, report.failure != nullptr, report.record)) return;
  insight_ = std::make_shared<const TPlanInsight>(InsightOf(*report.record.scenario, *report.record.plan, TTolerance{}));
  separator_ = separator;
  SetTooltips();
  if (details_) details_->SetInsight(insight_, PaperNames(), separator_);
}

TPlanDetailsWindow* TPlanInsightView::Details() const { return details_; }

void TPlanInsightView::OpenDetails() {
  if (!details_) {
    details_ = new TPlanDetailsWindow(&form_);
    details_->SetInsight(insight_, PaperNames(), separator_);
    details_->resize(details_->sizeHint().expandedTo(QSize(660, 700)));
  }
  details_->show();
  details_->raise();
  details_->activateWindow();
}

bool TPlanInsightView::eventFilter(QObject* watched, QEvent* event) {
  // The details go with the main window.
  if (watched == &form_ && event->type() == QEvent::Close && details_) details_->close();
  if (event->type() != QEvent::ContextMenu) return false;
  auto* menuEvent = static_cast<QContextMenuEvent*>(event);
  QMenu* menu = nullptr;
  if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
    menu = edit->createStandardContextMenu();
    menu->addSeparator();
  } else if (watched == &form_) {
    menu = new QMenu(&form_);
  } else {
    return false;
  }
  QAction* details = menu->addAction(DetailsActionText() + "\t" + DetailsShortcut().toString(QKeySequence::NativeText));
  details->setObjectName("PlanDetailsAction");
  connect(details, &QAction::triggered, this, &TPlanInsightView::OpenDetails);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(menuEvent->globalPos());
  return true;
}

std::vector<std::string> TPlanInsightView::PaperNames() const {
  std::vector<std::string> names;
  for (int k = 1; k <= kPapers; ++k) names.push_back(form_.Label("gazeta_" + IntegerToText(k))->text().toStdString());
  return names;
}

void TPlanInsightView::SetTooltips() {
  const std::vector<std::string> names = PaperNames();
  for (int k = 0; k < kPapers; ++k) {
    const QString tip = QString::fromStdString(PaperTooltip(names[k], insight_->explanation.paper[k], separator_));
    form_.Edit(FieldName(TFieldKind::Quantity, k + 1))->setToolTip(tip);
    form_.Edit(FieldName(TFieldKind::Profit, k + 1))->setToolTip(tip);
  }
  form_.Edit(FieldName(TFieldKind::Total))->setToolTip(QString::fromStdString(TotalTooltip(names, *insight_, separator_)));
}

void TPlanInsightView::ClearTooltips() {
  for (std::string_view name : kResultFieldNames) form_.Edit(name)->setToolTip(QString());
}

}  // namespace gazety
