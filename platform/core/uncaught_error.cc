/*
 * Builds the error box text: "Disk full" becomes "Disk full.", then a blank line, then the OK and
 * Abort lines.
 */
#include "platform/core/uncaught_error.h"

namespace platform {

std::string UncaughtErrorText(const std::string& message) {
  std::string text = message;
  if (text.empty() || text.back() != '.') text += '.';
  return text + "\n\nPress OK to ignore and risk data corruption.\nPress Abort to kill the program.";
}

}  // namespace platform
