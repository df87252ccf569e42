// Device contexts: the screen's for windows, memory DCs with a bitmap, and
// what is selected into them.
#include "platform/gdi/device_context.h"
#include "platform/gdi/state.h"

namespace {

DeviceContext NewDc(DcKind kind, POINT origin, RECT clip) {
  DeviceContext dc{};
  dc.kind = kind;
  dc.origin = origin;
  dc.clip = clip;
  dc.systemClip = clip;
  dc.stretchMode = BLACKONWHITE;
  dc.pen = StockObject(BLACK_PEN);
  dc.brush = StockObject(WHITE_BRUSH);
  dc.font = StockObject(SYSTEM_FONT);
  dc.bitmap = kind == DcKind::Memory ? DefaultBitmap() : nullptr;
  dc.textColor = RGB(0, 0, 0);
  dc.bkColor = RGB(255, 255, 255);
  dc.bkMode = OPAQUE;
  dc.textAlign = TA_LEFT | TA_TOP;
  dc.rop2 = R2_COPYPEN;
  return dc;
}

HDC AddWithSelections(const DeviceContext& dc) {
  HDC handle = AddDc(dc);
  if (handle == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  for (HGDIOBJ object : {dc.pen, dc.brush, dc.font, dc.bitmap}) {
    if (object != nullptr) ++FindObject(object)->selections;
  }
  return handle;
}

void ReleaseSelections(const DeviceContext& dc) {
  for (const DeviceContext& state : dc.saved) ReleaseSelections(state);
  for (HGDIOBJ object : {dc.pen, dc.brush, dc.font, dc.bitmap}) {
    if (object == nullptr) continue;
    GdiObject* selected = FindObject(object);
    --selected->selections;
    if (selected->kind == GdiKind::Bitmap) selected->bitmap.selectedInto = nullptr;
  }
}

}  // namespace

HDC CreateWindowDC(POINT origin, RECT clip) { return AddWithSelections(NewDc(DcKind::Window, origin, clip)); }

void DestroyWindowDC(HDC dc) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr || found->kind != DcKind::Window) return;
  ReleaseSelections(*found);
  RemoveDc(dc);
}

HDC CreateCompatibleDC(HDC dc) {
  if (dc != nullptr && FindDc(dc) == nullptr) return nullptr;
  // The clip is the whole bitmap, whichever is selected.
  const RECT everything{0, 0, 0x7FFFFFFF, 0x7FFFFFFF};
  return AddWithSelections(NewDc(DcKind::Memory, POINT{0, 0}, everything));
}

BOOL DeleteDC(HDC dc) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return FALSE;
  if (found->kind != DcKind::Memory) {
    // The window system owns it and would otherwise release it twice.
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  ReleaseSelections(*found);
  RemoveDc(dc);
  return TRUE;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* target = FindDc(dc);
  if (target == nullptr) return nullptr;
  GdiObject* chosen = FindObject(object);
  if (chosen == nullptr) return nullptr;
  HGDIOBJ* slot = nullptr;
  // clang-format off
  switch (chosen->kind) {
    case GdiKind::Pen: slot = &target->pen; break;
    case GdiKind::Brush: slot = &target->brush; break;
    case GdiKind::Font: slot = &target->font; break;
    case GdiKind::Bitmap:
      if (target->kind != DcKind::Memory) break;
      // One DC at a time may draw into a bitmap; stock bitmaps are shared.
      if (!chosen->stock && chosen->bitmap.selectedInto != nullptr && chosen->bitmap.selectedInto != dc) break;
      slot = &target->bitmap;
      break;
    case GdiKind::Palette: break;  // palettes go through SelectPalette
    case GdiKind::Region: {
      // Selecting a region is SelectClipRgn, and answers the clip's kind.
      const int kind = SelectClipRgn(dc, object);
      return kind == RGN_ERROR ? nullptr : reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(kind));
    }
    case GdiKind::Icon: break;  // not a GDI object
  }
  // clang-format on
  if (slot == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HGDIOBJ previous = *slot;
  if (previous == object) return previous;
  GdiObject* old = FindObject(previous);
  --old->selections;
  if (old->kind == GdiKind::Bitmap) old->bitmap.selectedInto = nullptr;
  ++chosen->selections;
  if (chosen->kind == GdiKind::Bitmap && !chosen->stock) chosen->bitmap.selectedInto = dc;
  *slot = object;
  return previous;
}
