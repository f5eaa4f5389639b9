/*
 * Holds a strict UTF-8 decoder and, built on it, a recursive-descent JSON reader and a
 * line-by-line reader of NAME=TEXT scenario files. Both readers take their notion of valid text
 * from DecodeUtf8, the scenario reader by way of IsUtf8. ReadJson makes a fresh reader for each
 * document; its methods share one cursor and one problem text, so each method starts where the one
 * before it stopped. ReadScenarioModel cuts the bytes into lines, judges them in order and gives
 * up at the first bad one, dropping what it had gathered.
 */
#include "fuzz/TextModel.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace gazety::model {

namespace {

// The cast keeps bytes from 0x80 up positive where char is signed: 0xC3 comes out as 195, not as a
// huge unsigned value. There is no bounds check, so `at` must be below the size.
unsigned Byte(std::string_view text, std::size_t at) { return static_cast<unsigned char>(text[at]); }

}  // namespace

// Needs at < text.size(), since the lead byte is read before any length check. E2 82 AC goes: 0xE2
// & 0x0F = 2, then (2 << 6) | 0x02 = 0x82, then (0x82 << 6) | 0x2C = 0x20AC, length 3.
std::optional<TCodePoint> DecodeUtf8(std::string_view text, std::size_t at) {
  const unsigned lead = Byte(text, at);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead < 0x80) return TCodePoint{lead, 1};
  if ((lead & 0xE0) == 0xC0) length = 2, value = lead & 0x1F;
  else if ((lead & 0xF0) == 0xE0) length = 3, value = lead & 0x0F;
  else if ((lead & 0xF8) == 0xF0) length = 4, value = lead & 0x07;
  else return std::nullopt;  // a continuation byte or 0xF8..0xFF
  // Must come before the loop, which reads the continuation bytes unchecked.
  if (at + length > text.size()) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned b = Byte(text, at + k);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (b & 0x3F);
  }
  // The shortest form only, no surrogates, nothing beyond U+10FFFF.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // The table is indexed by length, which is 2 to 4 here. C0 80 gives 0, below the 0x80 that two
  // bytes must reach, so it is refused as overlong; F4 90 80 80 gives 0x110000 and fails the upper
  // limit.
  if (value < kSmallest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return std::nullopt;
  return TCodePoint{value, length};
}

bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto cp = DecodeUtf8(text, at);
    if (!cp) return false;
    // A decoded length is at least 1, so the loop ends; an empty text never enters it and counts
    // as valid.
    at += cp->length;
  }
  return true;
}

std::u32string ReplacedView(std::string_view text) {
  constexpr char32_t kMark = U'?';
  std::u32string out;
  for (std::size_t at = 0; at < text.size();) {
    const auto cp = DecodeUtf8(text, at);
    const char32_t c = cp && cp->value != 0xFFFD ? cp->value : kMark;
    // After an ill-formed sequence only one byte is skipped, so decoding resumes at the very next
    // byte. E2 82 41 gives two marks, merged into one, and keeps the 'A'.
    at += cp ? cp->length : 1;
    if (c == kMark && !out.empty() && out.back() == kMark) continue;
    out.push_back(c);
  }
  return out;
}

// Relies on keys[n] naming items[n]. An array has no keys and so yields null. The pointer refers
// into `items` and lives only as long as that vector is left alone.
const TJson* TJson::Find(std::string_view key) const {
  for (std::size_t n = 0; n < keys.size(); ++n) {
    if (keys[n] == key) return &items[n];
  }
  return nullptr;
}

namespace {

class TJsonReader {
 public:
  explicit TJsonReader(std::string_view text) : text_(text) {}

  std::optional<TJson> Document(std::string& problem) {
    std::optional<TJson> value = Value(0);
    if (value) {
      SkipSpace();
      // Replacing the value with Bad's empty result also sends a document with trailing bytes into
      // the failure branch below.
      if (at_ != text_.size()) value = Bad("bytes after the value");
    }
    // The position is where the cursor stopped: "[1,]" gives "bad number at byte 3", the closing
    // bracket. On success `problem` is left as the caller passed it.
    if (!value) problem = problem_ + " at byte " + std::to_string(at_);
    return value;
  }

