// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "command/ScenarioFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "command/FieldTable.h"
#include "command/PaperTitles.h"
#include "numeric/TextLines.h"
#include "numeric/DecimalSeparator.h"
#include "numeric/Utf8.h"

namespace gazety {

namespace {

// Reads scenario documents into lists of assignments and writes field sets back as such documents.
// ReadScenarioFile gets the bytes and hands them to ParseScenarioText, which passes each line that
// is not blank or a comment to ParseAssignmentProblem and stops at the first problem. The
// separator named on the first line travels with the result, and ReadUnderSeparator later uses it
// to fit prices and the share to the separator in force.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// True for an empty line as well, which lets ParseScenarioText call line.front() once this has
// said no.
bool IsBlank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

bool IsInputFieldName(std::string_view name) {
  return std::find(kInputFieldNames.begin(), kInputFieldNames.end(), name) != kInputFieldNames.end();
}

constexpr std::string_view kSeparatorPrefix = "; decimal separator \"";

// The separator a first line names, or "" when it is not a heading that names one.
std::string NamedSeparator(std::string_view line) {
  if (!line.starts_with(kScenarioHeading)) return {};
  line.remove_prefix(kScenarioHeading.size());
  if (!line.starts_with(kSeparatorPrefix) || !line.ends_with('"')) return {};
  line.remove_prefix(kSeparatorPrefix.size());
  line.remove_suffix(1);
  if (line.empty() || FirstCharacter(line) != line) return {};
  return std::string(line);
}

// A separator that a number text also uses for something else.
bool TakenByNumbers(std::string_view separator) {
  return separator.size() == 1 && std::string_view("0123456789+-eE \t").find(separator[0]) != std::string_view::npos;
}

TScenarioParse Failed(TScenarioProblem problem) {
  TScenarioParse failed;
  // The text is made before the move on the next line, which may leave `problem` emptied.
  failed.error = ProblemText(problem, TLanguage::English);
  failed.problem = std::move(problem);
  return failed;
}

// Reads at most kScenarioFileLimit + 1 bytes, enough to tell an oversized
// file; false with errno set when reading fails.
bool ReadLimited(int descriptor, std::string& bytes) {
  bytes.clear();
  char buffer[65536];
  // The size is tested between chunks, so the last one may carry `bytes` past the limit.
  // ParseScenarioText then sees the excess and answers TooLarge.
  while (bytes.size() <= kScenarioFileLimit) {
    const ssize_t count = read(descriptor, buffer, sizeof buffer);
    if (count < 0) {
      // A signal that interrupts the read before any byte arrives is no failure; the read is
      // simply tried again.
      if (errno == EINTR) continue;
      return false;
    }
    if (count == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
  return true;
}

}  // namespace

std::string ScenarioHeadingLine(std::string_view separator) {
  std::string line(kScenarioHeading);
  line.append(kSeparatorPrefix).append(separator).append("\"");
  return line;
}

TScenarioProblem ParseAssignmentProblem(std::string_view line, TScenarioAssignment& assignment,
                                        TAssignable assignable) {
  TScenarioProblem problem;
  // Only the first '=' divides the line, so "pok1=a=b" gives the text "a=b".
  const auto eq = line.find('=');
  if (eq == std::string_view::npos) {
    problem.reason = TScenarioReason::NoEquals;
    return problem;
  }
  const std::string_view name = line.substr(0, eq);
  // A paper's name is checked while it is parsed. The texts of the other fields pass through
  // unread, and what they mean is left to whoever uses the assignment.
  if (PaperTitleIndex(name) >= 0) {
    problem.reason = PaperTitleProblem(line.substr(eq + 1));
    if (problem.reason != TScenarioReason::None) {
      problem.name = std::string(name);
      return problem;
    }
  }
  const bool allowed = PaperTitleIndex(name) >= 0 ||
                       (assignable == TAssignable::EditFields ? IsEditFieldName(name) : IsInputFieldName(name));
  if (!allowed) {
    // ResultField can come up only when input fields alone are assignable: with EditFields, each
    // name that IsEditFieldName knows has already been allowed.
    problem.reason = IsEditFieldName(name) ? TScenarioReason::ResultField : TScenarioReason::UnknownField;
    problem.name = std::string(name);
    return problem;
  }
  // `assignment` is touched only here, after every check, so a refused line leaves the caller's
  // value as it was.
  assignment.name = std::string(name);
  assignment.text = std::string(line.substr(eq + 1));
  return problem;
}

std::string ParseAssignment(std::string_view line, TScenarioAssignment& assignment, TAssignable assignable) {
  return ReasonText(ParseAssignmentProblem(line, assignment, assignable), TLanguage::English);
}

TScenarioParse ParseScenarioText(std::string_view bytes, std::string_view fileName) {
  TScenarioParse result;
  TScenarioProblem problem;
  problem.file = std::string(fileName);
  if (bytes.size() > kScenarioFileLimit) {
    problem.reason = TScenarioReason::TooLarge;
    return Failed(std::move(problem));
  }
  // Must go before the first line is taken, or the mark would become part of it and hide a heading
  // or a field name.
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());

  std::map<std::string, int, std::less<>> firstLine;
  int lineNumber = 0;
  while (!bytes.empty()) {
    ++lineNumber;
    std::string_view line = TakeLine(bytes);

    problem.line = lineNumber;
    if (line.find('\0') != std::string_view::npos)
      problem.reason = TScenarioReason::NulByte;
    else if (!IsValidUtf8(line))
      problem.reason = TScenarioReason::InvalidUtf8;
    // Comments are skipped only after the NUL and UTF-8 tests, so bad bytes in a comment refuse
    // the document too.
    if (problem.reason == TScenarioReason::None && (IsBlank(line) || line.front() == '#')) {
      if (lineNumber == 1) result.separator = NamedSeparator(line);
      continue;
    }
    TScenarioAssignment assignment;
    if (problem.reason == TScenarioReason::None) {
      const TScenarioProblem refused = ParseAssignmentProblem(line, assignment);
      problem.reason = refused.reason;
      problem.name = refused.name;
    }
    if (problem.reason == TScenarioReason::None) {
      const auto [seen, inserted] = firstLine.emplace(assignment.name, lineNumber);
      if (!inserted) {
        problem.reason = TScenarioReason::Twice;
        problem.name = assignment.name;
        problem.firstLine = seen->second;
      }
    }
    if (problem.reason != TScenarioReason::None) return Failed(std::move(problem));
    assignment.line = lineNumber;
    result.assignments.push_back(std::move(assignment));
  }
  return result;
}

TScenarioParse ReadScenarioFile(const std::string& path) {
  const bool standardInput = path == "-";
  TScenarioProblem problem;
  problem.file = std::string(standardInput ? kStandardInputName : std::string_view(path));

  const int descriptor = standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    problem.reason = TScenarioReason::CannotOpen;
    // errno is copied at once, before a later library call can change it.
    problem.systemError = errno;
    return Failed(std::move(problem));
  }
  struct stat status {};
  std::string bytes;
  // Opening a directory for reading succeeds on POSIX systems and only the read fails, so it is
  // recognised here to give its own reason. If fstat itself fails, the read decides.
  if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    problem.reason = TScenarioReason::IsDirectory;
  } else if (!ReadLimited(descriptor, bytes)) {
    problem.reason = TScenarioReason::CannotRead;
    problem.systemError = errno;
  }
  // Comes after errno has been saved, as close may set it anew. Standard input was not opened here
  // and is left open.
  if (!standardInput) close(descriptor);
  if (problem.reason != TScenarioReason::None) return Failed(std::move(problem));
  return ParseScenarioText(bytes, problem.file);
}

