// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The two languages a reason is said in: the CLI's English and the
// window's and the page's Russian; the placeholders of a reason's text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gazety {

enum class TLanguage { English, Russian };

// One row of a table of reasons: the reason and its two texts. A table
// lists every reason once, in the order of its enumeration (RowsInOrder).
template <typename TReason>
struct TReasonTexts {
  TReason reason;
  std::string_view english;
  std::string_view russian;
};

template <typename TReason, std::size_t N>
constexpr bool RowsInOrder(const TReasonTexts<TReason> (&rows)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (static_cast<std::size_t>(rows[i].reason) != i) return false;
  }
  return true;
}

// Every {placeholder} in `text` replaced by `value`.
inline void FillPlaceholder(std::string& text, std::string_view placeholder, const std::string& value) {
  for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
}

}  // namespace gazety
