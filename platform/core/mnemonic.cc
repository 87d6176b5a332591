/*
 * Turns an ampersand-marked caption into GTK's mnemonic form in one left-to-right pass.
 */
#include "platform/core/mnemonic.h"

namespace platform {

std::string MnemonicLabel(const std::string& caption) {
  std::string out;
  out.reserve(caption.size() + 2);
  for (std::size_t i = 0; i < caption.size(); ++i) {
    char c = caption[i];
    if (c == '&') {
      // Example: "&&a_b&" gives "&a__b". The pair becomes one "&", the underscore is doubled and
      // the final lone "&" adds nothing.
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        out += '&';
        ++i;
      } else if (i + 1 < caption.size()) {
        out += '_';
      }
    } else if (c == '_') {
      out += "__";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace platform
