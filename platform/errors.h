// Errors raised by the platform layer. Messages are shown to the user as they
// stand (the uncaught-error box adds the full stop), so they carry no paths.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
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
