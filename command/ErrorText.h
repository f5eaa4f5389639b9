// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Texts of the standard error box, independent of any window toolkit.
//
//   ErrorBoxText("Floating point overflow") -> "Floating point overflow."
//   ErrorBoxText("Done.")                   -> "Done."   (ends at or below '.')
//   ErrorBoxText("")                        -> ""
//   ApplicationTitle("/usr/bin/GAZETY.old.bin") -> "Gazety"
//   ApplicationTitle("build/gazety")        -> "gazety"
#pragma once

#include <string>
#include <string_view>

namespace gazety {

// The exception's message with "." appended unless it already ends in a
// character whose code is at or below that of ".".
std::string ErrorBoxText(std::string_view message);

// The program file's name without its folder, cut at its first ".", with its
// first character kept and the rest in lower case (ASCII letters only).
std::string ApplicationTitle(std::string_view programPath);

}  // namespace gazety
