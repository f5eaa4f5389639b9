// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Every finite single through decimal output and back: DecimalToText, then
// ParseDecimal over the whole text, then rounding to single must give the
// same bit pattern (both zeros come back as +0, the text of both being "0"),
// under the separators "," and ".". The 2^32 patterns are split into blocks
// shared out to all threads; the lowest failing pattern is reported.
//
//   gazety_exhaustive_round_trip [--threads=N] [--first=HEX] [--last=HEX]
#include <algorithm>
#include <atomic>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "numeric/NumberText.h"

namespace {

using gazety::DecimalToText;
using gazety::ParseDecimal;
using gazety::TExtended;

// Patterns per unit of work, 65536. The full range of 2^32 patterns makes 65536 blocks, so threads
// touch the shared block counter rarely but still finish at about the same time.
constexpr std::uint64_t kBlock = 1u << 16;

// Pads to at least eight digits, so 0x7f is shown as 0x0000007f. The min keeps the unsigned
// subtraction from wrapping when there are more than eight digits.
std::string Hex(std::uint64_t v) {
  char buffer[24] = "0x";
  const auto r = std::to_chars(buffer + 2, buffer + sizeof buffer, v, 16);
  std::string digits(buffer + 2, r.ptr);
  return "0x" + std::string(8 - std::min<std::size_t>(8, digits.size()), '0') + digits;
}

std::string Num(std::uint64_t v) {
  char buffer[24];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

void Say(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  // Flushed at once so that progress shows up during a long run even when stdout is a pipe or a
  // file.
  std::fflush(stdout);
}

// True when `bits` survives the round trip under `sep`; otherwise `why` says how not.
bool RoundTrips(std::uint32_t bits, std::string_view sep, std::string& why) {
  const float value = std::bit_cast<float>(bits);
  const std::string text = DecimalToText(value, sep);
  TExtended back = 0;
  const auto r = ParseDecimal(text.data(), text.data() + text.size(), sep, back);
  // Both tests are needed: a parse that succeeds on a prefix leaves r.ptr short of the end, and
  // that counts as not reading back.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
    why = "its text \"" + text + "\" does not read back";
    return false;
  }
  const float stored = static_cast<float>(back);
  const float want = value == 0.0f ? 0.0f : value;
  // Compared as bit patterns because == on floats would let -0 pass for the +0 that is wanted.
  if (std::bit_cast<std::uint32_t>(stored) != std::bit_cast<std::uint32_t>(want)) {
    why = "its text \"" + text + "\" reads back as " + Hex(std::bit_cast<std::uint32_t>(stored));
    return false;
  }
  return true;
}

// Takes hex digits with an optional 0x and fails on empty text, trailing characters or anything
// above 32 bits. The value may already be overwritten when it returns false for the last two, so
// callers must look at the result first.
bool ParseHex(std::string_view text, std::uint64_t& value) {
  if (text.starts_with("0x")) text.remove_prefix(2);
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  return r.ec == std::errc() && r.ptr == text.data() + text.size() && value <= 0xFFFFFFFFu;
}

}  // namespace

