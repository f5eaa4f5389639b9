// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The two languages a reason is said in: the CLI's English and the
// window's and the page's Russian; the placeholders of a reason's text.
#pragma once

#include <string>
#include <string_view>

namespace gazety {

enum class TLanguage { English, Russian };

// Every {placeholder} in `text` replaced by `value`.
inline void FillPlaceholder(std::string& text, std::string_view placeholder, const std::string& value) {
  for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size())) {
    text.replace(at, placeholder.size(), value);
  }
}

}  // namespace gazety
