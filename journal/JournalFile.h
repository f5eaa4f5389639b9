// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The sales journal on disk. Reading takes the whole file (at most
// kJournalFileLimit bytes) and parses it (JournalCsv.h); nothing is kept
// from a bad file. Saving writes the whole text to a temporary file in the
// same folder, flushes it to the disk, gives it the old file's permissions
// and renames it over the old one, so a failed save (no space, no
// permission, a folder gone) leaves the old file whole and no temporary
// file behind.
#pragma once

#include <optional>
#include <string>

#include "journal/JournalCsv.h"

namespace gazety {

// A whole file of at most a little more than kJournalFileLimit bytes;
// nothing and `problem` when it cannot be read.
std::optional<std::string> ReadTextFile(const std::string& path, TJournalProblem& problem);

TJournalParse ReadJournalFile(const std::string& path, const TOpeningHours& hours = {});

// Reason None on success, else what failed (words/JournalReason says it).
TJournalProblem SaveJournalFile(const std::string& path, const TSalesJournal& journal);

// The same safe whole-file save for any text.
TJournalProblem SaveTextFileSafely(const std::string& path, const std::string& text);

}  // namespace gazety
