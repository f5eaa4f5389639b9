// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Reading the --tolerance option's text: a percentage of the best total ("1%",
// "2,5%") or an amount of money ("0,5"), read as the fields are read
// (decimal input with the separator in force). Negative values are refused.
//
//   ParseTolerance("1%", ",")   -> percent 1
//   ParseTolerance("0,25", ",") -> amount 0.25
//   ParseTolerance("-1%", ",")  -> nothing     ParseTolerance("%", ",") -> nothing
#pragma once

#include <optional>
#include <string_view>

#include "insight/PlanInsight.h"

namespace gazety {

std::optional<TTolerance> ParseTolerance(std::string_view text, std::string_view separator);

}  // namespace gazety
