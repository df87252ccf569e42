// Services 0x20000 to 0x2001B: device contexts, pens, brushes, fonts,
// bitmaps, text output. Every one passes its slots in order and answers the
// host's result.
#include "bridge/window_rows.h"

namespace {

HDC Dc(const CpuState& cpu) { return ArgHandle(cpu, 1); }

uint32_t ServeRectangle(CpuState& cpu) {
  return FromHost(Rectangle(Dc(cpu), SignedArg(cpu, 2), SignedArg(cpu, 3), SignedArg(cpu, 4), SignedArg(cpu, 5)));
}
uint32_t ServeExtTextOut(CpuState& cpu) {
  return FromHost(ExtTextOutW(Dc(cpu), SignedArg(cpu, 2), SignedArg(cpu, 3), Arg(cpu, 4), ArgPointer<const RECT>(cpu, 5),
                              ArgPointer<const WCHAR>(cpu, 6), Arg(cpu, 7), ArgPointer<const int>(cpu, 8)));
}
uint32_t ServeSetTextColor(CpuState& cpu) { return FromHost(SetTextColor(Dc(cpu), Arg(cpu, 2))); }
uint32_t ServeGetTextExtentExPoint(CpuState& cpu) {
  return FromHost(GetTextExtentExPointW(Dc(cpu), ArgPointer<const WCHAR>(cpu, 2), SignedArg(cpu, 3), SignedArg(cpu, 4),
                                        ArgPointer<int>(cpu, 5), ArgPointer<int>(cpu, 6), ArgPointer<SIZE>(cpu, 7)));
}
uint32_t ServeBitBlt(CpuState& cpu) {
  return FromHost(BitBlt(Dc(cpu), SignedArg(cpu, 2), SignedArg(cpu, 3), SignedArg(cpu, 4), SignedArg(cpu, 5),
                         ArgHandle(cpu, 6), SignedArg(cpu, 7), SignedArg(cpu, 8), Arg(cpu, 9)));
}
// A plain extent: no maximum, no fit count, no per-character extents.
uint32_t ServeGetTextExtent(CpuState& cpu) {
  return FromHost(GetTextExtentExPointW(Dc(cpu), ArgPointer<const WCHAR>(cpu, 2), SignedArg(cpu, 3), 0, nullptr, nullptr,
                                        ArgPointer<SIZE>(cpu, 4)));
}
uint32_t ServeCreateFontIndirect(CpuState& cpu) { return FromHost(CreateFontIndirectW(ArgPointer<const LOGFONTW>(cpu, 1))); }
uint32_t ServeLineTo(CpuState& cpu) { return FromHost(LineTo(Dc(cpu), SignedArg(cpu, 2), SignedArg(cpu, 3))); }
uint32_t ServePatBlt(CpuState& cpu) {
  return FromHost(PatBlt(Dc(cpu), SignedArg(cpu, 2), SignedArg(cpu, 3), SignedArg(cpu, 4), SignedArg(cpu, 5), Arg(cpu, 6)));
}
uint32_t ServeSetROP2(CpuState& cpu) { return FromHost(SetROP2(Dc(cpu), SignedArg(cpu, 2))); }
uint32_t ServeGetStockObject(CpuState& cpu) { return FromHost(GetStockObject(SignedArg(cpu, 1))); }
uint32_t ServePolygon(CpuState& cpu) {
  return FromHost(Polygon(Dc(cpu), ArgPointer<const POINT>(cpu, 2), SignedArg(cpu, 3)));
}
uint32_t ServeCreateCompatibleDC(CpuState& cpu) { return FromHost(CreateCompatibleDC(Dc(cpu))); }
uint32_t ServeCreateCompatibleBitmap(CpuState& cpu) {
  return FromHost(CreateCompatibleBitmap(Dc(cpu), SignedArg(cpu, 2), SignedArg(cpu, 3)));
}
uint32_t ServeSetBkMode(CpuState& cpu) { return FromHost(SetBkMode(Dc(cpu), SignedArg(cpu, 2))); }
uint32_t ServeSetTextAlign(CpuState& cpu) { return FromHost(SetTextAlign(Dc(cpu), Arg(cpu, 2))); }
uint32_t ServeDeleteDC(CpuState& cpu) { return FromHost(DeleteDC(Dc(cpu))); }
uint32_t ServeSelectObject(CpuState& cpu) { return FromHost(SelectObject(Dc(cpu), ArgHandle(cpu, 2))); }
uint32_t ServeCreatePen(CpuState& cpu) { return FromHost(CreatePen(SignedArg(cpu, 1), SignedArg(cpu, 2), Arg(cpu, 3))); }
uint32_t ServeGetNearestColor(CpuState& cpu) { return FromHost(GetNearestColor(Dc(cpu), Arg(cpu, 2))); }
uint32_t ServeCreateSolidBrush(CpuState& cpu) { return FromHost(CreateSolidBrush(Arg(cpu, 1))); }
uint32_t ServeDeleteObject(CpuState& cpu) { return FromHost(DeleteObject(ArgHandle(cpu, 1))); }
uint32_t ServeMoveToEx(CpuState& cpu) {
  return FromHost(MoveToEx(Dc(cpu), SignedArg(cpu, 2), SignedArg(cpu, 3), ArgPointer<POINT>(cpu, 4)));
}
uint32_t ServeGetDeviceCaps(CpuState& cpu) { return FromHost(GetDeviceCaps(Dc(cpu), SignedArg(cpu, 2))); }
uint32_t ServeSetDIBitsToDevice(CpuState& cpu) {
  return FromHost(SetDIBitsToDevice(Dc(cpu), SignedArg(cpu, 2), SignedArg(cpu, 3), Arg(cpu, 4), Arg(cpu, 5),
                                    SignedArg(cpu, 6), SignedArg(cpu, 7), Arg(cpu, 8), Arg(cpu, 9),
                                    ArgPointer<const void>(cpu, 10), ArgPointer<const BITMAPINFO>(cpu, 11), Arg(cpu, 12)));
}
uint32_t ServeSetPixel(CpuState& cpu) {
  return FromHost(SetPixel(Dc(cpu), SignedArg(cpu, 2), SignedArg(cpu, 3), Arg(cpu, 4)));
}

constexpr ServiceRow Rows[] = {
    /* 0x20000 Rectangle              */ {0x20000, ServeRectangle, Eax::Result},
    /* 0x20001 ExtTextOutW            */ {0x20001, ServeExtTextOut, Eax::Result},
    /* 0x20002 SetTextColor           */ {0x20002, ServeSetTextColor, Eax::Result},
    /* 0x20003 GetTextExtentExPointW  */ {0x20003, ServeGetTextExtentExPoint, Eax::Result},
    /* 0x20004 BitBlt                 */ {0x20004, ServeBitBlt, Eax::Result},
    /* 0x20005 GetTextExtentPoint32W  */ {0x20005, ServeGetTextExtent, Eax::Result},
    /* 0x20006 CreateFontIndirectW    */ {0x20006, ServeCreateFontIndirect, Eax::Result},
    /* 0x20007 LineTo                 */ {0x20007, ServeLineTo, Eax::Result},
    /* 0x20008 PatBlt                 */ {0x20008, ServePatBlt, Eax::Result},
    /* 0x20009 SetROP2                */ {0x20009, ServeSetROP2, Eax::Result},
    /* 0x2000A GetStockObject         */ {0x2000A, ServeGetStockObject, Eax::Result},
    /* 0x2000B Polygon                */ {0x2000B, ServePolygon, Eax::Result},
    /* 0x2000C CreateCompatibleDC     */ {0x2000C, ServeCreateCompatibleDC, Eax::Result},
    /* 0x2000D CreateCompatibleBitmap */ {0x2000D, ServeCreateCompatibleBitmap, Eax::Result},
    /* 0x2000E SetBkMode              */ {0x2000E, ServeSetBkMode, Eax::Result},
    /* 0x2000F SetTextAlign           */ {0x2000F, ServeSetTextAlign, Eax::Result},
    /* 0x20010 DeleteDC               */ {0x20010, ServeDeleteDC, Eax::Result},
    /* 0x20011 SelectObject           */ {0x20011, ServeSelectObject, Eax::Result},
    /* 0x20012 CreatePen              */ {0x20012, ServeCreatePen, Eax::Result},
    /* 0x20013 SetBkMode              */ {0x20013, ServeSetBkMode, Eax::Result},
    /* 0x20014 GetNearestColor        */ {0x20014, ServeGetNearestColor, Eax::Result},
    /* 0x20015 CreateSolidBrush       */ {0x20015, ServeCreateSolidBrush, Eax::Result},
    /* 0x20016 DeleteObject           */ {0x20016, ServeDeleteObject, Eax::Result},
    /* 0x20017 MoveToEx               */ {0x20017, ServeMoveToEx, Eax::Result},
    /* 0x20018 GetDeviceCaps          */ {0x20018, ServeGetDeviceCaps, Eax::Result},
    /* 0x20019 CreateCompatibleBitmap */ {0x20019, ServeCreateCompatibleBitmap, Eax::Result},
    /* 0x2001A SetDIBitsToDevice      */ {0x2001A, ServeSetDIBitsToDevice, Eax::Result},
    /* 0x2001B SetPixel               */ {0x2001B, ServeSetPixel, Eax::Result},
};

}  // namespace

const ServiceIndex& DrawingServiceIndex() {
  static const ServiceIndex index = BuildServiceIndex(0x20000, 0x2001B, {std::span<const ServiceRow>(Rows)});
  return index;
}

void DrawingServices(CpuState& cpu, uint32_t serviceNumber) {
  if (const ServiceRow* row = FindServiceRow(DrawingServiceIndex(), serviceNumber)) ServeRow(cpu, *row);
}
