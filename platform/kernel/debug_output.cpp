// Debug output and the headless message box, both on standard error.
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/kernel/standard_error.h"
#include "platform/kernel/utf.h"
#include "platform/winapi.h"

void WriteToStandardError(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(2, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nowhere to report a broken standard error
    text.remove_prefix(static_cast<size_t>(n));
  }
}

void OutputDebugStringW(LPCWSTR text) {
  if (text == nullptr) return;
  WriteToStandardError(WideToUtf8(text));
}
