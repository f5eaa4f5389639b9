// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "cli/ToleranceText.h"

#include <cmath>

#include "numeric/Exceptions.h"
#include "numeric/NumberText.h"

namespace gazety {

std::optional<TTolerance> ParseTolerance(std::string_view text, std::string_view separator) {
  TTolerance tolerance;
  tolerance.kind = TTolerance::Kind::Amount;
  // The sign is cut off before conversion: "2,5%" is read as "2,5" with kind Percent.
  if (!text.empty() && text.back() == '%') {
    tolerance.kind = TTolerance::Kind::Percent;
    text.remove_suffix(1);
  }
  try {
    tolerance.value = DecimalFromText(text, separator);
  } catch (const EConvertError&) {
    return std::nullopt;
  }
  // Written as a negated >= because NaN fails every comparison: `value < 0` would let it through.
  // Negative zero passes here.
  if (!(tolerance.value >= 0) || !IsFinite(tolerance.value)) return std::nullopt;
  tolerance.value = Abs(tolerance.value);  // -0 reads as 0
  return tolerance;
}

}  // namespace gazety
