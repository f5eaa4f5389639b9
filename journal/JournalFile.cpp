// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "journal/JournalFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gazety {

namespace {

// The errno value is passed in by the caller, so it has to be read before another system call can
// change it. With the default 0 the problem carries no system error, as for a directory.
TJournalProblem FileProblem(const std::string& path, TJournalReason reason, int error = 0) {
  TJournalProblem problem;
  problem.reason = reason;
  problem.file = path;
  problem.systemError = error;
  return problem;
}

}  // namespace

// Touches `failed` only when it returns nothing; an empty file is a success and gives an empty
// string.
std::optional<std::string> ReadTextFile(const std::string& path, TJournalProblem& failed) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    failed = FileProblem(path, TJournalReason::CannotOpen, errno);
    return std::nullopt;
  }
  struct stat status {};
  std::string bytes;
  TJournalProblem problem;
  // Opening a directory read-only succeeds, so it has to be caught here to get its own reason
  // instead of a read error.
  if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    problem = FileProblem(path, TJournalReason::IsDirectory);
  } else {
    char buffer[65536];
    // The size is tested before each read, so a longer file stops within one buffer (65536 bytes)
    // past the limit, and its size still shows that it is over.
    while (bytes.size() <= kJournalFileLimit) {
      const ssize_t count = read(descriptor, buffer, sizeof buffer);
      if (count < 0) {
        // A signal that interrupts the read is no failure: the same read is tried again.
        if (errno == EINTR) continue;
        problem = FileProblem(path, TJournalReason::CannotRead, errno);
        break;
      }
      if (count == 0) break;
      bytes.append(buffer, static_cast<std::size_t>(count));
    }
  }
  // Closed on every path, and before the return; the errno of a failed read is already held in
  // `problem`, so close cannot overwrite it.
  close(descriptor);
  if (!problem.Ok()) {
    failed = problem;
    return std::nullopt;
  }
  return bytes;
}

TJournalParse ReadJournalFile(const std::string& path, const TOpeningHours& hours) {
  TJournalParse failed;
  const std::optional<std::string> bytes = ReadTextFile(path, failed.problem);
  if (!bytes) return failed;
  return ParseJournalText(*bytes, path, hours);
}

TJournalProblem SaveTextFileSafely(const std::string& path, const std::string& text) {
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  // mkstemp needs the six X at the end and replaces them in place: "a/b.csv" gives
  // "a/.b.csv.XXXXXX". Staying in the target's folder keeps both names on one file system, which
  // rename needs.
  std::string temporary = folder + "." + base + ".XXXXXX";
  const int descriptor = mkstemp(temporary.data());
  if (descriptor < 0) return FileProblem(path, TJournalReason::CannotCreateTemporary, errno);

  // The new file gets the old one's permissions, or those of a new file.
  struct stat old {};
  mode_t mode = 0;
  if (stat(path.c_str(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    // umask can only be read by setting it, so it is put back at once. A mask of 022 gives mode
    // 0644; without this the new file would keep the owner-only mode mkstemp gives.
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }

  TJournalProblem problem;
  const auto failed = [&](TJournalReason reason) { problem = FileProblem(path, reason, errno); };
  std::size_t written = 0;
  // write may take fewer bytes than asked, so each turn goes on from `written`.
  while (problem.Ok() && written < text.size()) {
    const ssize_t count = write(descriptor, text.data() + written, text.size() - written);
    if (count < 0) {
      if (errno == EINTR) continue;
      failed(TJournalReason::CannotWrite);
    } else {
      written += static_cast<std::size_t>(count);
    }
  }
  if (problem.Ok() && fchmod(descriptor, mode) != 0) failed(TJournalReason::CannotSetPermissions);
  // The flush comes before the rename, so the old file is not replaced until the new bytes have
  // been handed to the disk.
  if (problem.Ok() && fsync(descriptor) != 0) failed(TJournalReason::CannotFlush);
  // close runs even after an earlier failure, but its own error is noted only if there was none,
  // so the first cause is the one reported.
  if (close(descriptor) != 0 && problem.Ok()) failed(TJournalReason::CannotClose);
  if (problem.Ok() && rename(temporary.c_str(), path.c_str()) != 0) failed(TJournalReason::CannotReplace);
  if (!problem.Ok()) unlink(temporary.c_str());
  return problem;
}

TJournalProblem SaveJournalFile(const std::string& path, const TSalesJournal& journal) {
  return SaveTextFileSafely(path, WriteJournalText(journal));
}

}  // namespace gazety
