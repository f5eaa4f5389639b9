// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The user's decimal separator, read from the C library's locale data
// without touching the process locale (LC_NUMERIC of the environment).
// The window reads Qt's locale instead; both reduce the setting the same way:
// its first character, or "." when it cannot be read.
//
//   FirstCharacter("٫x") -> "٫"     FirstCharacter("") -> "."
#pragma once

#include <string>
#include <string_view>

namespace gazety {

// The first UTF-8 character of `setting`, or "." when it is empty, starts
// with a NUL byte or does not start with a well-formed UTF-8 sequence
// (overlong forms, surrogates, code points above U+10FFFF, stray
// continuation bytes and cut-off sequences are not).
std::string FirstCharacter(std::string_view setting);

// The decimal point of the environment's LC_NUMERIC locale (reduced by
// FirstCharacter), or "." where it cannot be read.
std::string EnvironmentDecimalSeparator();

}  // namespace gazety
