// Tarn's drawing services for bitmaps, DIB sections, StretchBlt, GetObject,
// and user32's icons and cursors. Every one passes its slots in order and
// answers the host's result.
#include "bridge/tarn_drawing_rows.h"
#include "bridge/window_rows.h"

namespace {

HDC Dc(const CpuState& cpu) { return ArgHandle(cpu, 1); }
int S(const CpuState& cpu, uint32_t k) { return SignedArg(cpu, k); }

uint32_t ServeCreateBitmap(CpuState& cpu) {
  return FromHost(CreateBitmap(S(cpu, 1), S(cpu, 2), Arg(cpu, 3), Arg(cpu, 4), ArgPointer<const void>(cpu, 5)));
}
uint32_t ServeCreateDIBitmap(CpuState& cpu) {
  return FromHost(CreateDIBitmap(Dc(cpu), ArgPointer<const BITMAPINFOHEADER>(cpu, 2), Arg(cpu, 3),
                                 ArgPointer<const void>(cpu, 4), ArgPointer<const BITMAPINFO>(cpu, 5), Arg(cpu, 6)));
}
uint32_t ServeCreateDIBSection(CpuState& cpu) {
  return FromHost(CreateDIBSection(Dc(cpu), ArgPointer<const BITMAPINFO>(cpu, 2), Arg(cpu, 3), ArgPointer<void*>(cpu, 4),
                                   ArgHandle(cpu, 5), Arg(cpu, 6)));
}
uint32_t ServeGetObject(CpuState& cpu) { return FromHost(GetObjectW(ArgHandle(cpu, 1), S(cpu, 2), ArgPointer<void>(cpu, 3))); }
uint32_t ServeGetObjectType(CpuState& cpu) { return FromHost(GetObjectType(ArgHandle(cpu, 1))); }
uint32_t ServeStretchBlt(CpuState& cpu) {
  return FromHost(StretchBlt(Dc(cpu), S(cpu, 2), S(cpu, 3), S(cpu, 4), S(cpu, 5), ArgHandle(cpu, 6), S(cpu, 7),
                             S(cpu, 8), S(cpu, 9), S(cpu, 10), Arg(cpu, 11)));
}
uint32_t ServeSetStretchBltMode(CpuState& cpu) { return FromHost(SetStretchBltMode(Dc(cpu), S(cpu, 2))); }
uint32_t ServeGetStretchBltMode(CpuState& cpu) { return FromHost(GetStretchBltMode(Dc(cpu))); }
uint32_t ServeStretchDIBits(CpuState& cpu) {
  return FromHost(StretchDIBits(Dc(cpu), S(cpu, 2), S(cpu, 3), S(cpu, 4), S(cpu, 5), S(cpu, 6), S(cpu, 7), S(cpu, 8),
                                S(cpu, 9), ArgPointer<const void>(cpu, 10), ArgPointer<const BITMAPINFO>(cpu, 11),
                                Arg(cpu, 12), Arg(cpu, 13)));
}
uint32_t ServeSetDIBits(CpuState& cpu) {
  return FromHost(SetDIBits(Dc(cpu), ArgHandle(cpu, 2), Arg(cpu, 3), Arg(cpu, 4), ArgPointer<const void>(cpu, 5),
                            ArgPointer<const BITMAPINFO>(cpu, 6), Arg(cpu, 7)));
}
uint32_t ServeGetDIBits(CpuState& cpu) {
  return FromHost(GetDIBits(Dc(cpu), ArgHandle(cpu, 2), Arg(cpu, 3), Arg(cpu, 4), ArgPointer<void>(cpu, 5),
                            ArgPointer<BITMAPINFO>(cpu, 6), Arg(cpu, 7)));
}
uint32_t ServeGetCurrentObject(CpuState& cpu) { return FromHost(GetCurrentObject(Dc(cpu), Arg(cpu, 2))); }
uint32_t ServeGdiFlush(CpuState&) { return FromHost(GdiFlush()); }
uint32_t ServeCreateIconFromResourceEx(CpuState& cpu) {
  return FromHost(CreateIconFromResourceEx(ArgPointer<const BYTE>(cpu, 1), Arg(cpu, 2), S(cpu, 3), Arg(cpu, 4),
                                           S(cpu, 5), S(cpu, 6), Arg(cpu, 7)));
}
uint32_t ServeDrawIconEx(CpuState& cpu) {
  return FromHost(DrawIconEx(Dc(cpu), S(cpu, 2), S(cpu, 3), ArgHandle(cpu, 4), S(cpu, 5), S(cpu, 6), Arg(cpu, 7),
                             ArgHandle(cpu, 8), Arg(cpu, 9)));
}
uint32_t ServeDestroyIcon(CpuState& cpu) { return FromHost(DestroyIcon(ArgHandle(cpu, 1))); }
uint32_t ServeStockIcon(CpuState& cpu) { return FromHost(StockIcon(S(cpu, 1))); }
uint32_t ServeStockCursor(CpuState& cpu) { return FromHost(StockCursor(S(cpu, 1))); }

// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::CreateBitmap, ServeCreateBitmap, Eax::Result},
    {Service::CreateDIBitmap, ServeCreateDIBitmap, Eax::Result},
    {Service::CreateDIBSection, ServeCreateDIBSection, Eax::Result},
    {Service::GetObjectW, ServeGetObject, Eax::Result},
    {Service::GetObjectType, ServeGetObjectType, Eax::Result},
    {Service::StretchBlt, ServeStretchBlt, Eax::Result},
    {Service::SetStretchBltMode, ServeSetStretchBltMode, Eax::Result},
    {Service::GetStretchBltMode, ServeGetStretchBltMode, Eax::Result},
    {Service::StretchDIBits, ServeStretchDIBits, Eax::Result},
    {Service::SetDIBits, ServeSetDIBits, Eax::Result},
    {Service::GetDIBits, ServeGetDIBits, Eax::Result},
    {Service::GetCurrentObject, ServeGetCurrentObject, Eax::Result},
    {Service::GdiFlush, ServeGdiFlush, Eax::Result},
    {Service::CreateIconFromResourceEx, ServeCreateIconFromResourceEx, Eax::Result},
    {Service::DrawIconEx, ServeDrawIconEx, Eax::Result},
    {Service::DestroyIcon, ServeDestroyIcon, Eax::Result},  // and DestroyCursor
    {Service::TarnStockIcon, ServeStockIcon, Eax::Result},
    {Service::TarnStockCursor, ServeStockCursor, Eax::Result},
};
// clang-format on

}  // namespace

std::span<const ServiceRow> BitmapServiceRows() { return Rows; }
