// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The libFuzzer entry point, compiled once per row of FuzzTargets.h with
// GAZETY_FUZZ_TARGET set to the row's name.
#include "fuzz/FuzzTargets.h"

namespace {

constexpr const gazety::fuzz::TFuzzTarget* kTarget = gazety::fuzz::FindFuzzTarget(GAZETY_FUZZ_TARGET);
static_assert(kTarget != nullptr, "GAZETY_FUZZ_TARGET names no row of FuzzTargets.h");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kTarget->check(data, size);
  return 0;
}
