// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Whole-number input against its model: the same verdict and value, the
// conversion message on a rejection, ParseInteger and IntegerFromText
// agreeing, and whole-number output reading back.
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <system_error>

#include "fuzz/FuzzTargets.h"
#include "fuzz/NumberReading.h"
#include "testsupport/NumberTextModel.h"
#include "fuzz/PropertySupport.h"
#include "numeric/Exceptions.h"
#include "numeric/NumberText.h"

namespace gazety::fuzz {

// No byte is set aside for options: the whole input is the text, and an empty input is checked as
// the empty text.
void CheckIntegerInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = AsText(data, size);
  const model::TIntegerText expected = model::ReadIntegerText(text);

  std::int32_t value = 0;
  bool accepted = false;
  std::string message;
  try {
    value = IntegerFromText(text);
    // Reached only if IntegerFromText did not throw, so accepted stays false and value stays 0 on
    // a rejection.
    accepted = true;
  } catch (const EConvertError& e) {
    message = e.Message();
  } catch (const std::exception& e) {
    Fail("integer input of " + Escaped(text) + " threw something other than a conversion error: " + e.what());
  }

  std::int32_t parsed = 0;
  const TParseResult pr = ParseInteger(text.data(), text.data() + text.size(), parsed);
  // A successful parse that stops before the end counts as a rejection, which matches
  // IntegerFromText judging the text as a whole.
  const bool parseAccepts = pr.ec == std::errc() && pr.ptr == text.data() + text.size();
  // Agreement is settled before the model is consulted, so the checks below need to test only
  // accepted.
  Require(parseAccepts == accepted, "ParseInteger and IntegerFromText disagree on " + Escaped(text));

  if (!expected.accepted) {
    Require(!accepted, "integer input accepts " + Escaped(text) + " as " + Num(value));
    // The wording matters as well as the verdict: the message must be the one IntegerMessage
    // builds for this very text.
    Require(message == IntegerMessage(text),
            "integer input rejects " + Escaped(text) + " with the message " + Escaped(message));
    return;
  }
  Require(accepted, "integer input rejects " + Escaped(text) + " (" + Escaped(message) + ")");
  // The parsed == value half also ties ParseInteger's result to the model, since so far only its
  // verdict was compared.
  Require(value == expected.value && parsed == value,
          "integer input reads " + Escaped(text) + " as " + Num(value) + ", not " + Num(expected.value));
  // Whole-number output reads back.
  Require(IntegerFromText(IntegerToText(value)) == value,
          "whole-number output of " + Num(value) + " does not read back");
}

}  // namespace gazety::fuzz
