// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Hostile input through the Calculate command: megabyte texts, the ends of
// the 32-bit range, a search that would never end, bytes that are not text.
// These also run in the sanitizer build, where any overflow of a signed
// integer or out-of-bounds access halts the test. Texts that only test the
// conversions themselves are rows of NumberTextTest.cpp.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "command/CalculateCommand.h"
#include "numeric/Exceptions.h"
#include "command/FieldSet.h"
#include "command/FieldTable.h"
#include "numeric/NumberText.h"

namespace gazety {
namespace {

bool IsDecimalField(std::string_view name) {
  const TFieldKind kind = FindField(name)->kind;
  return kind == TFieldKind::Share || kind == TFieldKind::Price;
}

std::string RejectionOf(std::string_view name, const std::string& text) {
  return "'" + text +
         (IsDecimalField(name) ? "' is not a valid floating point value" : "' is not a valid integer value");
}

// Runs the command and gives the conversion message it ended with ("" when it
// ended otherwise).
std::string ConversionMessage(TMemoryFieldSet& fields, const std::string& sep) {
  try {
    CalculateCommand(fields, {sep});
  } catch (const EConvertError& e) {
    return e.Message();
  }
  return "";
}

TEST(HostileInput, MegabyteTextInAnyFieldIsRejectedNamingIt) {
  const std::size_t kMegabyte = 1 << 20;
  const std::string texts[] = {
      std::string(kMegabyte, '9'),              // beyond every range
      std::string(kMegabyte - 1, '1') + "x",    // a stray character at the very end
      "1" + std::string(kMegabyte, ' ') + "1",  // blanks inside
      std::string(kMegabyte, ','),              // separators only
  };
  for (const std::string& text : texts) {
    for (std::string_view name : kInputFieldNames) {
      TMemoryFieldSet fields(",");
      fields.SetText(name, text);
      const std::string message = ConversionMessage(fields, ",");
      // Not EXPECT_EQ: a failure would print the megabyte.
      EXPECT_TRUE(message == RejectionOf(name, text)) << name << ", text starting " << text.substr(0, 8);
      EXPECT_EQ(fields.Text("NCount1"), "0");
    }
  }
}

TEST(HostileInput, NotTextAtAllGivesTheConversionMessage) {
  using namespace std::string_literals;
  const std::string texts[] = {
      "1\0"s
      "2",             // NUL inside
      "\0"s,           // NUL alone
      "0,5\xff",       // a byte that is never UTF-8
      "\xc3",          // a cut-off two-byte sequence
      "\xed\xa0\x80",  // an encoded surrogate
      "\xef\xbb\xbf"
      "1",          // byte order mark
      "1\xc2\xa0",  // no-break space
      "\xd9\xab"
      "5",             // another script's decimal separator
      "\xef\xbc\x91",  // full-width digit one
  };
  for (std::string_view name : {"slu4ij", "muk2", "shtuk2_3", "dnej3_6"}) {
    for (const std::string& text : texts) {
      TMemoryFieldSet fields(",");
      fields.SetText(name, text);
      EXPECT_EQ(ConversionMessage(fields, ","), RejectionOf(name, text)) << name;
    }
  }
}

TEST(HostileInput, MostNegativeIntegerInIntegerFields) {
  struct Case {
    const char* name;
    const char* text;
    bool levels;
    bool days;
  };
  const Case cases[] = {
      {"every integer field", "-2147483648", true, true},
      {"every integer field, hexadecimal", "$80000000", true, true},
      {"demand levels", "-2147483648", true, false},
      {"day counts", "-2147483648", false, true},
  };
  for (const Case& c : cases) {
    TMemoryFieldSet fields(",");
    for (std::string_view name : kInputFieldNames) {
      if ((c.levels && name.starts_with("shtuk")) || (c.days && name.starts_with("dnej"))) fields.SetText(name, c.text);
    }
    EXPECT_EQ(CalculateCommand(fields, {","}), TCommandOutcome::Completed) << c.name;
    EXPECT_EQ(fields.ProgressMax(), c.levels ? 0 : 50) << c.name;
    for (std::string_view name : kResultFieldNames) {
      const std::string text = fields.Text(name);
      if (name.starts_with("NCount")) {
        EXPECT_NO_THROW(IntegerFromText(text)) << c.name << " " << name << "=" << text;
      } else {
        EXPECT_NO_THROW(DecimalFromText(text, ",")) << c.name << " " << name << "=" << text;
      }
    }
  }
}

TEST(HostileInput, DayCountsThatCancelInSinglePrecision) {
  // 2147483647 is held as the single 2^31, so this paper's days add up to 0.
  TMemoryFieldSet fields(",");
  for (int i = 1; i <= kLevels; ++i) fields.SetText(FieldName(TFieldKind::Days, 2, i), "0");
  fields.SetText("dnej2_1", "2147483647");
  fields.SetText("dnej2_4", "-2147483648");
  EXPECT_THROW(CalculateCommand(fields, {","}), EZeroDivide);
  EXPECT_EQ(fields.ProgressMax(), 50);
  EXPECT_EQ(fields.Text("NCount1"), "0");
}

// Fields whose search would take longer than the age of the universe.
class LargestDemandLevel : public testing::TestWithParam<unsigned> {};

TEST_P(LargestDemandLevel, SearchStopsOnRequest) {
  for (bool everyLevel : {false, true}) {
    TMemoryFieldSet fields(",");
    for (std::string_view name : kInputFieldNames) {
      if (name.starts_with("shtuk") && (everyLevel || name == "shtuk2_6")) fields.SetText(name, "2147483647");
    }
    TStopFlag stop{false};
    std::thread requester([&stop] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      stop.store(true);
    });
    TCommandOptions options;
    options.separator = ",";
    options.stop = &stop;
    options.threads = GetParam();
    const TCommandOutcome outcome = CalculateCommand(fields, options);
    requester.join();

    EXPECT_EQ(outcome, TCommandOutcome::Stopped);
    EXPECT_EQ(fields.ProgressMax(), 2147483647);
    EXPECT_GE(fields.ProgressPosition(), 0);
    for (std::string_view name : {"NCount1", "NCount2", "NCount3"}) {
      const std::int32_t quantity = IntegerFromText(fields.Text(name));
      EXPECT_GE(quantity, 0) << name;
    }
    EXPECT_NO_THROW(DecimalFromText(fields.Text("total"), ","));
  }
}

INSTANTIATE_TEST_SUITE_P(Threads, LargestDemandLevel, testing::Values(1u, 2u, 0u));

}  // namespace
}  // namespace gazety
