// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Planted: the engine's own units from outside; legal: its face.
#pragma once

#include "engine/Good.h"
#include "engine/search/Unit.h"
