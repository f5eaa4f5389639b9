// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Number texts: decimal and whole-number input, whole-number and decimal
// output. Expected values that are not obvious were computed independently
// with exact rational arithmetic, not with this code.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "numeric/Exceptions.h"
#include "numeric/FloatStore.h"
#include "testsupport/LongDoubleBridge.h"
#include "numeric/NumberText.h"
#include "testsupport/ScratchLocale.h"

// Counts heap allocations while a test asks for it (the parsers must not
// allocate).
namespace {
// Both are per thread, so allocations made by another thread while a test is counting neither show
// up nor race with the counter. The replaced operators serve the whole test program, and the flag
// limits counting to the stretch between setting and clearing it.
thread_local bool gCountAllocations = false;
thread_local int gAllocations = 0;
}  // namespace

// Out of line, so that the compiler does not pair a visible malloc() and free()
// with new and delete.
__attribute__((noinline)) void* operator new(std::size_t size) {
  // Counted before malloc() runs, so an attempt that fails is counted too. Nothing in here may
  // itself use new, or the operator would call itself.
  if (gCountAllocations) ++gAllocations;
  // malloc(0) may return null, which would look like a failure here, while operator new has to
  // return a usable pointer for size 0. Asking for one byte avoids that.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Memory from the operator above comes from malloc(), so both forms of delete have to hand it to
// free(). The array forms of the standard library forward to these by default, which keeps new[]
// and delete[] paired as well.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace gazety {
namespace {

// Bit-exact comparison that tells -0 from 0.
bool SameExtended(TExtended extended, long double b) {
  // == alone treats -0 and 0 as equal, hence the extra look at the sign bit. A NaN equals nothing,
  // itself included, so a NaN result makes the comparison fail.
  const long double a = ToLongDouble(extended);
  return a == b && std::signbit(a) == std::signbit(b);
}

// For tests that compare with ==, where the sign of a zero does not matter. Those that need it go
// through SameExtended instead. A rejected text still throws out of here.
long double LongDoubleFromText(std::string_view text, std::string_view separator) {
  return ToLongDouble(DecimalFromText(text, separator));
}

// Copying the bytes keeps the exact pattern, denormals and the sign of zero included, without the
// undefined behaviour of a pointer cast: 0x3f000000 becomes 0.5.
float FloatFromBits(std::uint32_t bits) {
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// A text as a failure shows it: long ones cut, with their length.
std::string Shown(const std::string& text) {
  if (text.size() <= 80) return "'" + text + "'";
  return "'" + text.substr(0, 40) + "...' (" + std::to_string(text.size()) + " bytes)";
}

// Only EConvertError is turned into text. Another exception type passes through and fails the
// test. The "(no error)" result cannot be mistaken for an expected message, since those begin with
// a quote.
std::string ConvertErrorOf(auto&& convert) {
  try {
    convert();
  } catch (const EConvertError& e) {
    return e.Message();
  }
  return "(no error)";
}

// Exact decimal text of m * 2^p with "," as separator, built in base 10^9
// (independent of the big-integer code under test).
std::string ExactDecimal(unsigned __int128 m, int p) {
  // m must not be 0: the splitting loop would then add no limb, and limbs.back() below would read
  // from an empty vector.
  std::vector<std::uint64_t> limbs;  // little-endian, base 10^9
  for (; m; m /= 1'000'000'000) limbs.push_back(std::uint64_t(m % 1'000'000'000));
  auto multiply = [&](std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs) {
      // This cannot overflow 64 bits: a limb is below 10^9 and the factor is at most 5^12 =
      // 244140625, so the product stays under 2.5 * 10^17, with a carry smaller than the factor on
      // top.
      const std::uint64_t t = limb * factor + carry;
      limb = t % 1'000'000'000;
      carry = t / 1'000'000'000;
    }
    // What is left after the top limb becomes new limbs. Without this the number would lose its
    // leading digits as it grows.
    for (; carry; carry /= 1'000'000'000) limbs.push_back(carry % 1'000'000'000);
  };
  // m * 2^p = m * 5^-p / 10^-p for negative p.
  for (int k = std::abs(p); k > 0; k -= 12) {
    // Up to twelve factors are gathered into one multiplication to save passes over the limbs. For
    // p = -16446 that makes 1370 passes with 5^12 and a last one with 5^6.
    std::uint64_t factor = 1;
    for (int i = 0; i < std::min(k, 12); ++i) factor *= p >= 0 ? 2 : 5;
    multiply(factor);
  }
  // The top limb is written without padding, so the text has no leading zeros.
  std::string digits = std::to_string(limbs.back());
  for (auto it = limbs.rbegin() + 1; it != limbs.rend(); ++it) {
    // to_string drops the leading zeros of a lower limb, but there they are real digits. The limbs
    // {5, 1} stand for 1000000005, and without padding to nine places they would read "15".
    const std::string part = std::to_string(*it);
    digits += std::string(9 - part.size(), '0') + part;
  }
  if (p >= 0) return digits;
  const std::size_t fraction = std::size_t(-p);
  // Leaves at least one digit in front of the separator. For m = 1 and p = -2 the digits are "25"
  // with two decimal places, so one zero goes in front and the result is "0,25".
  if (digits.size() <= fraction) digits.insert(0, fraction - digits.size() + 1, '0');
  digits.insert(digits.size() - fraction, ",");
  return digits;
}

// The same number with one unit less in its last digit.
std::string LastDigitLowered(std::string text) {
  // Works like a subtraction by hand: trailing zeros turn into nines and the borrow moves left,
  // past the separator, to the first digit that is not zero. "0,50" becomes "0,49". The text must
  // contain a non-zero digit, or it would come out as all nines.
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    if (*it == ',') continue;
    if (*it != '0') {
      --*it;
      break;
    }
    *it = '9';
  }
  return text;
}

