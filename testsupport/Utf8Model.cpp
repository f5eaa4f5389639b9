// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "testsupport/Utf8Model.h"

namespace gazety::model {

namespace {

unsigned Byte(std::string_view text, std::size_t at) { return static_cast<unsigned char>(text[at]); }

}  // namespace

// `at` must be below `text.size()`, since the lead byte is read unchecked; both callers' loop
// conditions ensure it.
std::optional<TCodePoint> DecodeUtf8(std::string_view text, std::size_t at) {
  const unsigned lead = Byte(text, at);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) return TCodePoint{lead, 1};
  if ((lead & 0xE0) == 0xC0)
    length = 2, value = lead & 0x1F;
  else if ((lead & 0xF0) == 0xE0)
    length = 3, value = lead & 0x0F;
  else if ((lead & 0xF8) == 0xF0)
    length = 4, value = lead & 0x07;
  else
    return std::nullopt;  // a continuation byte or 0xF8..0xFF
  // Has to come before the loop, which reads up to `text[at + length - 1]`.
  if (at + length > text.size()) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned b = Byte(text, at + k);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    // Each continuation byte adds six low bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    value = (value << 6) | (b & 0x3F);
  }
  // The shortest form only, no surrogates, nothing beyond U+10FFFF.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // Indexed by length: C0 80 decodes to 0 in two bytes, below 0x80, so it is refused.
  if (value < kSmallest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return std::nullopt;
  return TCodePoint{value, length};
}

bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto cp = DecodeUtf8(text, at);
    if (!cp) return false;
    at += cp->length;
  }
  return true;
}

std::u32string ReplacedView(std::string_view text) {
  constexpr char32_t kMark = U'?';
  std::u32string out;
  for (std::size_t at = 0; at < text.size();) {
    const auto cp = DecodeUtf8(text, at);
    const char32_t c = cp && cp->value != 0xFFFD ? cp->value : kMark;
    // An ill-formed sequence advances one byte only, so a valid character inside it survives: E2
    // 82 41 gives "?A".
    at += cp ? cp->length : 1;
    if (c == kMark && !out.empty() && out.back() == kMark) continue;
    out.push_back(c);
  }
  return out;
}

}  // namespace gazety::model
