// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// The floor check's fixture: the bottom floor, using nothing.
#pragma once
