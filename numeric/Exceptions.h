// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 gazety developers
// Failure classes of the program. Every failure that ends a command is one of
// these; the window's event loop (or the CLI) catches `Exception` and shows its
// message in the standard error box. Messages are UTF-8.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace gazety {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message)
      : std::runtime_error(message), message_(std::make_shared<const std::string>(message)) {}
  // The whole message: what() stops at a NUL byte, which a field text may hold.
  std::string Message() const { return *message_; }

 private:
  std::shared_ptr<const std::string> message_;  // shared: copying stays nothrow
};

// A field text that is not a number of the expected kind.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// Floating-point division by zero ("Floating point division by zero").
class EZeroDivide : public Exception {
 public:
  EZeroDivide() : Exception("Floating point division by zero") {}
};

// A result too large for the single format when it is stored
// ("Floating point overflow").
class EOverflow : public Exception {
 public:
  EOverflow() : Exception("Floating point overflow") {}
};

}  // namespace gazety
