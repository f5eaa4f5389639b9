// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Why a sales journal was refused or not saved, in the CLI's English and
// the window's Russian from one table: each reason of TJournalReason
// (journal/JournalCsv.h) has both texts, with its parts ({column}, {cell},
// {count}, ...) filled in from the problem. The journal records the
// problem; the CLI prints the English text, the window the Russian one.
//
//   {MoreReturned, "j.csv", 7, "returned2", "bought2", "", 5, 4}
//     English -> "j.csv:7: more handed back than bought (returned2 5 > bought2 4)"
//     Russian -> "j.csv, строка 7: сдано больше, чем куплено (returned2 5 > bought2 4)"
#pragma once

#include <string>

#include "journal/JournalCsv.h"
#include "words/Language.h"

namespace gazety {

// The reason alone.
std::string JournalReasonText(const TJournalProblem& problem, TLanguage language);

// With its place: "FILE:LINE: reason", "FILE: reason" (English);
// "FILE, строка LINE: reason", "FILE: reason" (Russian).
std::string JournalProblemText(const TJournalProblem& problem, TLanguage language);

// A journal with a header and no days: it fills nothing.
std::string HeaderOnlyText(const std::string& file, TLanguage language);

}  // namespace gazety
