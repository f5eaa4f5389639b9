// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The decimal separator: the reduction of a setting to its first UTF-8
// character, and the environment's setting read through the C library, with
// the locale pinned to ones built for the test.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "numeric/DecimalSeparator.h"
#include "testsupport/ScratchLocale.h"

namespace gazety {
namespace {

// Rows pairing a raw setting with the separator expected from it go through FirstCharacter, and
// then EnvironmentDecimalSeparator is checked against locales named in the environment. The row
// groups share one parameterized body, so a new case is only a new row. The fixture tests build
// the locales they need, pin one and only then read the separator. In both halves a point is the
// answer when no well-formed character can be read.
struct SettingRow {
  // Becomes part of the test's name through RowName, so it has to be letters and digits only and
  // unique within its group.
  const char* name;
  // A std::string rather than a C string, so that a zero byte can be the setting itself.
  std::string setting;
  std::string separator;
};
// GoogleTest finds this overload by argument type and prints the row's name instead of its raw
// bytes.
void PrintTo(const SettingRow& r, std::ostream* os) { *os << r.name; }
std::string RowName(const ::testing::TestParamInfo<SettingRow>& info) { return info.param.name; }

class FirstCharacterOf : public ::testing::TestWithParam<SettingRow> {};

TEST_P(FirstCharacterOf, Setting) { EXPECT_EQ(FirstCharacter(GetParam().setting), GetParam().separator); }

// The worked examples of DecimalSeparator.h, exactly as written there.
INSTANTIATE_TEST_SUITE_P(HeaderExamples, FirstCharacterOf,
                         ::testing::Values(SettingRow{"ArabicThenMore", "\u066bx", "\u066b"},
                                           SettingRow{"Empty", "", "."}),
                         RowName);

// The first character of every length, at the ends of the well-formed ranges.
INSTANTIATE_TEST_SUITE_P(Accepted, FirstCharacterOf,
                         ::testing::Values(SettingRow{"Comma", ",", ","}, SettingRow{"OnlyTheFirst", ".,", "."},
                                           SettingRow{"Ascii", "\x7f", "\x7f"},
                                           SettingRow{"LowestTwoByte", "\xc2\x80", "\xc2\x80"},
                                           SettingRow{"HighestTwoByte",
                                                      "\xdf\xbf"
                                                      "a",
                                                      "\xdf\xbf"},
                                           SettingRow{"LowestThreeByte", "\xe0\xa0\x80", "\xe0\xa0\x80"},
                                           SettingRow{"BelowSurrogates", "\xed\x9f\xbf", "\xed\x9f\xbf"},
                                           SettingRow{"AboveSurrogates", "\xee\x80\x80", "\xee\x80\x80"},
                                           SettingRow{"ThinSpace", "\u202f", "\u202f"},
                                           SettingRow{"LowestFourByte", "\xf0\x90\x80\x80", "\xf0\x90\x80\x80"},
                                           SettingRow{"HighestCodePoint", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
                                           SettingRow{"BadBytesAfterTheFirst", ",\xff", ","}),
                         RowName);

// Each row expects the point, never a part of the bad bytes. The range rows sit just past an
// accepted end: ED A0 80 and ED BF BF would decode to U+D800 and U+DFFF, the two ends of the
// surrogates, and F4 90 80 80 to 110000 hex, one above the last code point. E0 9F BF would give
// 7FF, which fits in two bytes and so is overlong. The zero byte needs the counted constructor,
// since a plain literal would stop at it. The literal before "A" is split because A would
// otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Rejected, FirstCharacterOf,
    ::testing::Values(
        SettingRow{"NulByte", std::string(1, '\0'), "."}, SettingRow{"StrayContinuation", "\x80", "."},
        SettingRow{"LastContinuation", "\xbf,", "."}, SettingRow{"OverlongLeadC0", "\xc0\xae", "."},
        SettingRow{"OverlongLeadC1", "\xc1\xbf", "."}, SettingRow{"OverlongThreeByte", "\xe0\x9f\xbf", "."},
        SettingRow{"OverlongFourByte", "\xf0\x8f\xbf\xbf", "."}, SettingRow{"LowSurrogate", "\xed\xa0\x80", "."},
        SettingRow{"HighSurrogate", "\xed\xbf\xbf", "."}, SettingRow{"AboveLastCodePoint", "\xf4\x90\x80\x80", "."},
        SettingRow{"LeadF5", "\xf5\x80\x80\x80", "."}, SettingRow{"LeadFF", "\xff", "."},
        SettingRow{"TruncatedTwoByte", "\xc3", "."}, SettingRow{"TruncatedThreeByte", "\xe2\x80", "."},
        SettingRow{"TruncatedFourByte", "\xf0\x9f\x98", "."},
        SettingRow{"AsciiInsteadOfContinuation",
                   "\xc3"
                   "A",
                   "."},
        SettingRow{"LeadInsteadOfContinuation", "\xe2\xc3\xa9", "."}, SettingRow{"BadThirdByte", "\xe2\x80\x41", "."},
        SettingRow{"BadFourthByte", "\xf0\x9f\x98\xc0", "."}),
    RowName);

// The environment's setting: LC_ALL names a locale built for the test.
class EnvironmentSeparator : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture for each test, so a test adds the locales it uses itself. As a
  // member it outlives the pins, which are locals of the test body.
  test_support::TScratchLocales locales_;
};

TEST_F(EnvironmentSeparator, FollowsTheNumericLocale) {
  struct Case {
    const char* locale;
    std::string decimalPoint;
    std::string separator;
  };
  const Case cases[] = {
      {"comma", ",", ","}, {"arabic", "\u066b", "\u066b"}, {"surrogate", "\xed\xa0\x80", "."},  // not UTF-8: unreadable
  };
  for (const Case& c : cases) {
    // An assertion, not an expectation: without the built locale the comparison below would say
    // nothing about the separator.
    ASSERT_TRUE(locales_.Add(c.locale, c.decimalPoint)) << "localedef could not build " << c.locale;
    // Scoped to one pass of the loop, so each pin ends before the next locale is pinned.
    test_support::TPinnedLocale pinned(locales_, c.locale);
    EXPECT_EQ(EnvironmentDecimalSeparator(), c.separator) << c.locale;
  }
}

TEST_F(EnvironmentSeparator, UnknownOrPlainLocalesGiveAPoint) {
  // The last name is never added to locales_, so it stands for a setting that names no existing
  // locale.
  for (const char* locale : {"C", "C.UTF-8", "gazety_no_such_locale"}) {
    test_support::TPinnedLocale pinned(locales_, locale);
    EXPECT_EQ(EnvironmentDecimalSeparator(), ".") << locale;
  }
}

// Only the environment counts, not the locale the process has set.
TEST_F(EnvironmentSeparator, IgnoresTheProcessLocale) {
  ASSERT_TRUE(locales_.Add("comma", ","));
  test_support::TPinnedLocale pinned(locales_, "comma");
  // Shows that the comma is really in force in the process; without this the point expected at the
  // end could come from a locale that never took effect.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");
  // Changes the environment alone: the process keeps its comma until setlocale is called, so an
  // answer taken from localeconv would still be a comma.
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(EnvironmentDecimalSeparator(), ".");
}

}  // namespace
}  // namespace gazety
