// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The library's side of the number-text properties: its reading of a
// decimal text (the value, or the conversion message), the messages it must
// give, and the separators the fuzzer's first byte picks from.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "numeric/Extended.h"

namespace gazety::fuzz {

// '<text>' is not a valid floating point / integer value
std::string FloatMessage(std::string_view text);
std::string IntegerMessage(std::string_view text);

// Comma, point or the Arabic decimal separator.
std::string_view SeparatorChoice(std::uint8_t byte);

// DecimalFromText's reading: the value, or the message. Anything thrown but
// a conversion error fails the property.
struct TReading {
  bool accepted = false;
  TExtended value = 0;
  std::string message;
};
TReading ReadDecimal(std::string_view text, std::string_view sep);

}  // namespace gazety::fuzz
