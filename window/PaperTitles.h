// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The papers' names on the main window: the captions gazeta_1 to gazeta_3,
// which the seller may rename («Названия газет…»). Every window text that
// names a paper (tooltips, the details window, the order, the journal)
// reads them here; scenario documents keep them (command/PaperTitles.h).
//
// A caption of its start-up name keeps its start-up place and size, so the
// window looks as it always did; a new name gets the width it needs within
// its paper's column, cut short with "…" beyond it (the whole name then in
// its tooltip).
#pragma once

#include <array>
#include <string>
#include <vector>

#include <QDialog>

#include "engine/Scenario.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace gazety {

class TForm;

// The three names as the captions hold them, paper 1 first.
std::vector<std::string> PaperTitlesOn(const TForm& form);

// Renames paper `paper` (0-based) on `form`; `name` must be one that
// PaperTitleProblem takes.
void ShowPaperTitle(TForm& form, int paper, const std::string& name);

// The dialog that renames the papers: one field per paper, OK only while
// every name can be one (the reason shown under the fields otherwise).
class TPaperNamesDialog : public QDialog {
  Q_OBJECT

 public:
  TPaperNamesDialog(const std::vector<std::string>& names, QWidget* parent = nullptr);

  std::vector<std::string> Names() const;
  QLineEdit* NameEdit(int paper) const { return edits_[static_cast<std::size_t>(paper)]; }
  QPushButton* OkButton() const { return ok_; }

 private:
  void Check();

  std::array<QLineEdit*, kPapers> edits_{};
  QLabel* problem_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace gazety
