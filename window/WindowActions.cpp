// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "window/WindowActions.h"

#include <memory>
#include <string_view>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

#include "command/FieldTable.h"
#include "window/JournalWindow.h"
#include "window/OrderSheet.h"
#include "window/PaperTitles.h"
#include "window/PlanDetailsWindow.h"
#include "window/ScenarioDocument.h"
#include "words/PlanInsightText.h"
#include "window/Form.h"
#include "window/MainWindow.h"
#include "window/PlanInsightView.h"
#include "words/JournalText.h"
#include "words/MenuText.h"
#include "words/OrderText.h"
#include "words/WindowText.h"

namespace gazety {

namespace {

// The longest a print waits for the last run's insight.
constexpr qint64 kInsightWaitMs = 5000;

}  // namespace

// Builds the shortcut actions, wires them to the document, the journal, the order and the insight
// view, and puts context menus on the form and its edit fields. Changes of the plan state reach
// the copy and print actions through OfferOrder; both commands then collect their content afresh
// in CurrentOrder. Right clicks arrive in eventFilter, which builds a new menu around the same
// QAction objects, so enabling or disabling one acts on menu entry and shortcut alike. The form,
// its edit fields and the insight view must exist before construction, because filters and
// connections are attached to them here.
TWindowActions::TWindowActions(TMainWindow& window, TScenarioDocument& document)
    : QObject(&window.Form()),
      OpenAction(AddAction("OpenScenarioAction", kOpenScenarioAction.data(), QKeySequence(Qt::CTRL | Qt::Key_O))),
      SaveAction(AddAction("SaveScenarioAction", kSaveScenarioAction.data(), QKeySequence(Qt::CTRL | Qt::Key_S))),
      SaveAsAction(AddAction("SaveScenarioAsAction", kSaveScenarioAsAction.data(),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S))),
      NewAction(AddAction("NewScenarioAction", kNewScenarioAction.data(), QKeySequence(Qt::CTRL | Qt::Key_N))),
      CopyOrderAction(
          AddAction("CopyOrderAction", kCopyOrderAction.data(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C))),
      PrintOrderAction(AddAction("PrintOrderAction", kPrintOrderAction.data(), QKeySequence(Qt::CTRL | Qt::Key_P))),
      OrderSettingsAction(AddAction("OrderSettingsAction", kOrderSettingsAction.data(), QKeySequence())),
      PaperNamesAction(AddAction("PaperNamesAction", kPaperNamesMenuEntry.data(), QKeySequence())),
      JournalAction(AddAction("JournalAction", journal_words::kMenuEntry.data(), QKeySequence(Qt::CTRL | Qt::Key_J))),
      window_(window),
      form_(window.Form()),
      document_(document),
      printDialog_([this](QPrinter& printer) {
        // The active window is preferred as parent so that a print started from the details window
        // opens its dialog over that window, not over the form behind it.
        QPrintDialog dialog(&printer, QApplication::activeWindow() ? QApplication::activeWindow() : &form_);
        return dialog.exec() == QDialog::Accepted;
      }),
      askNames_([this](const std::vector<std::string>& names) -> std::optional<std::vector<std::string>> {
        TPaperNamesDialog dialog(names, &form_);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.Names();
      }) {
  setObjectName("WindowActions");
  // OrderSettingsAction and PaperNamesAction are left out: they have no key, and an action has to
  // be added to a widget only for its shortcut to work. The menus add them on their own.
  for (QAction* action :
       {OpenAction, SaveAction, SaveAsAction, NewAction, CopyOrderAction, PrintOrderAction, JournalAction}) {
    form_.addAction(action);
  }
  // The details window prints too.
  PrintOrderAction->setShortcutContext(Qt::ApplicationShortcut);
  connect(OpenAction, &QAction::triggered, &document, &TScenarioDocument::OpenAsked);
  connect(SaveAction, &QAction::triggered, &document, &TScenarioDocument::Save);
  connect(SaveAsAction, &QAction::triggered, &document, &TScenarioDocument::SaveAs);
  connect(NewAction, &QAction::triggered, &document, &TScenarioDocument::New);
  connect(CopyOrderAction, &QAction::triggered, this, &TWindowActions::CopyOrder);
  connect(PrintOrderAction, &QAction::triggered, this, &TWindowActions::PrintOrder);
  connect(JournalAction, &QAction::triggered, this, &TWindowActions::OpenJournal);
  // The details window is made later than this object, so its print entry is added when the view
  // announces it.
  connect(&window_.InsightView(), &TPlanInsightView::DetailsCreated, this, &TWindowActions::AddToDetails);
  connect(OrderSettingsAction, &QAction::triggered, this, &TWindowActions::EditOrderSettings);
  connect(PaperNamesAction, &QAction::triggered, this, &TWindowActions::RenamePapers);
  window_.WatchPlanState(this, [this] { OfferOrder(); });
  // No plan yet (the form is still being built: its state is not asked).
  CopyOrderAction->setEnabled(false);
  PrintOrderAction->setEnabled(false);

  form_.installEventFilter(this);
  // A QLineEdit answers a right click with its own menu, so a filter on the form alone would not
  // be enough.
  for (std::string_view name : kEditFieldNames) form_.Edit(name)->installEventFilter(this);
}

