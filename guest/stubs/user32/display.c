/* The screen as a program asks about it: SystemParametersInfo, the one
   display mode, the one monitor, and the cursor's display count. The
   screen's size comes from GetSystemMetrics and its depth from the screen
   DC, so they agree with everything else. */
#include <string.h>

#include "ansi.h"
#include "window_misc.h"

#define SPI_GETKEYBOARDSPEED 0x000A
#define SPI_GETSCREENSAVEACTIVE 0x0010
#define SPI_SETSCREENSAVEACTIVE 0x0011
#define SPI_GETKEYBOARDDELAY 0x0016
#define SPI_GETICONTITLELOGFONT 0x001F
#define SPI_GETMENUDROPALIGNMENT 0x001B
#define SPI_GETDRAGFULLWINDOWS 0x0026
#define SPI_GETNONCLIENTMETRICS 0x0029
#define SPI_GETWORKAREA 0x0030
#define SPI_GETSHOWSOUNDS 0x0038
#define SPI_GETSCREENREADER 0x0046
#define SPI_GETFONTSMOOTHING 0x004A
#define SPI_GETWHEELSCROLLLINES 0x0068
#define SM_CYCAPTION_INDEX 4
#define SM_CYMENU_INDEX 15
#define SM_CXVSCROLL_INDEX 2

static RECT Screen(void) {
  RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return screen;
}

/* The system font, as the stock GUI font describes it. */
static void SystemFont(LOGFONTW *font) { GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof *font, font); }

static void NarrowFont(const LOGFONTW *wide, LOGFONTA *narrow) {
  memcpy(narrow, wide, sizeof *narrow - sizeof narrow->lfFaceName);
  ToAnsi(wide->lfFaceName, narrow->lfFaceName, sizeof narrow->lfFaceName);
}

typedef struct {
  UINT cbSize;
  int iBorderWidth, iScrollWidth, iScrollHeight, iCaptionWidth, iCaptionHeight;
  LOGFONTW lfCaptionFont;
  int iSmCaptionWidth, iSmCaptionHeight;
  LOGFONTW lfSmCaptionFont;
  int iMenuWidth, iMenuHeight;
  LOGFONTW lfMenuFont, lfStatusFont, lfMessageFont;
} NonClientMetricsW;

typedef struct {
  UINT cbSize;
  int iBorderWidth, iScrollWidth, iScrollHeight, iCaptionWidth, iCaptionHeight;
  LOGFONTA lfCaptionFont;
  int iSmCaptionWidth, iSmCaptionHeight;
  LOGFONTA lfSmCaptionFont;
  int iMenuWidth, iMenuHeight;
  LOGFONTA lfMenuFont, lfStatusFont, lfMessageFont;
} NonClientMetricsA;

static void FillMetrics(NonClientMetricsW *m) {
  LOGFONTW font;
  SystemFont(&font);
  m->iBorderWidth = 1;
  m->iScrollWidth = m->iScrollHeight = GetSystemMetrics(SM_CXVSCROLL_INDEX);
  m->iCaptionWidth = m->iCaptionHeight = GetSystemMetrics(SM_CYCAPTION_INDEX);
  m->iSmCaptionWidth = m->iSmCaptionHeight = GetSystemMetrics(SM_CYCAPTION_INDEX);
  m->iMenuWidth = m->iMenuHeight = GetSystemMetrics(SM_CYMENU_INDEX);
  m->lfCaptionFont = m->lfSmCaptionFont = m->lfMenuFont = m->lfStatusFont = m->lfMessageFont = font;
}

/* Settings that are numbers, by action; the rest are answered below. */
typedef struct {
  UINT action;
  UINT value;
} NumberSetting;

static const NumberSetting Numbers[] = {
    {SPI_GETKEYBOARDSPEED, 31},    {SPI_GETSCREENSAVEACTIVE, FALSE}, {SPI_GETKEYBOARDDELAY, 1},
    {SPI_GETMENUDROPALIGNMENT, 0}, {SPI_GETDRAGFULLWINDOWS, FALSE},  {SPI_GETSHOWSOUNDS, FALSE},
    {SPI_GETSCREENREADER, FALSE},  {SPI_GETFONTSMOOTHING, FALSE},    {SPI_GETWHEELSCROLLLINES, 3},
};

