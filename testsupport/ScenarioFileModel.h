// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The scenario-file grammar as the manual page states it, written apart
// from the CLI's reader.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gazety::model {

// A scenario file read by the rules of its manual page:
//   - the file is cut into lines at LF; a CR right before an LF belongs to
//     the line ending; a last line without LF keeps everything;
//   - a UTF-8 byte-order mark at the very start is skipped;
//   - a line with a NUL byte or invalid UTF-8 is bad;
//   - empty lines, lines of spaces and tabs, and lines whose first character
//     is '#' are skipped;
//   - other lines are NAME=TEXT, cut at the first '='; NAME must be one of
//     the input fields and named once per file;
//   - more than 1 MiB is bad as a whole.
// Reasons are kinds, not texts; the first bad line is the one reported.
struct TScenarioModel {
  enum class Problem { None, TooLarge, NulByte, InvalidUtf8, NoEquals, UnknownField, ResultField, Twice };
  std::vector<Problem> problems;  // of the first bad line (all that apply), empty when accepted
  int badLine = 0;                // its number, counting from 1
  std::string badName;            // the NAME of that line, if it has one
  int firstLine = 0;              // for Twice: the line that set it first
  std::vector<std::pair<std::string, std::string>> assignments;  // when accepted
};
TScenarioModel ReadScenarioModel(std::string_view bytes, const std::vector<std::string>& inputNames,
                                 const std::vector<std::string>& resultNames);

// Whether `text` can stand after NAME= on one line and read back unchanged.
bool WritableOnOneLine(std::string_view text);

}  // namespace gazety::model
