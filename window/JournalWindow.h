// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The sales journal window («Журнал продаж…», Ctrl+J in the main window):
// the days, newest first, typed straight into a table; the commands on
// keys, on its tool bar and in the table's context menu:
//
//   Сегодня                    Ctrl+T, Insert   an open row for today with the plan's quantities as bought
//   Удалить день               Delete           the selected days
//   Отменить                   Ctrl+Z           the last change (adding, editing, deleting, importing)
//   Открыть журнал…            Ctrl+O           a journal CSV
//   Сохранить журнал           Ctrl+S           to its file (first time: as…)
//   Сохранить журнал как…      Ctrl+Shift+S
//   Импорт CSV…                                 the days of another journal CSV (same dates replaced)
//   Экспорт CSV…                                a copy of the journal under another name
//   Заполнить спрос из журнала Ctrl+D           the main window's 36 demand fields, with the filter
//   Принять долю                                the switching share the journal shows into slu4ij
//   Копировать неделю          Ctrl+Shift+C     the week table as text
//   Печать недели…                              the week table on a page
//   Закрыть                    Esc, Ctrl+W      (with unsaved days asks: save, discard or stay)
//
// A day whose returns are not yet known is open (TPaperDay::open): its
// «сдано» empty, shown grey with a tooltip, no observation until the
// returns are typed in.
//
// Unsaved days are never dropped without a question (save, discard, stay):
// before another journal is opened, when this window closes and when the
// main window closes. Discarding on close goes back to the file as last
// opened or saved, and Undo brings the discarded days back.
//
// The table's last columns hold the minute each paper sold out
// («распродано в», HH:MM, empty when not noted); the opening hours they lie
// in are set beside the filter («часы работы», kept with the settings).
// Beside the table: the filter (all days or one weekday; the last N
// weeks), the week table (each weekday's plan from its days and the main
// window's prices and percentage), what the journal says beside the plan
// (words/JournalText) and the chart of each day's actual profit against
// its weekday's plan (JournalChart).
//
// Data flow: the table edits a TSalesJournal (journal/); every change goes
// through Commit, which keeps the previous journal for undo and recomputes
// the week (command/JournalFields) from the main window's input texts. A
// change to those texts marks the week as stale at once and recomputes it a
// moment later (the seller may still be typing).
// A bad cell is put back and the reason shown below the table; a bad file
// changes nothing and is shown in an error box. Files are saved whole and
// safely (journal/JournalFile).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QDate>
#include <QWidget>

class QCloseEvent;
class QTimer;

#include "journal/JournalCsv.h"
#include "journal/JournalReview.h"
#include "journal/SalesJournal.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QSpinBox;
class QTableWidget;

namespace gazety {

class TMainWindow;
class TJournalChart;

class TJournalWindow : public QWidget {
  Q_OBJECT

 public:
  // Replaceable for tests: today's date, the file dialog (empty: cancelled),
  // the error box, the print dialog and the question before unsaved days
  // are dropped (QMessageBox::Save, Discard or Cancel).
  using TTodayFunction = std::function<QDate()>;
  using TFileFunction = std::function<QString(bool save, const QString& title)>;
  using TErrorFunction = std::function<void(const std::string& text)>;
  using TPrintDialogFunction = std::function<bool(QPrinter& printer)>;
  using TAskFunction = std::function<int()>;

  explicit TJournalWindow(TMainWindow& window);

  void SetTodayFunction(TTodayFunction f) { today_ = std::move(f); }
  void SetFileFunction(TFileFunction f) { chooseFile_ = std::move(f); }
  void SetErrorFunction(TErrorFunction f) { showError_ = std::move(f); }
  void SetPrintDialogFunction(TPrintDialogFunction f) { printDialog_ = std::move(f); }
  void SetAskFunction(TAskFunction f) { askSave_ = std::move(f); }

