// Number texts of the edit fields.
//
// Decimal input is converted exactly: the decimal digits become a big integer
// on the stack and the binary value is found by an exact division, so the
// result is the decimal correctly rounded to nearest extended whatever the
// length of the text. We do not hand the digits to std::from_chars: for
// long double libstdc++ copies the text into a 512-byte buffer (and allocates
// beyond it) and reports results in the denormal range as out of range
// without a value, and both would break this file's promises.
#include "numeric/NumberText.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>

#include "numeric/Exceptions.h"

namespace gazety {
namespace {

// ---------------------------------------------------------------------------
// Limits of the exact decimal conversion.
//
// Only the first kKeptDigits significant digits of a mantissa are used; every
// further digit only tells whether something non-zero follows (a sticky flag
// that acts as an infinitesimal added to the kept digits).
//
// Why that is exact: round-to-nearest only changes its answer at the
// midpoints between adjacent extended values (the overflow threshold, halfway
// between LDBL_MAX and 2^16384, is one of them). Let x have its leading digit
// at 10^E and let t be x cut after N significant digits, so t <= x < t + 10^(E-N+1).
// A midpoint with at most N significant digits whose leading digit is also at
// 10^E is a multiple of 10^(E-N+1), so it cannot lie strictly between t and
// t + 10^(E-N+1); one with its leading digit elsewhere lies outside
// [10^E, 10^(E+1)) altogether. Hence x and "t plus an infinitesimal" round
// alike as soon as N covers the longest midpoint.
//
// Midpoints are odd multiples of 2^(u-1), u the exponent of the last place.
// Those at or above one are integers, at most 4933 digits long. Those below
// one are m * 2^-j with m odd; m * 5^j holds their significant digits. The
// longest is at the bottom of the range: j = 16446 (last place of denormals
// and of the lowest binade is 2^-16445) with m < 2^65, so at most
// floor(65 * log10(2) + 16446 * log10(5)) + 1 = floor(19.57 + 11495.26) + 1
// = 11515 digits. We keep a few more.
constexpr std::int64_t kKeptDigits = 11520;

// Decimal exponent (of the leading digit) bounds: from 10^4933 up a value is
// beyond LDBL_MAX (about 1.19e4932); below 10^-4951 it is under half the
// smallest denormal (2^-16446, about 1.82e-4951) and rounds to zero.
constexpr std::int64_t kMaxLeadExponent = 4932;
constexpr std::int64_t kMinLeadExponent = -4951;

// Exponent digits beyond this only push a value further out of range; the
// cap keeps the arithmetic in int64 whatever the number of digits typed.
constexpr std::int64_t kExponentCap = 1'000'000'000'000'000LL;

// Extended format: 64-bit significand, last place of denormals 2^-16445,
// largest binary exponent 16383.
constexpr int kSignificandBits = 64;
constexpr int kMinLastPlace = -16445;
constexpr int kMaxExponent = 16383;

// Capacity of the big integers in 32-bit words. The largest operand is the
// divisor 5^k shifted for the division: k <= 4951 + kKeptDigits - 1 = 16470,
// about 38242 bits, plus 132 bits of shifts; the kept digits themselves take
// at most 38269 bits. 1232 words are 39424 bits.
constexpr int kWords = 1232;

// An unsigned big integer, little-endian words, no leading zero words.
struct TBig {
  std::uint32_t w[kWords];
  int n = 0;

  void SetSmall(std::uint32_t v) {
    n = v ? 1 : 0;
    w[0] = v;
  }
  bool IsZero() const { return n == 0; }

  void MulAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (int i = 0; i < n; ++i) {
      const std::uint64_t t = std::uint64_t(w[i]) * factor + carry;
      w[i] = std::uint32_t(t);
      carry = t >> 32;
    }
    if (carry) w[n++] = std::uint32_t(carry);
  }

  void MulPow5(std::int64_t k) {
    constexpr std::uint32_t kPow5_13 = 1220703125;  // 5^13, the largest in 32 bits
    for (; k >= 13; k -= 13) MulAdd(kPow5_13, 0);
    std::uint32_t rest = 1;
    for (; k > 0; --k) rest *= 5;
    if (rest != 1) MulAdd(rest, 0);
  }

  std::int64_t BitLength() const {
    if (n == 0) return 0;
    return std::int64_t(n - 1) * 32 + (32 - __builtin_clz(w[n - 1]));
  }

