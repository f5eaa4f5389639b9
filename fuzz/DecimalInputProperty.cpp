// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Decimal input against its model: accepted exactly when the grammar says
// so and the magnitude fits the extended range, then the correctly rounded
// value; otherwise the conversion message. ParseDecimal and DecimalFromText
// agree on every text.
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

#include "testsupport/LongDoubleBridge.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/NumberReading.h"
#include "testsupport/NumberTextModel.h"
#include "fuzz/PropertySupport.h"
#include "numeric/NumberText.h"

namespace gazety::fuzz {

namespace {

// Formats the ten value bytes of an x87 long double for failure messages. Memory holds the lowest
// byte first, so the loop runs from byte 9 down to 0 and the sign and exponent lead: 1.0 gives
// 0x3fff8000000000000000. Bytes past the tenth are padding and are left out.
std::string LongDoubleBits(TExtended extended) {
  const long double v = ToLongDouble(extended);
  unsigned char bytes[10];
  std::memcpy(bytes, &v, sizeof bytes);
  std::string out = "0x";
  const char* hex = "0123456789abcdef";
  for (int i = 9; i >= 0; --i) {
    out.push_back(hex[bytes[i] >> 4]);
    out.push_back(hex[bytes[i] & 15]);
  }
  return out;
}

// The signbit test is needed because == treats +0 and -0 as equal, while the two readers must
// agree on the sign of zero too.
bool SameExtended(TExtended x, TExtended y) {
  const long double a = ToLongDouble(x), b = ToLongDouble(y);  // exact; parsed values are never NaN
  return a == b && std::signbit(a) == std::signbit(b);
}

}  // namespace

void CheckDecimalInput(const std::uint8_t* data, std::size_t size) {
  // The first byte picks the separator, so an empty input has nothing to test. A single byte still
  // tests the empty text.
  if (size == 0) return;
  const std::string_view sep = SeparatorChoice(data[0]);
  const std::string_view text = AsText(data + 1, size - 1);
  const std::string where = Escaped(text) + " with separator " + Escaped(sep);

  const model::TDecimalText expected = model::ReadDecimalText(text, sep);
  // The magnitude verdict is asked for only when the grammar accepts the text.
  const bool shouldAccept = expected.accepted && model::DecimalVerdict(expected) == model::TDecimalVerdict::Value;
  const TReading got = ReadDecimal(text, sep);

  TExtended parsed = 0;
  const TParseResult pr = ParseDecimal(text.data(), text.data() + text.size(), sep, parsed);
  // Success alone is not enough: ParseDecimal reports where it stopped, and a text counts as
  // accepted only if that is its very end.
  const bool parseAccepts = pr.ec == std::errc() && pr.ptr == text.data() + text.size();
  Require(pr.ptr >= text.data() && pr.ptr <= text.data() + text.size(),
          "ParseDecimal stopped outside the text " + where);
  Require(parseAccepts == got.accepted, "ParseDecimal and DecimalFromText disagree on " + where);

  if (!shouldAccept) {
    Require(!got.accepted,
            "decimal input accepts " + where + " as " + LongDoubleBits(got.value) +
                (expected.accepted ? " (its magnitude is beyond the extended range)" : " (not in the grammar)"));
    Require(got.message == FloatMessage(text),
            "decimal input rejects " + where + " with the message " + Escaped(got.message));
    return;
  }
  Require(got.accepted, "decimal input rejects " + where + " (" + Escaped(got.message) + ")");
  // Both readers have accepted by this point, because their verdicts were required to match and
  // got.accepted holds, so parsed carries a real value.
  Require(SameExtended(parsed, got.value), "ParseDecimal and DecimalFromText give different values for " + where);
  // CheckDecimalValue returns a description of what is wrong, empty when the value is right.
  const std::string problem = model::CheckDecimalValue(expected, ToLongDouble(got.value));
  Require(problem.empty(), "decimal input of " + where + " gives " + LongDoubleBits(got.value) + ": " + problem);
}

}  // namespace gazety::fuzz
