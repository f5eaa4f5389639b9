// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// A strict JSON reader, written apart from the library the CLI prints with,
// for checking the documents of --json.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gazety::model {

// A JSON value (RFC 8259), read strictly: no trailing commas, no comments,
// no bytes after the value, strings valid UTF-8 with no raw control
// characters, surrogate escapes paired, no key twice in one object.
struct TJson {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  std::string text;               // a String's value (UTF-8) or a Number's digits as written
  std::vector<TJson> items;       // an Array's items, or an Object's values
  std::vector<std::string> keys;  // an Object's keys, in document order

  const TJson* Find(std::string_view key) const;  // an Object's member, or null
};
// The value, or the reason the document is not JSON.
std::optional<TJson> ReadJson(std::string_view document, std::string& problem);

}  // namespace gazety::model
