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
  return FromHost(ExtTextOutW(Dc(cpu), SignedArg(cpu, 2), SignedArg(cpu, 3), Arg(cpu, 4),
                              ArgPointer<const RECT>(cpu, 5), ArgPointer<const WCHAR>(cpu, 6), Arg(cpu, 7),
                              ArgPointer<const int>(cpu, 8)));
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
  return FromHost(GetTextExtentExPointW(Dc(cpu), ArgPointer<const WCHAR>(cpu, 2), SignedArg(cpu, 3), 0, nullptr,
                                        nullptr, ArgPointer<SIZE>(cpu, 4)));
}
uint32_t ServeCreateFontIndirect(CpuState& cpu) {
  return FromHost(CreateFontIndirectW(ArgPointer<const LOGFONTW>(cpu, 1)));
}
uint32_t ServeLineTo(CpuState& cpu) { return FromHost(LineTo(Dc(cpu), SignedArg(cpu, 2), SignedArg(cpu, 3))); }
uint32_t ServePatBlt(CpuState& cpu) {
  return FromHost(
      PatBlt(Dc(cpu), SignedArg(cpu, 2), SignedArg(cpu, 3), SignedArg(cpu, 4), SignedArg(cpu, 5), Arg(cpu, 6)));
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
uint32_t ServeCreatePen(CpuState& cpu) {
  return FromHost(CreatePen(SignedArg(cpu, 1), SignedArg(cpu, 2), Arg(cpu, 3)));
}
uint32_t ServeGetNearestColor(CpuState& cpu) { return FromHost(GetNearestColor(Dc(cpu), Arg(cpu, 2))); }
uint32_t ServeCreateSolidBrush(CpuState& cpu) { return FromHost(CreateSolidBrush(Arg(cpu, 1))); }
uint32_t ServeDeleteObject(CpuState& cpu) { return FromHost(DeleteObject(ArgHandle(cpu, 1))); }
uint32_t ServeMoveToEx(CpuState& cpu) {
  return FromHost(MoveToEx(Dc(cpu), SignedArg(cpu, 2), SignedArg(cpu, 3), ArgPointer<POINT>(cpu, 4)));
}
uint32_t ServeGetDeviceCaps(CpuState& cpu) { return FromHost(GetDeviceCaps(Dc(cpu), SignedArg(cpu, 2))); }
uint32_t ServeSetDIBitsToDevice(CpuState& cpu) {
  return FromHost(SetDIBitsToDevice(
      Dc(cpu), SignedArg(cpu, 2), SignedArg(cpu, 3), Arg(cpu, 4), Arg(cpu, 5), SignedArg(cpu, 6), SignedArg(cpu, 7),
      Arg(cpu, 8), Arg(cpu, 9), ArgPointer<const void>(cpu, 10), ArgPointer<const BITMAPINFO>(cpu, 11), Arg(cpu, 12)));
}
uint32_t ServeSetPixel(CpuState& cpu) {
  return FromHost(SetPixel(Dc(cpu), SignedArg(cpu, 2), SignedArg(cpu, 3), Arg(cpu, 4)));
}

// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::Rectangle, ServeRectangle, Eax::Result},
    {Service::ExtTextOutW, ServeExtTextOut, Eax::Result},
    {Service::SetTextColor, ServeSetTextColor, Eax::Result},
    {Service::GetTextExtentExPointW, ServeGetTextExtentExPoint, Eax::Result},
    {Service::BitBlt, ServeBitBlt, Eax::Result},
    {Service::GetTextExtentPoint32W, ServeGetTextExtent, Eax::Result},  // and GetTextExtentPointW
    {Service::CreateFontIndirectW, ServeCreateFontIndirect, Eax::Result},
    {Service::LineTo, ServeLineTo, Eax::Result},
    {Service::PatBlt, ServePatBlt, Eax::Result},
    {Service::SetROP2, ServeSetROP2, Eax::Result},
    {Service::GetStockObject, ServeGetStockObject, Eax::Result},
    {Service::Polygon, ServePolygon, Eax::Result},
    {Service::CreateCompatibleDC, ServeCreateCompatibleDC, Eax::Result},
    {Service::CreateCompatibleBitmap, ServeCreateCompatibleBitmap, Eax::Result},
    {Service::SetBkMode, ServeSetBkMode, Eax::Result},
    {Service::SetTextAlign, ServeSetTextAlign, Eax::Result},
    {Service::DeleteDC, ServeDeleteDC, Eax::Result},
    {Service::SelectObject, ServeSelectObject, Eax::Result},
    {Service::CreatePen, ServeCreatePen, Eax::Result},
    {Service::Unexported20013, ServeSetBkMode, Eax::Result},
    {Service::GetNearestColor, ServeGetNearestColor, Eax::Result},
    {Service::CreateSolidBrush, ServeCreateSolidBrush, Eax::Result},
    {Service::DeleteObject, ServeDeleteObject, Eax::Result},
    {Service::MoveToEx, ServeMoveToEx, Eax::Result},
    {Service::GetDeviceCaps, ServeGetDeviceCaps, Eax::Result},
    {Service::Unexported20019, ServeCreateCompatibleBitmap, Eax::Result},
    {Service::SetDIBitsToDevice, ServeSetDIBitsToDevice, Eax::Result},
    {Service::SetPixel, ServeSetPixel, Eax::Result},
};
// clang-format on

}  // namespace

const ServiceIndex& DrawingServiceIndex() {
  static const ServiceIndex index = BuildServiceIndex(DrawingServiceNumbers, {std::span<const ServiceRow>(Rows)});
  return index;
}

void DrawingServices(CpuState& cpu, uint32_t serviceNumber) {
  if (const ServiceRow* row = FindServiceRow(DrawingServiceIndex(), serviceNumber)) ServeRow(cpu, *row);
}