 private:
  // Keeps the earliest reason. The result is always empty, so the bool methods can report and fail
  // in one step with Bad(...).has_value(), which is false.
  std::optional<TJson> Bad(const std::string& what) {
    if (problem_.empty()) problem_ = what;
    return std::nullopt;
  }
  bool More() const { return at_ < text_.size(); }
  // Unchecked: call it only after More() has returned true.
  char Peek() const { return text_[at_]; }
  void SkipSpace() {
    while (More() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++at_;
  }
  // The cursor moves only on a match. "nullx" passes here and is refused later, when the caller
  // finds the x where the value should have ended.
  bool Literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  std::optional<TJson> Value(int depth) {
    // Bounds the recursion and with it the stack. The outermost value is at depth 0, so 65 nested
    // arrays are read if the innermost is empty, while an item inside that one would be at depth
    // 65 and fails.
    if (depth > 64) return Bad("nested too deep");
    SkipSpace();
    if (!More()) return Bad("no value");
    TJson v;
    switch (Peek()) {
      case 'n': if (!Literal("null")) return Bad("bad literal"); return v;
      case 't': if (!Literal("true")) return Bad("bad literal"); v.kind = TJson::Kind::Bool; v.boolean = true; return v;
      case 'f': if (!Literal("false")) return Bad("bad literal"); v.kind = TJson::Kind::Bool; return v;
      case '"': {
        v.kind = TJson::Kind::String;
        if (!String(v.text)) return std::nullopt;
        return v;
      }
      case '[': {
        v.kind = TJson::Kind::Array;
        ++at_;
        SkipSpace();
        // The empty array is settled before the loop because each pass of the loop demands a
        // value. That is also what refuses a trailing comma: after ',' a ']' is read as a value
        // and fails.
        if (More() && Peek() == ']') { ++at_; return v; }
        for (;;) {
          auto item = Value(depth + 1);
          if (!item) return std::nullopt;
          v.items.push_back(std::move(*item));
          SkipSpace();
          if (!More()) return Bad("unterminated array");
          if (Peek() == ']') { ++at_; return v; }
          if (Peek() != ',') return Bad("expected , or ] in an array");
          ++at_;
        }
      }
      case '{': {
        v.kind = TJson::Kind::Object;
        ++at_;
        SkipSpace();
        if (More() && Peek() == '}') { ++at_; return v; }
        for (;;) {
          SkipSpace();
          std::string key;
          if (!More() || Peek() != '"') return Bad("expected a key");
          if (!String(key)) return std::nullopt;
          if (v.Find(key) != nullptr) return Bad("key '" + key + "' twice");
          SkipSpace();
          if (!More() || Peek() != ':') return Bad("expected :");
          ++at_;
          auto item = Value(depth + 1);
          if (!item) return std::nullopt;
          // Key and value are added together, and only once the value has been read, which keeps
          // the two vectors in step for Find.
          v.keys.push_back(std::move(key));
          v.items.push_back(std::move(*item));
          SkipSpace();
          if (!More()) return Bad("unterminated object");
          if (Peek() == '}') { ++at_; return v; }
          if (Peek() != ',') return Bad("expected , or } in an object");
          ++at_;
        }
      }
      // Whatever starts no other kind of value lands here, so a stray letter is reported as a bad
      // number.
      default:
        v.kind = TJson::Kind::Number;
        if (!Number(v.text)) return std::nullopt;
        return v;
    }
  }

  bool Digits() {
    const std::size_t from = at_;
    while (More() && Peek() >= '0' && Peek() <= '9') ++at_;
    return at_ > from;
  }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  bool Number(std::string& out) {
    const std::size_t from = at_;
    if (More() && Peek() == '-') ++at_;
    if (!More()) return Bad("bad number").has_value();
    // A leading zero stands alone: "01" ends after the 0, and the caller then refuses the 1 that
    // follows.
    if (Peek() == '0') {
      ++at_;
    } else if (!Digits()) {
      return Bad("bad number").has_value();
    }
    if (More() && Peek() == '.') {
      ++at_;
      if (!Digits()) return Bad("no digits after the point").has_value();
    }
    if (More() && (Peek() == 'e' || Peek() == 'E')) {
      ++at_;
      if (More() && (Peek() == '+' || Peek() == '-')) ++at_;
      if (!Digits()) return Bad("no digits in the exponent").has_value();
    }
    // The spelling is kept and not converted, so no precision is lost and "1.0" stays distinct
    // from "1".
    out = std::string(text_.substr(from, at_ - from));
    return true;
  }

  // Reads exactly four digits of either case. `value` is meaningful only when the result is true;
  // on a bad digit the cursor is already past it.
  bool Hex4(char32_t& value) {
    if (at_ + 4 > text_.size()) return false;
    value = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text_[at_++];
      value <<= 4;
      if (c >= '0' && c <= '9') value |= static_cast<char32_t>(c - '0');
      else if (c >= 'a' && c <= 'f') value |= static_cast<char32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') value |= static_cast<char32_t>(c - 'A' + 10);
      else return false;
    }
    return true;
  }

  // The inverse of DecodeUtf8: 0x20AC becomes 0xE0 | 2, 0x80 | 2, 0x80 | 0x2C, that is E2 82 AC.
  // It does not check for surrogates; String pairs or refuses them first.
  static void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }

