// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Reference reading of UTF-8, written apart from the code under test: plain
// and slow on purpose. The JSON and scenario-file models and the properties
// build on it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace gazety::model {

// The code point of the well-formed UTF-8 sequence at `text[at]`, and its
// length; nothing for an ill-formed one (overlong forms, surrogates, above
// U+10FFFF, cut short, a stray continuation byte).
struct TCodePoint {
  char32_t value = 0;
  std::size_t length = 0;
};
std::optional<TCodePoint> DecodeUtf8(std::string_view text, std::size_t at);
bool IsUtf8(std::string_view text);

// `text` with every ill-formed byte and every U+FFFD turned into one mark,
// runs of marks merged: two texts compare equal this way when one is the
// other with its ill-formed bytes replaced by U+FFFD, however many per run.
//   "a\xffb" -> "a?b"     "a\xef\xbf\xbd\xef\xbf\xbdb" -> "a?b"
std::u32string ReplacedView(std::string_view text);

}  // namespace gazety::model
