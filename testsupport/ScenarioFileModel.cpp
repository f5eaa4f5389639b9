// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "testsupport/ScenarioFileModel.h"

#include <algorithm>
#include <map>

#include "testsupport/Utf8Model.h"

namespace gazety::model {

// Cuts the bytes into lines, then judges them in order, gathering assignments until the first bad
// line. That line's problems are collected together, and the reading ends there with no
// assignments; a file over the size limit is refused before any line is cut. The names seen so far
// are kept with their line numbers, which is how a repeat finds its first line.
TScenarioModel ReadScenarioModel(std::string_view bytes, const std::vector<std::string>& inputNames,
                                 const std::vector<std::string>& resultNames) {
  using P = TScenarioModel::Problem;
  TScenarioModel out;
  if (bytes.size() > 1024 * 1024) {
    out.problems = {P::TooLarge};
    return out;
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);

  // Cut into lines first, then judge each.
  std::vector<std::string_view> lines;
  std::size_t from = 0;
  while (from < bytes.size()) {
    std::size_t to = from;
    while (to < bytes.size() && bytes[to] != '\n') ++to;
    std::string_view line = bytes.substr(from, to - from);
    if (to < bytes.size() && line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    // Steps over the LF, so "a=1" followed by a final LF is one line, with no empty line after it.
    from = to + 1;
  }

  std::map<std::string, int> seen;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    std::vector<P> problems;
    // Both byte checks come before the skipping of blanks and comments, so a comment with a NUL
    // byte is bad too.
    if (line.find('\0') != std::string_view::npos) problems.push_back(P::NulByte);
    if (!IsUtf8(line)) problems.push_back(P::InvalidUtf8);
    const bool blank = std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
    const bool comment = !line.empty() && line[0] == '#';
    std::string name;
    if (!blank && !comment) {
      const std::size_t eq = line.find('=');
      if (eq == std::string_view::npos) {
        problems.push_back(P::NoEquals);
      } else {
        name = std::string(line.substr(0, eq));
        if (std::find(resultNames.begin(), resultNames.end(), name) != resultNames.end()) {
          problems.push_back(P::ResultField);
        } else if (std::find(inputNames.begin(), inputNames.end(), name) == inputNames.end()) {
          problems.push_back(P::UnknownField);
        } else if (seen.count(name) != 0) {
          problems.push_back(P::Twice);
        }
        // Only a faultless line is remembered, so a later repeat points at an assignment that was
        // really taken.
        if (problems.empty()) {
          seen[name] = static_cast<int>(n) + 1;
          out.assignments.emplace_back(name, std::string(line.substr(eq + 1)));
        }
      }
    }
    if (!problems.empty()) {
      out.problems = problems;
      out.badName = name;
      if (seen.count(name) != 0) out.firstLine = seen[name];
      out.badLine = static_cast<int>(n) + 1;
      out.assignments.clear();
      return out;
    }
  }
  return out;
}

bool WritableOnOneLine(std::string_view text) {
  // A CR at the end would be taken as part of the line ending once an LF follows; one further in
  // is kept, as is any '='.
  return text.find('\n') == std::string_view::npos && !text.ends_with('\r') &&
         text.find('\0') == std::string_view::npos && IsUtf8(text);
}

}  // namespace gazety::model
