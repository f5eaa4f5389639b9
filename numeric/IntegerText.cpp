// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Whole-number texts: ParseInteger, IntegerFromText and IntegerToText of
// NumberText.h. Decimal digits are summed in 64 bits with a cap just above
// the 32-bit range, hexadecimal ones collected as 32 bits, so a text of any
// length is read in one pass without overflow.
#include <algorithm>
#include <charconv>

#include "numeric/Exceptions.h"
#include "numeric/NumberText.h"
#include "numeric/TextScan.h"

namespace gazety {
namespace {

// Significant digits a hexadecimal number may have: 32 bits.
constexpr int kMaxHexDigits = 8;

// The value of a hexadecimal digit, or -1.
int HexDigit(char c) noexcept {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

TParseResult ParseInteger(const char* first, const char* last, std::int32_t& value) noexcept {
  value = 0;
  const char* p = SkipSpaces(first, last);

  const char* hex = nullptr;
  if (p < last && (*p == '$' || *p == 'x' || *p == 'X'))
    hex = p + 1;
  else if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
    hex = p + 2;

  if (hex) {
    p = hex;
    std::uint32_t bits = 0;
    int significant = 0;
    for (int d; p < last && (d = HexDigit(*p)) >= 0; ++p) {
      if (significant == 0 && d == 0) continue;
      if (++significant <= kMaxHexDigits) bits = bits << 4 | std::uint32_t(d);
    }
    if (p == hex) return {first, std::errc::invalid_argument};
    if (significant > kMaxHexDigits) return {p, std::errc::result_out_of_range};
    value = static_cast<std::int32_t>(bits);  // two's complement
    return {p, std::errc()};
  }

  bool negative = false;
  if (p < last && (*p == '+' || *p == '-')) negative = *p++ == '-';
  const char* const digits = p;
  std::int64_t magnitude = 0;
  constexpr std::int64_t kLimit = std::int64_t(1) << 31;  // magnitude of INT32_MIN
  for (; p < last && IsDigit(*p); ++p) magnitude = std::min(magnitude * 10 + (*p - '0'), kLimit + 1);
  if (p == digits) return {first, std::errc::invalid_argument};
  if (magnitude > (negative ? kLimit : kLimit - 1)) return {p, std::errc::result_out_of_range};
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return {p, std::errc()};
}

std::int32_t IntegerFromText(std::string_view text) {
  std::int32_t value = 0;
  const char* const end = text.data() + text.size();
  const auto r = ParseInteger(text.data(), end, value);
  if (r.ec != std::errc() || r.ptr != end) throw EConvertError(NotValidMessage(text, "integer"));
  return value;
}

std::string IntegerToText(std::int32_t value) {
  char buffer[16];  // "-2147483648" and room to spare
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

}  // namespace gazety
