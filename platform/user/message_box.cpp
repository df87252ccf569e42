// MessageBoxW: the box is one line on standard error, and its answer the
// script's (TARN_INPUT "answer"); else, on a headless display, the first
// button, so a run never waits, and on a live one the button the user taps.
#include <iterator>
#include <string>

#include "platform/device/live_window.h"
#include "platform/kernel/standard_error.h"
#include "platform/kernel/utf.h"
#include "platform/user/message_live.h"
#include "platform/user/message_script.h"
#include "platform/winapi.h"

namespace {

struct ButtonSetRow {
  const char* name;
  int buttons[3];  // the first is what a user pressing Enter gets; 0 ends the set
};

// clang-format off
constexpr ButtonSetRow ButtonSets[] = {
    /* 0 */ {"MB_OK", {IDOK, 0, 0}},
    /* 1 */ {"MB_OKCANCEL", {IDOK, IDCANCEL, 0}},
    /* 2 */ {"MB_ABORTRETRYIGNORE", {IDABORT, IDRETRY, IDIGNORE}},
    /* 3 */ {"MB_YESNOCANCEL", {IDYES, IDNO, IDCANCEL}},
    /* 4 */ {"MB_YESNO", {IDYES, IDNO, 0}},
    /* 5 */ {"MB_RETRYCANCEL", {IDRETRY, IDCANCEL, 0}},
    /* 6 */ {"MB_CANCELTRYCONTINUE", {IDCANCEL, IdTryAgain, IdContinue}},
};
// clang-format on

bool HasButton(const ButtonSetRow& set, int answer) {
  for (int button : set.buttons) {
    if (button != 0 && button == answer) return true;
  }
  return false;
}

}  // namespace

int MessageBoxW(HWND /*owner*/, LPCWSTR text, LPCWSTR caption, UINT type) {
  const UINT buttons = type & MB_TYPEMASK;
  // A button set Windows does not know shows no box and fails.
  if (buttons >= std::size(ButtonSets)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const ButtonSetRow& set = ButtonSets[buttons];
  std::string line = "[MessageBox] ";
  if (caption != nullptr && caption[0] != 0) line += WideToUtf8(caption) + ": ";
  line += WideToUtf8(text);
  line += '\n';
  WriteToStandardError(line);
  const int scripted = TakeScriptedAnswer();
  if (scripted == 0 && LiveDisplay()) {
    const int count = set.buttons[2] != 0 ? 3 : set.buttons[1] != 0 ? 2 : 1;
    return LiveMessageBox(text, caption, set.buttons, count);
  }
  if (scripted == 0) return set.buttons[0];
  if (!HasButton(set, scripted)) {
    // A box cannot answer with a button it does not have.
    WriteToStandardError("tarn: the script's answer " + std::to_string(scripted) + " is not a button of this " +
                         set.name + " box; it answers " + std::to_string(set.buttons[0]) + "\n");
    return set.buttons[0];
  }
  return scripted;
}
