// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "window/ScenarioDocument.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QSaveFile>
#include <QSettings>
#include <QUrl>

#include "command/FieldTable.h"
#include "command/PaperTitles.h"
#include "command/ScenarioFile.h"
#include "window/ErrorBox.h"
#include "window/MessageBox.h"
#include "window/ProgressBar.h"
#include "window/Form.h"
#include "window/MainWindow.h"
#include "window/PlanInsightView.h"
#include "words/DocumentText.h"
#include "words/MenuText.h"
#include "words/PageText.h"
#include "words/ScenarioText.h"
#include "words/WindowText.h"

namespace gazety {

namespace {

constexpr const char* kRecentKey = "recentScenarios";

QString FileFilter() { return QString::fromStdString(ScenarioFileFilter(TScenarioDocument::kExtension)); }

// The per-user settings of the window program (~/.config/gazety/gazety.conf).
QSettings Settings() { return QSettings(QStringLiteral("gazety"), QStringLiteral("gazety")); }

std::string Utf8(const QString& text) { return text.toStdString(); }

// The size is passed along because a string_view need not end in a NUL.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The local file a drag carries, if it carries exactly one.
QString DraggedFile(const QMimeData* data) {
  // Several files at once count as no file: the result is empty, which eventFilter takes as a drag
  // to leave alone.
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) return {};
  const QUrl url = data->urls().front();
  return url.isLocalFile() ? url.toLocalFile() : QString();
}

}  // namespace

// The form is the QObject parent and so deletes this object. baseCaption_ is read here, before the
// first UpdateCaption can replace the window title. The five functions set below are the default
// dialogs, which the Set...Function methods can exchange.
TScenarioDocument::TScenarioDocument(TMainWindow& window)
    : QObject(&window.Form()),
      window_(window),
      form_(window.Form()),
      baseCaption_(form_.windowTitle()),
      ask_([this](const QString& fileName) {
        QMessageBox box(QMessageBox::Question, QString::fromUtf8(kProgramName.data(), kProgramName.size()),
                        QString::fromStdString(SaveChangesQuestion(fileName.toStdString())),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, &form_);
        box.setDefaultButton(QMessageBox::Save);
        switch (box.exec()) {
          case QMessageBox::Save: return TAnswer::Save;
          case QMessageBox::Discard: return TAnswer::Discard;
          default: return TAnswer::Cancel;
        }
      }),
      openName_(
          [this] { return QFileDialog::getOpenFileName(&form_, Q(kOpenScenarioCaption), QString(), FileFilter()); }),
      saveName_([this](const QString& suggested) {
        QFileDialog dialog(&form_, Q(kSaveScenarioAction), suggested, FileFilter());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without an extension gets one: "plan" is returned as "plan.gazety".
        dialog.setDefaultSuffix(QString::fromLatin1(kExtension));
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                       : QString();
      }),
      showError_([this](const std::string& text) { ShowErrorBox(&form_, text, std::string(kProgramName)); }),
      inform_([this](const std::string& text) { ShowMessageBox(&form_, text, std::string(kProgramName)); }) {
  setObjectName("ScenarioDocument");
  // Only input fields are watched, since the result fields are no part of the saved texts that
  // Modified() compares.
  for (std::string_view name : kInputFieldNames) {
    connect(form_.Edit(name), &QLineEdit::textChanged, this, &TScenarioDocument::UpdateCaption);
  }
  window_.WatchPlanState(this, [this] { UpdateCaption(); });
  window_.WatchPaperTitles(this, [this] { UpdateCaption(); });
  // Files dropped on the window, also over an edit field (which would take
  // a file's address as text).
  form_.setAcceptDrops(true);
  form_.installEventFilter(this);
  for (std::string_view name : kEditFieldNames) form_.Edit(name)->installEventFilter(this);
}

std::map<std::string, std::string, std::less<>> TScenarioDocument::InputTexts() const {
  std::map<std::string, std::string, std::less<>> texts;
  for (std::string_view name : kInputFieldNames) texts.emplace(name, Utf8(form_.Edit(name)->text()));
  const std::vector<std::string> titles = window_.PaperTitles();
  // Title fields count papers from 1, the vector from 0: paper 1 takes titles[0]. The map then
  // holds the edit fields and the titles together, so a changed title also makes the document
  // modified.
  for (int k = 1; k <= kPapers; ++k) texts.emplace(PaperTitleField(k), titles[static_cast<std::size_t>(k - 1)]);
  return texts;
}

// Without a document saved_ is empty and would differ from whatever the fields hold, hence the
// first test. Texts are compared, not edits counted, so typing a change and then undoing it by
// hand makes the document unmodified again.
bool TScenarioDocument::Modified() const { return HasDocument() && InputTexts() != saved_; }

