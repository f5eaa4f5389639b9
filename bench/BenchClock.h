// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The benchmarks' clock: a steady clock and the seconds since a point of it.
#pragma once

#include <chrono>

namespace gazety::bench {

using TClock = std::chrono::steady_clock;

inline double Seconds(TClock::time_point since) { return std::chrono::duration<double>(TClock::now() - since).count(); }

}  // namespace gazety::bench
