// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Planted: window/ and cli/ sit side by side.
#pragma once

#include "cli/Side.hpp"
