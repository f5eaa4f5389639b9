// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "words/SystemErrorText.h"

#include <cerrno>
#include <cstring>

#include "numeric/NumberText.h"

namespace gazety {

// Turns an errno value into text for a reason. English takes the C library's wording for every
// value; Russian goes through a switch that has its own phrases for common file errors, some of
// them shared by two codes.
std::string SystemErrorText(int error, TLanguage language) {
  if (language == TLanguage::English) return std::strerror(error);
  switch (error) {
    case ENOENT: return "нет такого файла или папки";
    case EACCES:
    case EPERM: return "нет прав доступа";
    case ENOTDIR: return "часть пути — не папка";
    case ENAMETOOLONG: return "слишком длинное имя";
    case ELOOP: return "слишком много символических ссылок";
    case EIO: return "ошибка ввода-вывода";
    case EMFILE:
    case ENFILE: return "открыто слишком много файлов";
    case ENOSPC: return "на диске нет места";
    case EROFS: return "диск только для чтения";
    case EDQUOT: return "превышена квота диска";
    // The number stays beside the English wording, so an error without a Russian phrase can still
    // be identified.
    default: return std::string("системная ошибка ") + IntegerToText(error) + " (" + std::strerror(error) + ")";
  }
}

}  // namespace gazety
