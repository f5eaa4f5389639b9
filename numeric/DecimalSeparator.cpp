#include "numeric/DecimalSeparator.h"

#include <langinfo.h>
#include <locale.h>

namespace gazety {

std::string FirstCharacter(std::string_view setting) {
  if (setting.empty()) return ".";
  const auto lead = static_cast<unsigned char>(setting[0]);
  std::size_t length = 0;
  if (lead < 0x80) length = 1;
  else if ((lead & 0xE0) == 0xC0) length = 2;
  else if ((lead & 0xF0) == 0xE0) length = 3;
  else if ((lead & 0xF8) == 0xF0) length = 4;
  if (length == 0 || length > setting.size()) return ".";
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(setting[i]) & 0xC0) != 0x80) return ".";
  }
  if (lead == 0) return ".";
  return std::string(setting.substr(0, length));
}

std::string EnvironmentDecimalSeparator() {
  locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (numeric == static_cast<locale_t>(nullptr)) return ".";
  const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
  std::string separator = FirstCharacter(radix != nullptr ? std::string_view(radix) : std::string_view());
  freelocale(numeric);
  return separator;
}

}  // namespace gazety
