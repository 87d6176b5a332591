// The three standard descriptors, made safe to rely on before anything else
// opens a file.
#pragma once

namespace platform {

// Puts /dev/null on each of descriptors 0, 1 and 2 that is closed, so that the
// next file opened (the X connection, say) cannot take its number. Input is
// opened write-only and output read-only: reading or writing still fails as
// it would on the closed stream, so the bell still reports its error.
void FillClosedStandardDescriptors();

}  // namespace platform