TScenarioReason UnwritableText(std::string_view text) {
  if (text.find('\n') != std::string_view::npos) return TScenarioReason::LineBreak;
  // A carriage return inside the text is accepted. At the end it would meet the '\n' that
  // WriteScenarioText adds and look like part of a CRLF line end.
  if (!text.empty() && text.back() == '\r') return TScenarioReason::EndsWithCarriageReturn;
  if (text.find('\0') != std::string_view::npos) return TScenarioReason::HoldsNul;
  if (!IsValidUtf8(text)) return TScenarioReason::NotUtf8;
  return TScenarioReason::None;
}

std::string UnwritableTextReason(std::string_view text) {
  TScenarioProblem problem;
  problem.reason = UnwritableText(text);
  return ReasonText(problem, TLanguage::English);
}

std::string WriteScenarioText(const TFieldSet& fields, std::string_view separator) {
  std::string out = ScenarioHeadingLine(separator);
  out += '\n';
  // Every input field gets a line, even with an empty text, so reading the document back assigns
  // all of them.
  for (std::string_view name : kInputFieldNames) {
    out += name;
    out += '=';
    out += fields.Text(name);
    out += '\n';
  }
  for (int k = 1; k <= kPapers; ++k) {
    const std::string_view name = PaperTitleField(k);
    const std::string title = fields.Text(name);
    if (title == kPaperNames[static_cast<std::size_t>(k - 1)]) continue;
    out += name;
    out += '=';
    out += title;
    out += '\n';
  }
  return out;
}

std::string ReadUnderSeparator(std::string_view name, std::string_view text, std::string_view written,
                               std::string_view inForce) {
  const TFieldRow* field = FindField(name);
  const bool decimal = field != nullptr && (field->kind == TFieldKind::Price || field->kind == TFieldKind::Share);
  // Nothing is swapped when either separator is unknown or both are equal. A separator such as "-"
  // or "e" is also left alone, since swapping it would change signs or exponents.
  if (!decimal || written.empty() || inForce.empty() || written == inForce || TakenByNumbers(written) ||
      TakenByNumbers(inForce)) {
    return std::string(text);
  }
  std::string out;
  while (!text.empty()) {
    // Swaps both ways, so a text keeps its standing as a number. With "," written and "." in
    // force, "12,5" becomes "12.5", while "12.5", no number under the comma, becomes "12,5" and is
    // none under the point either. One pass from the left keeps a swapped character from being
    // swapped back.
    if (text.starts_with(written)) {
      out.append(inForce);
      text.remove_prefix(written.size());
    } else if (text.starts_with(inForce)) {
      out.append(written);
      text.remove_prefix(inForce.size());
    } else {
      out.push_back(text.front());
      text.remove_prefix(1);
    }
  }
  return out;
}

// Call this once for a parse: parse.separator is not changed, so a second call with the same
// inForce would swap "12.5" back to "12,5". A document that names no separator keeps its texts.
void ReadUnderSeparator(TScenarioParse& parse, std::string_view inForce) {
  for (TScenarioAssignment& assignment : parse.assignments) {
    assignment.text = ReadUnderSeparator(assignment.name, assignment.text, parse.separator, inForce);
  }
}

}  // namespace gazety
