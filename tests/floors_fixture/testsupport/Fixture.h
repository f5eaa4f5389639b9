// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Legal: the test fixture sits above window/.
#pragma once

#include "window/Form.h"
