// System metrics of a CE handheld, the dialog base units and MessageBeep.
#include <iterator>

#include "platform/device/display.h"
#include "platform/gdi/device_context.h"
#include "platform/user/window_tree.h"

namespace {

enum class Source : uint8_t { Fixed, ScreenWidth, ScreenHeight, ScreenHeightLessCaption };

struct MetricRow {
  int index;
  Source source;
  int value;
};

constexpr int CaptionHeight = 26;  // the Pocket PC title bar

// Frames are one pixel whatever their kind, as the window system draws them.
// clang-format off
constexpr MetricRow Metrics[] = {
    /* 0 */ {SM_CXSCREEN, Source::ScreenWidth, 0},
    /* 1 */ {SM_CYSCREEN, Source::ScreenHeight, 0},
    /* 2 */ {SM_CXVSCROLL, Source::Fixed, 13},
    /* 3 */ {SM_CYHSCROLL, Source::Fixed, 13},
    /* 4 */ {SM_CYCAPTION, Source::Fixed, CaptionHeight},
    /* 5 */ {SM_CXBORDER, Source::Fixed, 1},
    /* 6 */ {SM_CYBORDER, Source::Fixed, 1},
    /* 7 */ {SM_CXDLGFRAME, Source::Fixed, 1},
    /* 8 */ {SM_CYDLGFRAME, Source::Fixed, 1},
    /* 9 */ {SM_CYVTHUMB, Source::Fixed, 13},
    /* 10 */ {SM_CXHTHUMB, Source::Fixed, 13},
    /* 11 */ {SM_CXICON, Source::Fixed, 32},
    /* 12 */ {SM_CYICON, Source::Fixed, 32},
    /* 13 */ {SM_CXCURSOR, Source::Fixed, 32},
    /* 14 */ {SM_CYCURSOR, Source::Fixed, 32},
    /* 15 */ {SM_CYMENU, Source::Fixed, CaptionHeight},
    /* 16 */ {SM_CXFULLSCREEN, Source::ScreenWidth, 0},
    /* 17 */ {SM_CYFULLSCREEN, Source::ScreenHeightLessCaption, 0},
    /* 19 */ {SM_MOUSEPRESENT, Source::Fixed, 0},  // a stylus, not a mouse
    /* 20 */ {SM_CYVSCROLL, Source::Fixed, 13},
    /* 21 */ {SM_CXHSCROLL, Source::Fixed, 13},
    /* 22 */ {SM_DEBUG, Source::Fixed, 0},
    /* 23 */ {SM_SWAPBUTTON, Source::Fixed, 0},
    /* 36 */ {SM_CXDOUBLECLK, Source::Fixed, 8},  // a finger's worth of slack for a stylus
    /* 37 */ {SM_CYDOUBLECLK, Source::Fixed, 8},
    /* 38 */ {SM_CXICONSPACING, Source::Fixed, 75},
    /* 39 */ {SM_CYICONSPACING, Source::Fixed, 75},
    /* 45 */ {SM_CXEDGE, Source::Fixed, 2},
    /* 46 */ {SM_CYEDGE, Source::Fixed, 2},
    /* 49 */ {SM_CXSMICON, Source::Fixed, 16},
    /* 50 */ {SM_CYSMICON, Source::Fixed, 16},
    /* 76 */ {SM_XVIRTUALSCREEN, Source::Fixed, 0},
    /* 77 */ {SM_YVIRTUALSCREEN, Source::Fixed, 0},
    /* 78 */ {SM_CXVIRTUALSCREEN, Source::ScreenWidth, 0},
    /* 79 */ {SM_CYVIRTUALSCREEN, Source::ScreenHeight, 0},
    /* 80 */ {SM_CMONITORS, Source::Fixed, 1},
    /* 81 */ {SM_SAMEDISPLAYFORMAT, Source::Fixed, 1},
};
// clang-format on

}  // namespace

int GetSystemMetrics(int index) {
  for (const MetricRow& row : Metrics) {
    if (row.index != index) continue;
    switch (row.source) {
      case Source::Fixed: return row.value;
      case Source::ScreenWidth: return ScreenWidth();
      case Source::ScreenHeight: return ScreenHeight();
      case Source::ScreenHeightLessCaption: return ScreenHeight() - CaptionHeight;
    }
  }
  return 0;
}

LONG GetDialogBaseUnits() {
  static LONG units = [] {
    // Windows' rule: the average width of the 52 letters, rounded, and the
    // height of the system font.
    HDC dc = CreateWindowDC(POINT{0, 0}, RECT{0, 0, 0, 0});
    const char16_t letters[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent{0, 0};
    TEXTMETRICW metrics{};
    const bool measured =
        dc != nullptr && GetTextExtentPoint32W(dc, letters, 52, &extent) && GetTextMetricsW(dc, &metrics);
    if (dc != nullptr) DestroyWindowDC(dc);
    if (!measured || extent.cx <= 0 || metrics.tmHeight <= 0) return static_cast<LONG>(MAKELONG(8, 16));
    return static_cast<LONG>(
        MAKELONG(static_cast<DWORD>((extent.cx / 26 + 1) / 2), static_cast<DWORD>(metrics.tmHeight)));
  }();
  return units;
}

BOOL MessageBeep(UINT /*type*/) { return TRUE; }
