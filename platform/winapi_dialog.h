// Dialogs from templates, the dialog manager's keyboard and the dialog item
// calls. A part of platform/winapi.h: include that header, not this one.
#pragma once

#include <cstddef>

#include "platform/winapi_gdi.h"
#include "platform/winapi_user.h"

using DLGPROC = INT_PTR(WINAPI*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The fixed heads of the two template formats; what follows them (menu,
// class, title, font, items) is variable and read by the dialog manager.
#pragma pack(push, 2)
struct DLGTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;  // the number of items
  int16_t x;  // dialog units, as are the others
  int16_t y;
  int16_t cx;
  int16_t cy;
};
struct DLGITEMTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  int16_t x;
  int16_t y;
  int16_t cx;
  int16_t cy;
  WORD id;
};
#pragma pack(pop)
static_assert(sizeof(DLGTEMPLATE) == 18 && offsetof(DLGTEMPLATE, cdit) == 8);
static_assert(sizeof(DLGITEMTEMPLATE) == 18 && offsetof(DLGITEMTEMPLATE, id) == 16);

constexpr DWORD DS_ABSALIGN = 0x0001;
constexpr DWORD DS_SYSMODAL = 0x0002;
constexpr DWORD DS_3DLOOK = 0x0004;
constexpr DWORD DS_FIXEDSYS = 0x0008;
constexpr DWORD DS_NOFAILCREATE = 0x0010;
constexpr DWORD DS_LOCALEDIT = 0x0020;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_NOIDLEMSG = 0x0100;
constexpr DWORD DS_SETFOREGROUND = 0x0200;
constexpr DWORD DS_CONTROL = 0x0400;
constexpr DWORD DS_CENTER = 0x0800;
constexpr DWORD DS_CENTERMOUSE = 0x1000;
constexpr DWORD DS_CONTEXTHELP = 0x2000;
constexpr DWORD DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS;

constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

// What a control answers to WM_GETDLGCODE.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// The window words of the dialog class: DWL_MSGRESULT, DWL_DLGPROC, DWL_USER.
constexpr int DLGWINDOWEXTRA = 30;
// The dialog class "#32770".
inline LPCWSTR WC_DIALOG() { return MAKEINTATOM(0x8002); }

// Makes the dialog of a template (DLGTEMPLATE, or DLGTEMPLATEEX when its
// second word is 0xFFFF): the window of the template's class (the dialog
// class when it names none), at its dialog units converted with the
// template's font (or the system font's GetDialogBaseUnits), relative to the
// owner's client area (DS_CENTER: centred on the screen), then moved onto
// the screen where it would stand off it; then WM_SETFONT with the font the
// dialog made, the controls in template order with that font, and
// WM_INITDIALOG with `parameter`, after which the focus goes to the first
// tab stop when the procedure answers TRUE. Shown only when the template has
// WS_VISIBLE. Null when a control cannot be made (without DS_NOFAILCREATE)
// or the procedure destroys the dialog during its creation.
HWND CreateDialogIndirectParamW(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM parameter);
// The same dialog, modal: the owner is disabled, the dialog shown, and
// messages taken and passed through IsDialogMessageW until EndDialog; then
// the owner is enabled, the dialog destroyed and EndDialog's result given.
// -1 when the dialog could not be made or went away without EndDialog. A
// WM_QUIT ends the loop and is posted again for the program's own loop.
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, const DLGTEMPLATE* dialogTemplate, HWND owner, DLGPROC proc,
                                LPARAM parameter);
// The dialog class's window procedure: the dialog procedure (DWL_DLGPROC)
// first, whose TRUE ends the message with DWL_MSGRESULT (its own result for
// WM_INITDIALOG and WM_CTLCOLOR*), then the dialog's own handling: WM_CLOSE
// becomes WM_COMMAND IDCANCEL, DM_GETDEFID/DM_SETDEFID, WM_GETFONT, the
// focus kept across activation.
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The dialog manager's keys for a message of the dialog or its controls
// (TRUE: it was handled, dispatched included): Tab and Shift+Tab move among
// the tab stops, the arrows within a group (checking an automatic radio
// button), Enter sends WM_COMMAND with the focused push button's id or the
// default id (IDOK when there is none), Escape WM_COMMAND IDCANCEL; a control
// keeps what its WM_GETDLGCODE asks for. FALSE for messages of other windows.
BOOL IsDialogMessageW(HWND dialog, MSG* message);
// The next (or previous) visible, enabled WS_TABSTOP item, round the end.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) visible, enabled item of the control's WS_GROUP group.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// Dialog units of the dialog's font to pixels.
BOOL MapDialogRect(HWND dialog, RECT* rect);

int GetDlgCtrlID(HWND window);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);  // BM_SETCHECK to the item
UINT IsDlgButtonChecked(HWND dialog, int id);          // BM_GETCHECK of the item; 0 without one
// Checks `check` and clears the other items from `first` to `last`.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
