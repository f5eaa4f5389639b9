// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Decimal output against its model, text for text, and every text reading
// back to the single it came from.
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzTargets.h"
#include "fuzz/NumberReading.h"
#include "testsupport/NumberTextModel.h"
#include "fuzz/PropertySupport.h"
#include "numeric/Exceptions.h"
#include "numeric/FloatStore.h"
#include "numeric/NumberText.h"

namespace gazety::fuzz {

void CheckDecimalOutput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::string_view sep = SeparatorChoice(data[0]);
  for (std::size_t at = 1; at < size; at += 4) {
    std::uint32_t bits = 0;
    for (std::size_t k = 0; k < 4 && at + k < size; ++k) bits |= static_cast<std::uint32_t>(data[at + k]) << (8 * k);
    const float value = std::bit_cast<float>(bits);
    if (!std::isfinite(value)) continue;  // no stored single is ever infinite or NaN

    const std::string text = DecimalToText(value, sep);
    const std::string expected = model::DecimalTextOf(value, sep);
    Require(text == expected,
            "decimal output of " + FloatBits(value) + " is " + Escaped(text) + ", not " + Escaped(expected));

    const TReading back = ReadDecimal(text, sep);
    Require(back.accepted, "decimal output " + Escaped(text) + " of " + FloatBits(value) + " does not read back");
    float stored = 0;
    try {
      stored = StoreSingle(back.value);
    } catch (const EOverflow&) {
      Fail("decimal output " + Escaped(text) + " of " + FloatBits(value) + " reads back beyond the single range");
    }
    const float want = value == 0.0f ? 0.0f : value;  // "0" stands for both zeros
    Require(std::bit_cast<std::uint32_t>(stored) == std::bit_cast<std::uint32_t>(want),
            "decimal output " + Escaped(text) + " of " + FloatBits(value) + " reads back as " + FloatBits(stored));
  }
}

}  // namespace gazety::fuzz
