// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The main window with its sales journal window for a test: the journal
// opened with Ctrl+J, its error boxes going to the fixture's list and its
// question about unsaved days answered «discard»; journal files written
// into a scratch folder. Header-only (Qt), for the window tests alone.
#pragma once

#include <fstream>
#include <string>

#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include "testsupport/FormFixture.h"
#include "window/JournalWindow.h"

namespace gazety::test_support {

class TJournalWindowFixture : public TFormFixture {
 protected:
  // The journal window Ctrl+J opens, or nullptr where none opened.
  TJournalWindow* OpenJournalWithKey() {
    QTest::keyClick(form.get(), Qt::Key_J, Qt::ControlModifier);
    TJournalWindow* journal = form->Actions->Journal();
    if (journal == nullptr) return nullptr;
    journal->SetErrorFunction([this](const std::string& text) { errors.push_back(text); });
    journal->SetAskFunction([] { return static_cast<int>(QMessageBox::Discard); });
    return journal;
  }
  // Writes `text` to the file `name` in the scratch folder; gives its path.
  std::string Write(const char* name, const std::string& text) {
    const std::string path = dir.filePath(name).toStdString();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  QTemporaryDir dir;
};

}  // namespace gazety::test_support