  void ShiftLeft(std::int64_t bits) {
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

  void ShiftRightOne() {
    for (int i = 0; i < n; ++i) {
      w[i] >>= 1;
      if (i + 1 < n) w[i] |= w[i + 1] << 31;
    }
    while (n > 0 && w[n - 1] == 0) --n;
  }

  // this -= other; requires this >= other.
  void Subtract(const TBig& other) {
    std::int64_t borrow = 0;
    for (int i = 0; i < n; ++i) {
      std::int64_t t = std::int64_t(w[i]) - (i < other.n ? other.w[i] : 0) - borrow;
      borrow = t < 0;
      w[i] = std::uint32_t(t + (borrow << 32));
    }
    while (n > 0 && w[n - 1] == 0) --n;
  }

  friend int Compare(const TBig& a, const TBig& b) {
    if (a.n != b.n) return a.n < b.n ? -1 : 1;
    for (int i = a.n - 1; i >= 0; --i)
      if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    return 0;
  }
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool StartsWith(const char* p, const char* last, std::string_view s) {
  return !s.empty() && std::size_t(last - p) >= s.size() && std::memcmp(p, s.data(), s.size()) == 0;
}

// The big integer of the digits in [first, last) (separator bytes skipped),
// keeping the first `count` digits.
void ReadDigits(const char* p, const char* last, std::string_view separator, std::int64_t count,
                TBig& out) {
  out.SetSmall(0);
  std::uint32_t chunk = 0, scale = 1;
  for (; count > 0 && p < last; ++p) {
    if (!IsDigit(*p)) {
      p += separator.size() - 1;
      continue;
    }
    chunk = chunk * 10 + std::uint32_t(*p - '0');
    scale *= 10;
    --count;
    if (scale == 1'000'000'000) {
      out.MulAdd(scale, chunk);
      chunk = 0;
      scale = 1;
    }
  }
  if (scale != 1) out.MulAdd(scale, chunk);
}

enum class TRange { Ok, Overflow };

// The positive value digits * 10^exp10 rounded to nearest extended (ties to
// even), `sticky` standing for non-zero digits beyond those kept.
TRange RoundToExtended(TBig& a, std::int64_t exp10, bool sticky, long double& result) {
  // value = a / b * 2^binExp
  TBig b;
  b.SetSmall(1);
  if (exp10 >= 0)
    a.MulPow5(exp10);
  else
    b.MulPow5(-exp10);
  std::int64_t binExp = exp10;

  // Scale so that the quotient has 66 or 67 bits: a/b lies in
  // [2^(la-lb-1), 2^(la-lb+1)).
  const std::int64_t shift = 66 - (a.BitLength() - b.BitLength());
  if (shift >= 0)
    a.ShiftLeft(shift);
  else
    b.ShiftLeft(-shift);
  binExp -= shift;

  // Restoring division, one quotient bit per step.
  b.ShiftLeft(66);
  unsigned __int128 q = 0;
  for (int bit = 66; bit >= 0; --bit) {
    if (Compare(a, b) >= 0) {
      a.Subtract(b);
      q |= static_cast<unsigned __int128>(1) << bit;
    }
    b.ShiftRightOne();
  }
  sticky = sticky || !a.IsZero();

  // value = (q + fraction) * 2^binExp, q < 2^67.
  const int qBits = q >> 66 ? 67 : 66;
  const std::int64_t exponent = qBits - 1 + binExp;
  const std::int64_t lastPlace = std::max<std::int64_t>(exponent - (kSignificandBits - 1), kMinLastPlace);
  const std::int64_t drop = lastPlace - binExp;  // >= 2
  if (drop > 67) {  // below half the smallest denormal
    result = 0;
    return TRange::Ok;
  }
  const auto one = static_cast<unsigned __int128>(1);
  unsigned __int128 kept = drop >= 67 ? 0 : q >> drop;
  const bool roundBit = (q >> (drop - 1)) & 1;
  sticky = sticky || (q & ((one << (drop - 1)) - 1)) != 0;
  if (roundBit && (sticky || (kept & 1))) ++kept;
  if (kept == 0) {
    result = 0;
    return TRange::Ok;
  }
  const int keptBits = kept >> 64 ? 65 : 64 - __builtin_clzll(std::uint64_t(kept));
  if (keptBits - 1 + lastPlace > kMaxExponent) return TRange::Overflow;
  result = std::ldexp(static_cast<long double>(kept), int(lastPlace));
  return TRange::Ok;
}

// ---------------------------------------------------------------------------
// Decimal output helpers.

// Rounds the significant digits d[0..len) to `keep` digits, returns the new
// length (== keep) and bumps `exp10` when a carry adds a digit. With
// `tiesToEven` an exact half goes to the even neighbour, otherwise a first
// dropped digit of 5 or more rounds the magnitude up.
int RoundDigits(char* d, int len, int keep, bool tiesToEven, int& exp10) {
  if (len <= keep) return len;
  bool up = d[keep] > '5' || (d[keep] == '5' && !tiesToEven);
  if (d[keep] == '5' && tiesToEven) {
    bool beyond = false;
    for (int i = keep + 1; i < len; ++i) beyond = beyond || d[i] != '0';
    up = beyond || ((d[keep - 1] - '0') & 1);
  }
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d[i] == '9') d[i--] = '0';
    if (i >= 0) {
      ++d[i];
    } else {  // 99...9 became 100...0
      d[0] = '1';
      ++exp10;
    }
  }
  return keep;
}

}  // namespace

