// ExtTextOutW, the text measures and the run of glyphs behind them.
#include "platform/gdi/text.h"

#include "platform/gdi/clip_pieces.h"
#include "platform/gdi/raster.h"

namespace {

// Where the alignment puts the cells' left edge and top.
void AlignRun(UINT align, const ResolvedFont& font, int64_t width, int64_t& x, int64_t& y) {
  if ((align & TA_CENTER) == TA_CENTER) {
    x -= width / 2;
  } else if ((align & TA_CENTER) == TA_RIGHT) {
    x -= width;
  }
  if ((align & TA_BASELINE) == TA_BASELINE) {
    y -= font.ascent;
  } else if ((align & TA_BASELINE) == TA_BOTTOM) {
    y -= font.Height();
  }
}

void DrawGlyph(const Surface& surface, const RECT& area, const GlyphImage& glyph, int64_t x, int64_t y,
               uint32_t pixel) {
  const PixelBox box = ClipBox(x, y, x + glyph.width, y + glyph.height, area);
  for (int py = box.top; py < box.bottom; ++py) {
    const int64_t base = (py - y) * glyph.width - x;
    uint32_t* row = surface.Row(py);
    for (int px = box.left; px < box.right; ++px) {
      if (glyph.ink[base + px] != 0) row[px] = pixel;
    }
  }
}

}  // namespace

int64_t TextWidth(const ResolvedFont& font, const WCHAR* text, int count, const int* dx) {
  int64_t width = 0;
  for (int i = 0; i < count; ++i) width += dx != nullptr ? int64_t{dx[i]} : Glyph(font, text[i]).advance;
  return width;
}

RECT IntersectLogical(const DeviceContext& dc, const RECT& area, const RECT& rect) {
  const DevicePoint a = ToDevice(dc, rect.left, rect.top);
  const DevicePoint b = ToDevice(dc, rect.right, rect.bottom);
  const PixelBox box = ClipBox(a.x, a.y, b.x, b.y, area);
  return RECT{box.left, box.top, box.Empty() ? box.left : box.right, box.Empty() ? box.top : box.bottom};
}

void DrawTextRun(const DeviceContext& dc, const Surface& surface, const RECT& area, const ResolvedFont& font,
                 int64_t left, int64_t top, const WCHAR* text, int count, const int* dx, bool opaque) {
  const int64_t width = TextWidth(font, text, count, dx);
  if (opaque)
    FillBox(surface, area, left, top, left + width, top + font.Height(), PixelFromColor(dc.bkColor), R2_COPYPEN);
  const uint32_t ink = PixelFromColor(dc.textColor);
  const int64_t baseline = top + font.ascent;
  if (font.available) {
    int64_t pen = left;
    for (int i = 0; i < count; ++i) {
      // Runs far off the surface are measured, not drawn.
      if (pen > area.right) break;
      const GlyphImage& glyph = Glyph(font, text[i]);
      DrawGlyph(surface, area, glyph, pen + glyph.left, baseline + glyph.top, ink);
      pen += dx != nullptr ? int64_t{dx[i]} : glyph.advance;
    }
  }
  const int64_t thickness = font.emPixels >= 20 ? font.emPixels / 14 + 1 : 1;
  if (font.underline) {
    const int64_t y = baseline + (font.descent + 1) / 2;
    FillBox(surface, area, left, y, left + width, y + thickness, ink, R2_COPYPEN);
  }
  if (font.strikeOut) {
    const int64_t y = baseline - font.emPixels / 3;
    FillBox(surface, area, left, y, left + width, y + thickness, ink, R2_COPYPEN);
  }
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const int* dx) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return FALSE;
  if ((text == nullptr && count > 0) || count > 0x7FFFFFFF) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const Surface surface = SurfaceOf(*found);
  const ClipKeeper kept(*found, surface);
  const RECT drawable = DrawableArea(*found, surface);
  if (rect != nullptr && (options & ETO_OPAQUE) != 0) {
    const RECT box = IntersectLogical(*found, drawable, *rect);
    FillBox(surface, drawable, box.left, box.top, box.right, box.bottom, PixelFromColor(found->bkColor), R2_COPYPEN);
  }
  if (count == 0) return TRUE;
  const RECT area =
      rect != nullptr && (options & ETO_CLIPPED) != 0 ? IntersectLogical(*found, drawable, *rect) : drawable;

  const ResolvedFont font = ResolveFont(SelectedFont(*found));
  const int length = static_cast<int>(count);
  const int64_t width = TextWidth(font, text, length, dx);
  const bool updateCp = (found->textAlign & TA_UPDATECP) != 0;
  int64_t left = updateCp ? found->position.x : x;
  int64_t top = updateCp ? found->position.y : y;
  AlignRun(found->textAlign, font, width, left, top);
  const DevicePoint at = ToDevice(*found, left, top);
  DrawTextRun(*found, surface, area, font, at.x, at.y, text, length, dx, found->bkMode == OPAQUE);
  if (updateCp) {
    // The current position moves past the text, as the alignment says.
    const UINT horizontal = found->textAlign & TA_CENTER;
    const int64_t moved = horizontal == TA_LEFT ? width : horizontal == TA_RIGHT ? -width : 0;
    found->position.x = static_cast<LONG>(ClampCoordinate(found->position.x + moved));
  }
  return TRUE;
}

BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int count, int maxExtent, int* fit, int* extents, SIZE* size) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return FALSE;
  if (count < 0 || (text == nullptr && count > 0) || size == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const ResolvedFont font = ResolveFont(SelectedFont(*found));
  int64_t width = 0;
  int fitting = 0;
  for (int i = 0; i < count; ++i) {
    width += Glyph(font, text[i]).advance;
    const bool fits = maxExtent < 0 || width <= maxExtent;
    if (fits && fitting == i) ++fitting;
    // Extents are given for the characters that fit, or for all of them
    // when no fit was asked for.
    if (extents != nullptr && (fit == nullptr || fitting == i + 1)) {
      extents[i] = static_cast<int>(ClampCoordinate(width));
    }
  }
  if (fit != nullptr) *fit = fitting;
  size->cx = static_cast<LONG>(ClampCoordinate(width));
  size->cy = font.Height();
  return TRUE;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, SIZE* size) {
  return GetTextExtentExPointW(dc, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return FALSE;
  if (metrics == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const ResolvedFont font = ResolveFont(SelectedFont(*found));
  TEXTMETRICW m{};
  m.tmHeight = font.Height();
  m.tmAscent = font.ascent;
  m.tmDescent = font.descent;
  m.tmInternalLeading = font.Height() > font.emPixels ? font.Height() - font.emPixels : 0;
  m.tmAveCharWidth = Glyph(font, u'x').advance;
  for (char16_t c = u' '; c <= u'~'; ++c) {
    if (Glyph(font, c).advance > m.tmMaxCharWidth) m.tmMaxCharWidth = Glyph(font, c).advance;
  }
  m.tmWeight = font.weight;
  m.tmDigitizedAspectX = 96;
  m.tmDigitizedAspectY = 96;
  m.tmFirstChar = u' ';
  m.tmLastChar = 0xFFFC;
  m.tmDefaultChar = u'?';
  m.tmBreakChar = u' ';
  m.tmUnderlined = font.underline;
  m.tmStruckOut = font.strikeOut;
  // The low bit set means a variable pitch (a Windows quirk); 6 is
  // TMPF_VECTOR | TMPF_TRUETYPE.
  m.tmPitchAndFamily = static_cast<BYTE>(font.family | 6 | (font.fixedPitch ? 0 : 1));
  m.tmCharSet = ANSI_CHARSET;
  *metrics = m;
  return TRUE;
}
