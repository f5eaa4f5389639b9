// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "testsupport/ScratchLocale.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace gazety::test_support {
namespace {

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void Restore(const char* name, const std::optional<std::string>& value) {
  if (value)
    setenv(name, value->c_str(), 1);
  else
    unsetenv(name);
}

// "\xd9\xab" for the bytes D9 AB: the byte notation of a character map.
std::string CharmapBytes(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    char hex[2] = {'0', '0'};
    const auto byte = static_cast<unsigned char>(c);
    std::to_chars(byte < 16 ? hex + 1 : hex, hex + 2, byte, 16);
    out.append("\\x").append(hex, 2);
  }
  return out;
}

}  // namespace

TScratchLocales::TScratchLocales() {
  std::string pattern = (std::filesystem::temp_directory_path() / "gazety-locales-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
}

TScratchLocales::~TScratchLocales() {
  if (!folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

bool TScratchLocales::Add(const std::string& name, std::string_view decimalPoint) {
  if (folder_.empty()) return false;
  const std::string base = folder_ + "/" + name;
  {
    // The decimal point under a private code point's name, the full stop as
    // the (unused) thousands separator.
    std::ofstream charmap(base + ".charmap", std::ios::binary);
    charmap << "<code_set_name> GAZETY_TEST\n<mb_cur_max> 4\n<mb_cur_min> 1\nCHARMAP\n"
            << "<UE000> " << CharmapBytes(decimalPoint) << " DECIMAL POINT\n"
            << "<U002E> \\x2e FULL STOP\nEND CHARMAP\n";
    std::ofstream source(base + ".source", std::ios::binary);
    source << "LC_NUMERIC\ndecimal_point \"<UE000>\"\nthousands_sep \"<U002E>\"\ngrouping -1\nEND LC_NUMERIC\n";
  }
  // -c: the other categories are left undefined on purpose; localedef warns
  // and writes the locale anyway.
  const std::string command =
      "localedef -c -i '" + base + ".source' -f '" + base + ".charmap' '" + base + "' >/dev/null 2>&1";
  [[maybe_unused]] const int status = std::system(command.c_str());
  return std::filesystem::exists(base + "/LC_NUMERIC");
}

TPinnedLocale::TPinnedLocale(const TScratchLocales& locales, const std::string& name)
    : savedLocPath_(Environment("LOCPATH")), savedLcAll_(Environment("LC_ALL")) {
  setenv("LOCPATH", locales.Folder().c_str(), 1);
  setenv("LC_ALL", name.c_str(), 1);
  std::setlocale(LC_NUMERIC, "");
}

TPinnedLocale::~TPinnedLocale() {
  Restore("LOCPATH", savedLocPath_);
  Restore("LC_ALL", savedLcAll_);
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace gazety::test_support
