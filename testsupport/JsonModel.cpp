// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "testsupport/JsonModel.h"

#include "testsupport/Utf8Model.h"

namespace gazety::model {

// A linear search over keys, which runs parallel to items. The pointer leads into this value's own
// items, so it is good only while they are neither changed nor destroyed. Other kinds have no keys
// and give null.
const TJson* TJson::Find(std::string_view key) const {
  for (std::size_t n = 0; n < keys.size(); ++n) {
    if (keys[n] == key) return &items[n];
  }
  return nullptr;
}

namespace {

// Recursive descent with a single cursor, at_: each method starts at the cursor and leaves it
// behind what it consumed. The text is only viewed, so it must outlive the reader.
class TJsonReader {
 public:
  explicit TJsonReader(std::string_view text) : text_(text) {}

  std::optional<TJson> Document(std::string& problem) {
    std::optional<TJson> value = Value(0);
    if (value) {
      SkipSpace();
      // Value stops right after the value it read, so "1 2" or "truex" is only caught here.
      if (at_ != text_.size()) value = Bad("bytes after the value");
    }
    // The cursor is where reading stopped, which may be a little past the offending byte. On
    // success `problem` is left as it was.
    if (!value) problem = problem_ + " at byte " + std::to_string(at_);
    return value;
  }

 private:
  // Keeps the first reason only. The empty optional lets a caller return the failure directly;
  // methods returning bool append has_value(), which is false here.
  std::optional<TJson> Bad(const std::string& what) {
    if (problem_.empty()) problem_ = what;
    return std::nullopt;
  }
  bool More() const { return at_ < text_.size(); }
  char Peek() const { return text_[at_]; }
  void SkipSpace() {
    while (More() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++at_;
  }
  bool Literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  std::optional<TJson> Value(int depth) {
    // The document itself is at depth 0, so 64 arrays may enclose a value and the next level is
    // refused. This bounds the recursion.
    if (depth > 64) return Bad("nested too deep");
    SkipSpace();
    if (!More()) return Bad("no value");
    TJson v;
    switch (Peek()) {
      case 'n':
        if (!Literal("null")) return Bad("bad literal");
        return v;
      case 't':
        if (!Literal("true")) return Bad("bad literal");
        v.kind = TJson::Kind::Bool;
        v.boolean = true;
        return v;
      case 'f':
        if (!Literal("false")) return Bad("bad literal");
        v.kind = TJson::Kind::Bool;
        return v;
      case '"': {
        v.kind = TJson::Kind::String;
        if (!String(v.text)) return std::nullopt;
        return v;
      }
      case '[': {
        v.kind = TJson::Kind::Array;
        ++at_;
        SkipSpace();
        // The empty array is handled before the loop. Inside it a value must follow every comma,
        // so "[1,]" fails in Number on the bracket.
        if (More() && Peek() == ']') {
          ++at_;
          return v;
        }
        for (;;) {
          auto item = Value(depth + 1);
          if (!item) return std::nullopt;
          v.items.push_back(std::move(*item));
          SkipSpace();
          if (!More()) return Bad("unterminated array");
          if (Peek() == ']') {
            ++at_;
            return v;
          }
          if (Peek() != ',') return Bad("expected , or ] in an array");
          ++at_;
        }
      }
      case '{': {
        v.kind = TJson::Kind::Object;
        ++at_;
        SkipSpace();
        if (More() && Peek() == '}') {
          ++at_;
          return v;
        }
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
          // Key and value are appended together, and only once the value has been read, so that
          // keys[n] keeps belonging to items[n].
          v.keys.push_back(std::move(key));
          v.items.push_back(std::move(*item));
          SkipSpace();
          if (!More()) return Bad("unterminated object");
          if (Peek() == '}') {
            ++at_;
            return v;
          }
          if (Peek() != ',') return Bad("expected , or } in an object");
          ++at_;
        }
      }
      // Whatever starts no other kind is tried as a number, and Number gives the reason if it is
      // none.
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
    // Nothing may follow a leading zero but a point or an exponent: for "01" the number ends after
    // the 0 and the caller trips over the 1.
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
    // The digits are kept as written, so no precision is lost and 1.0 stays distinct from 1.
    out = std::string(text_.substr(from, at_ - from));
    return true;
  }

  // Reads exactly four hex digits, in either case, and leaves the cursor behind them. `value`
  // means something only when the result is true.
  bool Hex4(char32_t& value) {
    if (at_ + 4 > text_.size()) return false;
    value = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = text_[at_++];
      value <<= 4;
      if (c >= '0' && c <= '9')
        value |= static_cast<char32_t>(c - '0');
      else if (c >= 'a' && c <= 'f')
        value |= static_cast<char32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        value |= static_cast<char32_t>(c - 'A' + 10);
      else
        return false;
    }
    return true;
  }

  // Encodes one code point as UTF-8 in one to four bytes: U+20AC becomes E2 82 AC. Surrogates
  // never get here, because String refuses or combines them first.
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

  // Expects the cursor on the opening quote and appends the decoded text to `out`, ending just
  // behind the closing quote. After a failure `out` may hold the part already decoded.
  bool String(std::string& out) {
    ++at_;  // the opening quote
    for (;;) {
      if (!More()) return Bad("unterminated string").has_value();
      // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for control characters by the
      // test against 0x20.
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
            // A high surrogate must be followed at once by an escaped low one. Each half gives ten
            // bits: D83D DE00 is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            if (u >= 0xD800 && u <= 0xDBFF) {
              char32_t low = 0;
              if (text_.substr(at_, 2) != "\\u") return Bad("lone high surrogate").has_value();
              at_ += 2;
              if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return Bad("bad surrogate pair").has_value();
              u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
            }
            Append(out, u);
            break;
          }
          default: return Bad("unknown escape").has_value();
        }
        continue;
      }
      // Unescaped text is checked and copied one whole code point at a time, so the cursor never
      // stops inside a multi-byte sequence.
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

}  // namespace gazety::model
