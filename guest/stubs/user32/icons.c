/* user32.dll's icons, cursors and bitmaps from the program's resources and
   the system's own, and the cursor a stylus screen never shows. */
#define WINUSERAPI
#include <stddef.h>
#include <windows.h>

#define IconVersion 0x00030000
#define IsIntResource(name) (((ULONG_PTR)(name) >> 16) == 0)

/* An entry of a group's directory; a cursor's gives its size in words
   where an icon's has bytes (and a doubled height). */
typedef struct {
  int width;
  int height;
  int bits;
  DWORD bytes;
  WORD id;
} GroupEntry;

static GroupEntry EntryOf(const BYTE *directory, int index, BOOL icon) {
  const GRPICONDIRENTRY *entry = (const GRPICONDIRENTRY *)(directory + sizeof(GRPICONDIR)) + index;
  GroupEntry out;
  if (icon) {
    out.width = entry->bWidth == 0 ? 256 : entry->bWidth;
    out.height = entry->bHeight == 0 ? 256 : entry->bHeight;
  } else {
    const WORD *words = (const WORD *)entry;
    out.width = words[0];
    out.height = words[1] / 2;
  }
  out.bits = entry->wBitCount;
  out.bytes = entry->dwBytesInRes;
  out.id = entry->nId;
  return out;
}

static int Distance(int a, int b) { return a > b ? a - b : b - a; }

/* The entry nearest the size asked for; of those, the deepest colours (the
   shallowest with LR_MONOCHROME). 0 when the group has none. */
int WINAPI LookupIconIdFromDirectoryEx(BYTE *directory, BOOL icon, int width, int height, UINT flags) {
  if (directory == NULL) return 0;
  const GRPICONDIR *header = (const GRPICONDIR *)directory;
  if (header->idType != (icon ? 1 : 2)) return 0;
  if (width == 0) width = GetSystemMetrics(icon ? SM_CXICON : SM_CXCURSOR);
  if (height == 0) height = GetSystemMetrics(icon ? SM_CYICON : SM_CYCURSOR);
  int best = -1;
  int bestDistance = 0;
  int bestBits = 0;
  for (int i = 0; i < header->idCount; ++i) {
    const GroupEntry entry = EntryOf(directory, i, icon);
    const int distance = Distance(entry.width, width) + Distance(entry.height, height);
    const BOOL deeper = (flags & LR_MONOCHROME) ? entry.bits < bestBits : entry.bits > bestBits;
    if (best < 0 || distance < bestDistance || (distance == bestDistance && deeper)) {
      best = i;
      bestDistance = distance;
      bestBits = entry.bits;
    }
  }
  return best < 0 ? 0 : EntryOf(directory, best, icon).id;
}

int WINAPI LookupIconIdFromDirectory(BYTE *directory, BOOL icon) {
  return LookupIconIdFromDirectoryEx(directory, icon, 0, 0, LR_DEFAULTCOLOR);
}

HICON WINAPI CreateIconFromResource(BYTE *data, DWORD size, BOOL icon, DWORD version) {
  return CreateIconFromResourceEx(data, size, icon, version, 0, 0, LR_DEFAULTSIZE | LR_SHARED);
}

static void *ResourceBytes(HINSTANCE instance, LPCWSTR name, LPCWSTR type) {
  HRSRC found = FindResourceW(instance, name, type);
  return found == NULL ? NULL : LockResource(LoadResource(instance, found));
}

/* The image of a group the size asks for, made from its RT_ICON or
   RT_CURSOR resource. */
static HICON LoadGroupImage(HINSTANCE instance, LPCWSTR name, BOOL icon, int width, int height, UINT flags) {
  BYTE *directory = (BYTE *)ResourceBytes(instance, name, icon ? RT_GROUP_ICON : RT_GROUP_CURSOR);
  if (directory == NULL) return NULL;
  const int id = LookupIconIdFromDirectoryEx(directory, icon, width, height, flags);
  if (id == 0) return NULL;
  DWORD size = 0;
  const GRPICONDIR *header = (const GRPICONDIR *)directory;
  for (int i = 0; i < header->idCount; ++i) {
    const GroupEntry entry = EntryOf(directory, i, icon);
    if (entry.id == id) size = entry.bytes;
  }
  BYTE *data = (BYTE *)ResourceBytes(instance, MAKEINTRESOURCEW(id), icon ? RT_ICON : RT_CURSOR);
  if (data == NULL) return NULL;
  return CreateIconFromResourceEx(data, size, icon, IconVersion, width, height, flags);
}

/* A name of 8-bit text as the wide name the resource lookups take. */
typedef struct {
  WCHAR text[256];
  LPCWSTR name;
} WideName;

static BOOL WidenName(LPCSTR name, WideName *out) {
  if (IsIntResource(name)) {
    out->name = (LPCWSTR)name;
    return TRUE;
  }
  out->name = out->text;
  return MultiByteToWideChar(CP_ACP, 0, name, -1, out->text, 256) != 0;
}