  const TSalesJournal& Journal() const { return journal_; }
  const QString& FilePath() const { return path_; }
  // The days differ from the file as last opened or saved (without a file:
  // there are days).
  bool Modified() const { return journal_ != saved_; }
  // The main window's fields changed since the week table was computed.
  bool WeekStale() const;
  TJournalFilter Filter() const;
  const std::array<TWeekdayPlan, 7>& Week() const { return week_; }

  QAction* const TodayAction;
  QAction* const DeleteAction;
  QAction* const UndoAction;
  QAction* const OpenAction;
  QAction* const SaveAction;
  QAction* const SaveAsAction;
  QAction* const ImportAction;
  QAction* const ExportAction;
  QAction* const FillAction;
  QAction* const CopyWeekAction;
  QAction* const PrintWeekAction;
  QAction* const AcceptShareAction;

  QTableWidget* Days() const { return days_; }
  QTableWidget* WeekTable() const { return weekTable_; }
  QComboBox* WeekdayFilter() const { return weekday_; }
  QSpinBox* WeeksFilter() const { return weeks_; }
  QLabel* Review() const { return review_; }
  QLabel* Status() const { return status_; }
  QLineEdit* Hours() const { return hoursEdit_; }
  const TOpeningHours& OpeningHours() const { return hours_; }
  const TSwitchingShare& Share() const { return share_; }
  QLabel* WeekNote() const { return weekNote_; }
  TJournalChart* Chart() const { return chart_; }

  // The commands, also callable directly. Open, SaveTo, Import and Export
  // return false (and show why) when the file could not be read or written.
  void Today();
  void DeleteDays();
  void Undo();
  // «Открыть журнал…»: asks about unsaved days, then for the file.
  void OpenAsked();
  // Opens `path` without asking (tests, the action after it asked).
  bool Open(const QString& path);
  bool Save();
  bool SaveTo(const QString& path);
  bool Import(const QString& path);
  bool Export(const QString& path);
  void FillDemand();
  void CopyWeek();
  void PrintWeek();
  // The opening hours from their text; false (reason below the table, the
  // hours kept) when it is not HH:MM-HH:MM or a noted minute lies outside.
  bool SetHours(const QString& text);
  // slu4ij = the share the journal shows, where it shows one.
  void AcceptShare();
  // The week table and the review again (the main window's fields changed).
  void Recompute();
  // With unsaved days: asks whether to save them; false when the answer is
  // to stay (or the save failed).
  bool MayDiscard();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  enum class TAnswer { Go, Discard, Stay };
  // The parts of the window, built once by the constructor.
  void BuildDaysTable();
  void BuildWeekTable();
  void BuildFilter();
  void BuildLayout();
  void ConnectActions();

  TAnswer AskAboutUnsaved();
  void DiscardChanges();
  void FieldsChanged();
  void NameColumns();
  QAction* AddAction(const char* objectName, std::string_view text, const QList<QKeySequence>& keys);
  void Commit(TSalesJournal changed);
  void FileError(const TJournalProblem& problem);
  void ShowDays();
  void CellEdited(int row, int column);
  std::string WeekCopyText() const;

  TMainWindow& window_;
  TSalesJournal journal_;
  std::vector<TSalesJournal> undo_;
  TSalesJournal saved_;  // as last opened or saved; empty without a file
  QString path_;
  bool showing_ = false;  // the table is being filled: its changes are not edits
  std::array<TWeekdayPlan, 7> week_{};
  TOpeningHours hours_;
  TSwitchingShare share_;

  QTableWidget* days_;
  QTableWidget* weekTable_;
  QComboBox* weekday_;
  QSpinBox* weeks_;
  QLabel* review_;
  QLabel* status_;
  QLineEdit* hoursEdit_;
  QLabel* weekNote_;
  TJournalChart* chart_;
  QTimer* recomputeLater_;

  TTodayFunction today_;
  TFileFunction chooseFile_;
  TErrorFunction showError_;
  TPrintDialogFunction printDialog_;
  TAskFunction askSave_;
};

}  // namespace gazety
