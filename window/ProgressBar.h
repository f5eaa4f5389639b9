// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// A smooth progress bar with a range of 0 to Max() and a position that always
// lies within it: setting a smaller maximum pulls the position down, a
// position outside the range is clamped. A range of 0 to 0 is allowed and
// shows as a full bar (its position equals its maximum) rather than Qt's busy
// animation.
#pragma once

#include <cstdint>

#include <QProgressBar>

namespace gazety {

class TProgressBar : public QProgressBar {
  Q_OBJECT

 public:
  explicit TProgressBar(QWidget* parent = nullptr);

  std::int32_t Max() const { return max_; }
  std::int32_t Position() const { return position_; }
  void SetMax(std::int32_t maximum);
  void SetPosition(std::int32_t position);

 private:
  void Show();

  std::int32_t max_ = 100;
  std::int32_t position_ = 0;
};

}  // namespace gazety
