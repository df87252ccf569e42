// The handle table of DCs and GDI objects, the stock objects, and the
// surface behind each DC.
#include <map>
#include <utility>

#include "platform/device/display.h"
#include "platform/gdi/state.h"

namespace {

constexpr uint32_t FirstHandle = 0x01000000;
// Below SYS_COLOR_INDEX_FLAG, so no handle is ever read as a system colour.
constexpr uint32_t LastHandle = 0x3FFFFFFC;
constexpr uint32_t HandleStep = 4;

struct StockBrushRow {
  int index;
  COLORREF color;
  bool hollow;
};
// clang-format off
constexpr StockBrushRow StockBrushes[] = {
    /* 0 */ {WHITE_BRUSH, RGB(255, 255, 255), false},
    /* 1 */ {LTGRAY_BRUSH, RGB(192, 192, 192), false},
    /* 2 */ {GRAY_BRUSH, RGB(128, 128, 128), false},
    /* 3 */ {DKGRAY_BRUSH, RGB(64, 64, 64), false},
    /* 4 */ {BLACK_BRUSH, RGB(0, 0, 0), false},
    /* 5 */ {NULL_BRUSH, RGB(0, 0, 0), true},
};
// clang-format on

struct StockPenRow {
  int index;
  int style;
  COLORREF color;
};
// clang-format off
constexpr StockPenRow StockPens[] = {
    /* 6 */ {WHITE_PEN, PS_SOLID, RGB(255, 255, 255)},
    /* 7 */ {BLACK_PEN, PS_SOLID, RGB(0, 0, 0)},
    /* 8 */ {NULL_PEN, PS_NULL, RGB(0, 0, 0)},
};
// clang-format on

// Sized for a 240x320 screen at 96 dpi.
struct StockFontRow {
  int index;
  LONG height;
  LONG weight;
  BYTE pitchAndFamily;
  const char16_t* face;
};
// clang-format off
constexpr StockFontRow StockFonts[] = {
    /* 10 */ {OEM_FIXED_FONT, -12, FW_NORMAL, FIXED_PITCH | FF_MODERN, u"Courier New"},
    /* 11 */ {ANSI_FIXED_FONT, -12, FW_NORMAL, FIXED_PITCH | FF_MODERN, u"Courier New"},
    /* 12 */ {ANSI_VAR_FONT, -12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, u"Tahoma"},
    /* 13 */ {SYSTEM_FONT, -12, FW_BOLD, VARIABLE_PITCH | FF_SWISS, u"System"},
    /* 14 */ {DEVICE_DEFAULT_FONT, -12, FW_BOLD, VARIABLE_PITCH | FF_SWISS, u"System"},
    /* 16 */ {SYSTEM_FIXED_FONT, -12, FW_NORMAL, FIXED_PITCH | FF_MODERN, u"Courier New"},
    /* 17 */ {DEFAULT_GUI_FONT, -11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, u"Tahoma"},
};
// clang-format on

constexpr int StockSlots = DEFAULT_GUI_FONT + 1;

struct GdiTable {
  std::map<uint32_t, GdiObject> objects;
  std::map<uint32_t, DeviceContext> dcs;
  uint32_t next = FirstHandle;
  HGDIOBJ stock[StockSlots] = {};
  HGDIOBJ defaultBitmap = nullptr;
};

uint32_t ValueOf(const void* handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }
void* HandleOf(uint32_t value) { return reinterpret_cast<void*>(static_cast<uintptr_t>(value)); }

// A value that neither map holds, or 0 when every value is taken.
uint32_t NextFreeValue(GdiTable& table) {
  constexpr uint32_t Values = (LastHandle - FirstHandle) / HandleStep + 1;
  for (uint32_t tries = 0; tries < Values; ++tries) {
    const uint32_t value = table.next;
    table.next = value >= LastHandle ? FirstHandle : value + HandleStep;
    if (!table.objects.contains(value) && !table.dcs.contains(value)) return value;
  }
  return 0;
}

GdiObject StockRecord(GdiKind kind) {
  GdiObject object{};
  object.kind = kind;
  object.stock = true;
  return object;
}

HGDIOBJ AddStock(GdiTable& table, GdiObject object) {
  const uint32_t value = NextFreeValue(table);
  table.objects.emplace(value, std::move(object));
  return HandleOf(value);
}

void MakeStockObjects(GdiTable& table) {
  for (const StockBrushRow& row : StockBrushes) {
    GdiObject brush = StockRecord(GdiKind::Brush);
    brush.brush = SolidBrushData(row.color);
    if (row.hollow) {
      brush.brush.hollow = true;
      brush.brush.logStyle = BS_HOLLOW;
    }
    table.stock[row.index] = AddStock(table, brush);
  }
  for (const StockPenRow& row : StockPens) {
    GdiObject pen = StockRecord(GdiKind::Pen);
    pen.pen = SimplePen(row.style, 1, row.color);
    table.stock[row.index] = AddStock(table, pen);
  }
  for (const StockFontRow& row : StockFonts) {
    GdiObject font = StockRecord(GdiKind::Font);
    font.font.lfHeight = row.height;
    font.font.lfWeight = row.weight;
    font.font.lfPitchAndFamily = row.pitchAndFamily;
    for (size_t i = 0; row.face[i] != 0 && i + 1 < LF_FACESIZE; ++i) font.font.lfFaceName[i] = row.face[i];
    table.stock[row.index] = AddStock(table, font);
  }
  table.stock[DEFAULT_PALETTE] = AddStock(table, StockRecord(GdiKind::Palette));
  GdiObject bitmap = StockRecord(GdiKind::Bitmap);
  bitmap.bitmap.width = 1;
  bitmap.bitmap.height = 1;
  bitmap.bitmap.pixels.assign(1, 0);
  bitmap.bitmap.bitsPixel = 1;
  table.defaultBitmap = AddStock(table, std::move(bitmap));
}

GdiTable& Table() {
  static GdiTable table;
  static bool made = false;
  if (!made) {
    made = true;
    MakeStockObjects(table);
  }
  return table;
}

}  // namespace

