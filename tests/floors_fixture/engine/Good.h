// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Legal: a floor below, and headers that are not ours.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include "numeric/Base.h"
