// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "testsupport/NumberTextModel.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace gazety::model {

namespace {

// ---------------------------------------------------------------------------
// Unsigned big integers, little-endian 32-bit limbs. Just the operations the
// exact comparisons need; no attempt at speed beyond chunked multiplications.
class TBig {
 public:
  // Zero is the empty list of limbs, and the highest limb is never 0. IsZero and Compare rely on
  // this.
  TBig() = default;
  explicit TBig(std::uint64_t v) {
    while (v != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(v));
      v >>= 32;
    }
  }

  bool IsZero() const { return limbs_.empty(); }

  // Limb times factor plus carry is at most (2^32 - 1)^2 + 2^32 - 1, which fits 64 bits. Trim
  // matters for the factor 0, which would leave a row of zero limbs.
  void MulSmall(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs_) {
      const std::uint64_t t = static_cast<std::uint64_t>(limb) * factor + carry;
      limb = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    Trim();
  }

  // Runs only while something is carried, adding a limb when the carry leaves the top. Adding 0 to
  // zero therefore keeps it empty.
  void AddSmall(std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::size_t i = 0; carry != 0; ++i) {
      if (i == limbs_.size()) limbs_.push_back(0);
      const std::uint64_t t = static_cast<std::uint64_t>(limbs_[i]) + carry;
      limbs_[i] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
  }

  // 5^13 is the largest power of five that fits a limb, so it goes in steps of 13. For n = 30 that
  // is two steps and a last factor of 5^4 = 625.
  void MulPow5(std::int64_t n) {
    constexpr std::uint32_t k5pow13 = 1220703125u;
    for (; n >= 13; n -= 13) MulSmall(k5pow13);
    std::uint32_t rest = 1;
    for (; n > 0; --n) rest *= 5;
    MulSmall(rest);
  }

  // Whole limbs become zeros at the low end and the remaining 0 to 31 bits move across limbs.
  // `bits` must not be negative. A remainder of 0 is treated apart, as shifting a 32-bit limb by
  // 32 is undefined.
  void ShiftLeft(std::int64_t bits) {
    if (IsZero() || bits == 0) return;
    const std::size_t words = static_cast<std::size_t>(bits / 32);
    const unsigned shift = static_cast<unsigned>(bits % 32);
    std::vector<std::uint32_t> out(words, 0);
    std::uint32_t carry = 0;
    for (std::uint32_t limb : limbs_) {
      out.push_back(shift == 0 ? limb : (limb << shift) | carry);
      carry = shift == 0 ? 0 : limb >> (32 - shift);
    }
    if (carry != 0) out.push_back(carry);
    limbs_ = std::move(out);
  }