// One unit in the last place at the bottom of the range, so n * kDenormMin is the n-th denormal.
// The midpoint rows use p = -16446, half this unit, to land exactly between two neighbours.
constexpr long double kDenormMin = 0x1p-16445L;                  // the extended format's
constexpr long double kAllOnes = 18446744073709551615.0L;        // 2^64 - 1
constexpr long double kExtendedMax = 0xffffffffffffffffp16320L;  // LDBL_MAX of the x87

// ---------------------------------------------------------------------------
// The worked examples of NumberText.h, exactly as written there.

TEST(NumberText, HeaderExamples) {
  EXPECT_EQ(LongDoubleFromText("0,5", ","), 0.5L);
  EXPECT_EQ(LongDoubleFromText(" -1,25E2 ", ","), -125.0L);
  // A separator with no digits at all counts as a zero mantissa, while an exponent with nothing
  // before it, as in "E5" below, is rejected.
  EXPECT_TRUE(SameExtended(DecimalFromText(",", ","), 0.0L));
  EXPECT_EQ(LongDoubleFromText("1e", ","), 1.0L);
  EXPECT_TRUE(SameExtended(DecimalFromText("-,", ","), -0.0L));
  EXPECT_TRUE(SameExtended(DecimalFromText("1e-99999", ","), 0.0L));
  EXPECT_THROW(DecimalFromText("0,5", "."), EConvertError);
  EXPECT_THROW(DecimalFromText("1 000", ","), EConvertError);
  EXPECT_THROW(DecimalFromText("E5", ","), EConvertError);
  // ParseDecimal reports failure through its result code and does not throw, so this example
  // checks the code instead of using EXPECT_THROW.
  TExtended ignored;
  const std::string huge = "1e5000";
  EXPECT_EQ(ParseDecimal(huge.data(), huge.data() + huge.size(), ",", ignored).ec, std::errc::result_out_of_range);

  EXPECT_EQ(IntegerFromText(" -12"), -12);
  // Hex digits give the 32-bit pattern, not a magnitude, so all ones reads as -1 and not as an
  // overflow.
  EXPECT_EQ(IntegerFromText("$FFFFFFFF"), -1);
  EXPECT_EQ(IntegerFromText("0x10"), 16);
  EXPECT_THROW(IntegerFromText("12 "), EConvertError);
  EXPECT_THROW(IntegerFromText("-$1"), EConvertError);
  EXPECT_THROW(IntegerFromText("0x"), EConvertError);

  EXPECT_EQ(IntegerToText(-42), "-42");
  EXPECT_EQ(IntegerToText(0), "0");

  // A single is widened and written with up to 15 significant digits, so the error of the nearest
  // single to 0.1 becomes visible: 0,100000001490116 and not 0,1.
  EXPECT_EQ(DecimalToText(0.1f, ","), "0,100000001490116");
  EXPECT_EQ(DecimalToText(7.39200067520142f, ","), "7,39200067520142");
  EXPECT_EQ(DecimalToText(1e15f, ","), "999999986991104");
  EXPECT_EQ(DecimalToText(1e16f, ","), "1,00000002725642E16");
  EXPECT_EQ(DecimalToText(1e-5f, ","), "9,99999974737875E-6");
  EXPECT_EQ(DecimalToText(-12.5f, ","), "-12,5");
  // Output drops the sign of a zero, although input keeps it ("-," reads as -0 above). A written
  // -0 therefore reads back as plain 0.
  EXPECT_EQ(DecimalToText(-0.0f, ","), "0");
}

// ---------------------------------------------------------------------------
// Decimal input.

// A row's text. Texts a megabyte long or thousands of digits of an exact
// expansion are made when their test runs, not each time a test process
// starts (every test runs in a process of its own).
class RowText {
 public:
  // The constructors are deliberately not explicit, so a table row can give a literal, a
  // std::string or a lambda directly in its braces.
  RowText(const char* text) : text_(text) {}
  RowText(std::string text) : text_(std::move(text)) {}
  // A plain constructor taking a function pointer would not accept a lambda inside a row's braces:
  // lambda to pointer and pointer to RowText are two user-defined conversions, and only one is
  // applied implicitly. The constraint keeps literals and strings on the other constructors, and a
  // lambda with captures does not fit.
  template <class Make>
  requires std::is_convertible_v<Make, std::string (*)()> RowText(Make make) : make_(make) {}
  // Builds the text anew on each call when there is a maker, so the tests call it once and keep
  // the result in a local.
  std::string operator()() const { return make_ != nullptr ? make_() : text_; }

 private:
  std::string text_;
  // Null marks a row that holds its text directly in text_.
  std::string (*make_)() = nullptr;
};

