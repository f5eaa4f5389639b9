// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Storing extended results as singles and the checked division: values,
// the edge of the single range, and the two failures with their messages.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "numeric/Exceptions.h"
#include "numeric/FloatStore.h"
#include "testsupport/LongDoubleBridge.h"

namespace gazety {
namespace {

// Checks the two checked operations on extended values: rounding one to the nearest single, and
// dividing two. Rows of values run through StoreSingle and are compared bit by bit, while rows of
// failures run a closure that must raise the expected exception class with the expected message.
// Long double literals enter through FromLongDouble, so inputs are not rounded to single before
// the code under test sees them.
std::uint32_t BitsOf(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// The value is a long double so that a row can sit between two neighbouring singles; stored is the
// single it must round to.
struct StoreRow {
  const char* name;
  long double value;
  float stored;
};
void PrintTo(const StoreRow& r, std::ostream* os) { *os << r.name; }

class StoreSingleOf : public ::testing::TestWithParam<StoreRow> {};

// Bits are compared because 0.0f == -0.0f is true for floats, which would hide a lost sign in the
// negative underflow row.
TEST_P(StoreSingleOf, RoundsToNearestSingle) {
  EXPECT_EQ(BitsOf(StoreSingle(FromLongDouble(GetParam().value))), BitsOf(GetParam().stored));
}

// The worked examples of FloatStore.h, exactly as written there.
INSTANTIATE_TEST_SUITE_P(HeaderExamples, StoreSingleOf,
                         ::testing::Values(StoreRow{"OneTenth", 0.1L, 0.100000001490116119384765625f},
                                           StoreRow{"RoundsDownToLargest", 3.4028235e38L, 3.40282347e38f},
                                           StoreRow{"UnderflowIsZero", 1e-50L, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Just below the rounding threshold of the largest single; denormals and
// negative zero are kept, not raised.
INSTANTIATE_TEST_SUITE_P(RangeEdges, StoreSingleOf,
                         ::testing::Values(StoreRow{"JustBelowOverflowThreshold", 0xffffff7fffffffffp64L, FLT_MAX},
                                           StoreRow{"NegativeJustBelowThreshold", -0xffffff7fffffffffp64L, -FLT_MAX},
                                           StoreRow{"Denormal", 1e-40L, 1e-40f},
                                           StoreRow{"HalfSmallestDenormalTiesToZero", 0x1p-150L, 0.0f},
                                           StoreRow{"AboveHalfSmallestDenormal", 0x1.000001p-150L, FLT_TRUE_MIN},
                                           StoreRow{"NegativeUnderflowKeepsSign", -1e-50L, -0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Failure cannot be deduced, so callers name it. Returning normally gives a text that matches no
// expected message, and an exception of another type is not caught here, so it fails the running
// test.
template <class Failure>
std::string MessageOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const Failure& e) {
    return e.Message();
  }
  return "(no failure)";
}

// The closure hides the exception class, which lets overflow and division rows share one table. It
// runs inside the test body, not while the table is built, so nothing is raised at registration.
struct FailureRow {
  const char* name;
  std::function<std::string()> message;  // of the expected class
  std::string expected;
};
void PrintTo(const FailureRow& r, std::ostream* os) { *os << r.name; }

class FloatStoreFailure : public ::testing::TestWithParam<FailureRow> {};

TEST_P(FloatStoreFailure, RaisesWithThePlatformMessage) { EXPECT_EQ(GetParam().message(), GetParam().expected); }

const char kOverflow[] = "Floating point overflow";
const char kZeroDivide[] = "Floating point division by zero";

// The tie row lies halfway between the largest single and 2^128 and must overflow, while the
// range-edge row one extended step lower must still store as FLT_MAX. For division the divisor
// alone decides: 0 / 0 and 1 / -0 raise the same error as 100 / 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, FloatStoreFailure,
    ::testing::Values(
        // The worked examples of FloatStore.h.
        FailureRow{"HeaderOverflow", [] { return MessageOf<EOverflow>([] { StoreSingle(FromLongDouble(1e39L)); }); },
                   kOverflow},
        FailureRow{"HeaderZeroDivide", [] { return MessageOf<EZeroDivide>([] { DivideExtended(100, 0); }); },
                   kZeroDivide},
        // The threshold itself rounds to even, which is 2^128.
        FailureRow{"OverflowThresholdTie",
                   [] { return MessageOf<EOverflow>([] { StoreSingle(FromLongDouble(0x1.ffffffp127L)); }); },
                   kOverflow},
        FailureRow{"NegativeOverflow", [] { return MessageOf<EOverflow>([] { StoreSingle(FromLongDouble(-1e39L)); }); },
                   kOverflow},
        FailureRow{"ZeroByZero", [] { return MessageOf<EZeroDivide>([] { DivideExtended(0, 0); }); }, kZeroDivide},
        FailureRow{"ByNegativeZero", [] { return MessageOf<EZeroDivide>([] { DivideExtended(1, -TExtended(0)); }); },
                   kZeroDivide}),
    [](const auto& info) { return std::string(info.param.name); });

// 1 / 4 is exact, but 1 / 3 is not, so comparing it with the plain extended quotient shows that no
// rounding to single slips in. A zero numerator is allowed; the last comparison accepts either
// sign of zero.
TEST(DivideExtended, DividesInExtended) {
  EXPECT_EQ(ToLongDouble(DivideExtended(1, 4)), 0.25L);
  EXPECT_EQ(DivideExtended(1, 3), TExtended(1) / TExtended(3));
  EXPECT_EQ(ToLongDouble(DivideExtended(-TExtended(0), 5)), 0.0L);
}

}  // namespace
}  // namespace gazety