  void Add(const TBig& other) {
    std::uint64_t carry = 0;
    const std::size_t n = std::max(limbs_.size(), other.limbs_.size());
    limbs_.resize(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
      const std::uint64_t t =
          static_cast<std::uint64_t>(limbs_[i]) + (i < other.limbs_.size() ? other.limbs_[i] : 0) + carry;
      limbs_[i] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  // Divides in place and returns the remainder.
  std::uint32_t DivSmall(std::uint32_t divisor) {
    // Long division from the highest limb down. The remainder stays below the divisor, so each
    // partial quotient fits 32 bits.
    std::uint64_t rem = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      const std::uint64_t cur = (rem << 32) | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(cur / divisor);
      rem = cur % divisor;
    }
    Trim();
    return static_cast<std::uint32_t>(rem);
  }

  // Peels off nine digits at a time, lowest first, and reverses at the end. Each chunk is written
  // with all nine digits, since its zeros may lie inside the number: 1000000005 gives the chunks 5
  // and 1. The surplus zeros of the highest chunk are dropped before the reversal.
  std::string ToDecimal() const {
    if (IsZero()) return "0";
    TBig n = *this;
    std::string out;
    while (!n.IsZero()) {
      std::uint32_t chunk = n.DivSmall(1000000000u);
      for (int i = 0; i < 9; ++i) {
        out.push_back(static_cast<char>('0' + chunk % 10));
        chunk /= 10;
      }
    }
    while (out.size() > 1 && out.back() == '0') out.pop_back();
    std::reverse(out.begin(), out.end());
    return out;
  }

  friend int Compare(const TBig& a, const TBig& b) {
    // More limbs means a larger number only because no number carries zero limbs at the top.
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;
};

// Takes nine digits at a time, as 10^9 still fits 32 bits; a shorter last group is scaled by its
// own length. "12345678901" is 123456789, then times 100 plus 1. No digits give zero.
TBig BigFromDigits(const std::string& digits) {
  TBig n;
  std::size_t i = 0;
  while (i < digits.size()) {
    std::uint32_t chunk = 0;
    std::uint32_t scale = 1;
    for (int k = 0; k < 9 && i < digits.size(); ++k, ++i) {
      chunk = chunk * 10 + static_cast<std::uint32_t>(digits[i] - '0');
      scale *= 10;
    }
    n.MulSmall(scale);
    n.AddSmall(chunk);
  }
  return n;
}

// m x 2^exp2
struct TDyadic {
  TBig m;
  std::int64_t exp2 = 0;
};

TDyadic DyadicOf(long double v) {  // v finite, >= 0
  TDyadic d;
  if (v == 0.0L) return d;
  int e = 0;
  const long double f = std::frexp(v, &e);
  // frexp gives f in [0.5, 1), so f x 2^64 is a whole number holding all 64 bits of an x87
  // significand. For 1.0 that is 2^63 with exponent -63.
  d.m = TBig(static_cast<std::uint64_t>(std::ldexp(f, 64)));
  d.exp2 = e - 64;
  return d;
}

TDyadic Midpoint(const TDyadic& a, const TDyadic& b) {
  // Both values are brought to the lower exponent, where their sum is exact; halving just lowers
  // the exponent by one. For 1 and 2 the sum is 3 and the midpoint 3 x 2^-1.
  const std::int64_t low = std::min(a.exp2, b.exp2);
  TDyadic mid;
  mid.m = a.m;
  mid.m.ShiftLeft(a.exp2 - low);
  TBig other = b.m;
  other.ShiftLeft(b.exp2 - low);
  mid.m.Add(other);
  mid.exp2 = low - 1;
  return mid;
}

// Sign of (digits x 10^exp10) - (x.m x 2^x.exp2).
int CompareExact(const std::string& digits, std::int64_t exp10, const TDyadic& x) {
  // 10^n is 5^n x 2^n. The power of five goes on the digits, or for a negative exponent on the
  // other side, so nothing is ever divided or rounded. For 0.5 against 1 x 2^-1, both sides become
  // 5.
  TBig lhs = BigFromDigits(digits);
  TBig rhs = x.m;
  if (exp10 >= 0) {
    lhs.MulPow5(exp10);
  } else {
    rhs.MulPow5(-exp10);
  }
  // Both sides now carry powers of two only: lhs x 2^exp10 versus rhs x 2^exp2.
  if (exp10 > x.exp2) {
    // Only the difference of the two exponents matters, so the side with the larger one is shifted
    // and both stay whole.
    lhs.ShiftLeft(exp10 - x.exp2);
  } else {
    rhs.ShiftLeft(x.exp2 - exp10);
  }
  return Compare(lhs, rhs);
}

// The significand of an extended value is even (its last bit clear).
bool SignificandEven(long double v) {
  std::uint64_t significand = 0;
  static_assert(sizeof(long double) >= 10);
  std::memcpy(&significand, &v, sizeof significand);  // x87 layout: significand first
  return (significand & 1u) == 0;
}

// The rounding threshold above the largest extended value: halfway between
// it and 2^16384, (2^65 - 1) x 2^16319. A tie rounds to the even 2^16384.
TDyadic OverflowThreshold() {
  // The significand 2^64 - 1, doubled and increased by one, gives the 2^65 - 1.
  TDyadic t;
  t.m = TBig(~std::uint64_t{0});
  t.m.ShiftLeft(1);
  t.m.AddSmall(1);
  t.exp2 = 16319;
  return t;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An empty separator matches nothing; otherwise any character would pass as the decimal point.
// `at` must not exceed the text's size, as the subtraction is unsigned.
bool StartsWith(std::string_view text, std::size_t at, std::string_view prefix) {
  return !prefix.empty() && text.size() - at >= prefix.size() && text.substr(at, prefix.size()) == prefix;
}

}  // namespace

// A state machine over single bytes: `break` leaves the switch and moves one byte on, while
// `continue` is for the separator, which may be longer and has already moved i. The refusals
// return a fresh result, so no sign or digit of a refused text leaks out.
TDecimalText ReadDecimalText(std::string_view text, std::string_view separator) {
  enum class S { Lead, Sign, Whole, Fraction, ExpMark, ExpSign, ExpDigits, Trail };
  S state = S::Lead;
  TDecimalText out;
  std::string whole, fraction;
  bool expNegative = false;
  std::int64_t exp = 0;
  constexpr std::int64_t kExpCap = 1000000000000000;  // far beyond every range

  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    switch (state) {
      case S::Lead:
        if (c == ' ') break;
        if (c == '+' || c == '-') {
          out.negative = c == '-';
          state = S::Sign;
          break;
        }
        [[fallthrough]];
      case S::Sign:
        if (IsDigit(c)) {
          whole.push_back(c);
          state = S::Whole;
          break;
        }
        // No whole digit is needed before the separator, nor a fraction digit after it.
        if (StartsWith(text, i, separator)) {
          i += separator.size();
          state = S::Fraction;
          continue;
        }
        return {};
      case S::Whole:
        if (IsDigit(c)) {
          whole.push_back(c);
          break;
        }
        if (StartsWith(text, i, separator)) {
          i += separator.size();
          state = S::Fraction;
          continue;
        }
        [[fallthrough]];
      case S::Fraction:
        if (state == S::Fraction && IsDigit(c)) {
          fraction.push_back(c);
          break;
        }
        if (c == 'e' || c == 'E') {
          state = S::ExpMark;
          break;
        }
        if (c == ' ') {
          state = S::Trail;
          break;
        }
        return {};
      case S::ExpMark:
        if (c == '+' || c == '-') {
          expNegative = c == '-';
          state = S::ExpSign;
          break;
        }
        [[fallthrough]];
      case S::ExpSign:
      case S::ExpDigits:
        if (IsDigit(c)) {
          // Capped at every digit, so an exponent of any length cannot overflow 64 bits.
          exp = std::min(kExpCap, exp * 10 + (c - '0'));
          state = S::ExpDigits;
          break;
        }
        if (c == ' ') {
          state = S::Trail;
          break;
        }
        return {};
      case S::Trail:
        if (c == ' ') break;
        return {};
    }
    ++i;
  }
  // Only spaces, or a sign with nothing behind it, is not a number.
  if (state == S::Lead || state == S::Sign) return {};

  out.accepted = true;
  std::string digits = whole + fraction;
  // Each fraction digit lowers the exponent by one. "12.50e3" gives 1250 with exponent 1, and
  // dropping the trailing zero below makes it 125 with exponent 2.
  std::int64_t exponent = (expNegative ? -exp : exp) - static_cast<std::int64_t>(fraction.size());
  const auto first = digits.find_first_not_of('0');
  // Zero has a single form, no digits and exponent 0, whatever exponent was written. The sign is
  // kept, so -0 stays apart from 0.
  if (first == std::string::npos) {
    out.digits.clear();
    out.exponent = 0;
    return out;
  }
  digits.erase(0, first);
  const auto last = digits.find_last_not_of('0');
  exponent += static_cast<std::int64_t>(digits.size() - 1 - last);
  digits.erase(last + 1);
  out.digits = std::move(digits);
  out.exponent = exponent;
  return out;
}

TDecimalVerdict DecimalVerdict(const TDecimalText& text) {
  if (text.digits.empty()) return TDecimalVerdict::Value;
  // The leading digit stands for 10^lead; the value lies in [10^lead, 10^(lead+1)).
  const std::int64_t lead = static_cast<std::int64_t>(text.digits.size()) - 1 + text.exponent;
  // The largest extended value is about 1.19 x 10^4932, so only a text with lead 4932 needs the
  // exact comparison. Deciding the others by size alone also keeps huge exponents away from the
  // big integers.
  if (lead >= 4933) return TDecimalVerdict::Overflow;
  if (lead <= 4931) return TDecimalVerdict::Value;
  return CompareExact(text.digits, text.exponent, OverflowThreshold()) >= 0 ? TDecimalVerdict::Overflow
                                                                            : TDecimalVerdict::Value;
}

// Does not convert the text again: it checks that the exact decimal lies between the midpoints to
// the value's two neighbours, which is what rounding to nearest means. An empty result means the
// value is right.
std::string CheckDecimalValue(const TDecimalText& text, long double value) {
  if (std::isnan(value) || std::isinf(value)) return "the value is not finite";
  if (std::signbit(value) != text.negative) return "the sign differs";
  const long double v = std::fabs(value);
  if (text.digits.empty()) return v == 0.0L ? "" : "a zero text gives a non-zero value";

  const std::int64_t lead = static_cast<std::int64_t>(text.digits.size()) - 1 + text.exponent;
  // Such a text is below 10^-4951, which is less than half the smallest denormal (about 1.8 x
  // 10^-4951), so it must round to zero.
  if (lead <= -4952) return v == 0.0L ? "" : "a value far below the extended range is not zero";

  if (v == 0.0L) {
    // Zero is right only up to half the smallest denormal (2^-16446; a tie goes to the even zero).
    TDyadic half;
    half.m = TBig(1);
    half.exp2 = -16446;
    return CompareExact(text.digits, text.exponent, half) <= 0 ? "" : "zero where a denormal was due";
  }

  const TDyadic self = DyadicOf(v);
  const TDyadic below = DyadicOf(std::nextafter(v, 0.0L));
  TDyadic above;
  // The next value up would be infinity, which has no significand. 2^16384 stands in for it, and
  // the midpoint is then the same as OverflowThreshold.
  if (v == LDBL_MAX) {
    above.m = TBig(1);
    above.exp2 = 16384;
  } else {
    above = DyadicOf(std::nextafter(v, static_cast<long double>(INFINITY)));
  }
  // A text exactly on a midpoint belongs to the neighbour with the even significand, so an odd
  // value may not claim either edge.
  const bool even = SignificandEven(v);
  const int low = CompareExact(text.digits, text.exponent, Midpoint(below, self));
  const int high = CompareExact(text.digits, text.exponent, Midpoint(self, above));
  if (low < 0 || (low == 0 && !even)) return "the value is too large: the next lower extended value is nearer";
  if (high > 0 || (high == 0 && !even)) return "the value is too small: the next higher extended value is nearer";
  return "";
}

// Reads leading spaces, then either a hex number behind $, x or 0x, or a decimal one with an
// optional sign. Trailing spaces are refused, and so is a sign before a hex prefix.
TIntegerText ReadIntegerText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;