struct DecimalRow {
  // Becomes the end of the test's name through RowName, so it must be unique within one
  // instantiation and use only characters googletest allows in a name.
  const char* name;
  RowText text;
  std::string separator;
  long double value;
};
// googletest finds this by argument-dependent lookup and prints the row's name; otherwise it would
// fall back to dumping the bytes of the object.
void PrintTo(const DecimalRow& r, std::ostream* os) { *os << r.name; }
std::string RowName(const auto& info) { return info.param.name; }

class DecimalAccepted : public ::testing::TestWithParam<DecimalRow> {};

// Compares sign and value together, because several rows expect -0. A text that is wrongly
// rejected throws EConvertError, which googletest reports as a failure of that row.
TEST_P(DecimalAccepted, ReadsTheNearestExtended) {
  const DecimalRow& r = GetParam();
  const std::string text = r.text();
  EXPECT_TRUE(SameExtended(DecimalFromText(text, r.separator), r.value)) << Shown(text);
}

// An exponent mark without digits counts as exponent 0, so "1e+" is 1 and ",E" is 0. A zero
// mantissa stays zero however large its exponent, whereas the same kind of exponent behind a 1 is
// out of range (see DecimalRange).
INSTANTIATE_TEST_SUITE_P(
    Grammar, DecimalAccepted,
    ::testing::Values(
        DecimalRow{"Plain", "0,5", ",", 0.5L}, DecimalRow{"SpacesAround", "   3   ", ",", 3.0L},
        DecimalRow{"PlusSign", "+2,5", ",", 2.5L}, DecimalRow{"LeadingZeros", "007", ",", 7.0L},
        DecimalRow{"NoFraction", "5,", ",", 5.0L}, DecimalRow{"NoWholePart", ",25", ",", 0.25L},
        DecimalRow{"MinusSeparatorIsNegativeZero", "-,", ",", -0.0L},
        DecimalRow{"SeparatorWithExponent", ",E", ",", 0.0L}, DecimalRow{"ExponentSignWithoutDigits", "1e+", ",", 1.0L},
        DecimalRow{"ExponentMinusWithoutDigits", "1E-", ",", 1.0L}, DecimalRow{"Exponent", "1,5e1", ",", 15.0L},
        DecimalRow{"NegativeExponent", "-25E-2", ",", -0.25L}, DecimalRow{"DotSeparator", "2.5", ".", 2.5L},
        DecimalRow{"ArabicSeparator", "3\u066b25", "\u066b", 3.25L},
        DecimalRow{"TwoByteSeparator",
                   "1\xd9\xab"
                   "5",
                   "\xd9\xab", 1.5L},
        DecimalRow{"MinusZero", "-0", ",", -0.0L}, DecimalRow{"ZeroWithHugeExponent", "0e99999999999", ",", 0.0L},
        DecimalRow{"HugeNegativeExponentIsZero", "1e-99999999999999999999", ",", 0.0L},
        DecimalRow{"NegativeUnderflowKeepsSign", "-1e-5000", ",", -0.0L}),
    RowName<::testing::TestParamInfo<DecimalRow>>);

// Correct rounding, checked against values computed with exact fractions.
INSTANTIATE_TEST_SUITE_P(
    Rounding, DecimalAccepted,
    ::testing::Values(DecimalRow{"OneTenth", "0,1", ",", 0xcccccccccccccccdp-67L},
                      DecimalRow{"ThreeTenths", "0,3", ",", 0x999999999999999ap-65L},
                      DecimalRow{"SevenPoint392", "7,392", ",", 0xec8b4395810624ddp-61L},
                      DecimalRow{"ThirtyDigits", "1,2345678901234567890123456789", ",", 0x9e06521462cfdb8dp-63L},
                      DecimalRow{"ThirtyDigitWhole", "123456789012345678901234567890", ",", 0xc77487fb61b9f077p33L},
                      DecimalRow{"NearTop", "1e4932", ",", 0xd72cb2a95c7ef6cdp16320L},
                      DecimalRow{"LargestExtended", "1,18973149535723176502e4932", ",", kExtendedMax},
                      DecimalRow{"Denormal", "1e-4940", ",", 0x663278e62p-16445L},
                      DecimalRow{"SmallestDenormal", "2e-4951", ",", kDenormMin},
                      DecimalRow{"JustAboveHalfSmallestDenormal", "1,8226e-4951", ",", kDenormMin},
                      DecimalRow{"JustBelowHalfSmallestDenormal", "1,8225e-4951", ",", 0.0L}),
    RowName<::testing::TestParamInfo<DecimalRow>>);

