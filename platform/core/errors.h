// Errors raised by the platform layer. Messages are shown to the user as they
// stand (the uncaught-error box adds the full stop), so they carry no paths.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message)
      : std::runtime_error(message), message_(std::make_shared<const std::string>(message)) {}
  explicit Exception(const char* message) : Exception(std::string(message)) {}

  // The whole message: what() ends at the first NUL, and a message that
  // quotes file bytes may hold one. Shared so that copying never throws.
  const std::string& Message() const noexcept { return *message_; }

 private:
  std::shared_ptr<const std::string> message_;
};

// A failed open, read, write or close of a file ("File not found", ...).
class EInOutError : public Exception {
 public:
  using Exception::Exception;
};

// A text that is not a whole number: `"abc" is an invalid integer`.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace platform
