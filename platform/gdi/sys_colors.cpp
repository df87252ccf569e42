// The system colours: the classic grey scheme of the handhelds, and the
// brushes of them that FillRect and GetSysColorBrush use.
#include <iterator>

#include "platform/gdi/state.h"

namespace {

struct SysColorRow {
  int index;
  COLORREF color;
};
// clang-format off
constexpr SysColorRow SysColors[] = {
    /*  0 */ {COLOR_SCROLLBAR, RGB(192, 192, 192)},
    /*  1 */ {COLOR_BACKGROUND, RGB(0, 128, 128)},
    /*  2 */ {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},
    /*  3 */ {COLOR_INACTIVECAPTION, RGB(128, 128, 128)},
    /*  4 */ {COLOR_MENU, RGB(192, 192, 192)},
    /*  5 */ {COLOR_WINDOW, RGB(255, 255, 255)},
    /*  6 */ {COLOR_WINDOWFRAME, RGB(0, 0, 0)},
    /*  7 */ {COLOR_MENUTEXT, RGB(0, 0, 0)},
    /*  8 */ {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
    /*  9 */ {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
    /* 10 */ {COLOR_ACTIVEBORDER, RGB(192, 192, 192)},
    /* 11 */ {COLOR_INACTIVEBORDER, RGB(192, 192, 192)},
    /* 12 */ {COLOR_APPWORKSPACE, RGB(128, 128, 128)},
    /* 13 */ {COLOR_HIGHLIGHT, RGB(0, 0, 128)},
    /* 14 */ {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
    /* 15 */ {COLOR_BTNFACE, RGB(192, 192, 192)},
    /* 16 */ {COLOR_BTNSHADOW, RGB(128, 128, 128)},
    /* 17 */ {COLOR_GRAYTEXT, RGB(128, 128, 128)},
    /* 18 */ {COLOR_BTNTEXT, RGB(0, 0, 0)},
    /* 19 */ {COLOR_INACTIVECAPTIONTEXT, RGB(192, 192, 192)},
    /* 20 */ {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
    /* 21 */ {COLOR_3DDKSHADOW, RGB(0, 0, 0)},
    /* 22 */ {COLOR_3DLIGHT, RGB(192, 192, 192)},
    /* 23 */ {COLOR_INFOTEXT, RGB(0, 0, 0)},
    /* 24 */ {COLOR_INFOBK, RGB(255, 255, 225)},
    /* 25 */ {COLOR_STATIC, RGB(192, 192, 192)},
    /* 26 */ {COLOR_STATICTEXT, RGB(0, 0, 0)},
    /* 27 */ {COLOR_GRADIENTACTIVECAPTION, RGB(16, 132, 208)},
    /* 28 */ {COLOR_GRADIENTINACTIVECAPTION, RGB(181, 181, 181)},
};
// clang-format on
constexpr int SysColorCount = static_cast<int>(std::size(SysColors));
static_assert([] {
  for (int i = 0; i < SysColorCount; ++i) {
    if (SysColors[i].index != i) return false;
  }
  return true;
}());

// The row of an index with or without the CE flag, or -1.
int RowOf(int64_t index) {
  if (index >= SYS_COLOR_INDEX_FLAG) index -= SYS_COLOR_INDEX_FLAG;
  return index >= 0 && index < SysColorCount ? static_cast<int>(index) : -1;
}

HBRUSH BrushOfRow(int row) {
  static HBRUSH brushes[SysColorCount] = {};
  if (brushes[row] == nullptr) {
    GdiObject brush{};
    brush.kind = GdiKind::Brush;
    brush.brush = SolidBrushData(SysColors[row].color);
    brushes[row] = AddObject(brush);
    if (brushes[row] != nullptr) FindObject(brushes[row])->stock = true;
  }
  return brushes[row];
}

}  // namespace

bool SystemColor(int index, COLORREF& color) {
  const int row = RowOf(index);
  if (row < 0) return false;
  color = SysColors[row].color;
  return true;
}

DWORD GetSysColor(int index) {
  COLORREF color = 0;
  return SystemColor(index, color) ? color : 0;
}

HBRUSH GetSysColorBrush(int index) {
  const int row = RowOf(index);
  if (row < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return BrushOfRow(row);
}

bool ResolveBrush(HBRUSH brush, BrushData& out) {
  // A class background may be COLOR_xxx + 1 instead of a brush.
  const int64_t value = static_cast<int64_t>(reinterpret_cast<uintptr_t>(brush));
  const int row = value >= 1 ? RowOf(value - 1) : -1;
  if (row >= 0) {
    out = SolidBrushData(SysColors[row].color);
    return true;
  }
  GdiObject* found = FindObjectOfKind(brush, GdiKind::Brush);
  if (found == nullptr) return false;
  out = found->brush;
  return true;
}