// Midpoints between adjacent extended values written out in full (up to
// 11515 significant digits), exactly, a unit below in the last digit, and
// with a non-zero digit far behind them.
INSTANTIATE_TEST_SUITE_P(
    Midpoints, DecimalAccepted,
    ::testing::Values(
        // Half the smallest denormal: the tie goes to the even neighbour, 0.
        DecimalRow{"HalfDenormTie", [] { return ExactDecimal(1, -16446); }, ",", 0.0L},
        DecimalRow{"HalfDenormAbove", [] { return ExactDecimal(1, -16446) + "0001"; }, ",", kDenormMin},
        DecimalRow{"HalfDenormBelow", [] { return LastDigitLowered(ExactDecimal(1, -16446)); }, ",", 0.0L},
        // One and a half denormals: the tie goes up to two.
        DecimalRow{"ThreeHalvesTie", [] { return ExactDecimal(3, -16446); }, ",", 2 * kDenormMin},
        DecimalRow{"ThreeHalvesBelow", [] { return LastDigitLowered(ExactDecimal(3, -16446)); }, ",", kDenormMin},
        // The longest midpoint of all: top of the lowest binade, the tie
        // carries into the next binade.
        DecimalRow{"LongestTie", [] { return ExactDecimal(((unsigned __int128)1 << 65) - 1, -16446); }, ",",
                   std::ldexp(1.0L, -16381)},
        DecimalRow{"LongestBelow",
                   [] { return LastDigitLowered(ExactDecimal(((unsigned __int128)1 << 65) - 1, -16446)); }, ",",
                   std::ldexp(kAllOnes, -16445)},
        // A tie towards an even neighbour; a non-zero digit beyond the kept
        // digits (11515 + 10) must still tip it up.
        DecimalRow{"TieToEvenDown", [] { return ExactDecimal(((unsigned __int128)1 << 65) - 3, -16446); }, ",",
                   std::ldexp(kAllOnes - 1, -16445)},
        DecimalRow{"FarStickyDigit",
                   [] { return ExactDecimal(((unsigned __int128)1 << 65) - 3, -16446) + "0000000001"; }, ",",
                   std::ldexp(kAllOnes, -16445)},
        // Midway between LDBL_MAX and 2^16384: a unit below stays finite.
        DecimalRow{"BelowOverflowThreshold",
                   [] { return LastDigitLowered(ExactDecimal(((unsigned __int128)1 << 65) - 1, 16319)); }, ",",
                   kExtendedMax}),
    RowName<::testing::TestParamInfo<DecimalRow>>);

// Megabyte texts: every part of the grammar may be that long.
constexpr std::size_t kMegabyte = 1 << 20;

// Range can only be judged from mantissa and exponent together. In LongFractionMatchingExponent
// the 2 stands at decimal place 1048577, and E1048577 moves it just in front of the separator,
// giving 2,5. A reader that clamped the exponent or the digit count too early would return 0 or an
// error.
INSTANTIATE_TEST_SUITE_P(
    Megabyte, DecimalAccepted,
    ::testing::Values(
        DecimalRow{"LeadingSpaces", [] { return std::string(kMegabyte, ' ') + "5"; }, ",", 5.0L},
        DecimalRow{"FarBelowRange", [] { return "0," + std::string(kMegabyte, '0') + "1"; }, ",", 0.0L},
        DecimalRow{"LongMantissaMatchingExponent", [] { return "1" + std::string(kMegabyte, '0') + "E-1048576"; }, ",",
                   1.0L},
        DecimalRow{"LongFractionMatchingExponent", [] { return "0," + std::string(kMegabyte, '0') + "25E1048577"; },
                   ",", 2.5L},
        DecimalRow{"NegativeExponentDigits", [] { return "1E-" + std::string(kMegabyte, '9'); }, ",", 0.0L},
        DecimalRow{"ZeroWithExponentDigits", [] { return "0E" + std::string(kMegabyte, '9'); }, ",", 0.0L},
        DecimalRow{"LeadingZeros", [] { return std::string(kMegabyte, '0') + "7"; }, ",", 7.0L}),
    RowName<::testing::TestParamInfo<DecimalRow>>);

TEST(DecimalInput, MegabyteTextsAreFastAndExact) {
  // A million digits with exponent -999990 leave ten in front of the separator, so the value is
  // 1111111111,11... and lies within the range despite the length.
  const std::string ones(1'000'000, '1');
  // 1,111...e9 with a million digits: the nearest extended to 10^10 / 9.
  EXPECT_EQ(DecimalFromText(ones + "e-999990", ","), TExtended(std::int64_t{10000000000}) / 9);
  EXPECT_EQ(LongDoubleFromText(std::string(1'000'000, '0') + "1", ","), 1.0L);
  // The 5 stands at decimal place 1000001 and the exponent moves it back by 1000000 places,
  // leaving 0,5.
  EXPECT_EQ(LongDoubleFromText("0," + std::string(1'000'000, '0') + "5e1000000", ","), 0.5L);
  EXPECT_TRUE(SameExtended(DecimalFromText("0," + std::string(1'000'000, '0') + "5", ","), 0.0L));
  // Without an exponent the same million ones mean about 1,1e999999, far above the largest
  // extended value near 1,19e4932.
  EXPECT_THROW(DecimalFromText(ones, ","), EConvertError);  // beyond the range
  // A tie written with a megabyte of zeros behind it, then a final 1.
  const std::string tie = ExactDecimal(((unsigned __int128)1 << 65) - 3, -16446);
  // (2^65 - 3) * 2^-16446 is (2^64 - 1,5) * 2^-16445, halfway between the significands 2^64 - 2
  // and 2^64 - 1. Zeros behind it leave the tie in place, so the even one, kAllOnes - 1, wins.
  EXPECT_EQ(LongDoubleFromText(tie + std::string(1'000'000, '0'), ","), std::ldexp(kAllOnes - 1, -16445));
  // The final 1 makes the value a trace larger than the midpoint, so it must round up to kAllOnes.
  // Discarding digits beyond a fixed length without remembering that one was non-zero would give
  // the result of the line above.
  EXPECT_EQ(LongDoubleFromText(tie + std::string(1'000'000, '0') + "1", ","), std::ldexp(kAllOnes, -16445));
  // Milliseconds in a release build, about half a second under the
  // sanitizers; a scan quadratic in the length would take minutes and run
  // into the test's time limit (numbers.cmake).
}

