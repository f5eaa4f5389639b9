// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Legal for cli/: command/ below it.
#pragma once

#include "command/Command.h"
