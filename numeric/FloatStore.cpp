// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "numeric/FloatStore.h"

namespace gazety {

void ThrowOverflow() { throw EOverflow(); }
void ThrowZeroDivide() { throw EZeroDivide(); }

}  // namespace gazety