// A text either reader rejects, and the message naming it as typed.
enum class Reader { Decimal, Integer };

struct RejectedRow {
  const char* name;
  RowText text;
  // With the defaults on this and the next field, most rows need just a name and a text. Integer
  // rows leave the separator unused.
  std::string separator = ",";  // the decimal reader's
  Reader reader = Reader::Decimal;
};
void PrintTo(const RejectedRow& r, std::ostream* os) { *os << r.name; }

// Sets the reader on a whole table at once and overwrites whatever a row had, so the tables do not
// repeat it. The rows are taken by value, changed and handed back for ValuesIn.
std::vector<RejectedRow> Read(Reader reader, std::vector<RejectedRow> rows) {
  for (RejectedRow& r : rows) r.reader = reader;
  return rows;
}

class Rejected : public ::testing::TestWithParam<RejectedRow> {};

// Expects the message to quote the input unchanged, with its blanks, NUL bytes and invalid UTF-8.
// Strings of known length are compared, so a message cut at a NUL does not pass.
TEST_P(Rejected, NamesTheTextAsTyped) {
  const RejectedRow& r = GetParam();
  const std::string text = r.text();
  const bool decimal = r.reader == Reader::Decimal;
  const std::string message = ConvertErrorOf([&] {
    if (decimal)
      DecimalFromText(text, r.separator);
    else
      IntegerFromText(text);
  });
  const std::string expected = "'" + text + "' is not a valid " + (decimal ? "floating point" : "integer") + " value";
  // EXPECT_EQ would print both strings in full, which for the megabyte rows floods the log.
  // Comparing first and passing the texts through Shown keeps a failure readable.
  EXPECT_TRUE(message == expected) << "got " << Shown(message) << "\nwant " << Shown(expected);
}

// Texts with a NUL are built with an explicit length, since a bare literal would end at the NUL.
// Literals such as "1\xd9" "5" are split because a hex escape takes in all hex digits that follow
// it, the 5 included.
INSTANTIATE_TEST_SUITE_P(
    DecimalGrammar, Rejected,
    ::testing::ValuesIn(Read(
        Reader::Decimal, {RejectedRow{"Empty", ""}, RejectedRow{"Blanks", "   "}, RejectedRow{"SignAlone", "+"},
                          RejectedRow{"MinusAlone", " - "}, RejectedRow{"ExponentWithoutMantissa", "e5"},
                          RejectedRow{"CapitalExponentWithoutMantissa", "E5"}, RejectedRow{"SpaceInside", "1 000"},
                          RejectedRow{"DoubleSeparator", "1,,5"}, RejectedRow{"SecondSeparator", "1,5,"},
                          RejectedRow{"ThousandsSeparator", "1.000,5"}, RejectedRow{"OtherSeparator", "1,5", "."},
                          RejectedRow{"CommaDefaultUnderDot", "0,5", "."}, RejectedRow{"ForeignSeparator", "1\u066b5"},
                          RejectedRow{"TrailingLetter", "1e5x"}, RejectedRow{"SpaceAfterSign", "- 1"},
                          RejectedRow{"SpaceInExponent", "1e 5"}, RejectedRow{"TwoExponentSigns", "1e+-5"},
                          RejectedRow{"DoubleExponent", "1e5e5"}, RejectedRow{"Tab", "\t1"}, RejectedRow{"Hex", "0x10"},
                          RejectedRow{"Letters", "abc"}, RejectedRow{"Infinity", "INF"},
                          // Found by the input fuzzers: the message stopped at the NUL byte.
                          RejectedRow{"EmbeddedNul", std::string("1\0", 2)}, RejectedRow{"InvalidUtf8", "1\xff"},
                          // A separator of two bytes: only the whole character counts.
                          RejectedRow{"FirstByteOfSeparator",
                                      "1\xd9"
                                      "5",
                                      "\xd9\xab"},
                          RejectedRow{"SecondByteOfSeparator",
                                      "1\xab"
                                      "5",
                                      "\xd9\xab"}})),
    RowName<::testing::TestParamInfo<RejectedRow>>);

// The largest value is (2^64 - 1) * 2^16320. OverflowThresholdTie is half a unit above it, and
// rounding to even would give 2^16384, which does not exist in the format, so it is rejected. One
// less in its last digit is accepted as the largest value by the BelowOverflowThreshold row.
INSTANTIATE_TEST_SUITE_P(
    DecimalRange, Rejected,
    ::testing::ValuesIn(Read(Reader::Decimal,
                             {RejectedRow{"BeyondExtended", "1e4933"}, RejectedRow{"NegativeBeyondExtended", "-1e5000"},
                              RejectedRow{"JustAboveLargest", "1,18973149535723176508e4932"},
                              RejectedRow{"HugeExponentDigits", "1e99999999999999999999"},
                              RejectedRow{"OverflowThresholdTie",
                                          [] { return ExactDecimal(((unsigned __int128)1 << 65) - 1, 16319); }}})),
    RowName<::testing::TestParamInfo<RejectedRow>>);

