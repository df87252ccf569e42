// Windows, classes, messages, timers, dialogs and the host controls.
// A part of platform/winapi.h: include that header, not this one.
//
// One thread, one message queue, Windows CE behaviour. The display is
// headless: input comes from the TARN_INPUT script
// (platform/device/input_script.h) and the run ends by itself when the
// script is done (see GetMessageW).
#pragma once

#include <cstddef>

#include "platform/winapi_gui_types.h"

using SHORT = int16_t;
using UINT_PTR = uint32_t;
using LONG_PTR = int32_t;
using INT_PTR = int32_t;

using TIMERPROC = void(WINAPI*)(HWND window, UINT message, UINT_PTR id, DWORD time);

constexpr WORD LOWORD(DWORD value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HIWORD(DWORD value) { return static_cast<WORD>(value >> 16); }
constexpr DWORD MAKELONG(DWORD low, DWORD high) { return (low & 0xFFFF) | ((high & 0xFFFF) << 16); }
constexpr WPARAM MAKEWPARAM(DWORD low, DWORD high) { return MAKELONG(low, high); }
constexpr LPARAM MAKELPARAM(DWORD low, DWORD high) { return static_cast<LPARAM>(MAKELONG(low, high)); }
// Mouse positions in lParam are signed 16-bit: a captured stylus left of a
// window gives negative client coordinates.
constexpr int GET_X_LPARAM(LPARAM value) { return static_cast<int16_t>(value & 0xFFFF); }
constexpr int GET_Y_LPARAM(LPARAM value) { return static_cast<int16_t>((static_cast<DWORD>(value) >> 16) & 0xFFFF); }

inline LPCWSTR MAKEINTATOM(ATOM atom) { return reinterpret_cast<LPCWSTR>(static_cast<uintptr_t>(atom)); }

// ---- Last errors of the window system ----------------------------------------

constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_INVALID_MENU_HANDLE = 1401;
constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
constexpr DWORD ERROR_CLASS_HAS_WINDOWS = 1412;
constexpr DWORD ERROR_INVALID_INDEX = 1413;
constexpr DWORD ERROR_CONTROL_ID_NOT_FOUND = 1421;
constexpr DWORD ERROR_NOT_ENOUGH_QUOTA = 1816;

// ---- Records -------------------------------------------------------------------

struct WNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;  // a brush, a system colour index plus one, or null (no erasing)
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
};
static_assert(sizeof(WNDCLASSW) == 40);
static_assert(offsetof(WNDCLASSW, lpfnWndProc) == 4 && offsetof(WNDCLASSW, hInstance) == 16);
static_assert(offsetof(WNDCLASSW, hbrBackground) == 28 && offsetof(WNDCLASSW, lpszClassName) == 36);

struct CREATESTRUCTW {
  LPVOID lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};
static_assert(sizeof(CREATESTRUCTW) == 48);
static_assert(offsetof(CREATESTRUCTW, hwndParent) == 12 && offsetof(CREATESTRUCTW, cy) == 16);
static_assert(offsetof(CREATESTRUCTW, x) == 28 && offsetof(CREATESTRUCTW, style) == 32);
static_assert(offsetof(CREATESTRUCTW, lpszClass) == 40 && offsetof(CREATESTRUCTW, dwExStyle) == 44);

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;  // GetTickCount when the message was posted
  POINT pt;    // the stylus position then, in screen coordinates
};
static_assert(sizeof(MSG) == 28);
static_assert(offsetof(MSG, lParam) == 12 && offsetof(MSG, time) == 16 && offsetof(MSG, pt) == 20);

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;   // TRUE when WM_ERASEBKGND did not erase and the window must
  RECT rcPaint;  // client coordinates
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
static_assert(sizeof(PAINTSTRUCT) == 64);
static_assert(offsetof(PAINTSTRUCT, rcPaint) == 8 && offsetof(PAINTSTRUCT, fRestore) == 24);
static_assert(offsetof(PAINTSTRUCT, rgbReserved) == 32);

// ---- Window styles ----------------------------------------------------------------

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;  // WS_BORDER | WS_DLGFRAME
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;
constexpr DWORD WS_CHILDWINDOW = WS_CHILD;

constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
constexpr DWORD WS_EX_OVERLAPPEDWINDOW = WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE;
constexpr DWORD WS_EX_NODRAG = 0x40000000;        // CE
constexpr DWORD WS_EX_CAPTIONOKBTN = 0x80000000;  // CE

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_NOCLOSE = 0x0200;
constexpr UINT CS_GLOBALCLASS = 0x4000;

// ---- Classes and windows -------------------------------------------------------------

// Class names compare without regard to letter case. Application classes
// get atoms from 0xC000 up; the host controls BUTTON, EDIT, STATIC, LISTBOX
// and COMBOBOX are system classes with the atoms 0x80 to 0x83 and 0x85, the
// popup menus' class "#32768" has 0x8000, the dialog class
// "#32770" has 0x8002 (with DLGWINDOWEXTRA bytes), and an application
// class of the same name takes their place for this program. The instance
// handle is recorded but does not tell classes apart: there is one program.
// A second registration of a name fails with ERROR_CLASS_ALREADY_EXISTS and
// leaves the first in force.
ATOM RegisterClassW(const WNDCLASSW* windowClass);
BOOL UnregisterClassW(LPCWSTR className, HINSTANCE instance);  // fails while windows of it exist
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR className, WNDCLASSW* windowClass);
int GetClassNameW(HWND window, LPWSTR className, int count);

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// Sends WM_NCCREATE and WM_CREATE with a CREATESTRUCTW of the resolved
// position (FALSE or -1 fail the creation: the window is destroyed and the
// result is null), then WM_SIZE and WM_MOVE, and shows a WS_VISIBLE window
// as ShowWindow does (a top-level window is activated and gets the focus
// through DefWindowProcW's WM_ACTIVATE). The class name may be an atom.
// Top-level windows are placed on the screen and children in the parent's
// client area, at the top of their siblings. CW_USEDEFAULT gives a
// top-level window the full screen, as CE does (x and y 0, width and height
// the screen's), and a child 0. A top-level window gets no caption unless
// its style asks for one (CE adds none to WS_OVERLAPPED). For a child
// `menu` is its control id.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter);
// WM_DESTROY goes to the window first and then to its children, WM_NCDESTROY
// to the children first. The window's timers, posted messages and device
// contexts go with it; what it covered is repainted.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
BOOL IsWindowVisible(HWND window);  // the window and all its parents have WS_VISIBLE
BOOL IsWindowEnabled(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);  // sends WM_ENABLE; the result is whether it was disabled
HWND GetParent(HWND window);                  // the parent of a child, the owner of a WS_POPUP window, else null
BOOL IsChild(HWND parent, HWND window);
HWND GetDlgItem(HWND dialog, int id);  // a direct child with that id

constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
// Z-order from top to bottom: GW_CHILD is the topmost child.
HWND GetWindow(HWND window, UINT relation);
// The desktop: the screen as a window. It has no record of its own: the
// calls programs make of it (its rectangle, a DC of the screen, points
// mapped, the owner or parent of a top-level window, its top child) know it
// by this handle, which no created window gets.
HWND GetDesktopWindow();
bool IsDesktopWindow(HWND window);

using WNDENUMPROC = BOOL(WINAPI*)(HWND window, LPARAM lParam);
// Every top-level window, topmost first, until the procedure says FALSE.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);

// ---- Window words, properties, text -------------------------------------------------------

constexpr int GWL_WNDPROC = -4;
constexpr int GWL_HINSTANCE = -6;
constexpr int GWL_HWNDPARENT = -8;
constexpr int GWL_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_USERDATA = -21;
constexpr int DWL_MSGRESULT = 0;
constexpr int DWL_DLGPROC = 4;
constexpr int DWL_USER = 8;

// Indexes from 0 up address the class's cbWndExtra bytes of the window (any
// offset whose four bytes fit); others fail with ERROR_INVALID_INDEX. A
// window procedure set through GWL_WNDPROC is host code and must not be
// null. Setting GWL_STYLE changes no visibility and paints nothing, as on
// Windows. Both return the previous value (0 on failure).
LONG SetWindowLongW(HWND window, int index, LONG value);
LONG GetWindowLongW(HWND window, int index);

