// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// What every fuzz property needs to report a failure: printable forms of
// numbers and arbitrary bytes, and Require/Fail, which print what differs
// and abort (the fuzzer or the replay driver then shows the input).
#pragma once

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace gazety::fuzz {

// The fuzzer's bytes, read front to back; zeros past the end.
class TByteReader {
 public:
  TByteReader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
  bool Empty() const { return p_ == end_; }
  std::uint8_t Next() { return p_ < end_ ? *p_++ : 0; }
  // n bytes as one little-endian number (n <= 8).
  std::uint64_t Take(int n) {
    std::uint64_t v = 0;
    for (int i = 0; i < n; ++i) v |= static_cast<std::uint64_t>(Next()) << (8 * i);
    return v;
  }

 private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

inline std::string Num(std::int64_t v) {
  char buffer[24];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

// Printable form of arbitrary bytes, cut after 300 of them.
inline std::string Escaped(std::string_view text) {
  constexpr std::size_t kShown = 300;
  std::string out = "\"";
  const char* hex = "0123456789abcdef";
  for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      out += "\\x";
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  out += "\"";
  if (text.size() > kShown) out += "... (" + Num(static_cast<std::int64_t>(text.size())) + " bytes)";
  return out;
}

inline std::string FloatBits(float v) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
  std::string out = "0x";
  const char* hex = "0123456789abcdef";
  for (int shift = 28; shift >= 0; shift -= 4) out.push_back(hex[(bits >> shift) & 15]);
  return out;
}

[[noreturn]] inline void Fail(const std::string& what) {
  std::fputs(("PROPERTY FAILED: " + what + "\n").c_str(), stderr);
  std::fflush(stderr);
  std::abort();
}

inline void Require(bool ok, const std::string& what) {
  if (!ok) Fail(what);
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace gazety::fuzz
