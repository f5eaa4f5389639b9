// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Legal: a file beside this one, and command/ below.
#include "../command/Command.h"
#include "Page.h"