// Property names compare without regard to letter case; a name below
// 0x10000 is an atom.
BOOL SetPropW(HWND window, LPCWSTR name, HANDLE value);
HANDLE GetPropW(HWND window, LPCWSTR name);
HANDLE RemovePropW(HWND window, LPCWSTR name);

// Through WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH, so controls see them.
BOOL SetWindowTextW(HWND window, LPCWSTR text);
int GetWindowTextW(HWND window, LPWSTR text, int count);  // copies at most count - 1 characters
int GetWindowTextLengthW(HWND window);

// ---- Position and size -----------------------------------------------------------------

constexpr HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);
inline const HWND HWND_BROADCAST = reinterpret_cast<HWND>(0xFFFF);

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;

// A move or a change of size sends WM_MOVE or WM_SIZE and repaints the
// window and what it uncovered (unless SWP_NOREDRAW). Nothing is copied:
// the window paints itself anew. Topmost windows are not kept apart.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// A minimised window is a hidden one (CE shows no icons); SW_MAXIMIZE gives
// a top-level window the full screen. The result is whether the window was
// visible before.
BOOL ShowWindow(HWND window, int command);

BOOL GetWindowRect(HWND window, RECT* rect);  // screen coordinates, the frame included
BOOL GetClientRect(HWND window, RECT* rect);  // (0, 0, width, height) of the client area
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
// Converts `count` points from one window's client coordinates to
// another's (null: the screen); the result packs the offset as MAKELONG(dx, dy).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
// The deepest visible, enabled window under the point, skipping windows
// that let the stylus through (STATIC without SS_NOTIFY, group boxes).
HWND WindowFromPoint(POINT point);
// The window rectangle whose client area is `rect`: the frame and caption
// the style gives, and a menu bar's height when `menu` is TRUE.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);

// ---- Painting ----------------------------------------------------------------------------

// The update area of a window is one rectangle, the bounding box of what
// was invalidated. A null window invalidates every window. Hidden windows
// keep no update area: showing them repaints them whole.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL GetUpdateRect(HWND window, RECT* rect, BOOL erase);
// Sends WM_PAINT at once when the window has an update area.
BOOL UpdateWindow(HWND window);
// A region counts by its bounding box, the update area being one
// rectangle; ValidateRgn takes away only a region that is a rectangle, so a
// complex one leaves a repaint more rather than one too few.
BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase);
BOOL ValidateRgn(HWND window, HRGN region);
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;
// The area (the region, else the rectangle, else the client area) of the
// window and, unless RDW_NOCHILDREN or WS_CLIPCHILDREN says otherwise, of
// its children; RDW_UPDATENOW paints them before it returns, RDW_ERASENOW
// erases them.
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags);
// Validates, sends WM_ERASEBKGND when an erase was asked for, and returns a
// DC clipped to the update rectangle. What the window paints over (its
// children, the windows above it) is repainted after it.
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);
// A DC for the client area (null: the whole screen), until ReleaseDC.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);  // 1, or 0 for a DC that GetDC did not give
// The window a DC of GetDC or BeginPaint draws in; null for a screen DC and
// for any other DC.
HWND WindowFromDC(HDC dc);

// ---- Messages ----------------------------------------------------------------------------

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCCALCSIZE = 0x0083;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_DEADCHAR = 0x0103;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_KEYLAST = 0x0108;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
constexpr UINT WM_CTLCOLOREDIT = 0x0133;
constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
constexpr UINT WM_CTLCOLORBTN = 0x0135;
constexpr UINT WM_CTLCOLORDLG = 0x0136;
constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MOUSELAST = 0x0209;
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;

constexpr LRESULT HTERROR = -2;
constexpr LRESULT HTTRANSPARENT = -1;
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;
constexpr LRESULT HTBORDER = 18;

