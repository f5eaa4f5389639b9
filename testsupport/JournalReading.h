// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The journal tests' view of a read: the reason a journal text or file was
// refused, in English as the CLI says it, and a check that a text read,
// whose failure names that reason. Header-only (it uses GoogleTest).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "journal/JournalCsv.h"
#include "words/JournalReason.h"

namespace gazety::test_support {

// The reason in English; empty where nothing was wrong.
inline std::string English(const TJournalProblem& problem) {
  return problem.Ok() ? std::string() : JournalProblemText(problem, TLanguage::English);
}

// ASSERT_TRUE(Reads(parsed)): the text read, or the reason it did not.
inline ::testing::AssertionResult Reads(const TJournalParse& parsed) {
  if (parsed.Ok()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << English(parsed.problem);
}

}  // namespace gazety::test_support
