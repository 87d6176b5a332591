// The toolkit's form of a menu caption.
#pragma once

#include <string>

namespace platform {

// GTK's mnemonic form of a caption: "&" before the access key becomes "_",
// "&&" becomes "&", a "&" at the end is dropped, and an underscore is doubled
// so that GTK shows it as one underscore rather than taking it for a mnemonic.
std::string MnemonicLabel(const std::string& caption);

}  // namespace platform
