// The CE command line is one string: the host's argv is joined back together
// so that a guest path with blanks arrives as the user typed it.
#include "platform/kernel/command_line.h"

#include "platform/kernel/utf.h"

std::u16string BuildCeCommandLine(int argc, const char* const* argv) {
  std::string joined;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) joined.push_back(' ');
    if (argv[i] != nullptr) joined += argv[i];
  }
  std::u16string line;
  Utf8ToUtf16(joined, line);
  // CE paths use '\'; the module name is the text after the last one.
  for (char16_t& c : line) {
    if (c == u'/') c = u'\\';
  }
  return line;
}
