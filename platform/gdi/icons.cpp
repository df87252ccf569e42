// Icons and cursors: made from RT_ICON and RT_CURSOR data, drawn through
// their masks, and the system's own, drawn here with the GDI's own calls.
#include <cstring>
#include <map>
#include <utility>

#include "platform/gdi/clip_pieces.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/raster.h"

namespace {

// What GetSystemMetrics answers for SM_CXICON and SM_CXCURSOR.
constexpr int SystemIconSize = 32;
constexpr DWORD IconVersion = 0x00030000;
constexpr int MaxIconSide = 256;

std::map<const void*, HICON>& SharedIcons() {
  static std::map<const void*, HICON> icons;
  return icons;
}

HICON AddIcon(IconData data) {
  GdiObject icon{};
  icon.kind = GdiKind::Icon;
  icon.icon = std::move(data);
  return AddNewObject(std::move(icon));
}

// The image and mask of a DIB twice as high as the icon: the image's rows
// first, then the 1-bit mask's, both bottom-up.
bool ReadIconDib(const BYTE* data, DWORD size, IconData& icon) {
  if (size < sizeof(BITMAPINFOHEADER)) return false;
  BITMAPINFOHEADER header;
  std::memcpy(&header, data, sizeof(header));
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > size || header.biWidth <= 0 ||
      header.biWidth > MaxIconSide || header.biHeight <= 0 || header.biHeight > 2 * MaxIconSide ||
      header.biHeight % 2 != 0) {
    return false;
  }
  DibFormat format{};
  if (!ReadDibFormat(reinterpret_cast<const BITMAPINFO*>(data), DIB_RGB_COLORS, format)) return false;
  const int64_t width = header.biWidth, height = header.biHeight / 2;
  const int64_t imageStride = DibStride(width, format.bitCount), maskStride = DibStride(width, 1);
  const uint8_t* image = format.bitsAfterHeader;
  const uint8_t* mask = image + imageStride * height;
  if (mask + maskStride * height > data + size) return false;
  icon.width = static_cast<int>(width);
  icon.height = static_cast<int>(height);
  icon.image.resize(static_cast<size_t>(width * height));
  icon.mask.resize(static_cast<size_t>(width * height));
  for (int64_t y = 0; y < height; ++y) {
    const int64_t memoryRow = height - 1 - y;
    for (int64_t x = 0; x < width; ++x) {
      icon.image[static_cast<size_t>(y * width + x)] = ReadDibPixel(format, image + memoryRow * imageStride, x);
      icon.mask[static_cast<size_t>(y * width + x)] = mask[memoryRow * maskStride + (x >> 3)] >> (7 - (x & 7)) & 1;
    }
  }
  return true;
}

// ---- The system's icons and cursors -----------------------------------------

enum class Look : uint8_t { Window, Disc, Triangle, Squares, Shield, Arrow, UpArrow, IBeam, Cross, Hourglass, No };

struct StockRow {
  int id;
  bool isIcon;
  Look look;
  COLORREF color;
  const char16_t* mark;  // a character drawn on top, or null
  POINT hotspot;
};
// clang-format off
constexpr StockRow Stock[] = {
    /* IDI_APPLICATION */ {32512, true, Look::Window, RGB(0, 0, 128), nullptr, {0, 0}},
    /* IDI_HAND        */ {32513, true, Look::Disc, RGB(255, 0, 0), u"X", {0, 0}},
    /* IDI_QUESTION    */ {32514, true, Look::Disc, RGB(0, 0, 255), u"?", {0, 0}},
    /* IDI_EXCLAMATION */ {32515, true, Look::Triangle, RGB(255, 255, 0), u"!", {0, 0}},
    /* IDI_ASTERISK    */ {32516, true, Look::Disc, RGB(0, 0, 255), u"i", {0, 0}},
    /* IDI_WINLOGO     */ {32517, true, Look::Squares, RGB(0, 0, 0), nullptr, {0, 0}},
    /* IDI_SHIELD      */ {32518, true, Look::Shield, RGB(0, 0, 255), nullptr, {0, 0}},
    /* IDC_ARROW       */ {32512, false, Look::Arrow, 0, nullptr, {0, 0}},
    /* IDC_IBEAM       */ {32513, false, Look::IBeam, 0, nullptr, {8, 8}},
    /* IDC_WAIT        */ {32514, false, Look::Hourglass, 0, nullptr, {8, 8}},
    /* IDC_CROSS       */ {32515, false, Look::Cross, 0, nullptr, {8, 8}},
    /* IDC_UPARROW     */ {32516, false, Look::UpArrow, 0, nullptr, {8, 0}},
    /* IDC_SIZE        */ {32640, false, Look::Cross, 0, nullptr, {8, 8}},
    /* IDC_ICON        */ {32641, false, Look::Arrow, 0, nullptr, {0, 0}},
    /* IDC_SIZENWSE    */ {32642, false, Look::Cross, 0, nullptr, {8, 8}},
    /* IDC_SIZENESW    */ {32643, false, Look::Cross, 0, nullptr, {8, 8}},
    /* IDC_SIZEWE      */ {32644, false, Look::Cross, 0, nullptr, {8, 8}},
    /* IDC_SIZENS      */ {32645, false, Look::Cross, 0, nullptr, {8, 8}},
    /* IDC_SIZEALL     */ {32646, false, Look::Cross, 0, nullptr, {8, 8}},
    /* IDC_NO          */ {32648, false, Look::No, RGB(255, 0, 0), nullptr, {8, 8}},
    /* IDC_HAND        */ {32649, false, Look::Arrow, 0, nullptr, {0, 0}},
    /* IDC_APPSTARTING */ {32650, false, Look::Arrow, 0, nullptr, {0, 0}},
    /* IDC_HELP        */ {32651, false, Look::Arrow, 0, nullptr, {0, 0}},
};
// clang-format on

