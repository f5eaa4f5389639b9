// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The error box's texts: the message with its full stop, and the title
// taken from the program's path.
#include <gtest/gtest.h>

#include <string>

#include "command/ErrorText.h"

namespace gazety {
namespace {

struct TextRow {
  const char* name;
  std::string (*text)(std::string_view);
  std::string input;
  std::string expected;
};
void PrintTo(const TextRow& r, std::ostream* os) { *os << r.name; }

class ErrorText : public ::testing::TestWithParam<TextRow> {};

TEST_P(ErrorText, Is) { EXPECT_EQ(GetParam().text(GetParam().input), GetParam().expected); }

// The worked examples of ErrorText.h, exactly as written there.
INSTANTIATE_TEST_SUITE_P(
    HeaderExamples, ErrorText,
    ::testing::Values(TextRow{"MessageGetsFullStop", ErrorBoxText, "Floating point overflow",
                              "Floating point overflow."},
                      TextRow{"MessageEndingInFullStop", ErrorBoxText, "Done.", "Done."},
                      TextRow{"EmptyMessage", ErrorBoxText, "", ""},
                      TextRow{"TitleFromPathCutAtFirstDot", ApplicationTitle, "/usr/bin/GAZETY.old.bin", "Gazety"},
                      TextRow{"TitleKeepsFirstCharacter", ApplicationTitle, "build/gazety", "gazety"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the full stop goes: after any character above '.', not after one at
// or below it.
INSTANTIATE_TEST_SUITE_P(
    FullStop, ErrorText,
    ::testing::Values(
        TextRow{"AfterQuote", ErrorBoxText, "'x' is not a valid integer value", "'x' is not a valid integer value."},
        TextRow{"AfterSlash", ErrorBoxText, "a/", "a/."}, TextRow{"NotAfterMinus", ErrorBoxText, "a-", "a-"},
        TextRow{"NotAfterSpace", ErrorBoxText, "a ", "a "},
        TextRow{"AfterCyrillic", ErrorBoxText, "\u0442\u0435\u043a\u0441\u0442", "\u0442\u0435\u043a\u0441\u0442."},
        TextRow{"TitleFromBackslashPath", ApplicationTitle, "C:\\bin\\GAZETY.EXE", "Gazety"},
        TextRow{"TitleCyrillicUntouched", ApplicationTitle, "\u0413\u0410\u0417", "\u0413\u0410\u0417"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gazety