  bool String(std::string& out) {
    ++at_;  // the opening quote
    for (;;) {
      if (!More()) return Bad("unterminated string").has_value();
      // Unsigned, so that bytes from 0x80 up are not taken for control characters in the
      // comparison with 0x20.
      const unsigned char c = static_cast<unsigned char>(Peek());
      if (c == '"') {
        ++at_;
        return true;
      }
      if (c < 0x20) return Bad("raw control character in a string").has_value();
      if (c == '\\') {
        ++at_;
        if (!More()) return Bad("unterminated escape").has_value();
        const char e = text_[at_++];
        switch (e) {
          case '"': out.push_back('"'); break;
          case '\\': out.push_back('\\'); break;
          case '/': out.push_back('/'); break;
          case 'b': out.push_back('\b'); break;
          case 'f': out.push_back('\f'); break;
          case 'n': out.push_back('\n'); break;
          case 'r': out.push_back('\r'); break;
          case 't': out.push_back('\t'); break;
          case 'u': {
            char32_t u = 0;
            if (!Hex4(u)) return Bad("bad \\u escape").has_value();
            if (u >= 0xDC00 && u <= 0xDFFF) return Bad("lone low surrogate").has_value();
            if (u >= 0xD800 && u <= 0xDBFF) {
              char32_t low = 0;
              if (text_.substr(at_, 2) != "\\u") return Bad("lone high surrogate").has_value();
              at_ += 2;
              if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return Bad("bad surrogate pair").has_value();
              // Each half carries ten bits. For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 =
              // 0x1F600.
              u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
            }
            Append(out, u);
            break;
          }
          default: return Bad("unknown escape").has_value();
        }
        continue;
      }
      // Unescaped text is copied a whole sequence at a time, so a quote or backslash is only ever
      // looked for at the start of a character.
      const auto cp = DecodeUtf8(text_, at_);
      if (!cp) return Bad("invalid UTF-8 in a string").has_value();
      out.append(text_.substr(at_, cp->length));
      at_ += cp->length;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string problem_;
};

}  // namespace

std::optional<TJson> ReadJson(std::string_view document, std::string& problem) {
  return TJsonReader(document).Document(problem);
}

TScenarioModel ReadScenarioModel(std::string_view bytes, const std::vector<std::string>& inputNames,
                                 const std::vector<std::string>& resultNames) {
  using P = TScenarioModel::Problem;
  TScenarioModel out;
  // Exactly 1 MiB is still accepted, and a byte-order mark counts towards the size. No line is to
  // blame, so badLine stays 0.
  if (bytes.size() > 1024 * 1024) {
    out.problems = {P::TooLarge};
    return out;
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);

  // Cut into lines first, then judge each.
  std::vector<std::string_view> lines;
  std::size_t from = 0;
  // A final LF does not open another, empty line: "A=1\n" is one line.
  while (from < bytes.size()) {
    std::size_t to = from;
    while (to < bytes.size() && bytes[to] != '\n') ++to;
    std::string_view line = bytes.substr(from, to - from);
    // Removes a single CR, so "A=1\r\r\n" keeps one in its text.
    if (to < bytes.size() && line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    from = to + 1;
  }

  // Maps each accepted name to the number of its line, counting from 1.
  std::map<std::string, int> seen;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    std::vector<P> problems;
    // These two checks come before blank lines and comments are skipped, so a NUL in a comment
    // also makes the file bad.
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
        // Result names are tried first: a name in both lists is reported as ResultField. Names are
        // compared untrimmed, so "A =1" has the name "A " with its space.
        if (std::find(resultNames.begin(), resultNames.end(), name) != resultNames.end()) {
          problems.push_back(P::ResultField);
        } else if (std::find(inputNames.begin(), inputNames.end(), name) == inputNames.end()) {
          problems.push_back(P::UnknownField);
        } else if (seen.count(name) != 0) {
          problems.push_back(P::Twice);
        }
        // `problems` may already hold NulByte or InvalidUtf8 from above, and then the line must
        // not set anything. The text runs from the first '=' to the end, so "A=b=c" sets A to
        // "b=c".
        if (problems.empty()) {
          seen[name] = static_cast<int>(n) + 1;
          out.assignments.emplace_back(name, std::string(line.substr(eq + 1)));
        }
      }
    }
    if (!problems.empty()) {
      out.problems = problems;
      out.badName = name;
      // A name in `seen` was accepted earlier, so this holds only for a repeat. Testing with count
      // first matters, because seen[name] would insert a missing name.
      if (seen.count(name) != 0) out.firstLine = seen[name];
      out.badLine = static_cast<int>(n) + 1;
      out.assignments.clear();
      return out;
    }
  }
  return out;
}

bool WritableOnOneLine(std::string_view text) {
  // A CR at the end would be taken as part of the line ending when read back; one in the middle
  // survives.
  return text.find('\n') == std::string_view::npos && !text.ends_with('\r') &&
         text.find('\0') == std::string_view::npos && IsUtf8(text);
}

}  // namespace gazety::model
