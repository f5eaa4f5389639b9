// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Fixed-capacity unsigned big integer for the exact decimal conversion of
// DecimalInput.cpp; not part of the number-text interface. It lives wholly
// on the stack and never allocates, so the parser built on it can be
// noexcept. Callers keep every value within kWords words; nothing checks.
#pragma once

#include <bit>
#include <cstdint>

namespace gazety {

struct TBigInteger {
  // Capacity in 32-bit words, sized for the largest operand of the decimal
  // conversion (DecimalInput.cpp checks it against its limits).
  static constexpr int kWords = 1232;
  static constexpr std::int64_t kCapacityBits = std::int64_t(kWords) * 32;

  std::uint32_t w[kWords];  // little-endian words
  int n = 0;                // words in use, no leading zero words

  void SetSmall(std::uint32_t v) noexcept {
    n = v ? 1 : 0;
    w[0] = v;
  }
  bool IsZero() const noexcept { return n == 0; }

  // this = this * factor + addend.
  void MulAdd(std::uint32_t factor, std::uint32_t addend) noexcept {
    std::uint64_t carry = addend;
    for (int i = 0; i < n; ++i) {
      const std::uint64_t t = std::uint64_t(w[i]) * factor + carry;
      w[i] = std::uint32_t(t);
      carry = t >> 32;
    }
    if (carry) w[n++] = std::uint32_t(carry);
  }

  // this *= 5^k.
  void MulPow5(std::int64_t k) noexcept {
    constexpr std::uint32_t kPow5_13 = 1220703125;  // 5^13, the largest in 32 bits
    for (; k >= 13; k -= 13) MulAdd(kPow5_13, 0);
    std::uint32_t rest = 1;
    for (; k > 0; --k) rest *= 5;
    if (rest != 1) MulAdd(rest, 0);
  }

  std::int64_t BitLength() const noexcept {
    if (n == 0) return 0;
    return std::int64_t(n - 1) * 32 + std::bit_width(w[n - 1]);
  }

  void ShiftLeft(std::int64_t bits) noexcept {
    if (n == 0 || bits == 0) return;
    const int words = int(bits / 32);
    const int rest = int(bits % 32);
    int top = n + words;
    w[top] = 0;
    for (int i = n - 1; i >= 0; --i) {
      if (rest) {
        w[i + words + 1] |= w[i] >> (32 - rest);
        w[i + words] = w[i] << rest;
      } else {
        w[i + words] = w[i];
      }
    }
    for (int i = 0; i < words; ++i) w[i] = 0;
    n = top + 1;
    while (n > 0 && w[n - 1] == 0) --n;
  }

  void ShiftRightOne() noexcept {
    for (int i = 0; i < n; ++i) {
      w[i] >>= 1;
      if (i + 1 < n) w[i] |= w[i + 1] << 31;
    }
    while (n > 0 && w[n - 1] == 0) --n;
  }

  // this -= other; requires this >= other.
  void Subtract(const TBigInteger& other) noexcept {
    std::int64_t borrow = 0;
    for (int i = 0; i < n; ++i) {
      std::int64_t t = std::int64_t(w[i]) - (i < other.n ? other.w[i] : 0) - borrow;
      borrow = t < 0;
      w[i] = std::uint32_t(t + (borrow << 32));
    }
    while (n > 0 && w[n - 1] == 0) --n;
  }

  friend int Compare(const TBigInteger& a, const TBigInteger& b) noexcept {
    if (a.n != b.n) return a.n < b.n ? -1 : 1;
    for (int i = a.n - 1; i >= 0; --i)
      if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    return 0;
  }
};

}  // namespace gazety
