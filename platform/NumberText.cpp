// Placeholder: being replaced by the full number-text implementation.
#include "NumberText.h"

#include <charconv>

#include "Exceptions.h"

namespace gazety {

TParseResult ParseDecimal(const char* first, const char*, std::string_view, long double& value) {
  value = 0;
  return {first, std::errc::invalid_argument};
}

long double DecimalFromText(std::string_view text, std::string_view separator) {
  long double value = 0;
  const auto r = ParseDecimal(text.data(), text.data() + text.size(), separator, value);
  // Success needs both no error code and a pointer at the very end of the text, so a parse that
  // stops early at trailing characters throws too, instead of returning the part read so far.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size())
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
  return value;
}

TParseResult ParseInteger(const char* first, const char*, std::int32_t& value) {
  value = 0;
  return {first, std::errc::invalid_argument};
}

std::int32_t IntegerFromText(std::string_view text) {
  std::int32_t value = 0;
  const auto r = ParseInteger(text.data(), text.data() + text.size(), value);
  // As in DecimalFromText, leftover characters count as failure, and the zero in value never
  // reaches the caller as a result.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size())
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
  return value;
}

std::string IntegerToText(std::int32_t value) {
  // The longest result, "-2147483648", takes 11 characters, so to_chars cannot run out of room and
  // r.ec needs no check.
  char buffer[16];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating null; r.ptr marks the end of the digits.
  return std::string(buffer, r.ptr);
}

std::string DecimalToText(float, std::string_view) { return "?"; }

}  // namespace gazety
