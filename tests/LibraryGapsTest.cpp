// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// What the WebAssembly build adds to emscripten's older C++ library
// (web/compat/LibraryGaps.h) against the host's own: the scientific form of
// a double, every digit, at every precision the number output uses and at
// the short ones where rounding half to even decides.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "web/compat/LibraryGaps.h"

namespace {

std::string Host(double value, int precision) {
  char text[1200];
  const auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, precision);
  return std::string(text, r.ptr);
}

std::string Compat(double value, int precision) {
  char text[1200];
  const auto r = gazety::compat::ScientificChars(text, text + sizeof text, value, precision);
  if (r.ec != std::errc{}) return "error";
  return std::string(text, r.ptr);
}

TEST(LibraryGaps, ScientificCharsIsTheHostsToChars) {
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                0.5,
                                0.25,
                                2.5,
                                3.5,
                                9.5,
                                99.5,
                                0.125,
                                1e23,
                                5e-324,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::denorm_min(),
                                std::numeric_limits<float>::min(),
                                37.3920021057129,
                                -24.0,
                                0.1f,
                                7.39200067520142f};
  std::mt19937_64 rng(26);
  for (int i = 0; i < 20000; ++i) {
    // Singles of every exponent (what the number output widens), and doubles.
    values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(rng())));
    values.push_back(std::bit_cast<double>(rng()));
  }
  int checked = 0;
  for (double v : values) {
    if (v != v || v - v != 0) continue;  // NaN and infinities are not written by it
    for (int precision : {0, 1, 2, 5, 14, 17, 160, 800}) {
      ASSERT_EQ(Compat(v, precision), Host(v, precision)) << "precision " << precision;
    }
    ++checked;
  }
  EXPECT_GT(checked, 30000);
}

TEST(LibraryGaps, ScientificCharsRefusesWhatItCannotHold) {
  char text[8];
  EXPECT_EQ(gazety::compat::ScientificChars(text, text + sizeof text, 37.25, 10).ec, std::errc::value_too_large);
  char big[2000];
  EXPECT_EQ(gazety::compat::ScientificChars(big, big + sizeof big, 1.0, 900).ec, std::errc::value_too_large);
}

}  // namespace