/* wide: whether the font records are the W forms. */
static BOOL Parameters(UINT action, UINT number, void *data, BOOL wide) {
  for (unsigned i = 0; i < sizeof Numbers / sizeof Numbers[0]; ++i) {
    if (Numbers[i].action != action) continue;
    if (data == NULL) break;
    *(UINT *)data = Numbers[i].value;
    return TRUE;
  }
  switch (action) {
    case SPI_SETSCREENSAVEACTIVE: /* there is no screen saver to turn on or off */ return TRUE;
    case SPI_GETWORKAREA:
      if (data == NULL) break;
      *(RECT *)data = Screen();
      return TRUE;
    case SPI_GETICONTITLELOGFONT: {
      if (data == NULL) break;
      LOGFONTW font;
      SystemFont(&font);
      if (wide)
        *(LOGFONTW *)data = font;
      else
        NarrowFont(&font, (LOGFONTA *)data);
      return TRUE;
    }
    case SPI_GETNONCLIENTMETRICS: {
      NonClientMetricsW metrics;
      /* The record's size says which form the caller has; the border
         padding of later systems may follow it. */
      UINT size = wide ? sizeof(NonClientMetricsW) : sizeof(NonClientMetricsA);
      if (data == NULL || (*(UINT *)data != size && *(UINT *)data != size + 4)) break;
      FillMetrics(&metrics);
      if (wide) {
        metrics.cbSize = *(UINT *)data;
        memcpy(data, &metrics, sizeof metrics);
      } else {
        NonClientMetricsA *narrow = data;
        memcpy(&narrow->iBorderWidth, &metrics.iBorderWidth, 5 * sizeof(int));
        NarrowFont(&metrics.lfCaptionFont, &narrow->lfCaptionFont);
        narrow->iSmCaptionWidth = metrics.iSmCaptionWidth;
        narrow->iSmCaptionHeight = metrics.iSmCaptionHeight;
        NarrowFont(&metrics.lfSmCaptionFont, &narrow->lfSmCaptionFont);
        narrow->iMenuWidth = metrics.iMenuWidth;
        narrow->iMenuHeight = metrics.iMenuHeight;
        NarrowFont(&metrics.lfMenuFont, &narrow->lfMenuFont);
        NarrowFont(&metrics.lfStatusFont, &narrow->lfStatusFont);
        NarrowFont(&metrics.lfMessageFont, &narrow->lfMessageFont);
      }
      if (*(UINT *)data == size + 4) *(int *)((BYTE *)data + size) = 0;
      return TRUE;
    }
  }
  (void)number;
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

BOOL WINAPI SystemParametersInfoW(UINT action, UINT number, void *data, UINT flags) {
  (void)flags;
  return Parameters(action, number, data, TRUE);
}

BOOL WINAPI SystemParametersInfoA(UINT action, UINT number, void *data, UINT flags) {
  (void)flags;
  return Parameters(action, number, data, FALSE);
}

/* ---- The display mode ------------------------------------------------------ */

#define ENUM_CURRENT_SETTINGS ((DWORD)-1)
#define ENUM_REGISTRY_SETTINGS ((DWORD)-2)
#define DM_BITSPERPEL 0x00040000
#define DM_PELSWIDTH 0x00080000
#define DM_PELSHEIGHT 0x00100000
#define DM_DISPLAYFLAGS 0x00200000
#define DM_DISPLAYFREQUENCY 0x00400000
#define DISP_CHANGE_SUCCESSFUL 0
#define DISP_CHANGE_BADMODE (-2)

/* DEVMODE's fields by offset, the same in both forms but for the device
   and form names, 32 characters each: dmSize at name + 4, dmFields at
   name + 8, then the position, orientation and printer fields (26 bytes),
   the form name, and dmLogPixels, dmBitsPerPel, dmPelsWidth, dmPelsHeight,
   dmDisplayFlags and dmDisplayFrequency. */
static DWORD NameBytes(BOOL wide) { return wide ? 64 : 32; }
static BYTE *ModeTail(BYTE *mode, BOOL wide) { return mode + 2 * NameBytes(wide) + 38; }
#define MODE_TAIL_BYTES 22

/* The current mode into the record, no further than its own dmSize says. */
static BOOL FillMode(BYTE *mode, BOOL wide, DWORD size) {
  const DWORD nameBytes = NameBytes(wide);
  BYTE *tail = ModeTail(mode, wide);
  if (size < (DWORD)(tail - mode) + MODE_TAIL_BYTES) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  memset(mode + nameBytes, 0, size - nameBytes);
  *(WORD *)(mode + nameBytes) = 0x0401; /* dmSpecVersion */
  *(WORD *)(mode + nameBytes + 4) = (WORD)size;
  *(DWORD *)(mode + nameBytes + 8) =
      DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFLAGS | DM_DISPLAYFREQUENCY;
  HDC screen = GetDC(NULL);
  *(WORD *)tail = (WORD)GetDeviceCaps(screen, LOGPIXELSX);
  *(DWORD *)(tail + 2) = GetDeviceCaps(screen, BITSPIXEL);
  ReleaseDC(NULL, screen);
  *(DWORD *)(tail + 6) = GetSystemMetrics(SM_CXSCREEN);
  *(DWORD *)(tail + 10) = GetSystemMetrics(SM_CYSCREEN);
  *(DWORD *)(tail + 18) = 60;
  return TRUE;
}

static BOOL EnumerateMode(DWORD index, BYTE *mode, BOOL wide) {
  if (mode == NULL) return FALSE;
  if (index != 0 && index != ENUM_CURRENT_SETTINGS && index != ENUM_REGISTRY_SETTINGS) return FALSE; /* one mode */
  return FillMode(mode, wide, *(WORD *)(mode + NameBytes(wide) + 4));
}

BOOL WINAPI EnumDisplaySettingsW(LPCWSTR device, DWORD index, void *mode) {
  (void)device;
  return EnumerateMode(index, mode, TRUE);
}

BOOL WINAPI EnumDisplaySettingsA(LPCSTR device, DWORD index, void *mode) {
  (void)device;
  return EnumerateMode(index, mode, FALSE);
}

/* Only the mode the screen has can be set: a request for another is a bad
   mode, which programs answer by running in a window. */
static LONG ChangeMode(BYTE *wanted, BOOL wide) {
  if (wanted == NULL) return DISP_CHANGE_SUCCESSFUL;
  BYTE current[220];
  FillMode(current, wide, sizeof current);
  const DWORD fields = *(const DWORD *)(wanted + NameBytes(wide) + 8);
  const BYTE *asked = ModeTail(wanted, wide), *have = ModeTail(current, wide);
  const DWORD checks[3][2] = {{DM_BITSPERPEL, 2}, {DM_PELSWIDTH, 6}, {DM_PELSHEIGHT, 10}};
  for (int i = 0; i < 3; ++i)
    if ((fields & checks[i][0]) && *(const DWORD *)(asked + checks[i][1]) != *(const DWORD *)(have + checks[i][1]))
      return DISP_CHANGE_BADMODE;
  return DISP_CHANGE_SUCCESSFUL;
}

LONG WINAPI ChangeDisplaySettingsW(void *mode, DWORD flags) {
  (void)flags;
  return ChangeMode(mode, TRUE);
}

LONG WINAPI ChangeDisplaySettingsA(void *mode, DWORD flags) {
  (void)flags;
  return ChangeMode(mode, FALSE);
}

/* ---- The one monitor --------------------------------------------------------- */

#define MONITOR_DEFAULTTONULL 0
#define MONITORINFOF_PRIMARY 1
#define THE_MONITOR ((HANDLE)0x00010001)

typedef struct {
  DWORD cbSize;
  RECT rcMonitor, rcWork;
  DWORD dwFlags;
} MonitorInfo;

HANDLE WINAPI MonitorFromRect(const RECT *rect, DWORD flags) {
  RECT screen = Screen(), overlap;
  if (rect != NULL && !IntersectRect(&overlap, rect, &screen) && flags == MONITOR_DEFAULTTONULL) return NULL;
  return THE_MONITOR;
}

HANDLE WINAPI MonitorFromPoint(POINT point, DWORD flags) {
  RECT screen = Screen();
  if (!PtInRect(&screen, point) && flags == MONITOR_DEFAULTTONULL) return NULL;
  return THE_MONITOR;
}

HANDLE WINAPI MonitorFromWindow(HWND window, DWORD flags) {
  RECT area;
  if (!GetWindowRect(window, &area)) return flags == MONITOR_DEFAULTTONULL ? NULL : THE_MONITOR;
  return MonitorFromRect(&area, flags);
}

/* MONITORINFO, or the EX form with the device name in `unit`-byte text. */
static BOOL MonitorDetails(HANDLE monitor, MonitorInfo *info, BOOL wide) {
  const DWORD plain = sizeof(MonitorInfo), extended = plain + 32 * (wide ? 2 : 1);
  if (monitor != THE_MONITOR || info == NULL || (info->cbSize != plain && info->cbSize != extended)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  info->rcMonitor = Screen();
  Parameters(SPI_GETWORKAREA, 0, &info->rcWork, wide);
  info->dwFlags = MONITORINFOF_PRIMARY;
  if (info->cbSize == extended) {
    static const char name[] = "\\\\.\\DISPLAY1";
    for (unsigned i = 0; i < sizeof name; ++i) {
      if (wide)
        ((WCHAR *)(info + 1))[i] = (WCHAR)name[i];
      else
        ((char *)(info + 1))[i] = name[i];
    }
  }
  return TRUE;
}

BOOL WINAPI GetMonitorInfoW(HANDLE monitor, void *info) { return MonitorDetails(monitor, info, TRUE); }
BOOL WINAPI GetMonitorInfoA(HANDLE monitor, void *info) { return MonitorDetails(monitor, info, FALSE); }

typedef BOOL(CALLBACK *MonitorEnumProc)(HANDLE, HDC, LPRECT, LPARAM);

/* The monitor once, its rectangle cut by the clip (in the DC's terms when
   a DC is given: the screen's, here). */
BOOL WINAPI EnumDisplayMonitors(HDC dc, const RECT *clip, MonitorEnumProc proc, LPARAM data) {
  if (proc == NULL) return FALSE;
  RECT area = Screen();
  if (clip != NULL && !IntersectRect(&area, &area, clip)) return TRUE;
  proc(THE_MONITOR, dc, &area, data);
  return TRUE;
}

/* ---- The cursor ------------------------------------------------------------- */

/* With no mouse the count starts at -1: the cursor shows from 0 up, and a
   stylus screen draws none either way. */
int WINAPI ShowCursor(BOOL show) {
  static int count = -1;
  count += show ? 1 : -1;
  return count;
}
