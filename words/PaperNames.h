// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The papers' names as the window's captions give them (gazeta_1 to
// gazeta_3), for every text that names a paper: the window's captions and
// insight, and the CLI's explanation.
#pragma once

#include <array>
#include <string_view>

#include "engine/Scenario.h"

namespace gazety {

inline constexpr std::array<std::string_view, kPapers> kPaperNames = {"известия", "правда", "SPID-инфо"};

}  // namespace gazety
