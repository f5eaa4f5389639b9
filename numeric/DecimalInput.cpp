// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Decimal input: ParseDecimal and DecimalFromText of NumberText.h.
//
// The text is scanned once for its grammar (sign, mantissa, separator,
// exponent); the significant digits then become a big integer on the stack
// (BigInteger.h) and the binary value is found by an exact division, so the
// result is the decimal correctly rounded to nearest extended whatever the
// length of the text. We do not hand the digits to std::from_chars: for
// long double libstdc++ copies the text into a 512-byte buffer (and allocates
// beyond it) and reports results in the denormal range as out of range
// without a value, and both would break this file's promises.
#include <algorithm>
#include <bit>

#include "numeric/BigInteger.h"
#include "numeric/Exceptions.h"
#include "numeric/NumberText.h"
#include "numeric/TextScan.h"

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

// The quotient of the division carries kQuotientBits - 1 or kQuotientBits
// bits: the 64 of the significand, a rounding bit and one more, so that
// every quotient has at least two bits below the last place.
constexpr int kQuotientBits = 67;

// Capacity of the big integers. The longest operands are the kept digits
// (below 10^kKeptDigits; multiplied by 5^exp10 they stay below 10^4933) and
// the divisor 5^k, k <= -kMinLeadExponent + kKeptDigits - 1 = 16470. Scaling
// for the division lengthens the longer one by at most kQuotientBits - 1
// bits and the divisor's shift by as many again; a shift writes one word
// beyond its result. Bit lengths are bounded with log2(10) < 3.3219281 and
// log2(5) < 2.3219281.
constexpr std::int64_t kDigitsBits = kKeptDigits * 33219281 / 10000000 + 1;
constexpr std::int64_t kDivisorBits = (-kMinLeadExponent + kKeptDigits - 1) * 23219281 / 10000000 + 1;
static_assert(TBigInteger::kCapacityBits >= std::max(kDigitsBits, kDivisorBits) + 2 * (kQuotientBits - 1) + 32,
              "the big integer is too small for the kept digits");

// The big integer of the digits in [p, last) (separator bytes skipped),
// keeping the first `count` digits.
void ReadDigits(const char* p, const char* last, std::string_view separator, std::int64_t count,
                TBigInteger& out) noexcept {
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
TRange RoundToExtended(TBigInteger& a, std::int64_t exp10, bool sticky, TExtended& result) noexcept {
  // value = a / b * 2^binExp
  TBigInteger b;
  b.SetSmall(1);
  if (exp10 >= 0)
    a.MulPow5(exp10);
  else
    b.MulPow5(-exp10);
  std::int64_t binExp = exp10;

  // Scale so that the quotient has kQuotientBits - 1 or kQuotientBits bits:
  // a/b lies in [2^(la-lb-1), 2^(la-lb+1)).
  constexpr int kTop = kQuotientBits - 1;  // the quotient's highest possible bit
  const std::int64_t shift = kTop - (a.BitLength() - b.BitLength());
  if (shift >= 0)
    a.ShiftLeft(shift);
  else
    b.ShiftLeft(-shift);
  binExp -= shift;

  // Restoring division, one quotient bit per step.
  b.ShiftLeft(kTop);
  unsigned __int128 q = 0;
  for (int bit = kTop; bit >= 0; --bit) {
    if (Compare(a, b) >= 0) {
      a.Subtract(b);
      q |= static_cast<unsigned __int128>(1) << bit;
    }
    b.ShiftRightOne();
  }
  sticky = sticky || !a.IsZero();

  // value = (q + fraction) * 2^binExp, q < 2^kQuotientBits.
  const int qBits = q >> kTop ? kQuotientBits : kTop;
  const std::int64_t exponent = qBits - 1 + binExp;
  const std::int64_t lastPlace = std::max<std::int64_t>(exponent - (kSignificandBits - 1), kMinLastPlace);
  const std::int64_t drop = lastPlace - binExp;  // >= 2
  if (drop > kQuotientBits) {                    // below half the smallest denormal
    result = 0;
    return TRange::Ok;
  }
  const auto one = static_cast<unsigned __int128>(1);
  unsigned __int128 kept = drop >= kQuotientBits ? 0 : q >> drop;
  const bool roundBit = (q >> (drop - 1)) & 1;
  sticky = sticky || (q & ((one << (drop - 1)) - 1)) != 0;
  if (roundBit && (sticky || (kept & 1))) ++kept;
  if (kept == 0) {
    result = 0;
    return TRange::Ok;
  }
  // A carry out of the significand gives 65 bits.
  const int keptBits = kept >> kSignificandBits ? kSignificandBits + 1 : std::bit_width(std::uint64_t(kept));
  if (keptBits - 1 + lastPlace > kMaxExponent) return TRange::Overflow;
  // kept * 2^lastPlace is an extended value: no further rounding.
  if (keptBits > kSignificandBits)
    result = ExtendedFromParts(false, std::uint64_t(kept >> 1), lastPlace + 1);
  else
    result = ExtendedFromParts(false, std::uint64_t(kept), lastPlace);
  return TRange::Ok;
}

bool StartsWith(const char* p, const char* last, std::string_view s) noexcept {
  return !s.empty() && std::size_t(last - p) >= s.size() && std::equal(s.begin(), s.end(), p);
}

}  // namespace

TParseResult ParseDecimal(const char* first, const char* last, std::string_view separator, TExtended& value) noexcept {
  value = 0;
  const char* p = SkipSpaces(first, last);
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
    for (; p < last && IsDigit(*p); ++p) exponent = std::min(exponent * 10 + (*p - '0'), kExponentCap);
    if (expNegative) exponent = -exponent;
  }
  p = SkipSpaces(p, last);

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
    value = negative ? -TExtended(0) : TExtended(0);
    return {p, std::errc()};
  }
  const std::int64_t lead = integerDigits - zeros - 1 + exponent;
  if (lead > kMaxLeadExponent) return {p, std::errc::result_out_of_range};
  if (lead < kMinLeadExponent) {
    value = negative ? -TExtended(0) : TExtended(0);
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

  TBigInteger big;
  ReadDigits(q, mantissaEnd, separator, kept, big);
  TExtended magnitude = 0;
  if (RoundToExtended(big, lead - (kept - 1), sticky, magnitude) == TRange::Overflow)
    return {p, std::errc::result_out_of_range};
  value = negative ? -magnitude : magnitude;
  return {p, std::errc()};
}

TExtended DecimalFromText(std::string_view text, std::string_view separator) {
  TExtended value = 0;
  const char* const end = text.data() + text.size();
  const auto r = ParseDecimal(text.data(), end, separator, value);
  if (r.ec != std::errc() || r.ptr != end) throw EConvertError(NotValidMessage(text, "floating point"));
  return value;
}

}  // namespace gazety
