// ExtCreatePen: cosmetic pens of every style, geometric pens solid or of a
// user style.
#include <utility>

#include "platform/gdi/state.h"

namespace {

// A user style longer than this is far beyond any dash a program draws.
constexpr uint64_t MaxDashPeriod = 4096;
constexpr DWORD MaxPenWidth = 32767;

HPEN Refuse(DWORD error) {
  SetLastError(error);
  return nullptr;
}

// The dashes of a user style: dash, gap, dash, ... in pixels.
bool UserDashes(DWORD count, const DWORD* styles, std::vector<uint8_t>& dashes) {
  if (count == 0 || count > 16 || styles == nullptr) return false;
  uint64_t period = 0;
  for (DWORD i = 0; i < count; ++i) period += styles[i];
  if (period == 0 || period > MaxDashPeriod) return false;
  for (DWORD i = 0; i < count; ++i) dashes.insert(dashes.end(), styles[i], i % 2 == 0 ? 1 : 0);
  return true;
}

}  // namespace

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles) {
  if (brush == nullptr) return Refuse(ERROR_INVALID_PARAMETER);
  const DWORD type = style & PS_TYPE_MASK;
  const DWORD kind = style & PS_STYLE_MASK;
  if ((type != PS_COSMETIC && type != PS_GEOMETRIC) || kind > PS_ALTERNATE ||
      (style & ~(PS_TYPE_MASK | PS_STYLE_MASK | PS_ENDCAP_MASK | PS_JOIN_MASK)) != 0) {
    return Refuse(ERROR_INVALID_PARAMETER);
  }
  if ((kind == PS_USERSTYLE) != (styleCount != 0)) return Refuse(ERROR_INVALID_PARAMETER);
  if (type == PS_COSMETIC && (width != 1 || brush->lbStyle != BS_SOLID)) return Refuse(ERROR_INVALID_PARAMETER);
  if (type == PS_GEOMETRIC && kind == PS_ALTERNATE) return Refuse(ERROR_INVALID_PARAMETER);
  if (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL) return Refuse(ERROR_NOT_SUPPORTED);
  const bool dashed = kind >= PS_DASH && kind <= PS_DASHDOTDOT;
  // Wide geometric dashes of the built-in styles have no documented
  // lengths; a user style gives its own.
  if (type == PS_GEOMETRIC && width > 1 && dashed) return Refuse(ERROR_NOT_SUPPORTED);

  const bool hollow = brush->lbStyle == BS_NULL || kind == PS_NULL;
  const int drawWidth = static_cast<int>(width < 1 ? 1 : width > MaxPenWidth ? MaxPenWidth : width);
  int drawStyle = hollow ? PS_NULL : kind == PS_USERSTYLE || kind == PS_ALTERNATE ? PS_SOLID : static_cast<int>(kind);
  GdiObject pen{};
  pen.kind = GdiKind::Pen;
  pen.pen = SimplePen(drawStyle, drawWidth, brush->lbColor);
  if (!hollow && kind == PS_ALTERNATE) pen.pen.dashes = {1, 0};
  if (kind == PS_USERSTYLE) {
    if (!UserDashes(styleCount, styles, pen.pen.dashes)) return Refuse(ERROR_INVALID_PARAMETER);
    pen.pen.userStyle.assign(styles, styles + styleCount);
    if (hollow) pen.pen.dashes.clear();
  }
  pen.pen.extended = true;
  pen.pen.logStyle = style;
  pen.pen.logWidth = width;
  pen.pen.brushStyle = brush->lbStyle;
  return AddNewObject(std::move(pen));
}