// ---------------------------------------------------------------------------

TParseResult ParseDecimal(const char* first, const char* last, std::string_view separator,
                          long double& value) {
  value = 0;
  const char* p = first;
  while (p < last && *p == ' ') ++p;
  bool negative = false;
  if (p < last && (*p == '+' || *p == '-')) negative = *p++ == '-';

  // Mantissa: digits with at most one separator.
  const char* const mantissa = p;
  const char* separatorAt = nullptr;
  std::int64_t digits = 0;
  for (;;) {
    if (p < last && IsDigit(*p)) {
      ++p;
      ++digits;
    } else if (!separatorAt && StartsWith(p, last, separator)) {
      separatorAt = p;
      p += separator.size();
    } else {
      break;
    }
  }
  if (digits == 0 && !separatorAt) return {first, std::errc::invalid_argument};
  const char* const mantissaEnd = p;

  // Exponent: "E"/"e", sign?, digits? (the digit string may be of any length).
  std::int64_t exponent = 0;
  if (p < last && (*p == 'e' || *p == 'E')) {
    ++p;
    bool expNegative = false;
    if (p < last && (*p == '+' || *p == '-')) expNegative = *p++ == '-';
    for (; p < last && IsDigit(*p); ++p)
      exponent = std::min(exponent * 10 + (*p - '0'), kExponentCap);
    if (expNegative) exponent = -exponent;
  }
  while (p < last && *p == ' ') ++p;

  // Leading zeros do not count; the leading significant digit sits at
  // 10^(integerDigits - zeros - 1 + exponent).
  const std::int64_t integerDigits = separatorAt ? separatorAt - mantissa : digits;
  std::int64_t zeros = 0;
  const char* q = mantissa;
  for (; q < mantissaEnd; ++q) {
    if (q == separatorAt) {
      q += separator.size() - 1;
      continue;
    }
    if (*q != '0') break;
    ++zeros;
  }
  if (q == mantissaEnd) {  // all zeros, whatever the exponent
    value = negative ? -0.0L : 0.0L;
    return {p, std::errc()};
  }
  const std::int64_t lead = integerDigits - zeros - 1 + exponent;
  if (lead > kMaxLeadExponent) return {p, std::errc::result_out_of_range};
  if (lead < kMinLeadExponent) {
    value = negative ? -0.0L : 0.0L;
    return {p, std::errc()};
  }

  const std::int64_t significant = digits - zeros;
  const std::int64_t kept = std::min(significant, kKeptDigits);
  bool sticky = false;
  if (significant > kept) {
    // Any non-zero digit after the kept ones; digits before the separator
    // are walked past in the same order as ReadDigits counts them.
    std::int64_t skip = kept;
    for (const char* r = q; r < mantissaEnd && !sticky; ++r) {
      if (r == separatorAt) {
        r += separator.size() - 1;
        continue;
      }
      if (skip > 0) {
        --skip;
        continue;
      }
      sticky = *r != '0';
    }
  }

  TBig big;
  ReadDigits(q, mantissaEnd, separator, kept, big);
  long double magnitude = 0;
  if (RoundToExtended(big, lead - (kept - 1), sticky, magnitude) == TRange::Overflow)
    return {p, std::errc::result_out_of_range};
  value = negative ? -magnitude : magnitude;
  return {p, std::errc()};
}