  std::size_t prefix = 0;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    prefix = 1;
  } else if (text.size() - i >= 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    prefix = 2;
  }
  if (prefix != 0) {
    i += prefix;
    if (i == text.size()) return {};
    std::uint32_t value = 0;
    int significant = 0;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      std::uint32_t digit;
      if (IsDigit(c)) {
        digit = static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return {};
      }
      // Leading zeros do not count, so "$00000000FF" is 255. Eight significant digits fill 32 bits
      // exactly, and "$FFFFFFFF" comes out as -1.
      if (significant > 0 || digit != 0) ++significant;
      if (significant > 8) return {};
      value = value * 16 + digit;
    }
    TIntegerText out;
    out.accepted = true;
    out.value = static_cast<std::int32_t>(value);  // two's complement (C++20)
    return out;
  }

  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return {};
  std::int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    if (!IsDigit(text[i])) return {};
    // Stops growing at 2^40, which cannot overflow in the next step and is still outside the
    // 32-bit range, so a long text is refused below.
    magnitude = std::min<std::int64_t>(magnitude * 10 + (text[i] - '0'), std::int64_t{1} << 40);
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  // Checked in 64 bits with the sign applied, so -2147483648 passes and 2147483648 does not.
  if (value < INT32_MIN || value > INT32_MAX) return {};
  TIntegerText out;
  out.accepted = true;
  out.value = static_cast<std::int32_t>(value);
  return out;
}

