// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "numeric/DecimalSeparator.h"

#include <langinfo.h>
#include <locale.h>

#include "numeric/Utf8.h"

namespace gazety {

std::string FirstCharacter(std::string_view setting) {
  if (setting.empty() || setting[0] == '\0') return ".";
  const std::size_t length = Utf8SequenceLength(setting);
  if (length == 0) return ".";
  // The length counts bytes, not characters: "٫x" gives 2, so both bytes of the separator are kept
  // and the x is dropped.
  return std::string(setting.substr(0, length));
}

std::string EnvironmentDecimalSeparator() {
  locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (numeric == static_cast<locale_t>(nullptr)) return ".";
  const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
  // FirstCharacter returns an owning string, so this copy must be made before freelocale, which
  // may invalidate radix. A null radix becomes an empty view and gives ".".
  std::string separator = FirstCharacter(radix != nullptr ? std::string_view(radix) : std::string_view());
  freelocale(numeric);
  return separator;
}

}  // namespace gazety