// Puts back the start-up texts of inputs and results alike, but leaves path_ and saved_ as they
// are. The caller must set or clear them afterwards, as Open does through SetDocument and New does
// itself.
void TScenarioDocument::ResetFields() {
  for (std::string_view name : kEditFieldNames) {
    QLineEdit* edit = form_.Edit(name);
    edit->setText(QString::fromStdString(DefaultFieldText(name, window_.DecimalSeparator())));
    // setText leaves the cursor at the end, which would scroll a long text so that its start is
    // hidden.
    edit->setCursorPosition(0);
  }
  window_.SetPaperTitles({kPaperNames.begin(), kPaperNames.end()});
  TProgressBar* bar = form_.ProgressBar("ProgressBar1");
  bar->SetMax(50);
  bar->SetPosition(0);
  window_.InsightView().RunStarted();  // no tooltips of a plan these fields did not give
}

// Replaces the fields without asking, so a caller that could lose changes must have MayDiscard()
// return true first.
bool TScenarioDocument::Open(const QString& path) {
  TScenarioParse parsed = ReadScenarioFile(QFile::encodeName(path).toStdString());
  if (!parsed.Ok()) {
    Error(ScenarioOpenFailedText(ProblemText(parsed.problem, TLanguage::Russian)));
    return false;
  }
  // Numbers written with another decimal separator read as the same numbers here.
  ReadUnderSeparator(parsed, window_.DecimalSeparator());
  // Comes before the file's texts, so that a field the file does not name shows its start-up text
  // and not one from the previous document.
  ResetFields();
  // Read after the reset, so papers without a title in the file keep the default one. The titles
  // are gathered here and set together after the loop.
  std::vector<std::string> titles = window_.PaperTitles();
  for (const TScenarioAssignment& assignment : parsed.assignments) {
    // A negative index means the name is not a paper title but an edit field.
    if (const int paper = PaperTitleIndex(assignment.name); paper >= 0) {
      titles[static_cast<std::size_t>(paper)] = assignment.text;
      continue;
    }
    QLineEdit* edit = form_.Edit(assignment.name);
    edit->setText(QString::fromStdString(assignment.text));
    edit->setCursorPosition(0);
  }
  window_.SetPaperTitles(titles);
  // Must follow the last field and title: it takes the fields as they stand for the saved texts,
  // and a text set later would show the document as modified.
  SetDocument(path);
  RememberRecent(path);
  return true;
}

bool TScenarioDocument::OpenArgument(const QStringList& arguments) {
  // Argument 0 is the program itself; arguments after the first file are ignored.
  return arguments.size() > 1 && Open(arguments.at(1));
}

bool TScenarioDocument::SaveTo(const QString& path) {
  // Checked before the file is opened, so an unwritable text costs nothing on disk. The first such
  // field ends the save and is named in the error.
  for (std::string_view name : kInputFieldNames) {
    TScenarioProblem problem;
    problem.reason = UnwritableText(Utf8(form_.Edit(name)->text()));
    if (problem.reason != TScenarioReason::None) {
      Error(ScenarioSaveFailedText(Utf8(path), UnwritableFieldText(name, ReasonText(problem, TLanguage::Russian))));
      return false;
    }
  }
  TMemoryFieldSet fields(window_.DecimalSeparator());
  for (const auto& [name, text] : InputTexts()) fields.SetText(name, text);
  const std::string bytes = WriteScenarioText(fields, window_.DecimalSeparator());

  // Written beside the old file and renamed over it only when complete.
  // Unbuffered, and every write checked: a buffered QSaveFile commits a
  // file cut short by a full disk or a file size limit as if whole.
  QSaveFile file(path);
  bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  // One write may take only part of the bytes: of 1000 it may take 600, and the next round offers
  // the 400 from offset 600. A count of 0 ends the loop as a failure, as -1 does; otherwise a
  // write that makes no progress would repeat forever.
  for (std::size_t done = 0; written && done < bytes.size();) {
    const qint64 count = file.write(bytes.data() + done, static_cast<qint64>(bytes.size() - done));
    written = count > 0;
    if (written) done += static_cast<std::size_t>(count);
  }
  // commit() does the renaming, so it is reached only when the loop has written all bytes.
  written = written && file.commit();
  if (!written) {
    const QString reason = file.errorString();
    file.cancelWriting();
    Error(ScenarioSaveFailedText(Utf8(path), Utf8(reason)));
    return false;
  }
  // Reached only after the commit, so after a failed save under a new name the document keeps its
  // old path and its modified mark.
  SetDocument(path);
  RememberRecent(path);
  return true;
}

