// Reference readings of text written apart from the code under test: UTF-8
// decoding, a strict JSON reader, and the scenario-file grammar as the
// manual page states it. Plain and slow on purpose.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gazety::model {

// The code point of the well-formed UTF-8 sequence at `text[at]`, and its
// length; nothing for an ill-formed one (overlong forms, surrogates, above
// U+10FFFF, cut short, a stray continuation byte).
struct TCodePoint {
  char32_t value = 0;
  std::size_t length = 0;
};
std::optional<TCodePoint> DecodeUtf8(std::string_view text, std::size_t at);
bool IsUtf8(std::string_view text);

// `text` with every ill-formed byte and every U+FFFD turned into one mark,
// runs of marks merged: two texts compare equal this way when one is the
// other with its ill-formed bytes replaced by U+FFFD, however many per run.
//   "a\xffb" -> "a?b"     "a\xef\xbf\xbd\xef\xbf\xbdb" -> "a?b"
std::u32string ReplacedView(std::string_view text);

// A JSON value (RFC 8259), read strictly: no trailing commas, no comments,
// no bytes after the value, strings valid UTF-8 with no raw control
// characters, surrogate escapes paired, no key twice in one object.
struct TJson {
  enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
  bool boolean = false;
  std::string text;  // a String's value (UTF-8) or a Number's digits as written
  std::vector<TJson> items;       // an Array's items, or an Object's values
  std::vector<std::string> keys;  // an Object's keys, in document order

  const TJson* Find(std::string_view key) const;  // an Object's member, or null
};
// The value, or the reason the document is not JSON.
std::optional<TJson> ReadJson(std::string_view document, std::string& problem);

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
