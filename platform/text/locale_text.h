// An item of the user locale as the text routines use it.
#pragma once

#include <string>

#include "platform/winapi.h"

// The item's text without its terminator; empty when there is none.
inline std::u16string LocaleText(LCTYPE type) {
  WCHAR text[80];
  const int n = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, text, 80);
  return n > 0 ? std::u16string(text, static_cast<size_t>(n - 1)) : std::u16string();
}