int main(int argc, char** argv) {
  // hardware_concurrency may return 0 when the count is unknown, and the pool needs at least one
  // thread.
  unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::uint64_t first = 0;
  std::uint64_t last = 0xFFFFFFFFu;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    bool ok = false;
    if (arg.starts_with("--threads=")) {
      const auto r = std::from_chars(arg.data() + 10, arg.data() + arg.size(), threads);
      ok = r.ec == std::errc() && r.ptr == arg.data() + arg.size() && threads > 0;
    } else if (arg.starts_with("--first=")) {
      ok = ParseHex(arg.substr(8), first);
    } else if (arg.starts_with("--last=")) {
      ok = ParseHex(arg.substr(7), last);
    }
    // Checked after each argument. The defaults are the two ends of the range, so --first and
    // --last can come in either order.
    if (!ok || first > last) {
      std::fputs("usage: gazety_exhaustive_round_trip [--threads=N] [--first=HEX] [--last=HEX]\n", stderr);
      return 2;
    }
  }

  const auto start = std::chrono::steady_clock::now();
  // Rounds up to cover a partial last block: 0 to 0xFFFFFFFF gives 65535 + 1 = 65536 blocks, and
  // 0x10 to 0x20 gives 0 + 1 = 1.
  const std::uint64_t blocks = (last - first) / kBlock + 1;
  std::atomic<std::uint64_t> nextBlock{0};
  std::atomic<std::uint64_t> firstFailure{UINT64_MAX};
  std::atomic<std::uint64_t> checked{0};
  std::atomic<std::uint64_t> doneBlocks{0};

  auto work = [&] {
    std::string why;
    for (;;) {
      // The atomic increment hands each block to exactly one thread, in rising order.
      const std::uint64_t b = nextBlock.fetch_add(1);
      if (b >= blocks) return;
      const std::uint64_t lo = first + b * kBlock;
      const std::uint64_t hi = std::min(last, lo + kBlock - 1);
      // Returning instead of skipping is right because every block still to be handed out lies
      // higher. Threads already inside lower blocks carry on, so a lower failure can still replace
      // the known one.
      if (lo > firstFailure.load()) return;  // a lower failure is already known
      std::uint64_t count = 0;
      // The counter is 64 bits wide: with hi at 0xFFFFFFFF a 32-bit counter would wrap to 0 and
      // never end the loop.
      for (std::uint64_t bits = lo; bits <= hi; ++bits) {
        const auto pattern = static_cast<std::uint32_t>(bits);
        // Skips exponent field 255, the infinities and NaNs. Over the full range that leaves 2^32
        // - 2^24 = 4278190080 patterns.
        if (!std::isfinite(std::bit_cast<float>(pattern))) continue;
        ++count;
        if (!RoundTrips(pattern, ",", why) || !RoundTrips(pattern, ".", why)) {
          std::uint64_t seen = firstFailure.load();
          // An atomic minimum. A failed exchange reloads seen, so if this thread holds 0x500 and
          // another has just stored 0x300, the loop ends and 0x300 stays.
          while (bits < seen && !firstFailure.compare_exchange_weak(seen, bits)) {
          }
          // Patterns rise within a block, so the first failure is the block's lowest and the rest
          // need no check.
          break;
        }
      }
      checked += count;
      const std::uint64_t done = ++doneBlocks;
      // Limits the progress output: with 65536 blocks the step is 4097, which gives 15 lines. The
      // + 1 keeps the divisor from being 0 when there are fewer than 16 blocks.
      if (done % (blocks / 16 + 1) == 0) {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        char buffer[64];
        auto r =
            std::to_chars(buffer, buffer + sizeof buffer,
                          100.0 * static_cast<double>(done) / static_cast<double>(blocks), std::chars_format::fixed, 0);
        std::string line = "  " + std::string(buffer, r.ptr) + "% after ";
        r = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed, 0);
        Say(line + std::string(buffer, r.ptr) + " s");
      }
    }
  };

  Say("round trip of single patterns " + Hex(first) + ".." + Hex(last) + " under \",\" and \".\" on " + Num(threads) +
      " threads");
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
  // The workers use main's locals by reference, so all must be joined before the results are read
  // or main returns.
  for (auto& t : pool) t.join();

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed, 1);
  const std::string time = std::string(buffer, r.ptr) + " s";

  const std::uint64_t failure = firstFailure.load();
  if (failure != UINT64_MAX) {
    std::string why;
    const auto pattern = static_cast<std::uint32_t>(failure);
    // Only the pattern was recorded, so the separator is found again by repeating the check: if
    // "," passes, "." must have been the one that failed.
    const std::string_view sep = RoundTrips(pattern, ",", why) ? "." : ",";
    // Run for its effect on why, which the line above leaves unset when "," passes.
    RoundTrips(pattern, sep, why);
    Say("FAIL: first failing pattern " + Hex(failure) + " (separator \"" + std::string(sep) + "\"): " + why + "; " +
        time);
    return 1;
  }
  Say("ok: " + Num(checked.load()) + " finite patterns round-trip under both separators in " + time);
  return 0;
}
