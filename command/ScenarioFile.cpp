#include "command/ScenarioFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "command/FieldTable.h"
#include "numeric/Utf8.h"

namespace gazety {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

bool IsInputFieldName(std::string_view name) {
  return std::find(kInputFieldNames.begin(), kInputFieldNames.end(), name) != kInputFieldNames.end();
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '\'');
  quoted.append(text);
  quoted.push_back('\'');
  return quoted;
}

std::string FileError(std::string_view fileName, const std::string& reason) {
  return std::string(fileName) + ": " + reason;
}

std::string LineError(std::string_view fileName, int line, const std::string& reason) {
  return std::string(fileName) + ":" + std::to_string(line) + ": " + reason;
}

// Reads at most kScenarioFileLimit + 1 bytes, enough to tell an oversized
// file; false with errno set when reading fails.
bool ReadLimited(int descriptor, std::string& bytes) {
  bytes.clear();
  char buffer[65536];
  while (bytes.size() <= kScenarioFileLimit) {
    const ssize_t count = read(descriptor, buffer, sizeof buffer);
    if (count < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (count == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  return true;
}

}  // namespace

std::string ParseAssignment(std::string_view line, TScenarioAssignment& assignment, TAssignable assignable) {
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) return "expected NAME=TEXT";
  const std::string_view name = line.substr(0, eq);
  const bool allowed = assignable == TAssignable::EditFields ? IsEditFieldName(name) : IsInputFieldName(name);
  if (!allowed) {
    if (IsEditFieldName(name)) return Quoted(name) + " is a result field; only input fields can be set";
    return "unknown field " + Quoted(name);
  }
  assignment.name = std::string(name);
  assignment.text = std::string(line.substr(eq + 1));
  return "";
}

TScenarioParse ParseScenarioText(std::string_view bytes, std::string_view fileName) {
  TScenarioParse result;
  if (bytes.size() > kScenarioFileLimit) {
    result.error = FileError(fileName, "larger than 1 MiB");
    return result;
  }
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());

  std::map<std::string, int, std::less<>> firstLine;
  int lineNumber = 0;
  while (!bytes.empty()) {
    ++lineNumber;
    const auto end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);

    std::string reason;
    if (line.find('\0') != std::string_view::npos) reason = "NUL byte";
    else if (!IsValidUtf8(line)) reason = "invalid UTF-8";
    if (reason.empty() && (IsBlank(line) || line.front() == '#')) continue;
    TScenarioAssignment assignment;
    if (reason.empty()) reason = ParseAssignment(line, assignment);
    if (!reason.empty()) {
      result.error = LineError(fileName, lineNumber, reason);
      result.assignments.clear();
      return result;
    }
    const auto [seen, inserted] = firstLine.emplace(assignment.name, lineNumber);
    if (!inserted) {
      result.error = LineError(fileName, lineNumber,
                               Quoted(assignment.name) + " set twice (first on line " +
                                   std::to_string(seen->second) + ")");
      result.assignments.clear();
      return result;
    }
    assignment.line = lineNumber;
    result.assignments.push_back(std::move(assignment));
  }
  return result;
}

TScenarioParse ReadScenarioFile(const std::string& path) {
  const bool standardInput = path == "-";
  const std::string_view fileName = standardInput ? kStandardInputName : std::string_view(path);
  TScenarioParse failed;

  const int descriptor = standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    failed.error = FileError(fileName, std::string("cannot open: ") + std::strerror(errno));
    return failed;
  }
  struct stat status {};
  std::string bytes;
  std::string problem;
  if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    problem = "is a directory";
  } else if (!ReadLimited(descriptor, bytes)) {
    problem = std::string("cannot read: ") + std::strerror(errno);
  }
  if (!standardInput) close(descriptor);
  if (!problem.empty()) {
    failed.error = FileError(fileName, problem);
    return failed;
  }
  return ParseScenarioText(bytes, fileName);
}

std::string UnwritableTextReason(std::string_view text) {
  if (text.find('\n') != std::string_view::npos) return "it holds a line break";
  if (!text.empty() && text.back() == '\r') return "it ends with a carriage return";
  if (text.find('\0') != std::string_view::npos) return "it holds a NUL byte";
  if (!IsValidUtf8(text)) return "it is not valid UTF-8";
  return "";
}

std::string WriteScenarioText(const TFieldSet& fields) {
  std::string out(kScenarioHeading);
  out += '\n';
  for (std::string_view name : kInputFieldNames) {
    out += name;
    out += '=';
    out += fields.Text(name);
    out += '\n';
  }
  return out;
}

}  // namespace gazety