// A million nines would wrap an exponent that is simply accumulated in an integer, and a wrapped
// one could look small or negative. The text must still be reported as invalid, and in full.
INSTANTIATE_TEST_SUITE_P(DecimalMegabyte, Rejected,
                         ::testing::ValuesIn(Read(Reader::Decimal,
                                                  {RejectedRow{"ExponentDigits",
                                                               [] { return "1E" + std::string(kMegabyte, '9'); }}})),
                         RowName<::testing::TestParamInfo<RejectedRow>>);

TEST(DecimalInput, ParseReportsWhereItStopped) {
  // Starts at a value other than the expected one, so the check for 12.5 below shows that
  // ParseDecimal really stored its result.
  TExtended value = 7;
  const std::string stops = "12,5,3";
  auto r = ParseDecimal(stops.data(), stops.data() + stops.size(), ",", value);
  EXPECT_EQ(r.ec, std::errc());
  // Success does not mean the whole text was used: parsing ends at the second separator, after the
  // four characters "12,5". A caller that wants the entire text to be a number has to compare ptr
  // with the end itself.
  EXPECT_EQ(r.ptr, stops.data() + 4);
  EXPECT_EQ(ToLongDouble(value), 12.5L);

  const std::string sign = " -";
  r = ParseDecimal(sign.data(), sign.data() + sign.size(), ",", value);
  EXPECT_EQ(r.ec, std::errc::invalid_argument);
  // On invalid input ptr goes back to the very start, before the skipped blank and the sign, as
  // std::from_chars does. It does not show how far the scan came.
  EXPECT_EQ(r.ptr, sign.data());
}

// ---------------------------------------------------------------------------
// Whole-number input and output.

struct IntegerRow {
  const char* name;
  RowText text;
  // Hex rows state the signed reading of the 32 bits, so "$80000000" goes with INT32_MIN.
  std::int32_t value;
};
void PrintTo(const IntegerRow& r, std::ostream* os) { *os << r.name; }

class IntegerAccepted : public ::testing::TestWithParam<IntegerRow> {};

TEST_P(IntegerAccepted, Reads) {
  const std::string text = GetParam().text();
  EXPECT_EQ(IntegerFromText(text), GetParam().value) << Shown(text);
}

// The limit for hex is eight significant digits, not eight typed ones: zeros in front are skipped,
// so "$0000000000FFFFFFFE" is the pattern FFFFFFFE, which is -2. The decimal limits are the two
// ends of the 32-bit range, and the lower one has no positive counterpart.
INSTANTIATE_TEST_SUITE_P(Cases, IntegerAccepted,
                         ::testing::Values(IntegerRow{"Zero", "0", 0}, IntegerRow{"LeadingSpaces", "   -12", -12},
                                           IntegerRow{"PlusSign", "+7", 7}, IntegerRow{"MinusZero", "-0", 0},
                                           IntegerRow{"ManyLeadingZeros", "000000000000000000012", 12},
                                           IntegerRow{"Largest", "2147483647", INT32_MAX},
                                           IntegerRow{"Smallest", "-2147483648", INT32_MIN},
                                           IntegerRow{"DollarAllOnes", "$FFFFFFFF", -1},
                                           IntegerRow{"DollarSignBit", "$80000000", INT32_MIN},
                                           IntegerRow{"DollarLargest", "$7fffffff", INT32_MAX},
                                           IntegerRow{"LowerX", "x1f", 31}, IntegerRow{"UpperX", "X1F", 31},
                                           IntegerRow{"ZeroX", "0x10", 16}, IntegerRow{"ZeroUpperX", "0XaB", 171},
                                           IntegerRow{"LeadingHexZerosDoNotCount", "$0000000000FFFFFFFE", -2},
                                           IntegerRow{"SpacesBeforeHex", "  $10", 16}),
                         RowName<::testing::TestParamInfo<IntegerRow>>);

// Leading zeros must not use up a digit limit, however many there are; behind a megabyte of them,
// FFFFFFFF still reads as -1.
INSTANTIATE_TEST_SUITE_P(
    Megabyte, IntegerAccepted,
    ::testing::Values(IntegerRow{"LeadingSpaces", [] { return std::string(kMegabyte, ' ') + "-7"; }, -7},
                      IntegerRow{"LeadingZeros", [] { return std::string(kMegabyte, '0') + "7"; }, 7},
                      IntegerRow{"LeadingHexZeros", [] { return "$" + std::string(kMegabyte, '0') + "FFFFFFFF"; }, -1}),
    RowName<::testing::TestParamInfo<IntegerRow>>);

