// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Runs a fuzz target's properties without libFuzzer: every file given (or
// every file in a folder given), then a fixed number of mutants of them made
// by a seeded generator, so that a run is repeatable and needs no clang.
//
//   gazety_fuzz_replay TARGET [--mutations=N] [--seed=S] PATH...
//   TARGET: a name from FuzzTargets.h
//
// A failed property aborts; the input that failed is printed in hex first.
// Files that libFuzzer writes as reproducers replay the same way.
#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "fuzz/FuzzTargets.h"

// Feeds one property check first with the listed files and then with mutants built from them. main
// looks up the target, sorts the paths, installs the crash hooks, and keeps the bytes of each file
// that passes as a seed for Mutate. The crash hooks take no argument, so they learn what was
// running from g_current and g_currentName. Those must therefore be set before each check, and
// g_current cleared before its buffer is moved or destroyed. One TRandom drives every choice, so
// the same files, order and seed give the same mutants.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace {

using TBytes = std::vector<std::uint8_t>;

// Borrowed, not owned; null whenever no check is running, which tells the dump to print nothing.
const TBytes* g_current = nullptr;
const char* g_currentName = "";

void WriteAll(const char* text, std::size_t size) {
  // write may accept fewer bytes than asked, so the loop continues from where it stopped and gives
  // up on an error.
  while (size > 0) {
    const ssize_t n = ::write(2, text, size);
    if (n <= 0) return;
    text += n;
    size -= static_cast<std::size_t>(n);
  }
}

// Async-signal-safe: only write(2).
extern "C" void DumpCurrentInput() {
  // This test also guards g_currentName, which may still point into a name string that the file
  // loop has already destroyed.
  if (g_current == nullptr) return;
  static const char kHex[] = "0123456789abcdef";
  static const char kHead[] = "\nfailing input (";
  WriteAll(kHead, sizeof kHead - 1);
  std::size_t nameLen = 0;
  while (g_currentName[nameLen] != '\0') ++nameLen;
  WriteAll(g_currentName, nameLen);
  WriteAll("), hex: ", 8);
  for (std::uint8_t b : *g_current) {
    const char pair[2] = {kHex[b >> 4], kHex[b & 15]};
    WriteAll(pair, 2);
  }
  WriteAll("\n", 1);
}

// Restores the default action before raising the signal again, so the process still dies of the
// original signal and its parent sees that. With this handler left in place, the raise would only
// lead back here.
extern "C" void OnFatalSignal(int signal) {
  DumpCurrentInput();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// splitmix64: small, fast and the same everywhere.
class TRandom {
 public:
  explicit TRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1. For n == 0 it returns 0 without a draw, avoiding a division by zero.
  std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }

 private:
  std::uint64_t state_;
};

// Pieces that matter to the number texts.
const std::string_view kTokens[] = {
    " ",
    "+",
    "-",
    ",",
    ".",
    "e",
    "E",
    "e-",
    "E+",
    "$",
    "x",
    "X",
    "0x",
    "0X",
    "\xd9\xab",
    "0",
    "1",
    "5",
    "9",
    "F",
    "f",
    "a",
    "g",
    "\n",
    std::string_view("\0", 1),
    "\xff",
    "\xc3",
    "\x80",
    "2147483647",
    "2147483648",
    "-2147483648",
    "4294967295",
    "FFFFFFFF",
    "80000000",
    "100000000",
    "4932",
    "4933",
    "4951",
    "4952",
    "16445",
    "1,18973149535723176505",
    "18225997659412373012",
    "99999999999999999999",
    "00000000000000000000",
    "340282356779733661637",
    "1E39",
    "1E-46",
    "7,0064923216240862E-46",
    "0,000099999",
    "999999999999999",
    "1E15",
};

