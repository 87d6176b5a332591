// The text of the box that reports an error no handler caught.
#pragma once

#include <string>

namespace platform {

// The message with a full stop unless it ends with one, an empty line, and
// the two lines that explain OK and Abort.
std::string UncaughtErrorText(const std::string& message);

}  // namespace platform
