// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "window/PaperTitles.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "command/PaperTitles.h"
#include "words/ScenarioReason.h"
#include "numeric/NumberText.h"
#include "window/Form.h"
#include "words/PaperNames.h"
#include "words/WindowText.h"

namespace gazety {

namespace {

// The whole name of a caption shortened to fit, kept beside its text.
constexpr const char* kWholeName = "gazetyPaperName";
// Room for a caption: its paper's column, less the gap before the next.
constexpr int kColumnWidth = 168;
// Pixels kept free between the last caption and the window's right edge.
constexpr int kEdgeGap = 8;

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }

}  // namespace

// The stored whole name goes first, since the text on the label may be cut short with "…". A
// caption never renamed has no such property, and its text is the name.
std::vector<std::string> PaperTitlesOn(const TForm& form) {
  std::vector<std::string> names;
  for (int k = 1; k <= kPapers; ++k) {
    const QLabel* label = form.Label(PaperTitleField(k));
    const QVariant whole = label->property(kWholeName);
    names.push_back((whole.isValid() ? whole.toString() : label->text()).toStdString());
  }
  return names;
}

// Counts papers from 0 while the field names count from 1, hence the + 1.
void ShowPaperTitle(TForm& form, int paper, const std::string& name) {
  QLabel* label = form.Label(PaperTitleField(paper + 1));
  // The start-up size, taken before the first change.
  if (!label->property("gazetyStartWidth").isValid()) label->setProperty("gazetyStartWidth", label->width());
  const QString text = QString::fromStdString(name);
  label->setProperty(kWholeName, text);
  // The start-up name gets its first width back instead of a measured one, and no tooltip, so
  // renaming there and back leaves no trace on the window.
  if (name == kPaperNames[static_cast<std::size_t>(paper)]) {
    label->setText(text);
    label->resize(label->property("gazetyStartWidth").toInt(), label->height());
    label->setToolTip(QString());
    return;
  }
  // The last column ends at the window's edge.
  const int room = std::min(kColumnWidth, label->parentWidget()->width() - label->x() - kEdgeGap);
  // Measured with the label's own font, since the cut depends on it. Two pixels are held back for
  // the text and added again to the width: a caption at x = 400 in a parent 540 wide has room for
  // 132, so its text is cut at 130.
  const QFontMetrics metrics(label->font());
  const QString shown = metrics.elidedText(text, Qt::ElideRight, room - 2);
  label->setText(shown);
  label->resize(std::min(room, metrics.horizontalAdvance(shown) + 2), label->height());
  label->setToolTip(shown == text ? QString() : text);
}

TPaperNamesDialog::TPaperNamesDialog(const std::vector<std::string>& names, QWidget* parent) : QDialog(parent) {
  setObjectName("PaperNamesDialog");
  setWindowTitle(Q(kPaperNamesCaption));
  setMinimumWidth(340);
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  for (int k = 0; k < kPapers; ++k) {
    // With fewer names than papers, the remaining fields start empty.
    auto* edit = new QLineEdit(QString::fromStdString(k < static_cast<int>(names.size()) ? names[k] : ""), this);
    edit->setObjectName(QStringLiteral("PaperName%1").arg(k + 1));
    edit->setMaxLength(static_cast<int>(kPaperTitleLimit));
    edits_[static_cast<std::size_t>(k)] = edit;
    form->addRow(Q(kPaperNameLabel) + " " + QString::fromStdString(IntegerToText(k + 1)) + ":", edit);
    // Connected after the first text is set, so Check does not run before problem_ and ok_ exist.
    connect(edit, &QLineEdit::textChanged, this, &TPaperNamesDialog::Check);
  }
  layout->addLayout(form);
  problem_ = new QLabel(this);
  problem_->setObjectName("PaperNamesProblem");
  problem_->setWordWrap(true);
  layout->addWidget(problem_);
  auto* note = new QLabel(Q(kPaperNamesNote), this);
  note->setWordWrap(true);
  layout->addWidget(note);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // Judges the names the dialog opens with; by now both the label and the OK button it changes are
  // set.
  Check();
}

// Returns the text exactly as typed, the same text Check judged; paper 1 comes first.
std::vector<std::string> TPaperNamesDialog::Names() const {
  std::vector<std::string> names;
  for (const QLineEdit* edit : edits_) names.push_back(edit->text().toStdString());
  return names;
}

// Runs on each change in a field. The loop stops at the first name with a problem, so one reason
// shows at a time, naming its field by number.
void TPaperNamesDialog::Check() {
  std::string reason;
  for (int k = 0; k < kPapers && reason.empty(); ++k) {
    TScenarioProblem problem;
    problem.reason = PaperTitleProblem(edits_[static_cast<std::size_t>(k)]->text().toStdString());
    problem.name = std::string(kPaperNameLabel) + " " + IntegerToText(k + 1);
    if (problem.reason != TScenarioReason::None) reason = ReasonText(problem, TLanguage::Russian);
  }
  problem_->setText(QString::fromStdString(reason));
  // Hidden when there is nothing to say, so that the empty label takes no room in the layout.
  problem_->setVisible(!reason.empty());
  ok_->setEnabled(reason.empty());
}

}  // namespace gazety
