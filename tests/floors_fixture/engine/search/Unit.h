// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The engine's own unit: engine/ and the test floors only.
#pragma once

#include "engine/Good.h"