HGDIOBJ AddObject(GdiObject object) {
  GdiTable& table = Table();
  const uint32_t value = NextFreeValue(table);
  if (value == 0) return nullptr;
  object.stock = false;
  object.selections = 0;
  table.objects.emplace(value, std::move(object));
  return HandleOf(value);
}

HGDIOBJ AddNewObject(GdiObject object) {
  HGDIOBJ handle = AddObject(std::move(object));
  if (handle == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return handle;
}

HDC AddDc(const DeviceContext& dc) {
  GdiTable& table = Table();
  const uint32_t value = NextFreeValue(table);
  if (value == 0) return nullptr;
  table.dcs.emplace(value, dc);
  return HandleOf(value);
}

void RemoveObject(HGDIOBJ object) { Table().objects.erase(ValueOf(object)); }
void RemoveDc(HDC dc) { Table().dcs.erase(ValueOf(dc)); }

DeviceContext* FindDc(HDC dc) {
  auto& dcs = Table().dcs;
  auto it = dcs.find(ValueOf(dc));
  if (it == dcs.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return &it->second;
}

DeviceContext* FindDcQuietly(HDC dc) {
  auto& dcs = Table().dcs;
  auto it = dcs.find(ValueOf(dc));
  return it == dcs.end() ? nullptr : &it->second;
}

GdiObject* FindObject(HGDIOBJ object) {
  auto& objects = Table().objects;
  auto it = objects.find(ValueOf(object));
  if (it == objects.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return &it->second;
}

GdiObject* FindObjectQuietly(HGDIOBJ object) {
  auto& objects = Table().objects;
  auto it = objects.find(ValueOf(object));
  return it == objects.end() ? nullptr : &it->second;
}

GdiObject* FindObjectOfKind(HGDIOBJ object, GdiKind kind) {
  GdiObject* found = FindObject(object);
  if (found != nullptr && found->kind != kind) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return found;
}

HGDIOBJ StockObject(int index) {
  if (index < 0 || index >= StockSlots) return nullptr;
  return Table().stock[index];
}

HGDIOBJ DefaultBitmap() { return Table().defaultBitmap; }

HGDIOBJ GetStockObject(int index) {
  HGDIOBJ object = StockObject(index);
  if (object == nullptr) SetLastError(ERROR_INVALID_PARAMETER);
  return object;
}

// A DC's selections are always live objects of their kind: SelectObject
// checks them and DeleteObject refuses selected ones.
const PenData& SelectedPen(const DeviceContext& dc) { return Table().objects.at(ValueOf(dc.pen)).pen; }
const BrushData& SelectedBrush(const DeviceContext& dc) { return Table().objects.at(ValueOf(dc.brush)).brush; }
const LOGFONTW& SelectedFont(const DeviceContext& dc) { return Table().objects.at(ValueOf(dc.font)).font; }

Surface SurfaceOf(const DeviceContext& dc) {
  if (dc.kind == DcKind::Window) {
    Framebuffer& screen = Display();
    return Surface{screen.pixels, screen.width, screen.height, screen.width, false};
  }
  BitmapData& bitmap = Table().objects.at(ValueOf(dc.bitmap)).bitmap;
  return SurfaceOfBitmap(bitmap);
}

Surface SurfaceOfBitmap(BitmapData& bitmap) {
  if (IsSyncedDibSection(bitmap)) {
    PullDibSection(bitmap);
    bitmap.drawnSinceFlush = true;
  }
  if (bitmap.dibBits != nullptr && !IsSyncedDibSection(bitmap)) {
    // The guest's rows: bottom-up unless the height is negative.
    const int64_t stride = bitmap.width;
    uint32_t* bits = reinterpret_cast<uint32_t*>(bitmap.dibBits);
    if (bitmap.dibHeader.biHeight < 0) return Surface{bits, bitmap.width, bitmap.height, stride, false};
    return Surface{bits + (bitmap.height - 1) * stride, bitmap.width, bitmap.height, -stride, false};
  }
  // A 1-bit DIB section has a colour table of its own: not monochrome.
  const bool monochrome = bitmap.bitsPixel == 1 && bitmap.dibBits == nullptr;
  return Surface{bitmap.pixels.data(), bitmap.width, bitmap.height, bitmap.width, monochrome};
}

PenData SimplePen(int style, int width, COLORREF color) {
  PenData pen{};
  pen.style = style;
  pen.width = width;
  pen.pixel = PixelFromColor(color);
  pen.logStyle = static_cast<DWORD>(style);
  pen.logWidth = static_cast<DWORD>(width);
  pen.color = color & PixelMask;
  return pen;
}

BrushData SolidBrushData(COLORREF color) {
  BrushData brush{};
  brush.pixel = PixelFromColor(color);
  brush.logStyle = BS_SOLID;
  brush.color = color & PixelMask;
  return brush;
}

RECT DrawableArea(const DeviceContext& dc, const Surface& surface) {
  RECT area{0, 0, surface.width, surface.height};
  if (dc.clip.left > area.left) area.left = dc.clip.left;
  if (dc.clip.top > area.top) area.top = dc.clip.top;
  if (dc.clip.right < area.right) area.right = dc.clip.right;
  if (dc.clip.bottom < area.bottom) area.bottom = dc.clip.bottom;
  if (area.right < area.left) area.right = area.left;
  if (area.bottom < area.top) area.bottom = area.top;
  return area;
}

PixelBox ClipBox(int64_t left, int64_t top, int64_t right, int64_t bottom, const RECT& area) {
  PixelBox box{area.left, area.top, area.right, area.bottom};
  if (left > box.left) box.left = static_cast<int>(left < box.right ? left : box.right);
  if (top > box.top) box.top = static_cast<int>(top < box.bottom ? top : box.bottom);
  if (right < box.right) box.right = static_cast<int>(right > box.left ? right : box.left);
  if (bottom < box.bottom) box.bottom = static_cast<int>(bottom > box.top ? bottom : box.top);
  return box;
}
