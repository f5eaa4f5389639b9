// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The base of our windows: a fixed-size top-level widget built from a form
// description, a declarative table of every control with its name, kind,
// place, size, caption and font, plus the window's own properties and the
// tab order. Controls are found by their name (their objectName).
#pragma once

#include <span>
#include <string_view>

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace gazety {

class TProgressBar;

enum class TControlKind { Label, Edit, Button, ProgressBar };

struct TControlDescription {
  TControlKind kind;
  const char* name;
  int left, top, width, height;
  const char* text;    // caption or start-up text (UTF-8); null for none
  int fontHeight = 0;  // character height in pixels; 0 for the form's font
  bool bold = false;
  // Progress bar only: its range is 0 to this value, at position 0.
  int maximum = 100;
};

struct TFormDescription {
  const char* name;
  const char* caption;  // UTF-8
  int left, top;        // on the screen
  int clientWidth, clientHeight;
  const char* fontName;
  int fontHeight;  // character height in pixels
  std::span<const TControlDescription> controls;
  // First to last; controls that take no focus (the progress bar) may be
  // listed and are passed over by Tab.
  std::span<const char* const> tabOrder;
};

class TForm : public QWidget {
  Q_OBJECT

 public:
  explicit TForm(const TFormDescription& description, QWidget* parent = nullptr);

  QLineEdit* Edit(std::string_view name) const;
  QLabel* Label(std::string_view name) const;
  QPushButton* Button(std::string_view name) const;
  TProgressBar* ProgressBar(std::string_view name) const;

 private:
  QWidget* Control(std::string_view name) const;
  // The named control as a T; throws std::out_of_range naming `kind` when it
  // is missing or of another class.
  template <class T>
  T* ControlAs(std::string_view name, const char* kind) const;
};

}  // namespace gazety
