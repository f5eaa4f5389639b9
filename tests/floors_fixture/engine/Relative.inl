// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Planted: a relative path climbing to command/.
#include "../command/Command.h"
