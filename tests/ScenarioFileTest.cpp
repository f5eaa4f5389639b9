// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Scenario files in memory: every text that can stand on one line survives
// writing and reading back; the texts that cannot are refused by name; the
// papers' own names are kept only where renamed, and refused where they
// could not name a paper.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "command/ScenarioFile.h"
#include "command/FieldTable.h"
#include "command/FieldSet.h"
#include "command/PaperTitles.h"

namespace gazety {
namespace {

// The label serves twice, in failure messages and as the suffix of the generated test's name; the
// text is what goes into the fields.
struct TTextCase {
  const char* label;
  std::string text;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TTextCase. Failures then show the label instead of text that may hold tabs or a carriage return.
void PrintTo(const TTextCase& c, std::ostream* os) { *os << c.label; }

class ScenarioRoundTrip : public ::testing::TestWithParam<TTextCase> {};

TEST_P(ScenarioRoundTrip, EveryFieldReadsBackUnchanged) {
  const std::string& text = GetParam().text;
  // A precondition: a text the writer would refuse says nothing about the round trip, so such a
  // case ends here.
  ASSERT_EQ(UnwritableTextReason(text), "");
  TMemoryFieldSet fields(",");
  for (std::string_view name : kInputFieldNames) fields.SetText(name, text);

  // Every field holds the same text, so a name paired with the wrong line shows up in the name
  // check below, not in the text check.
  const std::string written = WriteScenarioText(fields, ",");
  ASSERT_TRUE(written.starts_with(ScenarioHeadingLine(",") + "\n"));
  const TScenarioParse parsed = ParseScenarioText(written, "f");
  ASSERT_TRUE(parsed.Ok()) << parsed.error;
  // Fatal on purpose, as the loop indexes the assignments by the field's position and a shorter
  // list would be read past its end.
  ASSERT_EQ(parsed.assignments.size(), kInputFieldNames.size());
  for (std::size_t i = 0; i < kInputFieldNames.size(); ++i) {
    EXPECT_EQ(parsed.assignments[i].name, kInputFieldNames[i]);
    EXPECT_EQ(parsed.assignments[i].text, text) << kInputFieldNames[i];
    EXPECT_EQ(parsed.assignments[i].line, static_cast<int>(i) + 2);  // after the heading
  }
}

// Labels must be unique and made of letters, digits and underscores, since the generator at the
// end turns them into test names.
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
  // Only a carriage return at the end is refused; "1\r2" is among the round-trip texts above.
  EXPECT_EQ(UnwritableTextReason("1\r"), "it ends with a carriage return");
  // The length 3 is needed because a string built from the bare literal would stop at the NUL and
  // hold just "1". Splitting the literal keeps the 2 out of the octal escape.
  EXPECT_EQ(UnwritableTextReason(std::string("1\0"
                                             "2",
                                             3)),
            "it holds a NUL byte");
  EXPECT_EQ(UnwritableTextReason("\xC3"), "it is not valid UTF-8");
}

TEST(PaperTitles, OnlyRenamedPapersAreWrittenAndReadBack) {
  TMemoryFieldSet fields(",");
  const std::string startUp = WriteScenarioText(fields, ",");
  EXPECT_EQ(startUp.find("gazeta_"), std::string::npos) << "a file of the start-up names is what it always was";
  EXPECT_EQ(PaperTitlesOf(fields), (std::vector<std::string>{"известия", "правда", "SPID-инфо"}));

  // The blanks at both ends must survive, so names are not trimmed.
  fields.SetText("gazeta_3", " Аргументы и факты ");
  const std::string written = WriteScenarioText(fields, ",");
  EXPECT_TRUE(written.ends_with("dnej3_6=2\ngazeta_3= Аргументы и факты \n")) << written;
  const TScenarioParse parsed = ParseScenarioText(written, "f");
  ASSERT_TRUE(parsed.Ok()) << parsed.error;
  EXPECT_EQ(parsed.assignments.back().name, "gazeta_3");
  EXPECT_EQ(parsed.assignments.back().text, " Аргументы и факты ");
}

// The limit counts characters, not bytes: the accepted name has 16 Latin and 16 Cyrillic letters,
// which take 48 bytes in UTF-8.
TEST(PaperTitles, NamesThatCannotNameAPaperAreRefusedInFilesAndArguments) {
  const struct {
    const char* label;
    std::string line;
    const char* reason;  // "" where the name is taken
  } cases[] = {
      {"cyrillic", "gazeta_1=Коммерсант", ""},
      {"thirty_two_characters", "gazeta_2=" + std::string(16, 'a') + "бвгдеёжзийклмно" + "п", ""},
      {"empty", "gazeta_1=", "'gazeta_1': a paper's name cannot be blank"},
      {"spaces", "gazeta_2=   ", "'gazeta_2': a paper's name cannot be blank"},
      {"tab", "gazeta_3=a\tb", "'gazeta_3': a paper's name cannot hold a control character"},
      {"delete", "gazeta_3=a\x7F", "'gazeta_3': a paper's name cannot hold a control character"},
      {"thirty_three_characters", "gazeta_1=" + std::string(33, 'a'),
       "'gazeta_1': a paper's name is at most 32 characters"},
      {"no_such_paper", "gazeta_4=Труд", "unknown field 'gazeta_4'"},
  };
  for (const auto& c : cases) {
    TScenarioAssignment assignment;
    EXPECT_EQ(ParseAssignment(c.line, assignment), c.reason) << c.label;
    const TScenarioParse parsed = ParseScenarioText(c.line + "\n", "f");
    // Parsed as a file, the same reason gains the file label and line number: "f:1: " here, as no
    // heading comes before the assignment. An accepted name leaves the error empty, without that
    // prefix.
    EXPECT_EQ(parsed.error, *c.reason ? std::string("f:1: ") + c.reason : "") << c.label;
  }
}

}  // namespace
}  // namespace gazety
