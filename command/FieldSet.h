// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The window's fields as the Calculate command sees them: named texts, the
// progress bar, and the message box. The window binds them to its controls;
// the CLI and the tests use `TMemoryFieldSet`.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace gazety {

class TFieldSet {
 public:
  virtual ~TFieldSet() = default;
  virtual std::string Text(std::string_view name) const = 0;
  virtual void SetText(std::string_view name, const std::string& text) = 0;
  virtual void SetProgressMax(std::int32_t maximum) = 0;
  virtual void SetProgressPosition(std::int32_t position) = 0;
  // A modal message box with the error icon and one OK button.
  virtual void ShowMessage(const std::string& text, const std::string& caption) = 0;
};

// Fields held in memory, starting from the window's state at start-up: every
// edit field with its default text, progress maximum 50 and position 0.
class TMemoryFieldSet : public TFieldSet {
 public:
  explicit TMemoryFieldSet(std::string_view separator);

  std::string Text(std::string_view name) const override;
  void SetText(std::string_view name, const std::string& text) override;
  void SetProgressMax(std::int32_t maximum) override { progressMax_ = maximum; }
  void SetProgressPosition(std::int32_t position) override { progressPosition_ = position; }
  void ShowMessage(const std::string& text, const std::string& caption) override;

  std::int32_t ProgressMax() const { return progressMax_; }
  std::int32_t ProgressPosition() const { return progressPosition_; }
  // The last message shown (empty when none) and how many were shown.
  const std::string& MessageText() const { return messageText_; }
  const std::string& MessageCaption() const { return messageCaption_; }
  int MessageCount() const { return messageCount_; }

 private:
  std::map<std::string, std::string, std::less<>> texts_;
  std::int32_t progressMax_ = 50;
  std::int32_t progressPosition_ = 0;
  std::string messageText_;
  std::string messageCaption_;
  int messageCount_ = 0;
};

}  // namespace gazety
