// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Decimal output: DecimalToText of NumberText.h.
//
// The single is widened to double (exactly) and written by std::to_chars
// with all of its significant digits; those digits are rounded in two steps
// and laid out in plain or scientific form by the rules below.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "numeric/NumberText.h"

namespace gazety {
namespace {

// The output rules: the exact digits are first rounded to
// kFirstRoundingDigits significant digits with ties to even, then to
// kSignificantDigits with a first dropped digit of 5 or more rounding up.
constexpr int kFirstRoundingDigits = 18;
constexpr int kSignificantDigits = 15;

// Decimal exponents (of the leading digit, after rounding) written in
// scientific form: 1E15 and up, below 1E-4.
constexpr int kScientificFromExponent = 15;
constexpr int kPlainDownToExponent = -4;

// Every float has at most 112 significant decimal digits (an odd multiple
// of 2^-149 below 2^24 times that), so 161 digits are its exact expansion.
constexpr int kExactDigits = 161;

// Rounds the significant digits d[0..len) to `keep` digits, returns the new
// length (== keep) and bumps `exp10` when a carry adds a digit. With
// `tiesToEven` an exact half goes to the even neighbour, otherwise a first
// dropped digit of 5 or more rounds the magnitude up.
int RoundDigits(char* d, int len, int keep, bool tiesToEven, int& exp10) {
  if (len <= keep) return len;
  bool up = d[keep] > '5' || (d[keep] == '5' && !tiesToEven);
  if (d[keep] == '5' && tiesToEven) {
    bool beyond = false;
    for (int i = keep + 1; i < len; ++i) beyond = beyond || d[i] != '0';
    up = beyond || ((d[keep - 1] - '0') & 1);
  }
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d[i] == '9') d[i--] = '0';
    if (i >= 0) {
      ++d[i];
    } else {  // 99...9 became 100...0
      d[0] = '1';
      ++exp10;
    }
  }
  return keep;
}

}  // namespace

std::string DecimalToText(float value, std::string_view separator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";

  char text[kExactDigits + 16];
  const auto r = std::to_chars(text, text + sizeof text, std::fabs(static_cast<double>(value)),
                               std::chars_format::scientific, kExactDigits - 1);
  // text: "d.ddd...e[+-]xx"
  char d[kExactDigits];
  d[0] = text[0];
  std::memcpy(d + 1, text + 2, kExactDigits - 1);
  const char* e = text + kExactDigits + 1;  // 'e'
  int exp10 = 0;
  std::from_chars(e + 1 + (e[1] == '+'), r.ptr, exp10);

  int len = RoundDigits(d, kExactDigits, kFirstRoundingDigits, /*tiesToEven=*/true, exp10);
  len = RoundDigits(d, len, kSignificantDigits, /*tiesToEven=*/false, exp10);
  while (len > 1 && d[len - 1] == '0') --len;

  std::string out;
  if (value < 0) out += '-';
  if (exp10 >= kScientificFromExponent || exp10 < kPlainDownToExponent) {
    out += d[0];
    if (len > 1) {
      out += separator;
      out.append(d + 1, len - 1);
    }
    out += 'E';
    out += IntegerToText(exp10);
  } else if (exp10 >= 0) {
    const int whole = exp10 + 1;
    out.append(d, std::min(len, whole));
    if (len < whole) out.append(whole - len, '0');
    if (len > whole) {
      out += separator;
      out.append(d + whole, len - whole);
    }
  } else {
    out += '0';
    out += separator;
    out.append(-exp10 - 1, '0');
    out.append(d, len);
  }
  return out;
}

}  // namespace gazety
