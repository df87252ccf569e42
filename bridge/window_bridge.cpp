#include "bridge/window_bridge.h"

#include <cstdio>

#include "bridge/call_trace.h"
#include "bridge/crc32.h"
#include "bridge/module_handles.h"
#include "loader/resources.h"
#include "cpu/cpu_state.h"
#include "cpu/stack.h"
#include "loader/trace.h"
#include "run/run_guest.h"

std::vector<GuestClassEntry> GuestClasses;
int MakingTemplateDialogs = 0;

namespace {

bool IsAtom(LPCWSTR name) { return reinterpret_cast<uintptr_t>(name) < 0x10000; }

// The host's rule: ASCII and Latin-1 letters, except the division sign and
// y-diaeresis, fold to upper case.
char16_t FoldCase(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
  return c;
}

std::u16string FoldedName(LPCWSTR name) {
  std::u16string folded;
  if (IsAtom(name)) return folded;
  for (const WCHAR* c = name; *c != 0; ++c) folded.push_back(FoldCase(*c));
  return folded;
}

// The class's menu loaded afresh for one window, or null.
HMENU LoadClassMenu(const GuestClassEntry& entry) {
  if (entry.menuId == 0 && entry.menuName.empty()) return nullptr;
  const GuestModule* module = ModuleOrMain(entry.menuModule);
  const uint32_t key = entry.menuId != 0 ? entry.menuId : GuestAddress(entry.menuName.c_str());
  constexpr uint32_t RtMenu = 4;
  const uint32_t data = ResourceData(module, FindResourceEntry(module, key, RtMenu));
  return data != 0 ? LoadMenuIndirectW(GuestPointer(data)) : nullptr;
}

// The block of the CreateGuestWindow call in progress, innermost first: a
// WM_CREATE that carries it gives the guest its own parameter instead.
const uint32_t* CurrentCreationBlock = nullptr;

uint32_t SentinelOfNestedRuns() { return GuestAddress(reinterpret_cast<const void*>(&BridgeWndProc)); }

}  // namespace

uint32_t ClassNameHash(LPCWSTR name) {
  uint32_t crc = 0;
  if (IsAtom(name)) return crc;
  for (const WCHAR* c = name; *c != 0; ++c) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(*c & 0xFF), static_cast<uint8_t>(*c >> 8)};
    for (uint8_t byte : bytes) crc = Crc32Step(crc, byte);
  }
  return crc;
}

uint32_t RegisterGuestClass(WNDCLASSW& record, bool ansi) {
  const uint32_t menu = GuestAddress(record.lpszMenuName);
  const uint32_t module = GuestAddress(record.hInstance);
  record.lpszMenuName = nullptr;
  record.hInstance = HostInstance;
  // The entry goes in before the host registration and stays if it fails,
  // so that entry i stays registration i.
  GuestClasses.push_back({.hash = ClassNameHash(record.lpszClassName),
                          .proc = GuestAddress(reinterpret_cast<const void*>(record.lpfnWndProc)),
                          .atom = 0,
                          .foldedName = FoldedName(record.lpszClassName),
                          .ansi = ansi,
                          .menuModule = module,
                          .menuId = IsAtom(static_cast<LPCWSTR>(GuestPointer(menu))) ? menu : 0,
                          .menuName = {}});
  if (!IsAtom(static_cast<LPCWSTR>(GuestPointer(menu))))
    GuestClasses.back().menuName = static_cast<LPCWSTR>(GuestPointer(menu));
  record.lpfnWndProc = BridgeWndProc;
  const ATOM atom = RegisterClassW(&record);
  GuestClasses.back().atom = atom;
  return atom;
}

int FindGuestClass(LPCWSTR className) {
  if (className == nullptr) return -1;
  if (IsAtom(className)) {
    const ATOM atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(className));
    for (size_t i = 0; i < GuestClasses.size(); ++i)
      if (GuestClasses[i].atom != 0 && GuestClasses[i].atom == atom) return static_cast<int>(i);
    return -1;
  }
  const uint32_t hash = ClassNameHash(className);
  for (size_t i = 0; i < GuestClasses.size(); ++i)
    if (GuestClasses[i].hash == hash) return static_cast<int>(i);
  // The host takes "MYCLASS" for "MyClass": so must we, or the guest's own
  // creation parameter would be read as a creation block.
  const std::u16string folded = FoldedName(className);
  for (size_t i = 0; i < GuestClasses.size(); ++i)
    if (GuestClasses[i].foldedName == folded) return static_cast<int>(i);
  return -1;
}