// Called from the initializer list, before form_ is set, so it may rely on the QObject base only.
// `text` is read up to its terminating zero: the string_view constants passed through data() must
// be whole literals. The action is a child of this object and dies with it.
QAction* TWindowActions::AddAction(const char* objectName, const char* text, const QKeySequence& key) {
  auto* action = new QAction(QString::fromUtf8(text), this);
  action->setObjectName(objectName);
  action->setShortcut(key);
  return action;
}

// A stopped search counts too, since it leaves a plan that belongs to the fields. Typing over a
// field after a run changes the state and so disables both actions.
void TWindowActions::OfferOrder() {
  const TPlanState state = window_.PlanState();
  const bool offered = state == TPlanState::Current || state == TPlanState::Stopped;
  CopyOrderAction->setEnabled(offered);
  PrintOrderAction->setEnabled(offered);
}

void TWindowActions::RenamePapers() {
  if (const std::optional<std::vector<std::string>> names = askNames_(window_.PaperTitles()))
    window_.SetPaperTitles(*names);
}

void TWindowActions::EditOrderSettings() {
  TOrderSettingsDialog dialog(&form_);
  // Nothing needs refreshing after a save, as CurrentOrder loads the settings each time.
  if (dialog.exec() == QDialog::Accepted) SaveOrderSettings(dialog.Settings());
}

TOrder TWindowActions::CurrentOrder() const {
  TOrder order;
  order.when = QDateTime::currentDateTime();
  order.paperNames = window_.InsightView().PaperNames();
  order.separator = window_.DecimalSeparator();
  const TOrderSettings settings = LoadOrderSettings();
  order.profitSection = settings.profitSection;
  TOrderFigures& f = order.figures;
  f.seller = settings.seller;
  f.supplier = settings.supplier;
  for (int k = 0; k < kPapers; ++k) f.names[k] = PaperName(order.paperNames, k);
  const std::optional<TShownPlan>& shown = window_.ShownPlan();
  // Without a plan the order carries only date, names, separator and settings; its other figures
  // keep their defaults.
  if (!shown) return order;
  for (int k = 0; k < kPapers; ++k) {
    // Taken from the plan kept at the end of the run, not read back from the result fields' texts.
    f.copies[k] = shown->plan.x[k];
    f.price[k] = shown->prices[k].pok;
    f.profit[k] = shown->plan.profit[k];
  }
  f.total = shown->plan.total;
  f.reach = shown->reach;
  // The explanation goes on the page only where it explains the plan
  // printed: not while the last run's insight is still being computed, and
  // not when it is an earlier run's.
  const std::shared_ptr<const TPlanInsight>& insight = window_.InsightView().Insight();
  // Equal copies alone prove too little: other prices can lead to the same copies with another
  // total, and a stopped search can land on the same plan as a completed one. Hence copies, total
  // and the stopped mark must all agree.
  const bool same =
      insight != nullptr && !window_.InsightView().Pending() && insight->explanation.result.x == shown->plan.x &&
      insight->explanation.result.total == shown->plan.total && insight->reach.stopped == shown->reach.stopped;
  if (same) order.insight = insight;
  return order;
}