// Posted messages in order, then the script's input (resolved to its window
// when it is taken), then WM_QUIT, then WM_PAINT for the first window in
// painting order with an update area, then WM_TIMER of the earliest due
// timer. A hwnd filter takes the window and its children, (HWND)-1 only
// messages posted without a window; first and last 0 take every message.
//
// GetMessageW waits: with nothing to take it moves the virtual clock to the
// next timer or script event. When nothing can ever come, or TARN_LINGER ms
// (default 3000) of virtual time have passed since the script was done, the
// oldest top-level window is sent WM_CLOSE; a program still waiting after
// that is stopped with exit status 252 and a line on standard error. Returns
// 0 for WM_QUIT and -1 for a null record or a bad window.
BOOL GetMessageW(MSG* message, HWND window, UINT first, UINT last);

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// Never waits; an empty look counts as one millisecond of waiting on the
// virtual clock, so that a polling program still sees time pass, its timers
// fire and its script run.
BOOL PeekMessageW(MSG* message, HWND window, UINT first, UINT last, UINT remove);
// Posts WM_CHAR after WM_KEYDOWN of a key that types a character (US layout,
// SHIFT from the key state). Nonzero for any key message.
BOOL TranslateMessage(const MSG* message);
// Calls the window procedure, or for WM_TIMER with a procedure the timer
// procedure (only one that a live timer has). A WM_PAINT whose handler did
// not call BeginPaint validates the window, so it does not come back forever.
LRESULT DispatchMessageW(const MSG* message);
// Calls the window procedure at once, nested as deep as the procedures go.
// HWND_BROADCAST sends to every top-level window.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A null window posts a message of the thread. At most 10000 messages wait
// in the queue; more fail with ERROR_NOT_ENOUGH_QUOTA.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// WM_CLOSE destroys the window; WM_ERASEBKGND fills the client area with the
// class brush (1 when there is one); WM_PAINT validates; WM_NCPAINT draws
// the border and caption; WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH keep
// the window's text; WM_NCCREATE gives TRUE; WM_ACTIVATE with WA_ACTIVE
// sets the focus; WM_CTLCOLOR* set the system colours of the control kind
// and return their brush. Everything else gives 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Focus, capture, keys ----------------------------------------------------------------------

HWND SetFocus(HWND window);  // WM_KILLFOCUS to the old, WM_SETFOCUS to the new; the old
HWND GetFocus();
HWND SetActiveWindow(HWND window);  // a top-level window: brought to the top and activated
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND window);
HWND GetForegroundWindow();
// Stylus messages go to the capture window until ReleaseCapture.
HWND SetCapture(HWND window);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL GetCursorPos(POINT* point);  // where the stylus was last, in screen coordinates

constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_CANCEL = 0x03;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_CLEAR = 0x0C;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_SELECT = 0x29;
constexpr int VK_PRINT = 0x2A;
constexpr int VK_EXECUTE = 0x2B;
constexpr int VK_SNAPSHOT = 0x2C;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_HELP = 0x2F;
// '0' to '9' and 'A' to 'Z' are their own key codes.
constexpr int VK_LWIN = 0x5B;
constexpr int VK_RWIN = 0x5C;
constexpr int VK_APPS = 0x5D;
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_NUMPAD9 = 0x69;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SEPARATOR = 0x6C;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
constexpr int VK_F4 = 0x73;
constexpr int VK_F10 = 0x79;
constexpr int VK_F12 = 0x7B;
constexpr int VK_F24 = 0x87;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;
constexpr int VK_OEM_1 = 0xBA;  // ;:
constexpr int VK_OEM_PLUS = 0xBB;
constexpr int VK_OEM_COMMA = 0xBC;
constexpr int VK_OEM_MINUS = 0xBD;
constexpr int VK_OEM_PERIOD = 0xBE;
constexpr int VK_OEM_2 = 0xBF;  // /?
constexpr int VK_OEM_3 = 0xC0;  // `~
constexpr int VK_OEM_4 = 0xDB;  // [{
constexpr int VK_OEM_5 = 0xDC;  // \|
constexpr int VK_OEM_6 = 0xDD;  // ]}
constexpr int VK_OEM_7 = 0xDE;  // '"

