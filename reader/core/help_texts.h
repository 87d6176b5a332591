// The fixed texts of Help > About and Help > Help.
#pragma once

namespace reader {

extern const char kAboutText[];
extern const char kHelpText[];

}  // namespace reader