void TScenarioDocument::SetDocument(const QString& path) {
  // Kept absolute, so a later change of the working directory does not send the next save
  // elsewhere.
  path_ = QFileInfo(path).absoluteFilePath();
  saved_ = InputTexts();
  UpdateCaption();
}

// The form's own caption until there is a document, a stopped search or
// results of earlier fields to name; then the file and the program's name without the form's spacing, so
// a taskbar shows them.
void TScenarioDocument::UpdateCaption() {
  // A stopped search takes precedence over earlier results; the caption carries one mark at most.
  const std::string mark = window_.PlanState() == TPlanState::Stopped ? StoppedPlanMark()
                           : window_.ShowsEarlierResults()            ? EarlierPlanMark()
                                                                      : std::string();
  const std::string& note = window_.LongSearchNote();
  if (!HasDocument() && mark.empty() && note.empty()) {
    form_.setWindowTitle(baseCaption_);
    return;
  }
  const std::string name = HasDocument() ? Utf8(QFileInfo(path_).fileName()) : std::string();
  form_.setWindowTitle(QString::fromStdString(WindowCaptionText(name, Modified(), mark, note)));
}

// Fields edited without a document pass without a question, because Modified() is false then.
// Choosing to save passes only if SaveTo succeeds, so a failed write keeps the changes in the
// window.
bool TScenarioDocument::MayDiscard() {
  if (!Modified()) return true;
  switch (ask_(QFileInfo(path_).fileName())) {
    case TAnswer::Save: return SaveTo(path_);
    case TAnswer::Discard: return true;
    case TAnswer::Cancel: return false;
  }
  return false;
}

void TScenarioDocument::OpenAsked() {
  // The run is tested first, so no question appears during a calculation. Discarding alone changes
  // nothing: if the file dialog is then cancelled, the edited fields are still there.
  if (window_.Running() || !MayDiscard()) return;
  const QString path = openName_();
  if (!path.isEmpty()) Open(path);
}

void TScenarioDocument::Save() {
  if (HasDocument())
    SaveTo(path_);
  else
    SaveAs();
}

void TScenarioDocument::SaveAs() {
  const QString suggested = HasDocument() ? path_ : Q(kPageFileName);
  const QString path = saveName_(suggested);
  if (!path.isEmpty()) SaveTo(path);
}

void TScenarioDocument::New() {
  if (window_.Running() || !MayDiscard()) return;
  ResetFields();
  // An empty path_ is what HasDocument() takes as no document. It is cleared after the reset,
  // whose field changes update the caption against the old document, so the caption is set once
  // more at the end.
  path_.clear();
  saved_.clear();
  UpdateCaption();
}

void TScenarioDocument::OpenRecent(const QString& path) {
  if (window_.Running() || !MayDiscard()) return;
  if (!QFileInfo::exists(path)) {
    // Removes the exact string, so `path` has to be spelled as RecentFiles() returned it. The
    // window's fields and document stay as they are.
    ForgetRecent(path);
    inform_(RecentScenarioGoneText(Utf8(path)));
    return;
  }
  Open(path);
}

QStringList TScenarioDocument::RecentFiles() const { return Settings().value(kRecentKey).toStringList(); }

void TScenarioDocument::ClearRecentFiles() { Settings().remove(kRecentKey); }

void TScenarioDocument::RememberRecent(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList recent = RecentFiles();
  // Removing before prepending moves a known file to the front without a duplicate. With 8
  // entries, reopening the fifth leaves 8; a new file makes 9, and the oldest drops out.
  recent.removeAll(absolute);
  recent.prepend(absolute);
  while (recent.size() > kRecentLimit) recent.removeLast();
  Settings().setValue(kRecentKey, recent);
}

void TScenarioDocument::ForgetRecent(const QString& path) {
  QStringList recent = RecentFiles();
  recent.removeAll(path);
  Settings().setValue(kRecentKey, recent);
}

void TScenarioDocument::Error(const std::string& text) {
  // An empty function set through SetErrorFunction silences the box; Open and SaveTo still return
  // false.
  if (showError_) showError_(text);
}

// True ends the event here, so an edit field does not insert the file's address; false hands it
// on, which leaves dragging plain text into a field working as usual.
bool TScenarioDocument::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // QDragEnterEvent and QDragMoveEvent both derive from QDropEvent, so one cast serves both
      // cases.
      auto* drag = static_cast<QDropEvent*>(event);
      if (DraggedFile(drag->mimeData()).isEmpty() || window_.Running()) return false;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QString path = DraggedFile(drop->mimeData());
      if (path.isEmpty() || window_.Running()) return false;
      drop->acceptProposedAction();
      // The drop counts as handled even if the user cancels the question or the file fails to
      // open.
      if (MayDiscard()) Open(path);
      return true;
    }
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace gazety
