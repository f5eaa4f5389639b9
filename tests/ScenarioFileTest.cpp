// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Scenario files in memory: every text that can stand on one line survives
// writing and reading back; the texts that cannot are refused by name.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "command/ScenarioFile.h"
#include "command/FieldTable.h"
#include "command/FieldSet.h"

namespace gazety {
namespace {

struct TTextCase {
  const char* label;
  std::string text;
};

void PrintTo(const TTextCase& c, std::ostream* os) { *os << c.label; }

class ScenarioRoundTrip : public ::testing::TestWithParam<TTextCase> {};

TEST_P(ScenarioRoundTrip, EveryFieldReadsBackUnchanged) {
  const std::string& text = GetParam().text;
  ASSERT_EQ(UnwritableTextReason(text), "");
  TMemoryFieldSet fields(",");
  for (std::string_view name : kInputFieldNames) fields.SetText(name, text);

  const std::string written = WriteScenarioText(fields, ",");
  ASSERT_TRUE(written.starts_with(ScenarioHeadingLine(",") + "\n"));
  const TScenarioParse parsed = ParseScenarioText(written, "f");
  ASSERT_TRUE(parsed.Ok()) << parsed.error;
  ASSERT_EQ(parsed.assignments.size(), kInputFieldNames.size());
  for (std::size_t i = 0; i < kInputFieldNames.size(); ++i) {
    EXPECT_EQ(parsed.assignments[i].name, kInputFieldNames[i]);
    EXPECT_EQ(parsed.assignments[i].text, text) << kInputFieldNames[i];
    EXPECT_EQ(parsed.assignments[i].line, static_cast<int>(i) + 2);  // after the heading
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, ScenarioRoundTrip,
                         ::testing::Values(TTextCase{"empty", ""}, TTextCase{"spaces_around", "  0,5 "},
                                           TTextCase{"only_spaces", "   "}, TTextCase{"tab", "\t1"},
                                           TTextCase{"hash_first", "#1"}, TTextCase{"equals_signs", "=a=b="},
                                           TTextCase{"inner_cr", "1\r2"}, TTextCase{"cyrillic", "ноль"},
                                           TTextCase{"byte_order_mark_text",
                                                     "\xEF\xBB\xBF"
                                                     "1"},
                                           TTextCase{"four_byte_utf8", "\xF0\x9F\x93\xB0"}),
                         [](const ::testing::TestParamInfo<TTextCase>& info) { return std::string(info.param.label); });

TEST(ScenarioText, TextsThatCannotStandOnOneLine) {
  EXPECT_EQ(UnwritableTextReason("1\n2"), "it holds a line break");
  EXPECT_EQ(UnwritableTextReason("1\r"), "it ends with a carriage return");
  EXPECT_EQ(UnwritableTextReason(std::string("1\0"
                                             "2",
                                             3)),
            "it holds a NUL byte");
  EXPECT_EQ(UnwritableTextReason("\xC3"), "it is not valid UTF-8");
}

}  // namespace
}  // namespace gazety
