// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Scenario documents, the order on paper and on the clipboard, driven
// through the window's own code: open, save, save as, new, recent and drop
// with the files' contents and the caption checked; bad files and failed
// saves changing nothing; each answer to the unsaved-changes question;
// `gazety FILE`; the printed page read back from a PDF.
#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "command/FieldTable.h"
#include "command/ScenarioFile.h"
#include "window/OrderSheet.h"
#include "window/PaperTitles.h"
#include "window/PlanInsightView.h"
#include "window/ProgressBar.h"
#include "window/Unit1.h"

namespace gazety {
namespace {

// Drives a real TForm1 with keystrokes, menus, drops and direct calls, then checks field texts,
// the caption and the bytes on disk. The fixture replaces the dialogs with callbacks that read the
// test's prepared answers and record each question, error and note, so a test sets its answers
// first, acts, and then reads the records. Files live in a temporary folder per test, while the
// recent list is shared by the tests of one process and cleared for each. The waits for a run poll
// up to this many milliseconds and go on as soon as the run is done.
constexpr int kWaitMs = 10000;

// The recent list of each test process goes to a settings folder of its
// own, never the user's, and never one a test running beside it writes.
QTemporaryDir g_settingsHome;
// Initialised before main and after g_settingsHome, which stands above it because objects in one
// source file are constructed in order. The variable exists so that the call runs that early; set
// later, the path could miss settings already opened.
const bool g_settingsHomeSet = qputenv("XDG_CONFIG_HOME", g_settingsHome.path().toLocal8Bit());
// The caption while no document is open. The leading spaces are part of the text and are compared
// exactly.
const QString kCaption = QString::fromUtf8("                                           г а з е т ы ");

// Returns an empty string for a file that cannot be opened, so a missing file compares equal to
// "".
std::string ReadAll(const QString& path) {
  std::ifstream in(QFile::encodeName(path).toStdString(), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Replaces any old contents. The stream closes on return, so the window can read the whole file
// straight away; bytes go out by length, so an embedded NUL is written too.
void WriteAll(const QString& path, const std::string& bytes) {
  std::ofstream out(QFile::encodeName(path).toStdString(), std::ios::binary);
  out << bytes;
}

// Holds one window, its folder, the answers to give and the records of what was asked or reported.
// The callbacks capture this object and read its members when called, so a test can change an
// answer at any moment before the action.
class DocumentWindowTest : public ::testing::Test {
 protected:
  using TAnswer = TScenarioDocument::TAnswer;

  // Can be called again within a test: it then puts a new window in place of the old one, but
  // keeps the folder, its files, the current answer and the records.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    form = std::make_unique<TForm1>();
    // Messages and errors of the window and errors of the document all land in one list, so a
    // single errors.empty() covers the three sources.
    form->SetMessageFunction([this](const std::string& text, const std::string&) { errors.push_back(text); });
    form->SetErrorFunction([this](const std::string& text) { errors.push_back(text); });
    TScenarioDocument* document = form->Document;
    // The list is kept in the settings, which outlive a window; without this, files of an earlier
    // test would show up in the exact comparisons of RecentFiles().
    document->ClearRecentFiles();
    document->SetQuestionFunction([this](const QString& name) {
      questions.push_back(name.toStdString());
      return answer;
    });
    document->SetOpenNameFunction([this] { return nextOpen; });
    // The name the document proposes is ignored; the test's own choice is returned.
    document->SetSaveNameFunction([this](const QString&) { return nextSave; });
    document->SetErrorFunction([this](const std::string& text) { errors.push_back(text); });
    document->SetInformationFunction([this](const std::string& text) { notes.push_back(text); });
    form->show();
    QApplication::setActiveWindow(form.get());
    // Key() sends to the focused widget, and there is one only once the window is active; the next
    // line then makes that widget a known field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->Edit("pok1")->setFocus();
  }

  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  std::string Text(std::string_view name) const { return form->Edit(name)->text().toStdString(); }
  // setText replaces the whole text and emits textChanged but not textEdited, so change tracking
  // is exercised through the former.
  void Type(std::string_view name, const char* text) { form->Edit(name)->setText(QString::fromUtf8(text)); }
  // Goes to the field with the focus, as a user's keystroke would, so a shortcut has to work from
  // inside a line edit.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  }
  // A snapshot for "nothing changed" checks: the texts of the edit fields alone, without paper
  // names or caption.
  std::map<std::string, std::string> AllTexts() const {
    std::map<std::string, std::string> texts;
    for (std::string_view name : kEditFieldNames) texts.emplace(name, Text(name));
    return texts;
  }
  // What the window writes for its fields with `pok1` set to `pok1`.
  static std::string Expected(const std::string& pok1) {
    TMemoryFieldSet fields(",");
    fields.SetText("pok1", pok1);
    // The same writer the window's files are compared with elsewhere, so these comparisons check
    // which texts were saved, not the file format itself.
    return WriteScenarioText(fields, ",");
  }
  // For example, "today.gazety" with modified set gives "today.gazety* — Газеты".
  QString CaptionOf(const char* fileName, bool modified = false) const {
    return QString::fromUtf8(fileName) + (modified ? "*" : "") + QString::fromUtf8(" — Газеты");
  }

  QTemporaryDir dir;
  // Declared after the folder and so destroyed before it: the window is gone when its files are
  // removed.
  std::unique_ptr<TForm1> form;
  // Cancel by default, so a question the test did not expect stops the action instead of losing or
  // writing data.
  TAnswer answer = TAnswer::Cancel;
  QString nextOpen, nextSave;
  std::vector<std::string> questions, errors, notes;
};

// Takes one document through its whole life; each step starts from the file and texts the step
// before it left, so the order of the blocks matters.
TEST_F(DocumentWindowTest, OpenEditSaveSaveAsNew) {
  EXPECT_EQ(form->windowTitle(), kCaption) << "no document yet";
  WriteAll(Path("today.gazety"), "# a note\npok1=0,7\nslu4ij=50\n");
  Type("shtuk1_1", "99");  // gone after the open: unnamed fields are the start-up ones
  nextOpen = Path("today.gazety");
  Key(Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(Text("pok1"), "0,7");
  EXPECT_EQ(Text("slu4ij"), "50");
  EXPECT_EQ(Text("shtuk1_1"), "0");
  EXPECT_EQ(Text("prod1"), DefaultFieldText("prod1", ","));
  EXPECT_EQ(form->windowTitle(), CaptionOf("today.gazety"));
  EXPECT_TRUE(questions.empty()) << "nothing to lose before the open";

  Type("pok1", "0,8");
  EXPECT_EQ(form->windowTitle(), CaptionOf("today.gazety", true));
  // The star must come from comparing the texts with the file's, not from a flag set by the first
  // edit: 0,7 to 0,8 and back to 0,7 is unmodified again.
  Type("pok1", "0,7");
  EXPECT_EQ(form->windowTitle(), CaptionOf("today.gazety")) << "back to the file's texts";
  Type("pok1", "0,9");
  Key(Qt::Key_S, Qt::ControlModifier);
  // Built from the fields alone, so the exact comparison below also fixes that the "# a note" line
  // does not survive a save.
  TMemoryFieldSet saved(",");
  saved.SetText("pok1", "0,9");
  saved.SetText("slu4ij", "50");
  EXPECT_EQ(ReadAll(Path("today.gazety")), WriteScenarioText(saved, ","));
  EXPECT_EQ(form->windowTitle(), CaptionOf("today.gazety"));

  nextSave = Path("copy.gazety");
  Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(ReadAll(Path("copy.gazety")), WriteScenarioText(saved, ","));
  EXPECT_EQ(form->windowTitle(), CaptionOf("copy.gazety"));
  // Newest first: saving under a new name puts the copy ahead of the file it came from.
  EXPECT_EQ(form->Document->RecentFiles(), QStringList({Path("copy.gazety"), Path("today.gazety")}));

  // An edit is needed here, as New would otherwise have nothing to ask about. The question
  // receives the bare file name, not the path.
  Type("pok1", "1");
  answer = TAnswer::Discard;
  Key(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(questions, std::vector<std::string>{"copy.gazety"});
  EXPECT_EQ(form->windowTitle(), kCaption);
  for (std::string_view name : kEditFieldNames) EXPECT_EQ(Text(name), DefaultFieldText(name, ",")) << name;
  EXPECT_EQ(ReadAll(Path("copy.gazety")), WriteScenarioText(saved, ",")) << "discarded, not saved";
  EXPECT_TRUE(errors.empty());
}

TEST_F(DocumentWindowTest, SaveWithoutDocumentAsksForAName) {
  Type("pok1", "0,6");
  nextSave = Path("new.gazety");
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(ReadAll(Path("new.gazety")), Expected("0,6"));
  EXPECT_EQ(form->windowTitle(), CaptionOf("new.gazety"));
  // The CLI reads what the window wrote, and the window what the CLI prints.
  const TScenarioParse parsed = ReadScenarioFile(QFile::encodeName(Path("new.gazety")).toStdString());
  ASSERT_TRUE(parsed.Ok()) << parsed.error;
  // One assignment per input field: the file also spells out the fields left at their start-up
  // texts.
  EXPECT_EQ(parsed.assignments.size(), kInputFieldNames.size());
}

// Each case must give exactly one error, made of a fixed first line, the full path and the reason,
// and must leave the fields, the caption and the recent list alone.
TEST_F(DocumentWindowTest, BadFilesChangeNoField) {
  struct TBadFile {
    const char* name;
    std::string bytes;   // written as the file unless it is a folder or missing
    std::string reason;  // after "<path>"
  };
  // Some inputs sit right at an edge: the NUL case passes its length, 8, because a plain literal
  // would end at the NUL; \xC3 opens a two-byte UTF-8 sequence that the line end breaks off; the
  // large file is one byte over 1 MiB and is otherwise a single comment line.
  const TBadFile cases[] = {
      {"unknown.gazety", "pok1=1\npok4=2\n", ", строка 2: неизвестное поле «pok4»"},
      {"result.gazety", "total=5\n", ", строка 1: «total» — поле результата; задать можно только исходные поля"},
      {"no_equals.gazety", "pok1 1\n", ", строка 1: ожидалась строка ИМЯ=ТЕКСТ"},
      {"twice.gazety", "pok1=1\npok1=2\n", ", строка 2: поле «pok1» задано дважды (впервые в строке 1)"},
      {"utf8.gazety", "pok1=1\nprod1=\xC3\n", ", строка 2: текст не в кодировке UTF-8"},
      {"nul.gazety", std::string("pok1=1\0\n", 8), ", строка 1: нулевой байт"},
      {"large.gazety", std::string(1024 * 1024 + 1, '#'), ": файл больше 1 МиБ"},
      {"folder", "", ": это папка, а не файл"},
      {"missing.gazety", "", ": не удаётся открыть: нет такого файла или папки"},
  };
  // Texts other than the start-up ones, so that a failed open which reset the fields would show up
  // as well as one which applied part of the file, such as the valid first line of
  // "unknown.gazety".
  Type("pok1", "0,55");
  Type("NCount1", "7");
  const auto before = AllTexts();
  for (const TBadFile& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Path(c.name);
    // An empty `bytes` on any other case writes nothing, which is what makes "missing.gazety"
    // missing.
    if (std::string(c.name) == "folder")
      QDir(dir.path()).mkdir("folder");
    else if (!c.bytes.empty())
      WriteAll(path, c.bytes);
    errors.clear();
    EXPECT_FALSE(form->Document->Open(path));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Не удалось открыть сценарий.\n" + path.toStdString() + c.reason);
    EXPECT_EQ(AllTexts(), before);
    EXPECT_EQ(form->windowTitle(), kCaption);
    EXPECT_TRUE(form->Document->RecentFiles().isEmpty());
  }
}

// A save that fails leaves the old file whole, the fields and the document as
// they were, and names the file in the error box.
class FailedSaveTest : public DocumentWindowTest {
 protected:
  // Leaves an open document with an unsaved edit, 0,7 on disk and 0,8 in the window, so both a
  // damaged file and a lost edit can be told apart from the state before.
  void SetUp() override {
    DocumentWindowTest::SetUp();
    WriteAll(Path("kept.gazety"), "pok1=0,7\n");
    ASSERT_TRUE(form->Document->Open(Path("kept.gazety")));
    Type("pok1", "0,8");
    fields = AllTexts();
  }

  // `asUser`: the file-system user the save runs as (this thread only).
  void ExpectFailedSave(const QString& target, const std::string& old, int asUser = -1) {
    errors.clear();
    // setfsuid returns the user it replaces, which is kept for the way back; -1 means that no
    // switch was made.
    const int previousUser = asUser >= 0 ? setfsuid(asUser) : -1;
    const bool saved = form->Document->SaveTo(target);
    // Switched back before any check, so that the reads below and the rest of the test run with
    // the process's own rights.
    if (asUser >= 0) setfsuid(previousUser);
    EXPECT_FALSE(saved);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("Не удалось сохранить сценарий «" + target.toStdString() + "»: ")) << errors[0];
    // `old` is "" for a target that never existed, which is also what ReadAll gives for a missing
    // file.
    EXPECT_EQ(ReadAll(target), old);
    EXPECT_EQ(AllTexts(), fields);
    // Even when the target was another path, the document must stay "kept.gazety" and stay
    // modified.
    EXPECT_EQ(form->windowTitle(), CaptionOf("kept.gazety", true));
  }

  std::map<std::string, std::string> fields;
};

TEST_F(FailedSaveTest, FileSystemFull) {
  // A file size limit stops the write part way, as a full disk does.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // Only the soft limit is lowered; the hard one stays, so the old value can be put back without
  // privileges.
  small.rlim_cur = 64;  // smaller than any scenario file
  // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
  // save can report.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  ExpectFailedSave(Path("kept.gazety"), "pok1=0,7\n");
  // The limit holds for the whole process, so it is lifted as soon as the save is over. A fatal
  // check inside the helper returns from the helper only, so this line is still reached.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.gazety"}) << "no temporary file left";
}

// The folder "gone" is never created, so the save has nowhere to put its file, and "" stands for
// the absent target.
TEST_F(FailedSaveTest, FolderGone) { ExpectFailedSave(Path("gone/new.gazety"), ""); }

TEST_F(FailedSaveTest, ReadOnlyFolder) {
  QDir(dir.path()).mkdir("locked");
  const QString locked = Path("locked/old.gazety");
  WriteAll(locked, "pok1=0,1\n");
  // Others need read and enter rights on both folders: as the substitute user, the save must get
  // as far as "locked" and fail there for lack of write permission, not at the temporary folder,
  // which starts out private to its owner.
  const auto open = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther;
  QFile::setPermissions(dir.path(), open | QFileDevice::WriteOwner);
  // Done after the file is written, since nothing can be created in the folder from here on. Only
  // the folder is locked; the file's own permissions stay as they were.
  QFile::setPermissions(Path("locked"), open);
  // Root writes anywhere; as another user on the file system (this thread
  // only) it meets the folder's permissions like anyone else.
  ExpectFailedSave(locked, "pok1=0,1\n", geteuid() == 0 ? 65534 : -1);
  // Gives the owner write permission back, without which the temporary folder could not be removed
  // with its contents by an ordinary user.
  QFile::setPermissions(Path("locked"), open | QFileDevice::WriteOwner);
}

TEST_F(DocumentWindowTest, UnsavedChangesQuestion) {
  struct TCase {
    const char* name;
    TAnswer answer;
    bool closed;
    std::string file;  // afterwards
  };
  // The file holds 0,7 and the window 0,8 when the question comes, so the file afterwards tells
  // which answer was acted on: only Save brings 0,8 to disk.
  const TCase cases[] = {
      {"save", TAnswer::Save, true, Expected("0,8")},
      {"discard", TAnswer::Discard, true, Expected("0,7")},
      {"cancel", TAnswer::Cancel, false, Expected("0,7")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is kept, so every round saves over the same "asked.gazety" and thereby resets it
    // to 0,7.
    SetUp();  // a fresh window per answer
    const QString path = Path("asked.gazety");
    Type("pok1", "0,7");
    ASSERT_TRUE(form->Document->SaveTo(path));
    Type("pok1", "0,8");
    answer = c.answer;
    // The record outlives the window, so questions of the round before are dropped to count this
    // one alone.
    questions.clear();
    EXPECT_EQ(form->close(), c.closed);
    EXPECT_EQ(questions, std::vector<std::string>{"asked.gazety"});
    EXPECT_EQ(form->isVisible(), !c.closed);
    EXPECT_EQ(ReadAll(path), c.file);
  }
}

// Edits count as unsaved changes only against a document; with none open, closing loses them
// without a question.
TEST_F(DocumentWindowTest, WithoutDocumentClosesWithoutAsking) {
  Type("pok1", "0,8");
  EXPECT_TRUE(form->close());
  EXPECT_TRUE(questions.empty());
}

TEST_F(DocumentWindowTest, RecentScenariosFromTheContextMenu) {
  WriteAll(Path("a.gazety"), "pok1=0,1\n");
  WriteAll(Path("b.gazety"), "pok1=0,2\n");
  ASSERT_TRUE(form->Document->Open(Path("a.gazety")));
  ASSERT_TRUE(form->Document->Open(Path("b.gazety")));
  EXPECT_EQ(form->Document->RecentFiles(), QStringList({Path("b.gazety"), Path("a.gazety")}));

  // The caller owns the returned menu. It is asked for on a field, where a line edit would
  // otherwise offer its own editing menu.
  std::unique_ptr<QMenu> menu(form->Actions->ContextMenu(form->Edit("shtuk2_3")));
  for (const char* action : {"PlanDetailsAction", "OpenScenarioAction", "SaveScenarioAction", "SaveScenarioAsAction",
                             "NewScenarioAction", "CopyOrderAction", "PrintOrderAction"}) {
    // Accepts both ways an action can be in the menu: as a child made for it, or as one owned by
    // Actions and merely listed.
    EXPECT_TRUE(menu->findChild<QAction*>(action) != nullptr ||
                menu->actions().contains(form->Actions->findChild<QAction*>(action)))
        << action;
  }
  auto* recent = menu->findChild<QMenu*>("RecentScenariosMenu");
  ASSERT_NE(recent, nullptr);
  ASSERT_EQ(recent->actions().size(), 2);
  // Entry 1 is the older file, a.gazety, as the newest comes first; its 0,1 in the field shows
  // that the entry opened its own file.
  recent->actions()[1]->trigger();
  EXPECT_EQ(Text("pok1"), "0,1");
  EXPECT_EQ(form->windowTitle(), CaptionOf("a.gazety"));

  // A recent file that is gone is dropped from the list with a message.
  QFile::remove(Path("b.gazety"));
  const auto before = AllTexts();
  // Reported as information, not as an error: the note list grows by one while the error list
  // stays empty.
  form->Document->OpenRecent(Path("b.gazety"));
  EXPECT_EQ(notes.size(), 1u);
  EXPECT_EQ(form->Document->RecentFiles(), QStringList{Path("a.gazety")});
  EXPECT_EQ(AllTexts(), before);
  EXPECT_TRUE(errors.empty());
}

TEST_F(DocumentWindowTest, FileDroppedOnAFieldOpens) {
  WriteAll(Path("dropped.gazety"), "pok2=0,65\n");
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(Path("dropped.gazety"))});
  // The path is offered as text too, as file managers may do. A line edit inserts dropped text by
  // itself, so this makes sure the file address wins.
  data.setText(Path("dropped.gazety"));
  QLineEdit* target = form->Edit("pok2");
  // A drop is preceded by an enter event that the target has to accept, so both are sent to the
  // field in that order.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  EXPECT_EQ(Text("pok2"), "0,65") << "opened, not pasted as text";
  EXPECT_EQ(form->windowTitle(), CaptionOf("dropped.gazety"));
}

TEST_F(DocumentWindowTest, FileNamedOnTheCommandLine) {
  WriteAll(Path("start.gazety"), "slu4ij=40\n");
  // With the program name alone there is nothing to open: the call returns false and leaves the
  // start-up state.
  EXPECT_FALSE(form->Document->OpenArgument({"gazety"}));
  EXPECT_EQ(form->windowTitle(), kCaption);
  for (std::string_view name : kEditFieldNames) EXPECT_EQ(Text(name), DefaultFieldText(name, ",")) << name;
  EXPECT_TRUE(form->Document->OpenArgument({"gazety", Path("start.gazety")}));
  EXPECT_EQ(Text("slu4ij"), "40");
  EXPECT_EQ(form->windowTitle(), CaptionOf("start.gazety"));
}

// The papers renamed: the captions, every text that names a paper, the
// document (only the renamed ones written) and back to the start-up names
// with a new scenario; a name too long for its column is cut short on the
// caption only.
TEST_F(DocumentWindowTest, RenamedPapersAreKeptInTheDocumentAndNamedEverywhere) {
  QLabel* first = form->Label("gazeta_1");
  QLabel* second = form->Label("gazeta_2");
  const QRect firstAtStart = first->geometry(), secondAtStart = second->geometry();
  std::vector<std::string> asked;
  // Stands in for the names dialog: it records the names offered and returns new ones. The second
  // is returned unchanged, so papers 1 and 3 count as renamed and paper 2 does not.
  form->Actions->SetPaperNamesFunction([&](const std::vector<std::string>& names) {
    asked = names;
    return std::optional<std::vector<std::string>>({"Коммерсант", "правда", "Труд"});
  });
  std::unique_ptr<QMenu> menu(form->Actions->ContextMenu(form.get()));
  ASSERT_TRUE(menu->actions().contains(form->Actions->PaperNamesAction));
  form->Actions->PaperNamesAction->trigger();
  EXPECT_EQ(asked, (std::vector<std::string>{"известия", "правда", "SPID-инфо"}));
  EXPECT_EQ(first->text().toStdString(), "Коммерсант");
  EXPECT_EQ(second->geometry(), secondAtStart) << "a paper not renamed keeps its caption as it was";

  QTest::mouseClick(form->Button2, Qt::LeftButton);
  // Waits for the run and for the insight computed after it, so that the tooltip and the copied
  // order are read in their final state.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Running() && !form->PlanInsight->Pending(); }, kWaitMs));
  EXPECT_TRUE(form->Edit("NCount1")->toolTip().startsWith(QString::fromUtf8("Коммерсант — ")));
  Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(QApplication::clipboard()->text().contains(QString::fromUtf8("\nТруд: 20 шт.")));

  nextSave = Path("named.gazety");
  Key(Qt::Key_S, Qt::ControlModifier);
  const std::string written = ReadAll(Path("named.gazety"));
  // Names follow the last field, and only those that differ from the start-up ones are written,
  // hence no gazeta_2 line.
  EXPECT_TRUE(written.ends_with("\ndnej3_6=2\ngazeta_1=Коммерсант\ngazeta_3=Труд\n")) << written;

  form->SetPaperTitles({"Коммерсант", "правда", "Труд!"});
  EXPECT_EQ(form->windowTitle(), CaptionOf("named.gazety", true)) << "a new name is a change to the document";
  answer = TAnswer::Discard;
  Key(Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(form->PaperTitles(), (std::vector<std::string>{"известия", "правда", "SPID-инфо"}));
  EXPECT_EQ(first->geometry(), firstAtStart);
  EXPECT_EQ(ReadAll(Path("named.gazety")), written) << "discarded, not saved";

  ASSERT_TRUE(form->Document->Open(Path("named.gazety")));
  EXPECT_EQ(form->PaperTitles(), (std::vector<std::string>{"Коммерсант", "правда", "Труд"}));
  EXPECT_EQ(form->windowTitle(), CaptionOf("named.gazety"));

  // 31 characters: within the 32 a name may have, but too wide for the caption's column.
  const std::string longName = "Московский комсомолец в Тюмени!";
  form->SetPaperTitles({longName, "правда", "Труд"});
  EXPECT_TRUE(first->text().endsWith(QString::fromUtf8("…"))) << first->text().toStdString();
  EXPECT_LE(first->geometry().right(), form->Label("gazeta_2")->x());
  EXPECT_EQ(first->toolTip().toStdString(), longName);
  EXPECT_EQ(form->PaperTitles()[0], longName) << "the whole name, not the caption's";
  form->SetPaperTitles({"известия", "правда", longName});
  QLabel* third = form->Label("gazeta_3");
  EXPECT_TRUE(third->text().endsWith(QString::fromUtf8("…")));
  // The third caption has no neighbour to stop it, so its limit is the window's width less a
  // margin of 8.
  EXPECT_LE(third->geometry().right(), form->width() - 8) << "the last caption ends within the window";
  EXPECT_TRUE(errors.empty());
}

// The dialog takes only names that can name a paper, and says why not.
TEST_F(DocumentWindowTest, PaperNamesDialogRefusesBlankAndLongNames) {
  TPaperNamesDialog dialog({"известия", "правда", "SPID-инфо"});
  EXPECT_TRUE(dialog.OkButton()->isEnabled());
  // With everything selected, the space replaces the name and leaves a text that is blank but not
  // empty. NameEdit counts from 0, so the message speaks of paper 2.
  dialog.NameEdit(1)->selectAll();
  QTest::keyClick(dialog.NameEdit(1), Qt::Key_Space);
  EXPECT_FALSE(dialog.OkButton()->isEnabled());
  EXPECT_EQ(dialog.findChild<QLabel*>("PaperNamesProblem")->text().toStdString(),
            "«Газета 2»: название газеты не может быть пустым");
  QTest::keyClicks(dialog.NameEdit(1), "Trud");
  EXPECT_TRUE(dialog.OkButton()->isEnabled());
  // Typed key by key, so the field's length limit applies: "SPID-инфо" has 9 characters, which
  // leaves room for 23 of the 40. The " Trud" beside it keeps the space typed earlier.
  QTest::keyClicks(dialog.NameEdit(2), QString(40, QChar('x')));
  EXPECT_EQ(dialog.Names(), (std::vector<std::string>{"известия", " Trud", "SPID-инфо" + std::string(23, 'x')}))
      << "the field takes no more than the 32 characters a name may have";
}

// The order as a sheet to hand over: per paper the copies, the purchase
// price and the amount to pay, the total to pay, the seller and supplier
// lines from the settings; money rounded to two decimals as the insight
// rounds it; the seller's profit section printed or left off; the chart
// drawn as vectors, so the page stays small.
TEST_F(DocumentWindowTest, OrderCopiedAndPrinted) {
  SaveOrderSettings({{"Иванова", "киоск у метро", "+7 900 000-00-00"}, {"Союзпечать", "", ""}, true});
  QTest::mouseClick(form->Button2, Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Running(); }, kWaitMs));
  // The figures below rest on this plan: 20 × 0,5 = 10, 15 × 0,7 = 10,5 and 20 × 1 = 20 make 40,5
  // to pay. Should the plan differ, the test stops here instead of failing on every line of the
  // text.
  ASSERT_EQ(Text("NCount1") + " " + Text("NCount2") + " " + Text("NCount3"), "20 15 20");
  ASSERT_EQ(Text("total"), "37,3920021057129");
  Key(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            "Заказ газет\n"
            "продавец: Иванова, киоск у метро, тел.\u00A0+7 900 000-00-00\n"
            "поставщик: Союзпечать\n"
            "известия: 20 шт. по 0,5 — к оплате 10\n"
            "правда: 15 шт. по 0,7 — к оплате 10,5\n"
            "SPID-инфо: 20 шт. по 1 — к оплате 20\n"
            "итого к оплате: 40,5\n"
            "прибыль за день: известия 10, правда 7,39, SPID-инфо 20; итого 37,39\n");

  // The copied text has been checked by now; only the printed page needs the tool, so the skip
  // comes this late.
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
  const QString pdf = Path("order.pdf");
  int dialogs = 0;
  // Takes the place of the print dialog: it points the printer at a PDF file and returns true, as
  // if the user had accepted.
  form->Actions->SetPrintDialogFunction([&](QPrinter& printer) {
    ++dialogs;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  });
  // Printed at once: the page waits for the run's insight, which is computed
  // off the window's thread once the run ends.
  const auto printed = [&] {
    Key(Qt::Key_P, Qt::ControlModifier);
    // Error output is merged in, so if the PDF is missing or unreadable, the tool's complaint
    // appears in the failure messages.
    const std::string command = "pdftotext -layout '" + pdf.toStdString() + "' - 2>&1";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[4096];
      for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
      pclose(pipe);
    }
    return text;
  };
  const std::string text = printed();
  EXPECT_EQ(dialogs, 1);
  // pdftotext ends each page with a form feed, so their number is the number of pages.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 1) << "one page:\n" << text;
  const std::string year = QDate::currentDate().toString("yyyy").toStdString();
  const std::vector<std::string> wanted = {"Заказ газет",
                                           year,
                                           "продавец: Иванова",
                                           "поставщик: Союзпечать",
                                           "цена за шт.",
                                           "к оплате",
                                           "10,5",
                                           "итого к оплате",
                                           "40,5",
                                           "Для продавца",
                                           "7,39",
                                           "37,39",
                                           "сдано непроданными"};
  for (const std::string& want : wanted) {
    EXPECT_NE(text.find(want), std::string::npos) << want << " in\n" << text;
  }
  // The unrounded values behind 7,39 and 37,39; finding either would mean that the sheet skipped
  // the rounding.
  for (const char* digits : {"7,39200067520142", "37,3920021057129"}) {
    EXPECT_EQ(text.find(digits), std::string::npos) << digits << " in\n" << text;
  }
  // The chart is drawn, not pasted as a picture the size of the page.
  EXPECT_LT(QFileInfo(pdf).size(), 200 * 1024);
  EXPECT_EQ(ReadAll(pdf).find("/Subtype /Image"), std::string::npos);

  // The sheet for the supplier alone: the seller's section left off.
  SaveOrderSettings({{"Иванова", "", ""}, {}, false});
  // Prints over the same file, so the text read back is that of the second sheet alone.
  const std::string supplierOnly = printed();
  EXPECT_NE(supplierOnly.find("итого к оплате"), std::string::npos) << supplierOnly;
  // 37,39 is the total profit, a figure that belongs to the seller's section and must not reach
  // the supplier.
  for (const char* seller : {"Для продавца", "прибыль", "сдано непроданными", "37,39"}) {
    EXPECT_EQ(supplierOnly.find(seller), std::string::npos) << seller << " in\n" << supplierOnly;
  }
}

}  // namespace
}  // namespace gazety
