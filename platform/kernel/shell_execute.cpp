// ShellExecuteW: a guest asking the system to open a document, a link or a
// program. Tarn starts nothing on the host for a guest; it says what was
// asked, so that a user sees why the link did not open.
#include <string>

#include "platform/kernel/standard_error.h"
#include "platform/kernel/utf.h"
#include "platform/winapi.h"

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR, int) {
  // A null verb is the file's default one, which for documents and links is open.
  std::string line = "tarn: ShellExecute refused: " + WideToUtf8(verb != nullptr && verb[0] != 0 ? verb : u"open");
  line += " \"" + WideToUtf8(file) + "\"";
  // The parameters as the program would see them on its command line.
  if (parameters != nullptr && parameters[0] != 0) line += " " + WideToUtf8(parameters);
  WriteToStandardError(line + "\n");
  SetLastError(ERROR_ACCESS_DENIED);
  return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(SE_ERR_ACCESSDENIED));
}
