// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// C-library locales made for a test. TScratchLocales compiles locales whose
// LC_NUMERIC decimal point is a chosen byte sequence with the system's
// localedef into a folder of its own (from a character map written here, so
// no locale package is needed) and removes the folder when it goes.
// TPinnedLocale points the environment (LOCPATH, LC_ALL) and the process's
// C locale at one of them for a scope, and restores both after it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gazety::test_support {

class TScratchLocales {
 public:
  TScratchLocales();
  ~TScratchLocales();
  TScratchLocales(const TScratchLocales&) = delete;
  TScratchLocales& operator=(const TScratchLocales&) = delete;

  // Builds the locale `name` (letters, digits, '_') whose decimal point is
  // `decimalPoint`, bytes as given; false when localedef did not make it.
  bool Add(const std::string& name, std::string_view decimalPoint);
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
};

class TPinnedLocale {
 public:
  TPinnedLocale(const TScratchLocales& locales, const std::string& name);
  ~TPinnedLocale();
  TPinnedLocale(const TPinnedLocale&) = delete;
  TPinnedLocale& operator=(const TPinnedLocale&) = delete;

 private:
  std::optional<std::string> savedLocPath_, savedLcAll_;
};

}  // namespace gazety::test_support
