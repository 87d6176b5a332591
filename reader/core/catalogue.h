// The 27 books offered under Files > Open, in menu order.
#pragma once

#include <array>

namespace reader {

struct Book {
  const char* caption;    // menu caption, no access key
  const char* abbrev;     // three characters, shown in parsings and concordances
  const char* french;     // pane 1
  const char* english;    // pane 2
  const char* greek;      // pane 3
  const char* apparatus;  // pane 4
  const char* morph;      // MorphGNT file
};

extern const std::array<Book, 27> BookCatalogue;

}  // namespace reader
