// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/JournalFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gazety {

namespace {

std::string FileError(const std::string& path, const std::string& reason) { return path + ": " + reason; }

std::string SystemReason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::optional<std::string> ReadTextFile(const std::string& path, std::string& error) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    error = FileError(path, SystemReason("cannot open"));
    return std::nullopt;
  }
  struct stat status {};
  std::string bytes;
  std::string problem;
  if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    problem = "is a directory";
  } else {
    char buffer[65536];
    while (bytes.size() <= kJournalFileLimit) {
      const ssize_t count = read(descriptor, buffer, sizeof buffer);
      if (count < 0) {
        if (errno == EINTR) continue;
        problem = SystemReason("cannot read");
        break;
      }
      if (count == 0) break;
      bytes.append(buffer, static_cast<std::size_t>(count));
    }
  }
  close(descriptor);
  if (!problem.empty()) {
    error = FileError(path, problem);
    return std::nullopt;
  }
  return bytes;
}

TJournalParse ReadJournalFile(const std::string& path, const TOpeningHours& hours) {
  TJournalParse failed;
  const std::optional<std::string> bytes = ReadTextFile(path, failed.error);
  if (!bytes) return failed;
  return ParseJournalText(*bytes, path, hours);
}

std::string SaveTextFileSafely(const std::string& path, const std::string& text) {
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temporary = folder + "." + base + ".XXXXXX";
  const int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) return FileError(path, SystemReason("cannot create a temporary file beside it"));

  // The new file gets the old one's permissions, or those of a new file.
  struct stat old {};
  mode_t mode = 0;
  if (stat(path.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }

  std::string problem;
  std::size_t written = 0;
  while (problem.empty() && written < text.size()) {
    const ssize_t count = write(descriptor, text.data() + written, text.size() - written);
    if (count < 0) {
      if (errno == EINTR) continue;
      problem = SystemReason("cannot write");
    } else {
      written += static_cast<std::size_t>(count);
    }
  }
  if (problem.empty() && fchmod(descriptor, mode) != 0) problem = SystemReason("cannot set permissions");
  if (problem.empty() && fsync(descriptor) != 0) problem = SystemReason("cannot flush");
  if (close(descriptor) != 0 && problem.empty()) problem = SystemReason("cannot close");
  if (problem.empty() && rename(temporary.c_str(), path.c_str()) != 0) problem = SystemReason("cannot replace");
  if (!problem.empty()) {
    unlink(temporary.c_str());
    return FileError(path, problem);
  }
  return "";
}

std::string SaveJournalFile(const std::string& path, const TSalesJournal& journal) {
  return SaveTextFileSafely(path, WriteJournalText(journal));
}

}  // namespace gazety
