// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Legal: the floor below.
#pragma once

#include "engine/Good.h"
