// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "fuzz/NumberReading.h"

#include <exception>

#include "fuzz/PropertySupport.h"
#include "numeric/Exceptions.h"
#include "numeric/NumberText.h"

namespace gazety::fuzz {

namespace {

// The conversion messages, built by appending (g++ 12 warns falsely about
// "literal" + std::string).
std::string Rejection(std::string_view text, std::string_view what) {
  // The text goes into the message as it came, with no escaping, so "1x" as an integer gives '1x'
  // is not a valid integer value.
  std::string message(1, '\'');
  message += text;
  message += "' is not a valid ";
  message += what;
  message += " value";
  return message;
}

}  // namespace

std::string FloatMessage(std::string_view text) { return Rejection(text, "floating point"); }
std::string IntegerMessage(std::string_view text) { return Rejection(text, "integer"); }

std::string_view SeparatorChoice(std::uint8_t byte) {
  static constexpr std::string_view kChoices[] = {",", ".", "\xd9\xab"};  // comma, point, Arabic decimal separator
  // The remainder keeps the index within the three choices: byte 4 gives 1, the point. The
  // returned view refers to static storage, so it stays valid after the call.
  return kChoices[byte % 3];
}

TReading ReadDecimal(std::string_view text, std::string_view sep) {
  TReading r;
  try {
    r.value = DecimalFromText(text, sep);
    r.accepted = true;
  } catch (const EConvertError& e) {
    r.message = e.Message();
  } catch (const std::exception& e) {
    // This handler comes second so that a conversion error is taken as an ordinary rejection
    // above, with accepted left false, and not as a failed property.
    Fail("decimal input of " + Escaped(text) + " threw something other than a conversion error: " + e.what());
  }
  return r;
}

}  // namespace gazety::fuzz
