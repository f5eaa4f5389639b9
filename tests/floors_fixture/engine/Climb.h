// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Planted: the angle form climbing to window/.
#pragma once

#include <window/Form.h>
