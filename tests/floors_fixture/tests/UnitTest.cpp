// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Legal: the tests reach the engine's own units.
#include "engine/search/Unit.h"