// This reader is stricter than the decimal one: blanks may precede the number but not follow it,
// and a sign cannot be combined with a hex prefix. "$100000000" has nine significant digits and
// needs 33 bits. In NulInside the literal is split so that the 2 does not become part of the octal
// escape.
INSTANTIATE_TEST_SUITE_P(IntegerCases, Rejected,
                         ::testing::ValuesIn(Read(Reader::Integer, {RejectedRow{"Empty", ""},
                                                                    RejectedRow{"Blank", " "},
                                                                    RejectedRow{"SignAlone", "-"},
                                                                    RejectedRow{"PrefixAlone", "0x"},
                                                                    RejectedRow{"PrefixAloneInSpaces", " 0x "},
                                                                    RejectedRow{"DollarAlone", "$"},
                                                                    RejectedRow{"XAlone", "x"},
                                                                    RejectedRow{"BadHexDigit", "0x3g"},
                                                                    RejectedRow{"SignBeforeHex", "-$1"},
                                                                    RejectedRow{"PlusBeforeHex", "+0x1"},
                                                                    RejectedRow{"SignAfterPrefix", "$-1"},
                                                                    RejectedRow{"SpaceAfterPrefix", "$ 1"},
                                                                    RejectedRow{"TrailingSpace", "12 "},
                                                                    RejectedRow{"CommaFraction", "1,5"},
                                                                    RejectedRow{"DotFraction", "1.5"},
                                                                    RejectedRow{"Exponent", "1e3"},
                                                                    RejectedRow{"Tab", "\t1"},
                                                                    RejectedRow{"SpaceAfterSign", "- 1"},
                                                                    RejectedRow{"AboveLargest", "2147483648"},
                                                                    RejectedRow{"BelowSmallest", "-2147483649"},
                                                                    RejectedRow{"ManyDigits", "99999999999999999999"},
                                                                    RejectedRow{"NineHexDigits", "$100000000"},
                                                                    RejectedRow{"FullwidthDigit", "\uff11"},
                                                                    RejectedRow{"EmbeddedNul", std::string("1\0", 2)},
                                                                    RejectedRow{"NulInside", std::string("1\0"
                                                                                                         "2",
                                                                                                         3)}})),
                         RowName<::testing::TestParamInfo<RejectedRow>>);

// Here the million digits are all significant, unlike the leading zeros accepted above, so the
// value does not fit in 32 bits.
INSTANTIATE_TEST_SUITE_P(IntegerMegabyte, Rejected,
                         ::testing::ValuesIn(Read(Reader::Integer,
                                                  {RejectedRow{"HexDigits",
                                                               [] { return "$" + std::string(kMegabyte, 'F'); }}})),
                         RowName<::testing::TestParamInfo<RejectedRow>>);

// The window and the CLI report a copy of the failure: it keeps the whole
// message, a NUL byte included.
TEST(ConversionError, CopiesKeepTheWholeMessage) {
  // The explicit length keeps the "b" behind the NUL; from a plain literal the string would end
  // after the "a" and the test would prove nothing.
  const EConvertError original(std::string("a\0b", 3));
  EXPECT_EQ(EConvertError(original).Message(), std::string("a\0b", 3));
}

TEST(IntegerOutput, PlainDecimal) {
  // -2147483648 cannot be negated within 32 bits, so an implementation that flips the sign first
  // and then writes the digits would go wrong on this one value.
  EXPECT_EQ(IntegerToText(INT32_MIN), "-2147483648");
  EXPECT_EQ(IntegerToText(INT32_MAX), "2147483647");
  EXPECT_EQ(IntegerToText(50), "50");
}

TEST(NumberText, ParsersDoNotAllocate) {
  // Built before counting starts, because the string itself allocates. The first 7 stands at
  // decimal place 5001 and e4000 brings the value to about 7,8e-1001, inside the range, so a long
  // mantissa has to be converted and not just dismissed as zero or overflow.
  const std::string longText = "0," + std::string(5000, '0') + std::string(20000, '7') + "e4000";
  TExtended d;
  std::int32_t i;
  gAllocations = 0;
  gCountAllocations = true;
  // The parse functions are called directly because they return an error code. The FromText
  // versions would throw on "x", "0x" and the out-of-range texts and leave the test with counting
  // still switched on.
  ParseDecimal(longText.data(), longText.data() + longText.size(), ",", d);
  for (const char* t : {"0,5", " -1,25E2 ", "1e99999999999999", "x"}) ParseDecimal(t, t + std::strlen(t), ",", d);
  for (const char* t : {" -12", "$FFFFFFFF", "2147483648", "0x"}) ParseInteger(t, t + std::strlen(t), i);
  // Switched off before the check, so that anything googletest allocates for its own reporting is
  // not counted.
  gCountAllocations = false;
  EXPECT_EQ(gAllocations, 0);
}

// ---------------------------------------------------------------------------
// Decimal output.

struct OutputRow {
  const char* name;
  // Given as bits so that neighbouring singles can be named without relying on how a decimal
  // literal is rounded: 0x58635fa9 and 0x58635faa are adjacent and lie on either side of 1E15.
  std::uint32_t bits;  // the single, bit by bit
  const char* text;    // under ","
};
void PrintTo(const OutputRow& r, std::ostream* os) { *os << r.name; }

class DecimalOutput : public ::testing::TestWithParam<OutputRow> {};

TEST_P(DecimalOutput, Writes) { EXPECT_EQ(DecimalToText(FloatFromBits(GetParam().bits), ","), GetParam().text); }

