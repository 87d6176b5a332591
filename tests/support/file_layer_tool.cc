// The file layer's calls as a program of their own, so that a test can run
// them with the fault shim preloaded:
//   file_layer_tool write PATH CONTENT   WriteFileAtomically
//   file_layer_tool read PATH            ReadWholeFile
//   file_layer_tool lines PATH           TextReader, every line, then Close
// It prints the message of the input/output error raised, nothing when none,
// and ends with 0; with 2 for anything else.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "platform/core/errors.h"
#include "platform/core/textfile.h"

int main(int argc, char** argv) {
  const std::string verb = argc > 2 ? argv[1] : "";
  try {
    if (verb == "write" && argc == 4) {
      platform::WriteFileAtomically(argv[2], std::string(argv[3]));
    } else if (verb == "read" && argc == 3) {
      (void)platform::ReadWholeFile(argv[2]);
    } else if (verb == "lines" && argc == 3) {
      platform::TextReader reader(argv[2]);
      while (!reader.Eof()) reader.ReadLine();
      reader.Close();
    } else {
      std::fprintf(stderr, "usage: %s write PATH CONTENT | read PATH | lines PATH\n", argv[0]);
      return 2;
    }
  } catch (const platform::EInOutError& e) {
    std::fwrite(e.Message().data(), 1, e.Message().size(), stdout);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 2;
  }
  return std::fflush(stdout) == 0 ? 0 : 2;
}
