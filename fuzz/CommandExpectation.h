// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// What the Calculate command must do with a set of field texts, worked out
// from the number-text models and the engine's direct search; and the
// layout the command and --json properties share: [options] ( [field
// index] text '\n' )..., option bit 0 picking the separator, bit 1 the
// thread count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "command/FieldSet.h"
#include "testsupport/RecordingObserver.h"

namespace gazety::fuzz {

// Demand levels above this are taken modulo cap + 1: each run stays within
// 21^3 plans.
inline constexpr std::int32_t kLevelCap = 20;

enum class TEnd { Done, ShareMessage, Conversion, ZeroDivide, Overflow };

const char* EndName(TEnd end);

struct TExpectation {
  TEnd end = TEnd::Done;
  std::string message;  // for a conversion error
  bool searched = false;
  std::int32_t bound = 0;
  test_support::TRecordingObserver run;  // the direct search, every call kept
};

TExpectation Expect(const TMemoryFieldSet& fields, std::string_view sep);

std::string CommandSeparator(std::uint8_t options);
unsigned CommandThreads(std::uint8_t options);

// Sets the fields the bytes after the option byte name; returns the
// description of the case for failure reports.
std::string FillCommandFields(const std::uint8_t* data, std::size_t size, TMemoryFieldSet& fields);

}  // namespace gazety::fuzz
