// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Included before every source of the WebAssembly build (-include): the
// C++20 library parts the project uses that emscripten 3.1.6's libc++ does
// not have yet, each only where the library lacks it.
#pragma once

#include <version>

#if !defined(__cpp_lib_bit_cast)
#include <type_traits>

namespace std {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif

// The scientific form of a double with `precision` digits after the point,
// from its exact decimal expansion (every double has one, at most 767
// significant digits), rounded half to even as std::to_chars does. Finite
// values only. Compiled everywhere, so the native tests can hold it
// against the host's std::to_chars (tests/LibraryGapsTest.cpp).
#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace gazety::compat {

inline std::to_chars_result ScientificChars(char* first, char* last, double value, int precision) {
  using std::errc;
  if (precision < 0) return {last, errc::value_too_large};
  const std::uint64_t bits = __builtin_bit_cast(std::uint64_t, value);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0x7ff) return {last, errc::value_too_large};  // not written here
  int exp2 = biased == 0 ? -1074 : biased - 1075;
  if (biased != 0) mantissa |= std::uint64_t{1} << 52;

  // value = mantissa * 2^exp2 = digits * 10^shift: the digits are mantissa *
  // 2^exp2 (exp2 >= 0) or mantissa * 5^-exp2 (exp2 < 0), in base 10^9 limbs.
  constexpr int kLimbs = 90;  // 2^1024 and 2^53 * 5^1074 both fit in 810 digits
  if (precision > kLimbs * 9) return {last, errc::value_too_large};
  std::uint32_t limb[kLimbs] = {};
  int used = 0;
  for (std::uint64_t m = mantissa; m != 0; m /= 1000000000) limb[used++] = static_cast<std::uint32_t>(m % 1000000000);
  const auto multiply = [&](std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < used; ++i) {
      const std::uint64_t t = std::uint64_t{limb[i]} * factor + carry;
      limb[i] = static_cast<std::uint32_t>(t % 1000000000);
      carry = t / 1000000000;
    }
    while (carry != 0) {
      limb[used++] = static_cast<std::uint32_t>(carry % 1000000000);
      carry /= 1000000000;
    }
  };
  int shift = 0;
  if (exp2 >= 0) {
    for (; exp2 >= 29; exp2 -= 29) multiply(std::uint32_t{1} << 29);
    if (exp2 > 0) multiply(std::uint32_t{1} << exp2);
  } else {
    shift = exp2;
    for (int k = -exp2; k > 0; k -= 13) {
      std::uint32_t factor = 1;
      for (int j = 0; j < (k < 13 ? k : 13); ++j) factor *= 5;
      multiply(factor);
    }
  }

  char digits[kLimbs * 9 + 1];
  int count = 0;
  for (int i = used - 1; i >= 0; --i) {
    char group[9];
    std::uint32_t v = limb[i];
    for (int j = 8; j >= 0; --j, v /= 10) group[j] = static_cast<char>('0' + v % 10);
    int from = 0;
    if (i == used - 1)
      while (from < 8 && group[from] == '0') ++from;
    for (int j = from; j < 9; ++j) digits[count++] = group[j];
  }
  if (count == 0) digits[count++] = '0';
  int exp10 = value == 0 ? 0 : count - 1 + shift;

  // Keep precision + 1 significant digits, rounding half to even.
  const int keep = precision + 1;
  char out[kLimbs * 9 + 2];
  for (int i = 0; i < keep; ++i) out[i] = i < count ? digits[i] : '0';
  if (count > keep) {
    const char first = digits[keep];
    bool rest = false;
    for (int i = keep + 1; i < count; ++i) rest = rest || digits[i] != '0';
    const bool up = first > '5' || (first == '5' && (rest || ((out[keep - 1] - '0') & 1) != 0));
    if (up) {
      int i = keep - 1;
      for (; i >= 0 && out[i] == '9'; --i) out[i] = '0';
      if (i >= 0) {
        ++out[i];
      } else {
        out[0] = '1';
        ++exp10;
      }
    }
  }

  char text[kLimbs * 9 + 16];
  int n = 0;
  if (negative) text[n++] = '-';
  text[n++] = out[0];
  if (precision > 0) {
    text[n++] = '.';
    for (int i = 1; i < keep; ++i) text[n++] = out[i];
  }
  text[n++] = 'e';
  text[n++] = exp10 < 0 ? '-' : '+';
  const int magnitude = exp10 < 0 ? -exp10 : exp10;
  if (magnitude >= 100) text[n++] = static_cast<char>('0' + magnitude / 100);
  text[n++] = static_cast<char>('0' + magnitude / 10 % 10);
  text[n++] = static_cast<char>('0' + magnitude % 10);
  if (last - first < n) return {last, errc::value_too_large};
  std::memcpy(first, text, static_cast<std::size_t>(n));
  return {first + n, errc{}};
}

}  // namespace gazety::compat

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
// libc++ 13 writes integers only.
namespace std {

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
  if (format != chars_format::scientific) return {last, errc::value_too_large};
  return gazety::compat::ScientificChars(first, last, value, precision);
}

}  // namespace std
#endif
