// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Scenario documents in the main window: the 46 input texts opened from and
// saved to a scenario file (command/ScenarioFile.h, the CLI's format), the
// caption that names the file, the question about unsaved changes, the list
// of recent scenarios and files dropped on the window. No visible control of
// its own: the actions live in the context menus and shortcuts
// (window/WindowActions.h).
//
// Data flow: Open reads and parses the whole file first and only then sets
// the window's fields (the start-up state, then the file's texts), so a bad
// file changes nothing. Save writes through QSaveFile, so a failed save
// leaves the old file whole. The saved texts are kept; the caption shows
// the file's name and a modified mark while the input fields differ from
// them. Until a file is opened or saved the caption is the form's own.
#pragma once

#include <functional>
#include <map>
#include <string>

#include <QObject>
#include <QString>
#include <QStringList>

class QEvent;

namespace gazety {

class TForm;
class TMainWindow;

class TScenarioDocument : public QObject {
  Q_OBJECT

 public:
  enum class TAnswer { Save, Discard, Cancel };
  // Asks whether to save the changes to `fileName` before going on.
  using TQuestionFunction = std::function<TAnswer(const QString& fileName)>;
  // A file dialog: the chosen path, or empty when cancelled. Save dialogs
  // get the path suggested.
  using TOpenNameFunction = std::function<QString()>;
  using TSaveNameFunction = std::function<QString(const QString& suggested)>;
  // An error box / an information box for `text`.
  using TNoticeFunction = std::function<void(const std::string& text)>;

  // The file name extension of scenario files, and how many recent ones are kept.
  static constexpr const char* kExtension = "gazety";
  static constexpr int kRecentLimit = 8;

  explicit TScenarioDocument(TMainWindow& window);

  void SetQuestionFunction(TQuestionFunction ask) { ask_ = std::move(ask); }
  void SetOpenNameFunction(TOpenNameFunction name) { openName_ = std::move(name); }
  void SetSaveNameFunction(TSaveNameFunction name) { saveName_ = std::move(name); }
  void SetErrorFunction(TNoticeFunction showError) { showError_ = std::move(showError); }
  void SetInformationFunction(TNoticeFunction inform) { inform_ = std::move(inform); }

  bool HasDocument() const { return !path_.isEmpty(); }
  const QString& Path() const { return path_; }
  // The input fields differ from the file last opened or saved.
  bool Modified() const;

  // The user's commands. Each asks about unsaved changes first where it
  // would drop them, and does nothing while a calculation runs.
  void OpenAsked();  // file dialog
  void Save();       // to the document's file, or as a new one
  void SaveAs();     // file dialog
  void New();        // the start-up texts, no document
  void OpenRecent(const QString& path);

  // Opens `path` without asking (start-up, tests); false after an error box.
  bool Open(const QString& path);
  // Start-up: opens the file the program's first argument names, if any
  // (`gazety FILE`); false when there is none or it could not be opened.
  bool OpenArgument(const QStringList& arguments);
  // Writes the input texts to `path` and makes it the document; false after
  // an error box, with the old file and the fields untouched.
  bool SaveTo(const QString& path);
  // Before the window closes: true when it may (saved, discarded, or no
  // changes to a document); false when the user cancelled or saving failed.
  bool MayDiscard();

  // Recent scenarios, newest first, from the per-user settings.
  QStringList RecentFiles() const;
  void ClearRecentFiles();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::map<std::string, std::string, std::less<>> InputTexts() const;
  void ResetFields();
  void SetDocument(const QString& path);
  void UpdateCaption();
  void RememberRecent(const QString& path);
  void ForgetRecent(const QString& path);
  void Error(const std::string& text);

  TMainWindow& window_;
  TForm& form_;  // window_'s
  QString baseCaption_;
  QString path_;
  std::map<std::string, std::string, std::less<>> saved_;
  TQuestionFunction ask_;
  TOpenNameFunction openName_;
  TSaveNameFunction saveName_;
  TNoticeFunction showError_;
  TNoticeFunction inform_;
};

}  // namespace gazety