// Zeros in front do not count towards the 15 significant digits, so 0,000100000004749745 has more
// decimals than 0,100000001490116. Trailing zeros are dropped only behind the separator:
// 10000000000 keeps its own.
INSTANTIATE_TEST_SUITE_P(Cases, DecimalOutput,
                         ::testing::Values(OutputRow{"Zero", 0x00000000, "0"},
                                           OutputRow{"NegativeZero", 0x80000000, "0"},
                                           OutputRow{"Half", 0x3f000000, "0,5"},
                                           OutputRow{"OneTenth", 0x3dcccccd, "0,100000001490116"},
                                           OutputRow{"Negative", 0xc1480000, "-12,5"},
                                           OutputRow{"DefaultProfit", 0x40ec8b45, "7,39200067520142"},
                                           OutputRow{"DefaultTotal", 0x42159169, "37,3920021057129"},
                                           OutputRow{"WholeWithZeros", 0x501502f9, "10000000000"},
                                           OutputRow{"WholeRoundedSingle", 0x4ceb79a3, "123456792"},
                                           // 1E15 switch: the single below 1E15 is a 15-digit whole number.
                                           OutputRow{"LargestBelow1E15", 0x58635fa9, "999999986991104"},
                                           OutputRow{"SmallestAbove1E15", 0x58635faa, "1,00000005409997E15"},
                                           // 1E-4 switch: the single nearest 0.0001 lies just below it.
                                           OutputRow{"LargestBelow1Em4", 0x38d1b717, "9,99999974737875E-5"},
                                           OutputRow{"SmallestAbove1Em4", 0x38d1b718, "0,000100000004749745"},
                                           OutputRow{"OneThousandth", 0x3a83126f, "0,00100000004749745"},
                                           OutputRow{"TenToMinusFive", 0x3727c5ac, "9,99999974737875E-6"},
                                           // 2.39388064870779499837...E26: 18 digits end in ...9500, the carry
                                           // runs through the 9 and the trailing zero is dropped.
                                           OutputRow{"CarryThroughNine", 0x6b460465, "2,3938806487078E26"},
                                           // 1.30820505550153499958...E-27: rounded straight to 15 digits it
                                           // would end in 3; the 18-digit step first makes the 16th digit a 5.
                                           OutputRow{"TwoStepRounding", 0x12cf4b1a, "1,30820505550154E-27"},
                                           OutputRow{"PowerOfTwoAbove1E15", 0x5d800000, "1,15292150460685E18"},
                                           OutputRow{"Largest", 0x7f7fffff, "3,40282346638529E38"},
                                           OutputRow{"NegativeLargest", 0xff7fffff, "-3,40282346638529E38"},
                                           OutputRow{"SmallestNormal", 0x00800000, "1,17549435082229E-38"},
                                           OutputRow{"LargestDenormal", 0x007fffff, "1,17549421069244E-38"},
                                           OutputRow{"SmallestDenormal", 0x00000001, "1,40129846432482E-45"},
                                           OutputRow{"NegativeDenormal", 0x80000001, "-1,40129846432482E-45"}),
                         RowName<::testing::TestParamInfo<OutputRow>>);

TEST(DecimalOutput, UsesTheGivenSeparator) {
  EXPECT_EQ(DecimalToText(-12.5f, "."), "-12.5");
  EXPECT_EQ(DecimalToText(1e-5f, "\u066b"), "9\u066b99999974737875E-6");
  EXPECT_EQ(DecimalToText(100.0f, "."), "100");
}

// Written and read back, every single comes back as itself.
TEST(DecimalOutput, RoundTripsThroughInput) {
  // The fixed seed gives the same sample in each run, so a failure can be repeated.
  std::mt19937 random(20240611);
  // The ends of the range and values near the two switches of notation are put in by hand, since
  // random bits would hardly hit them.
  std::vector<float> sample = {FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN, -FLT_TRUE_MIN, 0.1f, 1e15f, 1e-4f};
  while (sample.size() < 20000) {
    const float f = FloatFromBits(random());
    // Random bits also give infinities and NaNs, which are left out: a NaN would fail the
    // comparison below even if it came back unchanged.
    if (std::isfinite(f)) sample.push_back(f);
  }
  for (const char* separator : {",", "."}) {
    for (const float f : sample) {
      const std::string text = DecimalToText(f, separator);
      // The text is read as an extended value and then narrowed to a single. Nine significant
      // digits are enough to identify a single, so the up to 15 written ones leave room for the
      // rounding on the way.
      const float back = StoreSingle(DecimalFromText(text, separator));
      ASSERT_EQ(back, f) << text;
    }
  }
}

// The number texts read no locale: under a process locale whose decimal
// point is a comma, the separator passed in still decides.
TEST(NumberText, IgnoresTheProcessLocale) {
  // Declared before pinned, which is constructed from it, so it is destroyed after it.
  test_support::TScratchLocales locales;
  ASSERT_TRUE(locales.Add("comma", ",")) << "localedef could not build the test locale";
  test_support::TPinnedLocale pinned(locales, "comma");
  // Confirms that the comma locale is really in force. Without this the checks below could run
  // under a locale with a point and pass without showing anything.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");

  EXPECT_EQ(LongDoubleFromText("2.5", "."), 2.5L);
  // A reader built on strtold() or a similar locale-dependent function would accept this comma and
  // stop at the point in "2.5" above, so the pair catches it from both sides.
  EXPECT_THROW(DecimalFromText("2,5", "."), EConvertError);
  EXPECT_EQ(DecimalToText(-12.5f, "."), "-12.5");
  EXPECT_EQ(DecimalToText(1e-5f, "."), "9.99999974737875E-6");
  EXPECT_EQ(IntegerFromText("-1234567"), -1234567);
  EXPECT_EQ(IntegerToText(-1234567), "-1234567");
}

}  // namespace
}  // namespace gazety