HWND CreateGuestWindow(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                       int height, HWND parent, HMENU menu, LPVOID parameter) {
  const int i = FindGuestClass(className);
  if (i < 0)
    return CreateWindowExW(exStyle, className, windowName, style, x, y, width, height, parent, menu, HostInstance,
                           parameter);
  // Read by BridgeWndProc at WM_CREATE, which comes inside this call.
  const uint32_t creationBlock[2] = {GuestClasses[static_cast<size_t>(i)].proc, GuestAddress(parameter)};
  if (menu == nullptr && !(style & WS_CHILD)) menu = LoadClassMenu(GuestClasses[static_cast<size_t>(i)]);
  const uint32_t* outerBlock = CurrentCreationBlock;
  CurrentCreationBlock = creationBlock;
  // Top-level windows go to (10, 30); a child keeps its place in its parent,
  // or a program's own controls would pile up in one corner.
  const bool child = (style & WS_CHILD) != 0;
  const HWND window = CreateWindowExW(exStyle, className, windowName, style, child ? x : 10, child ? y : 30, width,
                                      height, parent, menu, HostInstance, const_cast<uint32_t*>(creationBlock));
  CurrentCreationBlock = outerBlock;
  return window;
}

uint32_t RunGuestProcedure(uint32_t proc, uint32_t window, uint32_t message, uint32_t wParam, uint32_t lParam,
                           bool& ran) {
  CpuState cpu{};
  // Only a run outside every run takes memory: one inside a service runs on
  // the stack of the context in that service. Without a stack the run would
  // write near address 0.
  if (!StartProcedureContext(cpu)) {
    std::fprintf(stderr,
                 "tarn: no memory for a guest procedure's stack: procedure 0x%08X, window 0x%08X, message 0x%04X "
                 "gets default processing\n",
                 proc, window, message);
    ran = false;
    return 0;
  }
  const ProcedureNesting nesting;  // the depth the trace shows
  CallToSentinel(cpu, proc, SentinelOfNestedRuns(), {window, message, wParam, lParam});
  const uint32_t result = cpu.Gpr[EAX];
  if (Tracing(TraceMessages)) TraceMessage(window, message, wParam, lParam, result);
  ReleaseCpuMemory(cpu);
  ran = true;
  return result;
}

LRESULT WINAPI BridgeWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    const auto* create = static_cast<const CREATESTRUCTW*>(GuestPointer(static_cast<uint32_t>(lParam)));
    if (create != nullptr && create->lpCreateParams != nullptr) {
      const uint32_t proc = MemRead32(GuestAddress(create->lpCreateParams));
      if (proc != 0) SetPropW(window, GuestProcProperty, GuestPointer(proc));
      // A class of RegisterClassA gives its windows an ANSI procedure.
      const int entry = proc != 0 ? FindGuestClass(create->lpszClass) : -1;
      if (entry >= 0 && GuestClasses[static_cast<size_t>(entry)].ansi)
        SetPropW(window, AnsiProcProperty, GuestPointer(1));
    } else if (create != nullptr && MakingTemplateDialogs > 0) {
      // An item of a dialog template, made by the host without a block.
      const int entry = FindGuestClass(create->lpszClass);
      if (entry >= 0) {
        SetPropW(window, GuestProcProperty, GuestPointer(GuestClasses[static_cast<size_t>(entry)].proc));
        if (GuestClasses[static_cast<size_t>(entry)].ansi) SetPropW(window, AnsiProcProperty, GuestPointer(1));
      }
    }
  }
  const uint32_t proc = GuestAddress(GetPropW(window, GuestProcProperty));
  if (proc == 0) return DefWindowProcW(window, message, wParam, lParam);
  bool ran = false;
  const bool ansi = GetPropW(window, AnsiProcProperty) != nullptr;
  // The guest's procedure reads lpCreateParams as the parameter it gave
  // CreateWindowEx, as every Windows program does.
  CREATESTRUCTW ownParameter;
  if (message == WM_CREATE && CurrentCreationBlock != nullptr) {
    const auto* create = static_cast<const CREATESTRUCTW*>(GuestPointer(static_cast<uint32_t>(lParam)));
    if (create != nullptr && create->lpCreateParams == CurrentCreationBlock) {
      ownParameter = *create;
      ownParameter.lpCreateParams = GuestPointer(CurrentCreationBlock[1]);
      lParam = static_cast<LPARAM>(GuestAddress(&ownParameter));
    }
  }
  const uint32_t result = RunProcedureForMessage(proc, ansi, window, message, wParam, lParam, ran);
  if (!ran) return DefWindowProcW(window, message, wParam, lParam);
  return static_cast<LRESULT>(result);
}

bool IsGuestClassWindow(HWND window) {
  return static_cast<uint32_t>(GetWindowLongW(window, GWL_WNDPROC)) == SentinelOfNestedRuns();
}
