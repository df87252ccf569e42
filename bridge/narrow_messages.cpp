// Messages for guest procedures that take 8-bit text (classes of
// RegisterClassA, dialogs of the A calls): the text a message carries is
// converted with the ANSI code page on the way in, and what the procedure
// writes back is converted to wide text for the host.
#include <string>
#include <vector>

#include "bridge/window_bridge.h"
#include "memory/guest_memory.h"

namespace {

constexpr UINT WmDeadChar = 0x0103;
constexpr UINT WmSysDeadChar = 0x0107;

std::string Narrow(LPCWSTR text) {
  if (text == nullptr) return std::string();
  const int count = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(count > 0 ? static_cast<size_t>(count) : 1, '\0');
  if (count > 0) WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), count, nullptr, nullptr);
  narrow.resize(std::char_traits<char>::length(narrow.c_str()));
  return narrow;
}

// One character; '?' for one the code page lacks.
WPARAM NarrowCharacter(WPARAM character) {
  const WCHAR wide[2] = {static_cast<WCHAR>(character), 0};
  char narrow[4] = {};
  if (WideCharToMultiByte(CP_ACP, 0, wide, 2, narrow, sizeof narrow, nullptr, nullptr) != 2) return '?';
  return static_cast<uint8_t>(narrow[0]);
}

uint32_t Run(uint32_t proc, HWND window, UINT message, WPARAM wParam, const void* lParam, bool& ran) {
  return RunGuestProcedure(proc, GuestAddress(window), message, wParam, GuestAddress(lParam), ran);
}

uint32_t RunWithNarrowCreate(uint32_t proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& ran) {
  const auto* create = static_cast<const CREATESTRUCTW*>(GuestPointer(static_cast<uint32_t>(lParam)));
  if (create == nullptr) return Run(proc, window, message, wParam, nullptr, ran);
  const bool classIsAtom = GuestAddress(create->lpszClass) < 0x10000;
  const std::string name = Narrow(create->lpszName);
  const std::string className = classIsAtom ? std::string() : Narrow(create->lpszClass);
  // CREATESTRUCTA has the layout of CREATESTRUCTW with 8-bit names.
  CREATESTRUCTW narrow = *create;
  if (create->lpszName != nullptr) narrow.lpszName = reinterpret_cast<LPCWSTR>(name.c_str());
  if (!classIsAtom) narrow.lpszClass = reinterpret_cast<LPCWSTR>(className.c_str());
  return Run(proc, window, message, wParam, &narrow, ran);
}

// The guest writes at most `count` bytes, which the host gets as at most
// `count` wide characters, terminator included.
uint32_t RunGetText(uint32_t proc, HWND window, WPARAM count, LPARAM lParam, bool& ran) {
  auto* buffer = static_cast<WCHAR*>(GuestPointer(static_cast<uint32_t>(lParam)));
  if (buffer == nullptr || count == 0) return Run(proc, window, WM_GETTEXT, count, buffer, ran);
  std::vector<char> narrow(count + 1, '\0');
  Run(proc, window, WM_GETTEXT, count, narrow.data(), ran);
  narrow[count] = 0;
  const int written = MultiByteToWideChar(CP_ACP, 0, narrow.data(), -1, buffer, static_cast<int>(count));
  if (written <= 0) {
    // Longer than the host's buffer: cut, as the guest's own text was.
    std::u16string wide(narrow.size(), u'\0');
    MultiByteToWideChar(CP_ACP, 0, narrow.data(), -1, wide.data(), static_cast<int>(wide.size()));
    const size_t kept = std::char_traits<char16_t>::length(wide.c_str());
    const size_t copied = kept < count - 1 ? kept : count - 1;
    wide.copy(buffer, copied);
    buffer[copied] = 0;
    return static_cast<uint32_t>(copied);
  }
  return static_cast<uint32_t>(written - 1);
}

}  // namespace

uint32_t RunProcedureForMessage(uint32_t proc, bool ansi, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                bool& ran) {
  if (!ansi) return RunGuestProcedure(proc, GuestAddress(window), message, wParam, static_cast<uint32_t>(lParam), ran);
  switch (message) {
    case WM_NCCREATE:
    case WM_CREATE: return RunWithNarrowCreate(proc, window, message, wParam, lParam, ran);
    case WM_SETTEXT: {
      if (lParam == 0) break;
      const std::string text = Narrow(static_cast<LPCWSTR>(GuestPointer(static_cast<uint32_t>(lParam))));
      return Run(proc, window, message, wParam, text.c_str(), ran);
    }
    case WM_GETTEXT: return RunGetText(proc, window, wParam, lParam, ran);
    case WM_CHAR:
    case WmDeadChar:
    case WM_SYSCHAR:
    case WmSysDeadChar:
      return RunGuestProcedure(proc, GuestAddress(window), message, NarrowCharacter(wParam),
                               static_cast<uint32_t>(lParam), ran);
    default: break;
  }
  return RunGuestProcedure(proc, GuestAddress(window), message, wParam, static_cast<uint32_t>(lParam), ran);
}