// Pixels left in this colour show the screen through.
constexpr COLORREF Clear = RGB(255, 0, 255);

void Shape(HDC dc, const StockRow& row) {
  HBRUSH fill = CreateSolidBrush(row.color);
  HGDIOBJ oldBrush = SelectObject(dc, fill);
  switch (row.look) {
    case Look::Window: {
      SelectObject(dc, GetStockObject(WHITE_BRUSH));
      Rectangle(dc, 2, 4, 30, 28);
      const RECT bar{3, 5, 29, 10};
      FillRect(dc, &bar, fill);
      break;
    }
    case Look::Disc: Ellipse(dc, 1, 1, 31, 31); break;
    case Look::Triangle: {
      const POINT corners[] = {{16, 1}, {31, 29}, {1, 29}};
      Polygon(dc, corners, 3);
      break;
    }
    case Look::Squares: {
      const COLORREF colors[] = {RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
      for (int i = 0; i < 4; ++i) {
        const RECT square{2 + 15 * (i % 2), 2 + 15 * (i / 2), 15 + 15 * (i % 2), 15 + 15 * (i / 2)};
        HBRUSH brush = CreateSolidBrush(colors[i]);
        FillRect(dc, &square, brush);
        DeleteObject(brush);
      }
      break;
    }
    case Look::Shield: {
      const POINT corners[] = {{16, 1}, {29, 5}, {27, 20}, {16, 30}, {5, 20}, {3, 5}};
      Polygon(dc, corners, 6);
      break;
    }
    case Look::Arrow:
    case Look::UpArrow: {
      SelectObject(dc, GetStockObject(WHITE_BRUSH));
      const POINT arrow[] = {{0, 0}, {0, 16}, {4, 12}, {7, 19}, {9, 18}, {6, 11}, {11, 11}};
      const POINT up[] = {{8, 0}, {16, 8}, {11, 8}, {11, 20}, {5, 20}, {5, 8}, {0, 8}};
      Polygon(dc, row.look == Look::Arrow ? arrow : up, 7);
      break;
    }
    case Look::IBeam:
    case Look::Cross: {
      const POINT lines[][2] = {{{8, 0}, {8, 17}}, {{0, 8}, {17, 8}}, {{5, 0}, {12, 0}}, {{5, 16}, {12, 16}}};
      // An I-beam is the upright and both serifs, a cross both strokes.
      const int beam[] = {0, 2, 3}, cross[] = {0, 1};
      const bool isBeam = row.look == Look::IBeam;
      for (int i = 0; i < (isBeam ? 3 : 2); ++i) {
        const POINT* line = lines[isBeam ? beam[i] : cross[i]];
        MoveToEx(dc, line[0].x, line[0].y, nullptr);
        LineTo(dc, line[1].x, line[1].y);
      }
      break;
    }
    case Look::Hourglass: {
      SelectObject(dc, GetStockObject(WHITE_BRUSH));
      const POINT glass[] = {{2, 0}, {14, 0}, {8, 8}, {14, 16}, {2, 16}, {8, 8}};
      Polygon(dc, glass, 6);
      break;
    }
    case Look::No: {
      HPEN red = CreatePen(PS_SOLID, 3, row.color);
      HGDIOBJ oldPen = SelectObject(dc, red);
      SelectObject(dc, GetStockObject(NULL_BRUSH));
      Ellipse(dc, 0, 0, 17, 17);
      MoveToEx(dc, 3, 3, nullptr);
      LineTo(dc, 14, 14);
      SelectObject(dc, oldPen);
      DeleteObject(red);
      break;
    }
  }
  if (row.mark != nullptr) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, row.look == Look::Triangle ? RGB(0, 0, 0) : RGB(255, 255, 255));
    LOGFONTW font{};
    font.lfHeight = -20;
    font.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectW(&font);
    HGDIOBJ oldFont = SelectObject(dc, bold);
    SetTextAlign(dc, TA_CENTER | TA_TOP);
    ExtTextOutW(dc, 16, row.look == Look::Triangle ? 8 : 5, 0, nullptr, row.mark, 1, nullptr);
    SelectObject(dc, oldFont);
    DeleteObject(bold);
  }
  SelectObject(dc, oldBrush);
  DeleteObject(fill);
}

