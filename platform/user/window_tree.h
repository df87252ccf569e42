// The window system's own records: classes, the window tree and the state of
// the one GUI thread (focus, capture, activation). Internal to platform/.
//
// Window procedures may do anything, destroying windows included, so code
// that calls one never keeps a Window* across the call: it looks the handle
// up again afterwards.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/winapi.h"

struct WindowClass {
  ATOM atom;
  std::u16string name;
  UINT style;
  WNDPROC proc;
  int classExtra;
  int windowExtra;
  HINSTANCE instance;
  HICON icon;
  HCURSOR cursor;
  HBRUSH background;
  bool system;  // a host control class
  int windowCount;
};

// Dialog units: the dialog font's average character width and its height.
struct DialogUnits {
  int x;
  int y;
};

// What the dialog manager keeps for a window of the dialog class.
struct DialogState {
  bool ended = false;  // EndDialog was called
  INT_PTR result = 0;
  int defaultId = 0;  // DM_SETDEFID's, else the first BS_DEFPUSHBUTTON's; 0: none
  HFONT font = nullptr;  // the template's font, which the dialog owns; null: the system font
  DialogUnits units{4, 8};
  HWND savedFocus = nullptr;  // the focus when the dialog was last deactivated
  bool ofOwnClass = false;    // made from a template that names a class of the program's
};

struct WindowProperty {
  std::u16string name;  // empty for an atom
  uintptr_t atom;
  HANDLE value;
};

struct Window {
  HWND handle;
  const WindowClass* windowClass;
  WNDPROC proc;
  DWORD style;
  DWORD exStyle;
  HWND parent;                 // of a child window
  HWND owner;                  // of a top-level window
  HMENU menu = nullptr;        // the menu bar of a top-level window
  std::vector<HWND> children;  // bottom of the z-order first
  int id;
  LONG userData;
  HINSTANCE instance;
  RECT rect;  // the window with its frame, in the parent's client coordinates (screen for top-level)
  std::u16string text;
  std::vector<uint8_t> extra;  // the class's cbWndExtra bytes
  std::vector<WindowProperty> properties;

  bool hasUpdate = false;  // the client area has an update rectangle
  RECT update{};           // client coordinates
  bool erase = false;
  bool frameDirty = false;  // border and caption to be drawn
  bool beganPaint = false;  // BeginPaint was called since the last WM_PAINT was dispatched
  bool destroying = false;

  DialogState dialog;  // of EndDialog on any window; the rest for the dialog class

  uint32_t control[4] = {};  // the host controls' own state
};

struct WindowSystem {
  std::map<uintptr_t, std::unique_ptr<Window>> windows;  // by handle, which grows with creation
  std::vector<HWND> topLevels;                           // bottom of the z-order first
  uintptr_t nextHandle = 0x00020000;
  HWND focus = nullptr;
  HWND capture = nullptr;
  HWND active = nullptr;
};

WindowSystem& TheWindowSystem();

// Null when the handle is not a live window; LookUpWindowOrFail also sets
// ERROR_INVALID_WINDOW_HANDLE.
Window* LookUpWindow(HWND window);
Window* LookUpWindowOrFail(HWND window);

// By name (without regard to case) or atom; application classes before the
// system classes. Registers the host controls on first use.
const WindowClass* FindWindowClass(LPCWSTR nameOrAtom);
void NoteClassWindowCount(const WindowClass* windowClass, int change);
bool SameNameIgnoringCase(std::u16string_view a, std::u16string_view b);
bool IsAtomName(LPCWSTR name);  // a value below 0x10000 instead of a string

// ---- Rectangles ----------------------------------------------------------------

inline bool IsEmptyArea(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }
inline RECT Intersection(const RECT& a, const RECT& b) {
  RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
         a.bottom < b.bottom ? a.bottom : b.bottom};
  if (IsEmptyArea(r)) r = RECT{0, 0, 0, 0};
  return r;
}
inline RECT BoundingBox(const RECT& a, const RECT& b) {
  if (IsEmptyArea(a)) return b;
  if (IsEmptyArea(b)) return a;
  return RECT{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top, a.right > b.right ? a.right : b.right,
              a.bottom > b.bottom ? a.bottom : b.bottom};
}
inline RECT Shifted(const RECT& r, LONG dx, LONG dy) {
  return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}
inline bool Contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// ---- Geometry (window_geometry.cpp) -----------------------------------------

// Frame thicknesses: left, top (caption included), right, bottom.
RECT FrameInsets(DWORD style, DWORD exStyle);
// The same for one window: its menu bar, if any, below the caption.
RECT WindowInsets(const Window& window);
RECT ClientArea(const Window& window);  // (0, 0, width, height)
POINT ClientOriginOnScreen(const Window& window);
RECT WindowOnScreen(const Window& window);
// Clipped by every parent's client area and the screen.
RECT VisibleClientOnScreen(const Window& window);
RECT VisibleWindowOnScreen(const Window& window);
bool IsShown(const Window& window);  // WS_VISIBLE on it and every parent
// Top-level windows bottom first, each followed by its children, bottom first:
// the order in which painting leaves the topmost on top.
std::vector<HWND> PaintingOrder();
// The window a stylus at `point` (screen) reaches; null when none.
HWND WindowUnderPoint(POINT point);
// Moves and resizes, sends WM_MOVE/WM_SIZE, repaints; no z-order change.
void PlaceWindow(HWND window, RECT rect, bool redraw);
// The oldest top-level window still alive, the one the run end closes.
HWND MainTopLevelWindow();

// ---- Painting (window_paint.cpp) ----------------------------------------------

// Adds to the update area; `clientRect` null means the whole client area.
void InvalidateClient(Window& window, const RECT* clientRect, bool erase);
// Repaints what lies on the screen in `area`: the desktop at once, and
// every window there through its update area.
void ExposeScreenArea(const RECT& area);
// The next window to receive WM_PAINT, in painting order (frames are
// painted on the way); null when nothing needs it.
HWND NextWindowToPaint(HWND filter);
bool AnyWindowNeedsPaint();
void ValidateWholeWindow(Window& window);
void ReleaseWindowDCs(HWND window);
// Draws border and caption (DefWindowProcW's WM_NCPAINT).
void PaintFrame(HWND window);

// ---- Focus and activation (message_input.cpp) ------------------------------------

void ActivateWindow(HWND window);  // a top-level window: to the top, WM_ACTIVATE
// When `leaving` was the active window, the topmost shown top-level window
// other than it is activated (or none is active).
void ActivateNextTopLevel(HWND leaving);
// Input from the script, queued for the window it reaches now: stylus
// messages (WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP) to the capture or
// the window under the point, keys and characters to the focus (or the
// active window).
void DeliverStylus(UINT message, POINT screen);
void DeliverKey(int key, bool down);
void DeliverCharacter(char16_t character);
void NoteStylusButton(bool down);  // VK_LBUTTON in the key state
// Forgets the focus and the capture when they are the window that goes away.
void ForgetInputOf(HWND window);