// Expands the finite value into its exact decimal digits, rounds them to 18 and then 15
// significant digits, and lays them out in fixed or E form. Both zeros give "0", without a sign.
std::string DecimalTextOf(float value, std::string_view separator) {
  if (value == 0.0f) return "0";
  const bool negative = std::signbit(value);
  int e = 0;
  const float f = std::frexp(std::fabs(value), &e);
  // A float has at most 24 significant bits, so this product is a whole number and nothing is
  // lost.
  TBig n(static_cast<std::uint64_t>(std::ldexp(f, 24)));
  std::int64_t exp10 = 0;
  if (e - 24 >= 0) {
    n.ShiftLeft(e - 24);
  } else {
    n.MulPow5(24 - e);  // m x 2^-k = m x 5^k x 10^-k
    exp10 = e - 24;
  }
  std::string digits = n.ToDecimal();  // the exact value is digits x 10^exp10
  // The power of ten of the first digit. For 0.5 the digits are a 5 and 23 zeros with exp10 = -24,
  // so sci is 23 - 24 = -1.
  std::int64_t sci = static_cast<std::int64_t>(digits.size()) - 1 + exp10;

  // Keeps `keep` digits, rounding up when `up`; a carry out of the first digit
  // lengthens the number and moves the exponent.
  auto cut = [&](std::size_t keep, bool up) {
    digits.resize(keep);
    if (!up) return;
    // Nines turn to zeros until a digit can take the carry. Keeping three digits of 9996 gives
    // 000, then 100 with sci one higher.
    std::size_t k = keep;
    while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
    if (k == 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++sci;
    } else {
      ++digits[k - 1];
    }
  };
  // The first cut rounds to nearest with ties to even, looking at everything behind digit 18.
  if (digits.size() > 18) {
    const char next = digits[18];
    const bool restZero = digits.find_first_not_of('0', 19) == std::string::npos;
    const bool up = next > '5' || (next == '5' && (!restZero || (digits[17] - '0') % 2 == 1));
    cut(18, up);
  }
  // The second cut rounds half up and sees only the result of the first. If 4996 follows the 15th
  // digit, the first cut makes it 500 and this one rounds up, where a single cut would round down.
  if (digits.size() > 15) cut(15, digits[15] >= '5');
  digits.erase(digits.find_last_not_of('0') + 1);

  std::string out = negative ? "-" : "";
  const std::string sep(separator);
  // E form starts at 10^15 and below 10^-4: 0.0001 is still written out, and 10^15 becomes 1E15. A
  // positive exponent gets no plus sign.
  if (sci >= 15 || sci < -4) {
    out += digits.substr(0, 1);
    if (digits.size() > 1) out += sep + digits.substr(1);
    out += "E";
    if (sci < 0) out += "-";
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, sci < 0 ? -sci : sci);
    out.append(buffer, r.ptr);
  } else if (sci >= 0) {
    const std::size_t wholeLen = static_cast<std::size_t>(sci) + 1;
    // Zeros fill up to the point: digits 12 with sci 3 give 1200. With digits to spare the
    // separator goes between, so 125 with sci 1 is 12, separator, 5.
    if (digits.size() <= wholeLen) {
      out += digits + std::string(wholeLen - digits.size(), '0');
    } else {
      out += digits.substr(0, wholeLen) + sep + digits.substr(wholeLen);
    }
  } else {
    // The first digit stands -sci places behind the point, so -sci - 1 zeros come before it: three
    // for 0.0001.
    out += "0" + sep + std::string(static_cast<std::size_t>(-sci - 1), '0') + digits;
  }
  return out;
}

}  // namespace gazety::model
