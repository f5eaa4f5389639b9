// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// UTF-8 well-formedness, the one spelling of it: the table of well-formed
// byte sequences of the Unicode standard (no overlong forms, no surrogates,
// nothing above U+10FFFF, no stray continuation bytes, no cut-off
// sequences). The decimal separator takes the first character of a locale
// setting with it; scenario files check their lines with it.
#pragma once

#include <cstddef>
#include <string_view>

namespace gazety {

// Length of the well-formed UTF-8 sequence at the start of `text` (1 to 4),
// or 0 when `text` is empty or does not start with one.
std::size_t Utf8SequenceLength(std::string_view text);

// True when all of `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

}  // namespace gazety
