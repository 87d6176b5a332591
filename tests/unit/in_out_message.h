// The message of the input/output error that an action raises.
#pragma once

#include <functional>
#include <string>

#include "platform/core/errors.h"

namespace quadrivo_test {

// "" when `f` raises none; the whole message, a NUL in it included.
inline std::string InOutMessage(const std::function<void()>& f) {
  try {
    f();
  } catch (const platform::EInOutError& e) {
    return e.Message();
  }
  return "";
}

}  // namespace quadrivo_test
