// The window bridge: guest window classes registered with one native
// procedure, BridgeWndProc, which runs the guest's procedure for every
// message in a nested interpreter run with registers of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/winapi.h"

// CRC-32 of the name's UTF-16LE bytes, terminator excluded, initial value 0
// and no final inversion: an empty (or null) name hashes to 0.
uint32_t ClassNameHash(LPCWSTR name);

// One registration of a guest class. The hash and the procedure are what
// a window's creation looks up; the atom and the folded name serve the
// lookups the hash cannot.
struct GuestClassEntry {
  uint32_t hash;              // ClassNameHash of the class name
  uint32_t proc;              // the guest window procedure
  ATOM atom;                  // what the host gave; 0 when it refused the class
  std::u16string foldedName;  // the name with its letter case folded
  bool ansi = false;          // registered by RegisterClassA: its procedure takes 8-bit text
  // The class's menu, which its top-level windows get when they are made
  // without one: an RT_MENU resource of the module the class was registered
  // with, by id or by name.
  uint32_t menuModule = 0;
  uint32_t menuId = 0;  // 0: by menuName, or no menu when that is empty too
  std::u16string menuName;
};

// Entry i belongs to registration i. The list only grows.
extern std::vector<GuestClassEntry> GuestClasses;

// Changes the record: no menu, HostInstance, BridgeWndProc as procedure;
// the menu name (wide text or an id) and the instance it had are kept with
// the entry.
// The class atom zero-extended, 0 when the host refuses the class.
// `ansi` for a class of RegisterClassA, whose procedure gets the text of
// messages in the ANSI code page.
uint32_t RegisterGuestClass(WNDCLASSW& record, bool ansi = false);

// The entry of the guest class a window of `className` belongs to, or -1
// for a host class. Exact hash first; then, since the host compares class
// names without regard to case, a name that differs only in case; an atom
// (a value below 0x10000) is matched against the registrations' atoms.
int FindGuestClass(LPCWSTR className);

HWND CreateGuestWindow(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                       int height, HWND parent, HMENU menu, LPVOID parameter);

LRESULT WINAPI BridgeWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The bridge's own window properties are integer atoms, which every message
// looks up without comparing names; the guest's SetProp keeps a table of
// its own (user32's guest C), so no program's property meets these.
inline const LPCWSTR GuestProcProperty = reinterpret_cast<LPCWSTR>(0xB001);  // the guest procedure of a guest class's window
// Set (to 1) on a window whose guest procedure takes 8-bit text.
inline const LPCWSTR AnsiProcProperty = reinterpret_cast<LPCWSTR>(0xB002);
// The instance the guest created a window or dialog with: the host's window
// belongs to HostInstance, but GWL_HINSTANCE gives the program its own
// module back, which it hands to DialogBoxParam, LoadIcon and the like.
inline const LPCWSTR GuestInstanceProperty = reinterpret_cast<LPCWSTR>(0xB003);

// Runs a guest window or dialog procedure for one message; an `ansi` one
// gets the message's text in the ANSI code page (WM_SETTEXT, WM_GETTEXT,
// the WM_CHAR family, the names of WM_NCCREATE and WM_CREATE) and the host
// gets its answer back as wide text.
uint32_t RunProcedureForMessage(uint32_t proc, bool ansi, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                bool& ran);

// The host procedure of every dialog whose procedure is guest code: it runs
// the guest procedure of the dialog (the property GuestDialogProcProperty). A dialog
// takes the procedure of PendingGuestDialog at the first message it gets.
INT_PTR WINAPI BridgeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
struct PendingDialog {
  uint32_t proc;
  bool ansi;
  uint32_t instance;  // the guest's, for GWL_HINSTANCE
};
extern PendingDialog PendingGuestDialog;
// While the host makes a dialog from a template: a window of a guest class
// that the host makes (an item of the template) finds its procedure by its
// class at WM_CREATE, since no creation block comes with it.
extern int MakingTemplateDialogs;
inline const LPCWSTR GuestDialogProcProperty = reinterpret_cast<LPCWSTR>(0xB004);

// Runs the guest standard-call procedure at `proc` with the four arguments
// of a window procedure until it returns; its EAX. The procedure has
// registers of its own and runs on the stack and thread block of the run
// whose service the host is in (StartProcedureContext). False in `ran` (and
// 0) when no context could be had: the caller then falls back to what the
// host would do.
uint32_t RunGuestProcedure(uint32_t proc, uint32_t window, uint32_t message, uint32_t wParam, uint32_t lParam,
                           bool& ran);

// True for a window whose host procedure is BridgeWndProc.
bool IsGuestClassWindow(HWND window);
