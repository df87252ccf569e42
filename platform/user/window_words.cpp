// Window words, properties and window text.
#include <cstring>

#include "platform/user/window_tree.h"

namespace {

bool SamePropertyName(const WindowProperty& property, LPCWSTR name) {
  if (IsAtomName(name)) return property.name.empty() && property.atom == reinterpret_cast<uintptr_t>(name);
  return !property.name.empty() && SameNameIgnoringCase(property.name, name);
}

// The extra bytes at `index`, or null when four bytes do not fit there.
uint8_t* ExtraWord(Window& window, int index) {
  if (index < 0 || static_cast<size_t>(index) + 4 > window.extra.size()) {
    SetLastError(ERROR_INVALID_INDEX);
    return nullptr;
  }
  return window.extra.data() + index;
}

}  // namespace

LONG SetWindowLongW(HWND window, int index, LONG value) {
  Window* record = LookUpWindowOrFail(window);
  if (record == nullptr) return 0;
  LONG previous = 0;
  switch (index) {
    case GWL_WNDPROC:
      if (value == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      previous = static_cast<LONG>(reinterpret_cast<uintptr_t>(record->proc));
      record->proc = reinterpret_cast<WNDPROC>(static_cast<uintptr_t>(value));
      return previous;
    case GWL_HINSTANCE:
      previous = static_cast<LONG>(reinterpret_cast<uintptr_t>(record->instance));
      record->instance = reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(value));
      return previous;
    case GWL_ID:
      previous = record->id;
      record->id = value;
      return previous;
    case GWL_STYLE:
      previous = static_cast<LONG>(record->style);
      record->style = static_cast<DWORD>(value);
      return previous;
    case GWL_EXSTYLE:
      previous = static_cast<LONG>(record->exStyle);
      record->exStyle = static_cast<DWORD>(value);
      return previous;
    case GWL_USERDATA:
      previous = record->userData;
      record->userData = value;
      return previous;
    default: {
      uint8_t* word = ExtraWord(*record, index);
      if (word == nullptr) return 0;
      std::memcpy(&previous, word, 4);
      std::memcpy(word, &value, 4);
      return previous;
    }
  }
}

LONG GetWindowLongW(HWND window, int index) {
  Window* record = LookUpWindowOrFail(window);
  if (record == nullptr) return 0;
  switch (index) {
    case GWL_WNDPROC: return static_cast<LONG>(reinterpret_cast<uintptr_t>(record->proc));
    case GWL_HINSTANCE: return static_cast<LONG>(reinterpret_cast<uintptr_t>(record->instance));
    case GWL_HWNDPARENT:
      return static_cast<LONG>(
          reinterpret_cast<uintptr_t>((record->style & WS_CHILD) ? record->parent : record->owner));
    case GWL_ID: return record->id;
    case GWL_STYLE: return static_cast<LONG>(record->style);
    case GWL_EXSTYLE: return static_cast<LONG>(record->exStyle);
    case GWL_USERDATA: return record->userData;
    default: {
      const uint8_t* word = ExtraWord(*record, index);
      if (word == nullptr) return 0;
      LONG value = 0;
      std::memcpy(&value, word, 4);
      return value;
    }
  }
}

BOOL SetPropW(HWND window, LPCWSTR name, HANDLE value) {
  Window* record = LookUpWindowOrFail(window);
  if (record == nullptr) return FALSE;
  if (name == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  for (WindowProperty& property : record->properties) {
    if (SamePropertyName(property, name)) {
      property.value = value;
      return TRUE;
    }
  }
  if (IsAtomName(name)) {
    record->properties.push_back(WindowProperty{u"", reinterpret_cast<uintptr_t>(name), value});
  } else {
    record->properties.push_back(WindowProperty{name, 0, value});
  }
  return TRUE;
}

HANDLE GetPropW(HWND window, LPCWSTR name) {
  const Window* record = LookUpWindow(window);
  if (record == nullptr || name == nullptr) return nullptr;
  for (const WindowProperty& property : record->properties) {
    if (SamePropertyName(property, name)) return property.value;
  }
  return nullptr;
}

HANDLE RemovePropW(HWND window, LPCWSTR name) {
  Window* record = LookUpWindow(window);
  if (record == nullptr || name == nullptr) return nullptr;
  for (auto it = record->properties.begin(); it != record->properties.end(); ++it) {
    if (SamePropertyName(*it, name)) {
      const HANDLE value = it->value;
      record->properties.erase(it);
      return value;
    }
  }
  return nullptr;
}

BOOL SetWindowTextW(HWND window, LPCWSTR text) {
  if (LookUpWindowOrFail(window) == nullptr) return FALSE;
  return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int GetWindowTextW(HWND window, LPWSTR text, int count) {
  if (LookUpWindowOrFail(window) == nullptr) return 0;
  if (text == nullptr || count <= 0) return 0;
  text[0] = 0;
  return static_cast<int>(SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthW(HWND window) {
  if (LookUpWindowOrFail(window) == nullptr) return 0;
  return static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
}