HICON WINAPI LoadIconW(HINSTANCE instance, LPCWSTR name) {
  if (instance == NULL) return IsIntResource(name) ? TarnStockIcon((int)(ULONG_PTR)name) : NULL;
  return LoadGroupImage(instance, name, TRUE, 0, 0, LR_DEFAULTSIZE | LR_SHARED);
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
  WideName wide;
  return WidenName(name, &wide) ? LoadIconW(instance, wide.name) : NULL;
}

HCURSOR WINAPI LoadCursorW(HINSTANCE instance, LPCWSTR name) {
  if (instance == NULL) return IsIntResource(name) ? TarnStockCursor((int)(ULONG_PTR)name) : NULL;
  return LoadGroupImage(instance, name, FALSE, 0, 0, LR_DEFAULTSIZE | LR_SHARED);
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
  WideName wide;
  return WidenName(name, &wide) ? LoadCursorW(instance, wide.name) : NULL;
}

/* An RT_BITMAP resource is a DIB without its file header: the header, the
   palette (or the three masks) and the rows. */
static HBITMAP LoadBitmapResource(HINSTANCE instance, LPCWSTR name) {
  const BITMAPINFO *info = (const BITMAPINFO *)ResourceBytes(instance, name, RT_BITMAP);
  if (info == NULL) return NULL;
  const BITMAPINFOHEADER *header = &info->bmiHeader;
  DWORD colours = header->biClrUsed;
  if (colours == 0 && header->biBitCount <= 8) colours = 1u << header->biBitCount;
  if (header->biCompression == BI_BITFIELDS && header->biSize == sizeof(BITMAPINFOHEADER)) colours = 3;
  const BYTE *bits = (const BYTE *)info + header->biSize + colours * sizeof(RGBQUAD);
  return CreateDIBitmap(NULL, header, CBM_INIT, bits, info, DIB_RGB_COLORS);
}

/* The system's OBM_ bitmaps are not there: a null instance finds nothing. */
HBITMAP WINAPI LoadBitmapW(HINSTANCE instance, LPCWSTR name) {
  return instance == NULL ? NULL : LoadBitmapResource(instance, name);
}

HBITMAP WINAPI LoadBitmapA(HINSTANCE instance, LPCSTR name) {
  WideName wide;
  return WidenName(name, &wide) ? LoadBitmapW(instance, wide.name) : NULL;
}

/* A copy of `bitmap` at width x height, each pixel the one under its centre. */
static HBITMAP Resized(HBITMAP bitmap, int width, int height) {
  BITMAP info;
  if (GetObjectW(bitmap, sizeof(info), &info) == 0) return bitmap;
  if ((width == 0 || width == info.bmWidth) && (height == 0 || height == info.bmHeight)) return bitmap;
  if (width == 0) width = info.bmWidth;
  if (height == 0) height = info.bmHeight;
  HDC from = CreateCompatibleDC(NULL);
  HDC to = CreateCompatibleDC(NULL);
  HBITMAP sized = CreateCompatibleBitmap(from, width, height);
  HGDIOBJ oldFrom = SelectObject(from, bitmap);
  HGDIOBJ oldTo = SelectObject(to, sized);
  SetStretchBltMode(to, COLORONCOLOR);
  StretchBlt(to, 0, 0, width, height, from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
  SelectObject(from, oldFrom);
  SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);
  DeleteObject(bitmap);
  return sized;
}

/* Images from the program's resources or the system's; files are not read
   (LR_LOADFROMFILE finds nothing). */
HANDLE WINAPI LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags) {
  if (flags & LR_LOADFROMFILE) return NULL;
  if (type == IMAGE_BITMAP) {
    HBITMAP bitmap = LoadBitmapW(instance, name);
    return bitmap == NULL ? NULL : Resized(bitmap, width, height);
  }
  if (type != IMAGE_ICON && type != IMAGE_CURSOR) return NULL;
  const BOOL icon = type == IMAGE_ICON;
  if (instance == NULL) {
    if (!IsIntResource(name)) return NULL;
    return icon ? TarnStockIcon((int)(ULONG_PTR)name) : TarnStockCursor((int)(ULONG_PTR)name);
  }
  return LoadGroupImage(instance, name, icon, width, height, flags);
}

HANDLE WINAPI LoadImageA(HINSTANCE instance, LPCSTR name, UINT type, int width, int height, UINT flags) {
  WideName wide;
  return WidenName(name, &wide) ? LoadImageW(instance, wide.name, type, width, height, flags) : NULL;
}

BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon) {
  return DrawIconEx(dc, x, y, icon, 0, 0, 0, NULL, DI_NORMAL | DI_DEFAULTSIZE);
}

/* Nothing shows a cursor on a stylus screen; the handle is kept so that
   each call answers the one before it, as a program expects. */
static HCURSOR Current;

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
  HCURSOR previous = Current;
  Current = cursor;
  return previous;
}

HCURSOR WINAPI GetCursor(void) { return Current; }
