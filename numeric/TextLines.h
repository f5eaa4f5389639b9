// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Text files line by line, as the scenario files and the sales journal read
// them: a line ends at LF, and a CR right before the LF is part of the line
// ending (files saved with CR LF read the same); the last line needs no LF.
//   bytes = "a\r\nb\n"  ->  TakeLine: "a", then "b", then bytes is empty
//   bytes = "a\r"       ->  TakeLine: "a\r" (no LF: the CR is the line's)
#pragma once

#include <string_view>

namespace gazety {

// The first line of `bytes`, without its ending; `bytes` keeps the rest.
inline std::string_view TakeLine(std::string_view& bytes) {
  const auto end = bytes.find('\n');
  std::string_view line = bytes.substr(0, end);
  bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
  if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace gazety
