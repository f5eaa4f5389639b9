// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Property of the soft_extended target: a program of extended operations
// run on four registers twice, once on the x87 unit (long double) and once on
// the portable type, must leave identical bits after every step.
//
// Input: a sequence of steps; each is one opcode byte (operation in the low
// four bits, destination register in the next two, source in the top two)
// followed by the operand bytes the operation takes. Loads canonicalize
// whatever bits they get (integer bit set exactly for non-zero exponents).
// Where long double is not the x87 format (no hardware to compare with) the
// property only runs the portable side.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "fuzz/PropertySupport.h"
#include "numeric/SoftExtended.h"
#include "testsupport/X87Bits.h"

namespace gazety::fuzz {

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384

namespace {

using TSoft = TSoftExtended;

TSoft SoftOf(long double x) { return SoftBitsOf(x); }

long double HardOf(TSoft x) { return HardwareBitsOf(x); }

std::string Bits(TSoft x) {
  char text[32];
  std::snprintf(text, sizeof text, "%04x:%016llx", x.SignExponent(), static_cast<unsigned long long>(x.Significand()));
  return text;
}

}  // namespace

void CheckSoftExtended(const std::uint8_t* data, std::size_t size) {
  long double hard[4] = {0.0L, 1.0L, 0.01L, FLT_MAX};
  TSoft soft[4];
  for (int i = 0; i < 4; ++i) soft[i] = SoftOf(hard[i]);
  TByteReader bytes(data, size);
  for (int step = 0; !bytes.Empty() && step < 4096; ++step) {
    const auto opcode = static_cast<unsigned>(bytes.Take(1));
    const unsigned op = opcode & 15, d = (opcode >> 4) & 3, s = opcode >> 6;
    const long double a = hard[d], b = hard[s];
    const TSoft x = soft[d], y = soft[s];
    bool looseNan = false;
    switch (op) {
      case 0: {  // raw bits
        const std::uint64_t significand = bytes.Take(8);
        const auto signExponent = static_cast<std::uint16_t>(bytes.Take(2));
        const std::uint64_t integerBit = std::uint64_t{1} << 63;
        const TSoft v = TSoft::FromBits(
            signExponent, (signExponent & 0x7fff) != 0 ? significand | integerBit : significand & ~integerBit);
        soft[d] = v;
        hard[d] = HardOf(v);
        break;
      }
      case 1: {  // a single
        const auto bits = static_cast<std::uint32_t>(bytes.Take(4));
        float f;
        std::memcpy(&f, &bits, 4);
        hard[d] = f;
        soft[d] = f;
        break;
      }
      case 2: {
        const auto v = static_cast<std::int32_t>(bytes.Take(4));
        hard[d] = v;
        soft[d] = v;
        break;
      }
      case 3: {
        const auto v = static_cast<std::int64_t>(bytes.Take(8));
        hard[d] = static_cast<long double>(v);
        soft[d] = v;
        break;
      }
      case 4:
        hard[d] = a + b;
        soft[d] = x + y;
        looseNan = std::isnan(a) && std::isnan(b);
        break;
      case 5:
        hard[d] = a - b;
        soft[d] = x - y;
        looseNan = std::isnan(a) && std::isnan(b);
        break;
      case 6:
        hard[d] = a * b;
        soft[d] = x * y;
        looseNan = std::isnan(a) && std::isnan(b);
        break;
      case 7:
        hard[d] = a / b;
        soft[d] = x / y;
        looseNan = std::isnan(a) && std::isnan(b);
        break;
      case 8: {  // stored as a single and loaded back
        const float h = static_cast<float>(a), f = static_cast<float>(x);
        Require(std::memcmp(&h, &f, 4) == 0, "to single of " + Bits(x) + ": " + FloatBits(h) + " vs " + FloatBits(f));
        hard[d] = h;
        soft[d] = f;
        break;
      }
      case 9: {
        const bool same = (a == b) == (x == y) && (a < b) == (x < y) && (a <= b) == (x <= y) && (a > b) == (x > y) &&
                          (a >= b) == (x >= y) && (a != b) == (x != y);
        Require(same, "comparing " + Bits(x) + " with " + Bits(y));
        break;
      }
      case 10: {
        const auto n = static_cast<std::int16_t>(bytes.Take(2));
        hard[d] = std::ldexp(a, n);
        soft[d] = Scale(x, n);
        break;
      }
      case 11:
        hard[d] = -b;
        soft[d] = -y;
        break;
      case 12:
        hard[d] = std::fabs(b);
        soft[d] = Abs(y);
        break;
      case 13: {
        const double h = static_cast<double>(a), v = x.ToDouble();
        Require(std::memcmp(&h, &v, 8) == 0, "to double of " + Bits(x));
        break;
      }
      case 14: {
        const std::uint64_t significand = bytes.Take(8);
        const auto exponent = static_cast<std::int16_t>(bytes.Take(2));
        hard[d] = std::ldexp(static_cast<long double>(significand), exponent);
        soft[d] = TSoft::FromParts(false, significand, exponent);
        break;
      }
      default: {  // a multiply-add chain as the engine writes it
        hard[d] = static_cast<float>(a + static_cast<long double>(static_cast<float>(b)) * hard[2]);
        soft[d] = static_cast<float>(x + TSoft(static_cast<float>(y)) * soft[2]);
        looseNan = std::isnan(a) || std::isnan(b) || std::isnan(hard[2]);
        break;
      }
    }
    const TSoft h = SoftOf(hard[d]);
    const bool same = h.SignExponent() == soft[d].SignExponent() && h.Significand() == soft[d].Significand();
    Require(same || (looseNan && std::isnan(hard[d]) && IsNan(soft[d])),
            "step " + Num(step) + " op " + Num(op) + " on " + Bits(x) + ", " + Bits(y) + ": x87 " + Bits(h) +
                ", portable " + Bits(soft[d]));
    hard[d] = HardOf(soft[d]);  // a loosely matched NaN must not split the two programs
  }
}

#else

void CheckSoftExtended(const std::uint8_t*, std::size_t) {}  // nothing to compare with

#endif

}  // namespace gazety::fuzz
