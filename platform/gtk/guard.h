// The one way into our code from a C callback: every exception stops here and
// goes to the application's uncaught-error box.
#pragma once

#include <exception>
#include <utility>

namespace platform {

void HandleUncaughtError(std::exception_ptr error) noexcept;

template <class F>
void Guarded(F&& f) noexcept {
  try {
    std::forward<F>(f)();
  } catch (...) {
    HandleUncaughtError(std::current_exception());
  }
}

}  // namespace platform
