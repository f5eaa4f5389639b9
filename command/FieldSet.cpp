// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
#include "command/FieldSet.h"

#include <stdexcept>

#include "command/FieldTable.h"
#include "command/PaperTitles.h"

namespace gazety {

// Creates the full set of names up front, paper titles included; SetText only replaces texts and
// never adds a name. Papers count from 1 but kPaperNames from 0, hence k - 1.
TMemoryFieldSet::TMemoryFieldSet(std::string_view separator) {
  for (std::string_view name : kEditFieldNames) texts_.emplace(std::string(name), DefaultFieldText(name, separator));
  for (int k = 1; k <= kPapers; ++k)
    texts_.emplace(std::string(PaperTitleField(k)), std::string(kPaperNames[static_cast<std::size_t>(k - 1)]));
}

std::string TMemoryFieldSet::Text(std::string_view name) const {
  const auto it = texts_.find(name);
  if (it == texts_.end()) throw std::out_of_range("no field named " + std::string(name));
  return it->second;
}

void TMemoryFieldSet::SetText(std::string_view name, const std::string& text) {
  const auto it = texts_.find(name);
  // Throwing here makes a misspelled name show up at once instead of adding an entry nobody reads.
  if (it == texts_.end()) throw std::out_of_range("no field named " + std::string(name));
  it->second = text;
}

// Keeps only the latest message, while the count tells repeated ones apart.
void TMemoryFieldSet::ShowMessage(const std::string& text, const std::string& caption) {
  messageText_ = text;
  messageCaption_ = caption;
  ++messageCount_;
}

}  // namespace gazety