void TWindowActions::CopyOrder() {
  // A disabled action does not trigger, but this method is public and can be called directly.
  if (!CopyOrderAction->isEnabled()) return;
  QApplication::clipboard()->setText(QString::fromStdString(OrderText(CurrentOrder())));
}

void TWindowActions::PrintOrder() {
  if (!PrintOrderAction->isEnabled()) return;
  // Right after a run its insight is still being computed (well under a
  // second); the page waits for it rather than leave the explanation out.
  QElapsedTimer waited;
  waited.start();
  // The insight arrives through the event loop, so events have to be processed while waiting. User
  // input is held back, which keeps typing from changing the fields under a print already asked
  // for. After kInsightWaitMs the loop gives up, and CurrentOrder, still seeing Pending, leaves
  // the explanation out.
  while (window_.InsightView().Pending() && waited.elapsed() < kInsightWaitMs) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromUtf8(kOrderTitle.data(), static_cast<qsizetype>(kOrderTitle.size())));
  // An empty function counts as a cancelled dialog.
  if (!printDialog_ || !printDialog_(printer)) return;
  // The order is collected after the dialog closes, so its time is that of the printing and not of
  // the key press.
  PaintOrderPage(printer, CurrentOrder());
}

TJournalWindow* TWindowActions::Journal() const { return journal_; }

void TWindowActions::OpenJournal() {
  // journal_ is a QPointer: should the window be destroyed, it turns null and the next call makes
  // a new one.
  if (journal_ == nullptr)
    journal_ = new TJournalWindow(window_);
  else
    journal_->Recompute();  // the main window's fields may have changed
  journal_->show();
  journal_->raise();
  journal_->activateWindow();
}

void TWindowActions::AddRecentMenu(QMenu* menu) {
  QMenu* recent = menu->addMenu(QString::fromUtf8(kRecentScenariosMenu.data()));
  recent->setObjectName("RecentScenariosMenu");
  const QStringList files = document_.RecentFiles();
  // An empty list or a run under way greys the submenu out but leaves it in its place.
  recent->setEnabled(!files.isEmpty() && !window_.Running());
  for (const QString& path : files) {
    // Qt menus set the text after a tab in the shortcut column, so the file name stands left and
    // its folder right, which tells apart files of the same name.
    QAction* entry = recent->addAction(QFileInfo(path).fileName() + "\t" + QFileInfo(path).path());
    entry->setData(path);
    // `path` is captured by value because the list it comes from ends with this method.
    connect(entry, &QAction::triggered, &document_, [this, path] { document_.OpenRecent(path); });
  }
}

// The caller owns the returned menu and must see to its deletion. The actions added from this
// object survive that, while the recent entries belong to the submenu and go with it.
QMenu* TWindowActions::ContextMenu(QWidget* target) {
  QMenu* menu = nullptr;
  if (auto* edit = qobject_cast<QLineEdit*>(target)) {
    menu = edit->createStandardContextMenu();
    menu->addSeparator();
  } else {
    menu = new QMenu(&form_);
  }
  window_.InsightView().AddDetailsAction(menu);
  menu->addSeparator();
  menu->addAction(OpenAction);
  AddRecentMenu(menu);
  menu->addAction(SaveAction);
  menu->addAction(SaveAsAction);
  menu->addAction(NewAction);
  menu->addSeparator();
  menu->addAction(CopyOrderAction);
  menu->addAction(PrintOrderAction);
  menu->addAction(OrderSettingsAction);
  menu->addAction(PaperNamesAction);
  menu->addSeparator();
  menu->addAction(JournalAction);
  return menu;
}

// Returning true ends the event here, so the field's own menu does not open as well; everything
// else passes through untouched.
bool TWindowActions::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ContextMenu) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || (widget != &form_ && !qobject_cast<QLineEdit*>(widget))) return false;
  QMenu* menu = ContextMenu(widget);
  // popup() returns at once, so the menu has to outlive this call and delete itself on closing.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
  return true;
}

void TWindowActions::AddToDetails(TPlanDetailsWindow* details) {
  details->addAction(PrintOrderAction);
  // With this policy Qt builds the details window's menu from the actions added to it.
  details->setContextMenuPolicy(Qt::ActionsContextMenu);
}

}  // namespace gazety
