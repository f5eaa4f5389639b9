// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "window/ProgressBar.h"

#include <algorithm>

namespace gazety {

TProgressBar::TProgressBar(QWidget* parent) : QProgressBar(parent) {
  setTextVisible(false);
  setFocusPolicy(Qt::NoFocus);
  Show();
}

void TProgressBar::SetMax(std::int32_t maximum) {
  // Needs the new max_: at position 80, a maximum of 50 gives position 50, and a maximum of -5
  // counts as 0 and gives 0.
  max_ = std::max<std::int32_t>(maximum, 0);
  position_ = std::min(position_, max_);
  Show();
}

void TProgressBar::SetPosition(std::int32_t position) {
  position_ = std::clamp<std::int32_t>(position, 0, max_);
  Show();
}

void TProgressBar::Show() {
  if (max_ == 0) {
    // Only the base widget gets 1 of 1; max_ and position_ stay 0, so Position() still equals
    // Max().
    setRange(0, 1);
    setValue(1);
  } else {
    setRange(0, max_);
    setValue(position_);
  }
}

}  // namespace gazety
