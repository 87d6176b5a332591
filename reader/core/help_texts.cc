/*
 * Defines the two fixed message texts, About and Help, as NUL-terminated character arrays that the
 * Help menu handlers pass unchanged to a message box.
 */
#include "reader/core/help_texts.h"

namespace reader {

// Lines are joined by line feeds with none after the last, so the message box ends on the final
// line of text.
const char kAboutText[] =
    "Quadrivo is freeware; write to quadrivo@example.org. Released July 2021.\n"
    "Built with GNU Make and CMake, and compiled with the GNU C++ compiler g++ 12.\n"
    "ESV: English Standard Version, 2016, Crossway Bibles.\n"
    "NEG: Nouvelle édition de Genève, 1997, Geneva Bible Society.\n"
    "GNT: SBL Greek New Testament, 2010, Society of Biblical Literature.\n"
    "Permissions have not been obtained.";

// Line 1 keeps its blank before the line feed.
const char kHelpText[] =
    "Double-click on a Greek word to display its parsing on the \n"
    "menu bar\n"
    "Click on the parsing to copy it or to see parsing code definitions.\n"
    "Terminate program with Files > Quit to save window position\n"
    "and size, open books, font and cursor location.\n"
    "Bible book texts must be stored in the program's home folder.";

}  // namespace reader
