// Making and deleting pens, brushes, fonts and bitmaps.
#include <new>
#include <utility>

#include "platform/gdi/state.h"

namespace {

// Bitmaps live in the host's 32-bit address space beside the guest's
// images; a side of 32767 and 64 MiB of pixels are far above what a
// handheld program asks for.
constexpr int MaxBitmapSide = 32767;
constexpr uint64_t MaxBitmapPixels = uint64_t{16} << 20;

GdiObject Record(GdiKind kind) {
  GdiObject object{};
  object.kind = kind;
  return object;
}

}  // namespace

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  GdiObject pen = Record(GdiKind::Pen);
  // A negative width draws as its size; a huge one could not fit any surface.
  int64_t size = width < 0 ? -static_cast<int64_t>(width) : width;
  if (size < 1) size = 1;
  if (size > MaxBitmapSide) size = MaxBitmapSide;
  // Styles are drawn only by one-pixel pens: a wider one is made solid,
  // and says so to GetObject.
  const bool styled = style >= PS_DASH && style <= PS_DASHDOTDOT;
  const int made = styled && size > 1 ? PS_SOLID : style;
  pen.pen = SimplePen(made, static_cast<int>(size), color);
  pen.pen.logStyle = static_cast<DWORD>(made);
  pen.pen.logWidth = static_cast<DWORD>(width < 0 ? 0 : width);
  return AddNewObject(std::move(pen));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  GdiObject brush = Record(GdiKind::Brush);
  brush.brush = SolidBrushData(color);
  return AddNewObject(std::move(brush));
}

HFONT CreateFontIndirectW(const LOGFONTW* logFont) {
  if (logFont == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  GdiObject font = Record(GdiKind::Font);
  font.font = *logFont;
  font.font.lfFaceName[LF_FACESIZE - 1] = 0;  // a face name without its terminator stays inside the record
  return AddNewObject(std::move(font));
}

HBITMAP AddBitmap(int width, int height, int bitsPixel) {
  if (width < 0 || height < 0 || width > MaxBitmapSide || height > MaxBitmapSide ||
      static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > MaxBitmapPixels) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (width == 0 || height == 0) width = height = 1;
  GdiObject bitmap = Record(GdiKind::Bitmap);
  bitmap.bitmap.width = width;
  bitmap.bitmap.height = height;
  bitmap.bitmap.bitsPixel = bitsPixel;
  try {
    bitmap.bitmap.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return AddNewObject(std::move(bitmap));
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (FindDc(dc) == nullptr) return nullptr;
  return AddBitmap(width, height, 32);
}

BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* found = FindObject(object);
  if (found == nullptr) return FALSE;
  if (found->kind == GdiKind::Icon) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (found->stock || found->selections > 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RemoveObject(object);
  return TRUE;
}