long double DecimalFromText(std::string_view text, std::string_view separator) {
  long double value = 0;
  const auto r = ParseDecimal(text.data(), text.data() + text.size(), separator, value);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size())
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
  return value;
}

TParseResult ParseInteger(const char* first, const char* last, std::int32_t& value) {
  value = 0;
  const char* p = first;
  while (p < last && *p == ' ') ++p;

  const char* hex = nullptr;
  if (p < last && (*p == '$' || *p == 'x' || *p == 'X'))
    hex = p + 1;
  else if (last - p >= 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
    hex = p + 2;

  if (hex) {
    p = hex;
    std::uint32_t bits = 0;
    int significant = 0;
    for (; p < last; ++p) {
      int d;
      if (IsDigit(*p))
        d = *p - '0';
      else if (*p >= 'a' && *p <= 'f')
        d = *p - 'a' + 10;
      else if (*p >= 'A' && *p <= 'F')
        d = *p - 'A' + 10;
      else
        break;
      if (significant == 0 && d == 0) continue;
      if (++significant <= 8) bits = bits << 4 | std::uint32_t(d);
    }
    if (p == hex) return {first, std::errc::invalid_argument};
    if (significant > 8) return {p, std::errc::result_out_of_range};
    value = static_cast<std::int32_t>(bits);  // two's complement
    return {p, std::errc()};
  }

  bool negative = false;
  if (p < last && (*p == '+' || *p == '-')) negative = *p++ == '-';
  const char* const digits = p;
  std::int64_t magnitude = 0;
  constexpr std::int64_t kLimit = std::int64_t(1) << 31;  // magnitude of INT32_MIN
  for (; p < last && IsDigit(*p); ++p) magnitude = std::min(magnitude * 10 + (*p - '0'), kLimit + 1);
  if (p == digits) return {first, std::errc::invalid_argument};
  if (magnitude > (negative ? kLimit : kLimit - 1)) return {p, std::errc::result_out_of_range};
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return {p, std::errc()};
}

std::int32_t IntegerFromText(std::string_view text) {
  std::int32_t value = 0;
  const auto r = ParseInteger(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size())
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
  return value;
}

std::string IntegerToText(std::int32_t value) {
  char buffer[16];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, r.ptr);
}

std::string DecimalToText(float value, std::string_view separator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";

  // Every float has at most 112 significant decimal digits (an odd multiple
  // of 2^-149 below 2^24 times that), so 161 digits are its exact expansion.
  constexpr int kExactDigits = 161;
  char text[kExactDigits + 16];
  const auto r = std::to_chars(text, text + sizeof text, std::fabs(static_cast<double>(value)),
                               std::chars_format::scientific, kExactDigits - 1);
  // text: "d.ddd...e[+-]xx"
  char d[kExactDigits];
  d[0] = text[0];
  std::memcpy(d + 1, text + 2, kExactDigits - 1);
  const char* e = text + kExactDigits + 1;  // 'e'
  int exp10 = 0;
  std::from_chars(e + 1 + (e[1] == '+'), r.ptr, exp10);

  int len = RoundDigits(d, kExactDigits, 18, /*tiesToEven=*/true, exp10);
  len = RoundDigits(d, len, 15, /*tiesToEven=*/false, exp10);
  while (len > 1 && d[len - 1] == '0') --len;

  std::string out;
  if (value < 0) out += '-';
  if (exp10 >= 15 || exp10 < -4) {
    out += d[0];
    if (len > 1) {
      out += separator;
      out.append(d + 1, len - 1);
    }
    out += 'E';
    out += IntegerToText(exp10);
  } else if (exp10 >= 0) {
    const int whole = exp10 + 1;
    out.append(d, std::min(len, whole));
    if (len < whole) out.append(whole - len, '0');
    if (len > whole) {
      out += separator;
      out.append(d + whole, len - whole);
    }
  } else {
    out += '0';
    out += separator;
    out.append(-exp10 - 1, '0');
    out.append(d, len);
  }
  return out;
}

}  // namespace gazety
