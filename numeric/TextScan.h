// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Character tests shared by the number-text parsers (DecimalInput.cpp,
// IntegerText.cpp); not part of the number-text interface. Only ASCII
// counts: no locale, no other scripts' digits or spaces.
#pragma once

#include <string>
#include <string_view>

namespace gazety {

inline bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// The first position at or after p that is not the space character.
inline const char* SkipSpaces(const char* p, const char* last) noexcept {
  while (p < last && *p == ' ') ++p;
  return p;
}

// The conversion message "'<text>' is not a valid <kind> value", text as typed.
inline std::string NotValidMessage(std::string_view text, std::string_view kind) {
  std::string message(1, '\'');
  message.append(text).append("' is not a valid ").append(kind).append(" value");
  return message;
}

}  // namespace gazety
