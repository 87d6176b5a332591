#pragma once

namespace platform {

// Writes BEL (byte 7) to standard output and flushes it; a failed write raises
// EInOutError.
void Bell();

}  // namespace platform