// Copies a random seed and applies one to four edits to it. seeds must not be empty, as Below(0)
// would still yield index 0.
TBytes Mutate(const std::vector<TBytes>& seeds, TRandom& rng) {
  TBytes b = seeds[rng.Below(seeds.size())];
  const std::size_t steps = 1 + rng.Below(4);
  for (std::size_t s = 0; s < steps; ++s) {
    // pos may equal b.size(), so insertions can append; the byte edits clamp it. With 10 bytes,
    // pos 10 edits index 9.
    const std::size_t pos = rng.Below(b.size() + 1);
    switch (rng.Below(7)) {
      case 0:  // overwrite a byte
        if (!b.empty()) b[std::min(pos, b.size() - 1)] = static_cast<std::uint8_t>(rng.Next());
        break;
      case 1:  // flip a bit
        if (!b.empty()) b[std::min(pos, b.size() - 1)] ^= static_cast<std::uint8_t>(1u << rng.Below(8));
        break;
      case 2: {  // delete a run
        // Limits the run to what follows pos: with 10 bytes and pos 8, a drawn length of 4 becomes
        // 2, and at pos 10 nothing is erased.
        const std::size_t n = std::min(b.size() - std::min(pos, b.size()), 1 + rng.Below(4));
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(pos), b.begin() + static_cast<std::ptrdiff_t>(pos + n));
        break;
      }
      // Two of the seven choices land here, so tokens are inserted twice as often as any other
      // edit is made.
      case 3:
      case 4: {  // insert a token
        const std::string_view t = kTokens[rng.Below(std::size(kTokens))];
        b.insert(b.begin() + static_cast<std::ptrdiff_t>(pos), t.begin(), t.end());
        break;
      }
      case 5: {  // repeat a run
        if (b.empty()) break;
        const std::size_t from = rng.Below(b.size());
        const std::size_t n = 1 + rng.Below(std::min<std::size_t>(b.size() - from, 16));
        // The run is copied out first because inserting into b can reallocate it and invalidate
        // iterators into it.
        const TBytes run(b.begin() + static_cast<std::ptrdiff_t>(from),
                         b.begin() + static_cast<std::ptrdiff_t>(from + n));
        const std::size_t times = 1 + rng.Below(8);
        for (std::size_t k = 0; k < times; ++k)
          b.insert(b.begin() + static_cast<std::ptrdiff_t>(pos), run.begin(), run.end());
        break;
      }
      case 6: {  // splice: our head, another seed's tail
        const TBytes& other = seeds[rng.Below(seeds.size())];
        const std::size_t cut = rng.Below(other.size() + 1);
        b.resize(pos);
        b.insert(b.end(), other.begin() + static_cast<std::ptrdiff_t>(cut), other.end());
        break;
      }
    }
  }
  // Keeps mutants short even when the seed is long: a 600-byte file is checked whole, but its
  // mutants end at 512 bytes.
  if (b.size() > 512) b.resize(512);
  return b;
}

bool ReadFile(const std::filesystem::path& path, TBytes& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// Accepts only a complete unsigned decimal number: empty text, "-1", "12x" and values beyond 64
// bits all fail.
bool ParseCount(std::string_view text, std::uint64_t& value) {
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

int Usage() {
  std::string usage = "usage: gazety_fuzz_replay ";
  const char* between = "";
  for (const gazety::fuzz::TFuzzTarget& target : gazety::fuzz::kFuzzTargets) {
    usage += between;
    usage += target.name;
    between = "|";
  }
  usage += " [--mutations=N] [--seed=S] PATH...\n";
  std::fputs(usage.c_str(), stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string_view target = argv[1];
  const gazety::fuzz::TFuzzTarget* row = gazety::fuzz::FindFuzzTarget(target);
  if (row == nullptr) return Usage();
  const gazety::fuzz::TCheck check = row->check;

  // Without --mutations only the files themselves are run.
  std::uint64_t mutations = 0;
  std::uint64_t seed = 1;
  std::vector<std::filesystem::path> files;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--mutations=")) {
      if (!ParseCount(arg.substr(12), mutations)) return Usage();
    } else if (arg.starts_with("--seed=")) {
      if (!ParseCount(arg.substr(7), seed)) return Usage();
    } else if (std::filesystem::is_directory(arg)) {
      // Looks at the folder's own regular files only; subfolders are not entered.
      for (const auto& entry : std::filesystem::directory_iterator(arg)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
    } else {
      // Anything else counts as a path, so a misspelt option ends as an unreadable file with exit
      // code 2.
      files.emplace_back(arg);
    }
  }
  // Mutate picks seeds by index, so this order also decides which mutants a given --seed produces.
  std::sort(files.begin(), files.end());  // a fixed order, whatever the file system's

  std::signal(SIGABRT, OnFatalSignal);
  std::signal(SIGSEGV, OnFatalSignal);
  // The symbol is weak and its address is null unless a sanitizer runtime is linked in, hence the
  // test before the call.
  if (__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(DumpCurrentInput);

  std::vector<TBytes> seeds;
  for (const auto& path : files) {
    TBytes bytes;
    if (!ReadFile(path, bytes)) {
      std::fputs(("cannot read " + path.string() + "\n").c_str(), stderr);
      return 2;
    }
    const std::string name = path.filename().string();
    g_currentName = name.c_str();
    g_current = &bytes;
    check(bytes.data(), bytes.size());
    // Cleared before the move below empties bytes.
    g_current = nullptr;
    seeds.push_back(std::move(bytes));
  }
  // With no files, a single empty seed lets Mutate build inputs from nothing, mainly by inserting
  // tokens.
  if (seeds.empty()) seeds.emplace_back();

  TRandom rng(seed);
  g_currentName = "mutant";
  for (std::uint64_t n = 0; n < mutations; ++n) {
    const TBytes bytes = Mutate(seeds, rng);
    g_current = &bytes;
    check(bytes.data(), bytes.size());
    g_current = nullptr;
  }

  char line[160];
  char* p = line;
  const auto put = [&](std::string_view s) { p = std::copy(s.begin(), s.end(), p); };
  put(target);
  put(": ");
  // The number is written straight into line, with the end bound leaving room for the text that
  // follows.
  p = std::to_chars(p, line + 40, files.size()).ptr;
  put(" files, ");
  p = std::to_chars(p, line + 80, mutations).ptr;
  put(" mutants, all properties hold\n");
  // line has no terminating NUL, so the length comes from p.
  std::fwrite(line, 1, static_cast<std::size_t>(p - line), stdout);
  return 0;
}
