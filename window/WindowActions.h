// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The main window's commands beyond Calculate, without any visible control:
// shortcuts on the window and entries in the context menus of the window
// background and of every edit field (the field's standard edit menu, then
// these):
//
//   Подробнее о плане…        Ctrl+I        (window/PlanInsightView)
//   Открыть сценарий…         Ctrl+O        (window/ScenarioDocument)
//   Недавние сценарии  >      the recent list
//   Сохранить сценарий        Ctrl+S
//   Сохранить сценарий как…   Ctrl+Shift+S
//   Новый сценарий            Ctrl+N        (the start-up texts)
//   Копировать заказ          Ctrl+Shift+C  (window/OrderSheet, as text)
//   Печать заказа…            Ctrl+P        (also in the details window)
//   Реквизиты заказа…         seller, supplier, the seller's section
//   Названия газет…           the papers' own names (window/PaperTitles)
//   Журнал продаж…            Ctrl+J        (window/JournalWindow)
//
// Copying and printing are offered only while the fields show the plan of
// the last run (TForm1::PlanState: completed or stopped), never an order of
// the start-up zeros, of fields typed over, or of another scenario.
//
// Printing goes through the standard print dialog, a replaceable function.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QKeySequence>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QPrinter;

namespace gazety {

class TForm1;
class TJournalWindow;
class TPlanDetailsWindow;
struct TOrder;

class TWindowActions : public QObject {
  Q_OBJECT

 public:
  // Shows the print dialog for `printer`; true when the user chose to print.
  using TPrintDialogFunction = std::function<bool(QPrinter& printer)>;
  // Asks for the papers' names, starting from `names`; none when cancelled.
  using TPaperNamesFunction =
      std::function<std::optional<std::vector<std::string>>(const std::vector<std::string>& names)>;

  explicit TWindowActions(TForm1& form);

  void SetPrintDialogFunction(TPrintDialogFunction dialog) { printDialog_ = std::move(dialog); }
  void SetPaperNamesFunction(TPaperNamesFunction ask) { askNames_ = std::move(ask); }

  QAction* const OpenAction;
  QAction* const SaveAction;
  QAction* const SaveAsAction;
  QAction* const NewAction;
  QAction* const CopyOrderAction;
  QAction* const PrintOrderAction;
  QAction* const OrderSettingsAction;
  QAction* const PaperNamesAction;
  QAction* const JournalAction;

  // The order of the window as it stands: captions, result fields, the last
  // run's insight.
  TOrder CurrentOrder() const;
  // Copies the order as text to the clipboard.
  void CopyOrder();
  // Asks for a printer and prints the order on one page (before the first
  // run: the result fields' texts without table and chart).
  void PrintOrder();

  // Asks for the papers' names and renames them.
  void RenamePapers();

  // Opens the sales journal window (made on first use) and brings it up.
  void OpenJournal();
  // The journal window, or null before it was first opened.
  TJournalWindow* Journal() const;

  // The context menu of `target` (an edit field or the window), built anew.
  QMenu* ContextMenu(QWidget* target);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* AddAction(const char* objectName, const char* text, const QKeySequence& key);
  void AddRecentMenu(QMenu* menu);
  void AddToDetails(TPlanDetailsWindow* details);
  void OfferOrder();
  void EditOrderSettings();

  TForm1& form_;
  TPrintDialogFunction printDialog_;
  TPaperNamesFunction askNames_;
  QPointer<TJournalWindow> journal_;
};

}  // namespace gazety