HICON MakeStock(const StockRow& row) {
  static std::map<const StockRow*, HICON> made;
  if (auto it = made.find(&row); it != made.end()) return it->second;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP canvas = CreateCompatibleBitmap(dc, SystemIconSize, SystemIconSize);
  HGDIOBJ old = SelectObject(dc, canvas);
  HBRUSH clear = CreateSolidBrush(Clear);
  const RECT all{0, 0, SystemIconSize, SystemIconSize};
  FillRect(dc, &all, clear);
  DeleteObject(clear);
  Shape(dc, row);
  IconData icon{};
  icon.isIcon = row.isIcon;
  icon.shared = true;
  icon.width = icon.height = SystemIconSize;
  icon.hotspot = row.isIcon ? POINT{SystemIconSize / 2, SystemIconSize / 2} : row.hotspot;
  for (int y = 0; y < SystemIconSize; ++y) {
    for (int x = 0; x < SystemIconSize; ++x) {
      const COLORREF color = GetPixel(dc, x, y);
      icon.image.push_back(color == Clear ? 0 : PixelFromColor(color));
      icon.mask.push_back(color == Clear ? 1 : 0);
    }
  }
  SelectObject(dc, old);
  DeleteObject(canvas);
  DeleteDC(dc);
  HICON handle = AddIcon(std::move(icon));
  if (handle != nullptr) made.emplace(&row, handle);
  return handle;
}

HICON FindStock(int id, bool isIcon) {
  for (const StockRow& row : Stock) {
    if (row.id == id && row.isIcon == isIcon) return MakeStock(row);
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

}  // namespace

HICON CreateIconFromResourceEx(const BYTE* data, DWORD size, BOOL icon, DWORD version, int width, int height,
                               UINT flags) {
  (void)width, (void)height;
  if (data == nullptr || version != IconVersion) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const bool shared = (flags & LR_SHARED) != 0;
  if (shared) {
    if (auto it = SharedIcons().find(data); it != SharedIcons().end()) return it->second;
  }
  IconData made{};
  made.isIcon = icon != FALSE;
  made.shared = shared;
  made.resource = data;
  const BYTE* dib = data;
  DWORD dibSize = size;
  if (!made.isIcon) {
    if (size < 4) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
    made.hotspot = POINT{data[0] | data[1] << 8, data[2] | data[3] << 8};
    dib += 4;
    dibSize -= 4;
  }
  if (!ReadIconDib(dib, dibSize, made)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (made.isIcon) made.hotspot = POINT{made.width / 2, made.height / 2};
  HICON handle = AddIcon(std::move(made));
  if (handle != nullptr && shared) SharedIcons().emplace(data, handle);
  return handle;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFree, UINT flags) {
  (void)step, (void)flickerFree;
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return FALSE;
  GdiObject* object = FindObjectOfKind(icon, GdiKind::Icon);
  if (object == nullptr) return FALSE;
  const IconData& data = object->icon;
  if (width == 0) width = (flags & DI_DEFAULTSIZE) ? SystemIconSize : data.width;
  if (height == 0) height = (flags & DI_DEFAULTSIZE) ? SystemIconSize : data.height;
  if (width < 0 || height < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const Surface surface = SurfaceOf(*found);
  const ClipKeeper kept(*found, surface);
  const DevicePoint to = ToDevice(*found, x, y);
  const PixelBox box = ClipBox(to.x, to.y, to.x + width, to.y + height, DrawableArea(*found, surface));
  const bool useMask = (flags & DI_MASK) != 0, useImage = (flags & DI_IMAGE) != 0;
  for (int py = box.top; py < box.bottom; ++py) {
    const int64_t iy = (2 * (py - to.y) + 1) * data.height / (2 * int64_t{height});
    uint32_t* row = surface.Row(py);
    for (int px = box.left; px < box.right; ++px) {
      const int64_t ix = (2 * (px - to.x) + 1) * data.width / (2 * int64_t{width});
      const size_t at = static_cast<size_t>(iy * data.width + ix);
      uint32_t pixel = row[px] & PixelMask;
      if (useMask) pixel &= data.mask[at] ? 0xFFFFFF : 0;
      if (useImage) pixel = useMask ? pixel ^ data.image[at] : data.image[at];
      row[px] = surface.monochrome ? MonoPixel(pixel) : pixel;
    }
  }
  return TRUE;
}

BOOL DestroyIcon(HICON icon) {
  GdiObject* found = FindObjectOfKind(icon, GdiKind::Icon);
  if (found == nullptr) return FALSE;
  if (found->icon.shared) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RemoveObject(icon);
  return TRUE;
}

HICON StockIcon(int id) { return FindStock(id, true); }
HCURSOR StockCursor(int id) { return FindStock(id, false); }
