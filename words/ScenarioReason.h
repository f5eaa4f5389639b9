// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Why a scenario file, a NAME=TEXT or a text to be written was refused, in
// the CLI's English and the window's Russian from one table: each reason
// has both texts, with {name}, {first} and {system} filled in from the
// problem. command/ScenarioFile finds and records the problem; the CLI
// prints the English text, the window's boxes the Russian one.
//
//   {UnknownField, "f", 7, "pok4"} English -> "f:7: unknown field 'pok4'"
//                                  Russian -> "f, строка 7: неизвестное поле «pok4»"
#pragma once

#include <string>

#include "words/Language.h"

namespace gazety {

enum class TScenarioReason {
  None,
  NoEquals,      // a line without '='
  UnknownField,  // {name}
  ResultField,   // {name}
  Twice,         // {name}, {first}: the line it was first set on
  NulByte,
  InvalidUtf8,
  TooLarge,  // the file as a whole
  IsDirectory,
  CannotOpen,  // {system}: the system's error
  CannotRead,
  // A text that cannot be written on one line.
  LineBreak,
  EndsWithCarriageReturn,
  HoldsNul,
  NotUtf8,
  // A paper's name that cannot be one ({name}: its field).
  PaperNameBlank,
  PaperNameControl,
  PaperNameTooLong,
};

struct TScenarioProblem {
  TScenarioReason reason = TScenarioReason::None;
  std::string file;     // where: empty for an argument or a text
  int line = 0;         // 0: the file as a whole
  std::string name;     // the field named
  int firstLine = 0;    // Twice: where the field was first set
  int systemError = 0;  // errno of CannotOpen and CannotRead
};

// The reason alone: "unknown field 'pok4'" / "неизвестное поле «pok4»".
std::string ReasonText(const TScenarioProblem& problem, TLanguage language);

// With its place: "FILE:LINE: reason", "FILE: reason" (English);
// "FILE, строка LINE: reason", "FILE: reason" (Russian); the reason alone
// without a file.
std::string ProblemText(const TScenarioProblem& problem, TLanguage language);

}  // namespace gazety
