#include "platform/core/bell.h"

#include <unistd.h>

#include <cerrno>

#include "platform/core/errors.h"

namespace platform {

// Written straight to the descriptor: nothing else goes to standard output,
// so there is no stdio buffer to flush.
void Bell() {
  ssize_t n;
  do {
    n = ::write(STDOUT_FILENO, "\a", 1);
  } while (n < 0 && errno == EINTR);
  if (n != 1) throw EInOutError("Disk write error");
}

}  // namespace platform
