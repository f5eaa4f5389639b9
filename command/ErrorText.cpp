// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "command/ErrorText.h"

namespace gazety {

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  // The last character's code: for UTF-8 the last byte of a multi-byte
  // character is >= 0x80, which is above '.', as its code point is.
  if (text.empty() || static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) {
    if (!text.empty()) text.push_back('.');
  }
  return text;
}

std::string ApplicationTitle(std::string_view programPath) {
  const auto slash = programPath.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? programPath : programPath.substr(slash + 1);
  const auto dot = name.find('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  std::string title(name);
  for (std::size_t i = 1; i < title.size(); ++i) {
    if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] - 'A' + 'a');
  }
  return title;
}

}  // namespace gazety
