// MessageBoxW on a headless display: the box becomes one line on standard
// error and the answer is the first button, so a run never waits.
#include <iterator>
#include <string>

#include "platform/standard_error.h"
#include "platform/utf.h"
#include "platform/winapi.h"

namespace {

// The first button of each button set, which a user pressing Enter gets.
constexpr int kFirstButton[] = {
    /* 0 MB_OK */ IDOK,
    /* 1 MB_OKCANCEL */ IDOK,
    /* 2 MB_ABORTRETRYIGNORE */ IDABORT,
    /* 3 MB_YESNOCANCEL */ IDYES,
    /* 4 MB_YESNO */ IDYES,
    /* 5 MB_RETRYCANCEL */ IDRETRY,
    /* 6 MB_CANCELTRYCONTINUE */ IDCANCEL,
};

}  // namespace

int MessageBoxW(HWND /*owner*/, LPCWSTR text, LPCWSTR caption, UINT type) {
  const UINT buttons = type & MB_TYPEMASK;
  // A button set Windows does not know shows no box and fails.
  if (buttons >= std::size(kFirstButton)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string line = "[MessageBox] ";
  if (caption != nullptr && caption[0] != 0) line += WideToUtf8(caption) + ": ";
  line += WideToUtf8(text);
  line += '\n';
  WriteToStandardError(line);
  return kFirstButton[buttons];
}
