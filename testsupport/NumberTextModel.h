// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Reference models of the number texts (decimal input, whole-number input,
// decimal output), written apart from numeric/ so that the fuzz properties
// compare two independent readings of the same rules.
// They favour plainness over speed: byte-at-a-time state machines, and exact
// big-integer arithmetic where the library rounds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gazety::model {

// Decimal input, split into what the text says. `accepted` is the grammar
// alone; whether the magnitude fits the extended range is a question of
// value (see CheckDecimalValue).
//   "  -12,50e1 " (sep ",") -> accepted, negative, digits "125", exponent 0
//   ","                      -> accepted, digits ""  (zero)
//   "1 000"                  -> not accepted
struct TDecimalText {
  bool accepted = false;
  bool negative = false;
  std::string digits;         // significant digits, no leading or trailing zeros ("" = zero)
  std::int64_t exponent = 0;  // value = digits x 10^exponent (clamped far beyond any range)
};
TDecimalText ReadDecimalText(std::string_view text, std::string_view separator);

// What a correct reader must do with an accepted text.
enum class TDecimalVerdict {
  Value,     // accepted; the value must be the decimal rounded to nearest extended
  Overflow,  // rejected: the magnitude rounds beyond the largest extended value
};
TDecimalVerdict DecimalVerdict(const TDecimalText& text);

// Empty when `value` is the correctly rounded (ties to even) extended value of
// `text`, with the text's sign (also for zero); otherwise a description of
// the difference. Exact for every accepted text.
std::string CheckDecimalValue(const TDecimalText& text, long double value);

// Whole-number input: accepted or not, and the value.
//   " -12" -> -12    "$FFFFFFFF" -> -1    "0x000000010" -> 16    "12 " -> rejected
struct TIntegerText {
  bool accepted = false;
  std::int32_t value = 0;
};
TIntegerText ReadIntegerText(std::string_view text);

// Decimal output of a single, from its exact decimal expansion: rounded to 18
// significant digits (ties to even), then to 15 (a 16th digit of 5 or more
// rounds up), trailing zeros dropped, scientific form from 1E15 up and below
// 1E-4. Only finite values.
//   0.1f -> "0,100000001490116"     1e-5f -> "9,99999974737875E-6"
std::string DecimalTextOf(float value, std::string_view separator);

}  // namespace gazety::model
