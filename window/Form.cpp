// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "window/Form.h"

#include <stdexcept>
#include <string>

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include "window/ProgressBar.h"

namespace gazety {

namespace {

// "MS Sans Serif" is rarely installed here: prefer faces with its metrics
// (the control sizes were laid out for it) before the system's own choice.
void SubstituteFonts() {
  static const bool done = [] {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Nimbus Sans"), QStringLiteral("Liberation Sans"),
                                QStringLiteral("Arial"), QStringLiteral("DejaVu Sans Condensed")});
    return true;
  }();
  (void)done;
}

// A label is at least as wide as its caption in the font actually used, as
// an auto-sized label is; with the intended face it keeps its given size.
void FitLabel(QLabel* label) {
  const int needed = QFontMetrics(label->font()).horizontalAdvance(label->text());
  if (needed > label->width()) label->resize(needed, label->height());
}

QFont ControlFont(const QFont& formFont, const TControlDescription& control) {
  QFont font = formFont;
  if (control.fontHeight > 0) font.setPixelSize(control.fontHeight);
  font.setBold(control.bold);
  return font;
}

QWidget* MakeControl(const TControlDescription& control, QWidget* parent) {
  const QString text = control.text != nullptr ? QString::fromUtf8(control.text) : QString();
  switch (control.kind) {
    case TControlKind::Label: {
      auto* label = new QLabel(text, parent);
      // Captions such as "прибыль <max>" are plain text, never markup.
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      return label;
    }
    case TControlKind::Edit: {
      auto* edit = new QLineEdit(text, parent);
      edit->setFrame(false);
      return edit;
    }
    case TControlKind::Button: return new QPushButton(text, parent);
    case TControlKind::ProgressBar: {
      auto* bar = new TProgressBar(parent);
      bar->SetMax(control.maximum);
      bar->SetPosition(0);
      return bar;
    }
  }
  throw std::logic_error("unknown control kind");
}

}  // namespace

TForm::TForm(const TFormDescription& description, QWidget* parent) : QWidget(parent) {
  setObjectName(QString::fromUtf8(description.name));
  setWindowTitle(QString::fromUtf8(description.caption));

  SubstituteFonts();
  QFont font(QString::fromUtf8(description.fontName));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(description.fontHeight);
  setFont(font);

  // The background of button faces.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  setPalette(palette);
  setAutoFillBackground(true);

  for (const TControlDescription& control : description.controls) {
    QWidget* widget = MakeControl(control, this);
    widget->setObjectName(QString::fromUtf8(control.name));
    widget->setGeometry(control.left, control.top, control.width, control.height);
    widget->setFont(ControlFont(font, control));
    if (auto* label = qobject_cast<QLabel*>(widget)) FitLabel(label);
  }

  QWidget* previous = nullptr;
  for (const char* name : description.tabOrder) {
    QWidget* widget = Control(name);
    if (widget->focusPolicy() == Qt::NoFocus) continue;
    if (previous != nullptr) setTabOrder(previous, widget);
    previous = widget;
  }

  // Fixed single border: the client area cannot be resized.
  setFixedSize(description.clientWidth, description.clientHeight);
  move(description.left, description.top);
}

QWidget* TForm::Control(std::string_view name) const {
  auto* widget = findChild<QWidget*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())),
                                     Qt::FindDirectChildrenOnly);
  if (widget == nullptr) throw std::out_of_range("no control named " + std::string(name));
  return widget;
}

template <class T>
T* TForm::ControlAs(std::string_view name, const char* kind) const {
  auto* control = qobject_cast<T*>(Control(name));
  if (control == nullptr) throw std::out_of_range(std::string("no ") + kind + " named " + std::string(name));
  return control;
}

QLineEdit* TForm::Edit(std::string_view name) const { return ControlAs<QLineEdit>(name, "edit"); }
QLabel* TForm::Label(std::string_view name) const { return ControlAs<QLabel>(name, "label"); }
QPushButton* TForm::Button(std::string_view name) const { return ControlAs<QPushButton>(name, "button"); }
TProgressBar* TForm::ProgressBar(std::string_view name) const { return ControlAs<TProgressBar>(name, "progress bar"); }

}  // namespace gazety
