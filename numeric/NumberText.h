// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Number texts of the window's edit fields: reading decimals and whole
// numbers, writing whole numbers and decimals. Nothing here reads the C
// locale; the decimal separator (one UTF-8 character, e.g. "," or ".") is
// always passed in.
//
// Implemented in DecimalInput.cpp (on the stack-only big integer of
// BigInteger.h), IntegerText.cpp and DecimalOutput.cpp.
//
// The throwing functions raise `EConvertError` with the exact messages
//   "'<text>' is not a valid floating point value"
//   "'<text>' is not a valid integer value"
// where <text> is the field's text exactly as typed.
//
// The `Parse*` functions are `from_chars`-shaped: they never throw and never
// allocate; they report the value, where parsing stopped and an error code.
// A whole field is accepted only when `ptr == last` and `ec == std::errc()`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "numeric/Extended.h"

namespace gazety {

struct TParseResult {
  const char* ptr;  // first character not consumed
  std::errc ec;     // std::errc() on success, invalid_argument or
                    // result_out_of_range otherwise
};

// Decimal input. Grammar: spaces* sign? mantissa exponent? spaces*, where the
// mantissa is digits with at most one separator (either side may be empty, a
// lone separator reads as zero) and the exponent is "E"/"e", a sign? and
// digits?. The value is the decimal rounded to nearest extended; a magnitude
// beyond the extended range is rejected, one below it reads as (signed) zero.
// A mantissa needs at least one digit or the separator; the exponent digits
// may be of any length.
//   "0,5" (sep ",")  -> 0.5        " -1,25E2 " -> -125
//   ","              -> 0          "1e"        -> 1
//   "-,"             -> -0         "1e-99999"  -> 0
//   "0,5" (sep ".")  -> rejected   "1 000"     -> rejected
//   "E5"             -> rejected   "1e5000"    -> out of range
TParseResult ParseDecimal(const char* first, const char* last, std::string_view separator, TExtended& value) noexcept;
TExtended DecimalFromText(std::string_view text, std::string_view separator);

// Whole-number input. Grammar: spaces* ( sign? decdigits | hexprefix hexdigits ),
// hexprefix one of "$", "x", "X", "0x", "0X"; decimal values must lie in the
// signed 32-bit range, hexadecimal ones have at most eight significant digits
// and are taken as two's complement. No trailing spaces.
//   " -12" -> -12       "$FFFFFFFF" -> -1      "0x10" -> 16
//   "12 "  -> rejected  "-$1"       -> rejected "0x" -> rejected
TParseResult ParseInteger(const char* first, const char* last, std::int32_t& value) noexcept;
std::int32_t IntegerFromText(std::string_view text);

// Whole-number output: plain decimal, "-" for negatives.
//   -42 -> "-42"        0 -> "0"
std::string IntegerToText(std::int32_t value);

// Decimal output of a single value: the exact value rounded to 18 significant
// digits (ties to even), then to 15 (a 16th digit of 5 or more rounds the
// magnitude up); trailing zeros dropped; scientific form ("E", "-" only for
// negative exponents) when that rounded magnitude is from 1E15 up or below
// 1E-4; zero and -0 give "0". Non-finite values, which no field can produce,
// give "NAN", "INF" and "-INF".
//   0.1f (sep ",")      -> "0,100000001490116"
//   7.39200067520142f   -> "7,39200067520142"
//   1e15f               -> "999999986991104"      (the single lies below 1E15)
//   1e16f               -> "1,00000002725642E16"
//   1e-5f               -> "9,99999974737875E-6"
//   -12.5f              -> "-12,5"
//   -0.0f               -> "0"
std::string DecimalToText(float value, std::string_view separator);

}  // namespace gazety
