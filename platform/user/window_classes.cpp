// The class registry: application classes from atom 0xC000 up, and the host
// controls as system classes with their Windows atoms.
#include <cstring>
#include <iterator>

#include "platform/user/controls/controls.h"
#include "platform/user/menus.h"
#include "platform/user/window_tree.h"

namespace {

struct ClassRegistry {
  std::vector<std::unique_ptr<WindowClass>> classes;  // application classes
  std::vector<std::unique_ptr<WindowClass>> system;   // the host controls
  ATOM nextAtom = 0xC000;
};

ClassRegistry& Registry() {
  static ClassRegistry registry;
  return registry;
}

struct SystemClassRow {
  ATOM atom;
  const char16_t* name;
  WNDPROC proc;
  int windowExtra;
};

// The host controls, with the atoms Windows gives them.
// clang-format off
constexpr SystemClassRow SystemClasses[] = {
    /* 0x80   */ {0x80, u"BUTTON", ButtonWindowProc, 0},
    /* 0x81   */ {0x81, u"EDIT", EditWindowProc, 0},
    /* 0x82   */ {0x82, u"STATIC", StaticWindowProc, 0},
    /* 0x83   */ {0x83, u"LISTBOX", ListBoxWindowProc, 0},
    /* 0x85   */ {0x85, u"COMBOBOX", ComboBoxWindowProc, 0},
    /* 0x8000 */ {0x8000, u"#32768", MenuPopupWindowProc, 0},
    /* 0x8002 */ {0x8002, u"#32770", DefDlgProcW, DLGWINDOWEXTRA},
};
// clang-format on

void RegisterSystemClasses(ClassRegistry& registry) {
  if (!registry.system.empty()) return;
  for (const SystemClassRow& row : SystemClasses) {
    auto windowClass = std::make_unique<WindowClass>();
    windowClass->atom = row.atom;
    windowClass->name = row.name;
    windowClass->style = CS_GLOBALCLASS;
    windowClass->proc = row.proc;
    windowClass->windowExtra = row.windowExtra;
    windowClass->system = true;
    registry.system.push_back(std::move(windowClass));
  }
}

char16_t FoldCase(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  // Latin-1 lower-case letters, except the division sign and y-diaeresis.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
  return c;
}

WindowClass* FindIn(const std::vector<std::unique_ptr<WindowClass>>& list, LPCWSTR nameOrAtom) {
  for (const auto& windowClass : list) {
    if (IsAtomName(nameOrAtom)) {
      if (windowClass->atom == reinterpret_cast<uintptr_t>(nameOrAtom)) return windowClass.get();
    } else if (SameNameIgnoringCase(windowClass->name, nameOrAtom)) {
      return windowClass.get();
    }
  }
  return nullptr;
}

constexpr size_t LongestClassName = 256;

}  // namespace

bool IsAtomName(LPCWSTR name) { return reinterpret_cast<uintptr_t>(name) < 0x10000; }

bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

const WindowClass* FindWindowClass(LPCWSTR nameOrAtom) {
  ClassRegistry& registry = Registry();
  RegisterSystemClasses(registry);
  if (nameOrAtom == nullptr) return nullptr;
  if (WindowClass* found = FindIn(registry.classes, nameOrAtom)) return found;
  return FindIn(registry.system, nameOrAtom);
}

void NoteClassWindowCount(const WindowClass* windowClass, int change) {
  const_cast<WindowClass*>(windowClass)->windowCount += change;
}

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
  if (windowClass == nullptr || windowClass->lpfnWndProc == nullptr || windowClass->lpszClassName == nullptr ||
      IsAtomName(windowClass->lpszClassName) || windowClass->cbClsExtra < 0 || windowClass->cbWndExtra < 0 ||
      windowClass->cbClsExtra > 0xFFFF || windowClass->cbWndExtra > 0xFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const std::u16string name(windowClass->lpszClassName);
  if (name.empty() || name.size() > LongestClassName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ClassRegistry& registry = Registry();
  RegisterSystemClasses(registry);
  if (FindIn(registry.classes, name.c_str()) != nullptr) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  if (registry.nextAtom == 0) {  // every atom up to 0xFFFF has been handed out
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  auto record = std::make_unique<WindowClass>();
  record->atom = registry.nextAtom++;
  record->name = name;
  record->style = windowClass->style;
  record->proc = windowClass->lpfnWndProc;
  record->classExtra = windowClass->cbClsExtra;
  record->windowExtra = windowClass->cbWndExtra;
  record->instance = windowClass->hInstance;
  record->icon = windowClass->hIcon;
  record->cursor = windowClass->hCursor;
  record->background = windowClass->hbrBackground;
  record->system = false;
  record->windowCount = 0;
  const ATOM atom = record->atom;
  registry.classes.push_back(std::move(record));
  return atom;
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE /*instance*/) {
  ClassRegistry& registry = Registry();
  for (auto it = registry.classes.begin(); it != registry.classes.end(); ++it) {
    const bool match = IsAtomName(className) ? (*it)->atom == reinterpret_cast<uintptr_t>(className)
                                             : className != nullptr && SameNameIgnoringCase((*it)->name, className);
    if (!match) continue;
    if ((*it)->windowCount > 0) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
    registry.classes.erase(it);
    return TRUE;
  }
  SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  return FALSE;
}

BOOL GetClassInfoW(HINSTANCE /*instance*/, LPCWSTR className, WNDCLASSW* windowClass) {
  const WindowClass* found = FindWindowClass(className);
  if (found == nullptr || windowClass == nullptr) {
    SetLastError(found == nullptr ? ERROR_CLASS_DOES_NOT_EXIST : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *windowClass =
      WNDCLASSW{found->style,  found->proc,       found->classExtra, found->windowExtra, found->instance, found->icon,
                found->cursor, found->background, nullptr,           found->name.c_str()};
  return TRUE;
}

int GetClassNameW(HWND window, LPWSTR className, int count) {
  const Window* record = LookUpWindowOrFail(window);
  if (record == nullptr) return 0;
  if (className == nullptr || count <= 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const std::u16string& name = record->windowClass->name;
  const size_t copied = name.size() < static_cast<size_t>(count - 1) ? name.size() : static_cast<size_t>(count - 1);
  std::memcpy(className, name.data(), copied * sizeof(WCHAR));
  className[copied] = 0;
  return static_cast<int>(copied);
}