// 0x8000 while the key is down, | 1 when it went down since the last call.
SHORT GetAsyncKeyState(int key);
SHORT GetKeyState(int key);  // 0x8000 while down

// ---- Timers ------------------------------------------------------------------------------------

// WM_TIMER comes when the timer is due on the virtual clock and nothing else
// waits, at most one per timer, the earliest due first; the next is due an
// interval after it was taken. Intervals below 10 ms are 10 ms, so that a
// timer of 0 cannot starve the clock. With a window the id is the caller's
// and the result is the id (1 for id 0); without one a new id is the
// result, unless `id` names a live windowless timer, which is replaced. A
// timer procedure is host code, called by DispatchMessageW as
// (window, WM_TIMER, id, GetTickCount()).
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC timerProc);
BOOL KillTimer(HWND window, UINT_PTR id);

// ---- Dialogs and the host controls ----------------------------------------------------------

// Through SetWindowTextW and GetWindowTextW of the item.
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int count);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// Leading and trailing blanks are allowed, a '-' only when signed; anything
// else, no digits or a value out of range gives 0 with *translated FALSE.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
// Records the result and hides the window; there is no modal loop to end.
BOOL EndDialog(HWND dialog, INT_PTR result);

// Command notifications: WM_COMMAND with MAKEWPARAM(id, code) and the
// control's handle in lParam.
constexpr WORD BN_CLICKED = 0;
constexpr WORD STN_CLICKED = 0;
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_MAXTEXT = 0x0501;

constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_RADIOBUTTON = 0x0004;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_TYPEMASK = 0x000F;

constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5;
constexpr WPARAM BST_UNCHECKED = 0x0000;
constexpr WPARAM BST_CHECKED = 0x0001;
constexpr WPARAM BST_PUSHED = 0x0004;
constexpr WPARAM BST_FOCUS = 0x0008;

constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD SS_BLACKRECT = 0x0004;
constexpr DWORD SS_GRAYRECT = 0x0005;
constexpr DWORD SS_WHITERECT = 0x0006;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x000C;
constexpr DWORD SS_TYPEMASK = 0x001F;
constexpr DWORD SS_NOPREFIX = 0x0080;
constexpr DWORD SS_NOTIFY = 0x0100;
constexpr DWORD SS_CENTERIMAGE = 0x0200;

// An edit: WM_CHAR replaces the selection or goes in at the caret,
// backspace and Delete remove the selection or the character beside the
// caret, the arrows, Home and End move the caret (with Shift, the
// selection's end), a tap places it; other control characters are
// ignored; EN_UPDATE and EN_CHANGE follow every change, WM_SETTEXT
// included, which leaves the caret at the start. An ES_MULTILINE edit also
// takes Enter as a line break ("\r\n" in its text; in a dialog only with
// ES_WANTRETURN, else Enter is the default button), wraps its lines at its
// width unless ES_AUTOHSCROLL, and scrolls to keep the caret in view.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;

constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_LINEINDEX = 0x00BB;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_LINEFROMCHAR = 0x00C9;
constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr UINT EM_SETLIMITTEXT = 0x00C5;
constexpr UINT EM_SETPASSWORDCHAR = 0x00CC;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;

// ---- System metrics, beeps -------------------------------------------------------------------

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_DEBUG = 22;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXICONSPACING = 38;
constexpr int SM_CYICONSPACING = 39;
constexpr int SM_CXFIXEDFRAME = 7;
constexpr int SM_CYFIXEDFRAME = 8;
constexpr int SM_CXEDGE = 45;
constexpr int SM_CYEDGE = 46;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
constexpr int SM_XVIRTUALSCREEN = 76;
constexpr int SM_YVIRTUALSCREEN = 77;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;
constexpr int SM_CMONITORS = 80;
constexpr int SM_SAMEDISPLAYFORMAT = 81;

// The values of a CE handheld at 96 dpi; an index it does not know gives 0.
int GetSystemMetrics(int index);
// MAKELONG(average character width, height) of the system font.
LONG GetDialogBaseUnits();

// No sound on a headless display: TRUE for any type, 0xFFFFFFFF included.
BOOL MessageBeep(UINT type);
