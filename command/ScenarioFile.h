// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Scenario files: the 46 input texts of the window as NAME=TEXT lines, read
// and written the same way by gazety-cli and by the window's documents.
//
// Reading: bytes (a file or standard input, at most 1 MiB) -> the list of
// assignments in file order, or one "FILE:LINE: reason" error ("FILE: reason"
// when the problem is the file as a whole). The parser is pure: no Qt, no
// locale, no I/O, so it can be fed any bytes.
//
//   # prices of the first paper        <- comment: '#' as the first byte
//   pok1=0,5                           <- NAME=TEXT; TEXT is everything after
//   prod1= 1                              the first '=', spaces included
//                                      <- blank (empty or spaces/tabs only)
//
// Lines end at LF; a CR right before the LF is part of the line ending, so
// files saved with CR LF read the same. A UTF-8 byte-order mark at the start
// of the file is skipped. NAME must be one of the 46 input fields or a
// paper's name (gazeta_1 to gazeta_3, command/PaperTitles.h), each at most
// once per file; TEXT must be valid UTF-8 without NUL bytes, and a paper's
// name one that PaperTitleProblem takes.
//
// One rule for every NAME=TEXT, a file line or a gazety-cli argument
// (ParseAssignment): NAME is everything before the first '=' and must be one
// of the 46 input fields, written exactly; TEXT is everything after it, taken
// as written. A file refuses result fields (a document keeps the input, the
// Calculate command writes the results); a gazety-cli argument may set one,
// as a user may type into it in the window, which is how a failed run's
// treatment of the result fields (which it overwrites, which keep their
// text) shows from outside. A file adds what makes it text: valid UTF-8, no NUL, each field
// at most once.
//
// Writing: the identifying comment line, which names the decimal separator
// the texts were written with (`# gazety scenario; decimal separator ","`),
// then the input texts in reading order, one NAME=TEXT line each, then
// the names of the papers renamed (none at start-up), LF endings; every text that can stand on one line reads back
// unchanged.
//
// The separator: a file means the same numbers wherever it is read. Where
// its first line names a separator other than the one in force, the texts
// of the decimal fields (prices and the percentage) are read with the two
// exchanged (ReadUnderSeparator): "0.2" written under "." reads "0,2" under
// ",". A file without that line (older ones, or typed by hand) is read as
// written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command/FieldSet.h"
#include "words/ScenarioReason.h"

namespace gazety {

// The largest scenario file read, in bytes.
inline constexpr std::size_t kScenarioFileLimit = 1024 * 1024;

// The first line of a written file: a comment, so it reads back as nothing,
// and what desktop file type detection recognises a scenario file by.
inline constexpr std::string_view kScenarioHeading = "# gazety scenario";

// The whole first line of a file written with `separator`:
// `# gazety scenario; decimal separator ","`.
std::string ScenarioHeadingLine(std::string_view separator);

// The name under which standard input is reported.
inline constexpr std::string_view kStandardInputName = "<stdin>";

struct TScenarioAssignment {
  std::string name;
  std::string text;
  int line = 0;
};

struct TScenarioParse {
  std::vector<TScenarioAssignment> assignments;
  std::string error;         // empty on success: "FILE:LINE: reason"
  TScenarioProblem problem;  // the same, for the texts of either language
  std::string separator;     // the one the first line names; empty: none named
  bool Ok() const { return error.empty(); }
};

// Which fields a NAME=TEXT may set.
enum class TAssignable { InputFields, EditFields };

// Takes one NAME=TEXT into `assignment` (line left as is); returns the
// reason it cannot be taken, or "".
std::string ParseAssignment(std::string_view line, TScenarioAssignment& assignment,
                            TAssignable assignable = TAssignable::InputFields);
// The same, the reason as a problem (its name filled in; no place).
TScenarioProblem ParseAssignmentProblem(std::string_view line, TScenarioAssignment& assignment,
                                        TAssignable assignable = TAssignable::InputFields);

// Parses the bytes of a scenario file; `fileName` only labels the errors.
TScenarioParse ParseScenarioText(std::string_view bytes, std::string_view fileName);

// Reads and parses `path` ("-" for standard input).
TScenarioParse ReadScenarioFile(const std::string& path);

// Empty when `text` reads back unchanged from a NAME=TEXT line, otherwise
// the reason it cannot be written.
std::string UnwritableTextReason(std::string_view text);
// The same as a reason of either language (None: it can be written).
TScenarioReason UnwritableText(std::string_view text);

// The heading line for `separator` and the 46 input texts of `fields`.
std::string WriteScenarioText(const TFieldSet& fields, std::string_view separator);

// Field `name`'s text from a file written with `written`, as read where
// `inForce` is the separator: for a decimal field with two different
// separators, each of them exchanged for the other; otherwise as it is.
// Separators that a number text uses otherwise (digits, signs, exponent
// letters, spaces) are never exchanged.
std::string ReadUnderSeparator(std::string_view name, std::string_view text, std::string_view written,
                               std::string_view inForce);
// Every assignment of a parsed file read under `inForce` (nothing changes
// when the file names no separator).
void ReadUnderSeparator(TScenarioParse& parse, std::string_view inForce);

}  // namespace gazety
