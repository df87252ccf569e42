// Tarn's drawing services for attributes, curves, brushes, pens, clip
// regions, saved states and user32's text and focus rectangles. Every one
// passes its slots in order and answers the host's result.
#include "bridge/tarn_drawing_rows.h"
#include "bridge/window_rows.h"

namespace {

HDC Dc(const CpuState& cpu) { return ArgHandle(cpu, 1); }
int S(const CpuState& cpu, uint32_t k) { return SignedArg(cpu, k); }

uint32_t ServeSetBkColor(CpuState& cpu) { return FromHost(SetBkColor(Dc(cpu), Arg(cpu, 2))); }
uint32_t ServeGetBkColor(CpuState& cpu) { return FromHost(GetBkColor(Dc(cpu))); }
uint32_t ServeGetTextColor(CpuState& cpu) { return FromHost(GetTextColor(Dc(cpu))); }
uint32_t ServeGetBkMode(CpuState& cpu) { return FromHost(GetBkMode(Dc(cpu))); }
uint32_t ServeGetPixel(CpuState& cpu) { return FromHost(GetPixel(Dc(cpu), S(cpu, 2), S(cpu, 3))); }
uint32_t ServeGetTextMetrics(CpuState& cpu) {
  return FromHost(GetTextMetricsW(Dc(cpu), ArgPointer<TEXTMETRICW>(cpu, 2)));
}
uint32_t ServeEllipse(CpuState& cpu) {
  return FromHost(Ellipse(Dc(cpu), S(cpu, 2), S(cpu, 3), S(cpu, 4), S(cpu, 5)));
}
uint32_t ServeRoundRect(CpuState& cpu) {
  return FromHost(RoundRect(Dc(cpu), S(cpu, 2), S(cpu, 3), S(cpu, 4), S(cpu, 5), S(cpu, 6), S(cpu, 7)));
}
// Arc, Pie and Chord share their slots: the box, then the two radial points.
template <BOOL (*Draw)(HDC, int, int, int, int, int, int, int, int)>
uint32_t ServeSwept(CpuState& cpu) {
  return FromHost(Draw(Dc(cpu), S(cpu, 2), S(cpu, 3), S(cpu, 4), S(cpu, 5), S(cpu, 6), S(cpu, 7), S(cpu, 8), S(cpu, 9)));
}
uint32_t ServePolyline(CpuState& cpu) {
  return FromHost(Polyline(Dc(cpu), ArgPointer<const POINT>(cpu, 2), S(cpu, 3)));
}
uint32_t ServeExtCreatePen(CpuState& cpu) {
  return FromHost(
      ExtCreatePen(Arg(cpu, 1), Arg(cpu, 2), ArgPointer<const LOGBRUSH>(cpu, 3), Arg(cpu, 4), ArgPointer<const DWORD>(cpu, 5)));
}
uint32_t ServeCreateHatchBrush(CpuState& cpu) { return FromHost(CreateHatchBrush(S(cpu, 1), Arg(cpu, 2))); }
uint32_t ServeCreatePatternBrush(CpuState& cpu) { return FromHost(CreatePatternBrush(ArgHandle(cpu, 1))); }
uint32_t ServeCreateBrushIndirect(CpuState& cpu) {
  return FromHost(CreateBrushIndirect(ArgPointer<const LOGBRUSH>(cpu, 1)));
}
uint32_t ServeSetBrushOrgEx(CpuState& cpu) {
  return FromHost(SetBrushOrgEx(Dc(cpu), S(cpu, 2), S(cpu, 3), ArgPointer<POINT>(cpu, 4)));
}
uint32_t ServeSaveDC(CpuState& cpu) { return FromHost(SaveDC(Dc(cpu))); }
uint32_t ServeRestoreDC(CpuState& cpu) { return FromHost(RestoreDC(Dc(cpu), S(cpu, 2))); }
uint32_t ServeIntersectClipRect(CpuState& cpu) {
  return FromHost(IntersectClipRect(Dc(cpu), S(cpu, 2), S(cpu, 3), S(cpu, 4), S(cpu, 5)));
}
uint32_t ServeExcludeClipRect(CpuState& cpu) {
  return FromHost(ExcludeClipRect(Dc(cpu), S(cpu, 2), S(cpu, 3), S(cpu, 4), S(cpu, 5)));
}
uint32_t ServeOffsetClipRgn(CpuState& cpu) { return FromHost(OffsetClipRgn(Dc(cpu), S(cpu, 2), S(cpu, 3))); }
uint32_t ServeCreateRectRgn(CpuState& cpu) {
  return FromHost(CreateRectRgn(S(cpu, 1), S(cpu, 2), S(cpu, 3), S(cpu, 4)));
}
uint32_t ServeSetRectRgn(CpuState& cpu) {
  return FromHost(SetRectRgn(ArgHandle(cpu, 1), S(cpu, 2), S(cpu, 3), S(cpu, 4), S(cpu, 5)));
}
uint32_t ServeGetRgnBox(CpuState& cpu) { return FromHost(GetRgnBox(ArgHandle(cpu, 1), ArgPointer<RECT>(cpu, 2))); }
uint32_t ServeSelectClipRgn(CpuState& cpu) { return FromHost(SelectClipRgn(Dc(cpu), ArgHandle(cpu, 2))); }
uint32_t ServeGetClipBox(CpuState& cpu) { return FromHost(GetClipBox(Dc(cpu), ArgPointer<RECT>(cpu, 2))); }
uint32_t ServeDrawText(CpuState& cpu) {
  return FromHost(DrawTextW(Dc(cpu), ArgPointer<const WCHAR>(cpu, 2), S(cpu, 3), ArgPointer<RECT>(cpu, 4), Arg(cpu, 5)));
}
uint32_t ServeGetSysColorBrush(CpuState& cpu) { return FromHost(GetSysColorBrush(S(cpu, 1))); }
uint32_t ServeDrawFocusRect(CpuState& cpu) {
  return FromHost(DrawFocusRect(Dc(cpu), ArgPointer<const RECT>(cpu, 2)));
}

// clang-format off
constexpr ServiceRow Rows[] = {
    {Service::SetBkColor, ServeSetBkColor, Eax::Result},
    {Service::GetBkColor, ServeGetBkColor, Eax::Result},
    {Service::GetTextColor, ServeGetTextColor, Eax::Result},
    {Service::GetBkMode, ServeGetBkMode, Eax::Result},
    {Service::GetPixel, ServeGetPixel, Eax::Result},
    {Service::GetTextMetricsW, ServeGetTextMetrics, Eax::Result},
    {Service::Ellipse, ServeEllipse, Eax::Result},
    {Service::RoundRect, ServeRoundRect, Eax::Result},
    {Service::Arc, ServeSwept<Arc>, Eax::Result},
    {Service::Pie, ServeSwept<Pie>, Eax::Result},
    {Service::Chord, ServeSwept<Chord>, Eax::Result},
    {Service::Polyline, ServePolyline, Eax::Result},
    {Service::ExtCreatePen, ServeExtCreatePen, Eax::Result},
    {Service::CreateHatchBrush, ServeCreateHatchBrush, Eax::Result},
    {Service::CreatePatternBrush, ServeCreatePatternBrush, Eax::Result},
    {Service::CreateBrushIndirect, ServeCreateBrushIndirect, Eax::Result},
    {Service::SaveDC, ServeSaveDC, Eax::Result},
    {Service::RestoreDC, ServeRestoreDC, Eax::Result},
    {Service::IntersectClipRect, ServeIntersectClipRect, Eax::Result},
    {Service::CreateRectRgn, ServeCreateRectRgn, Eax::Result},
    {Service::SetRectRgn, ServeSetRectRgn, Eax::Result},
    {Service::GetRgnBox, ServeGetRgnBox, Eax::Result},
    {Service::SelectClipRgn, ServeSelectClipRgn, Eax::Result},
    {Service::GetClipBox, ServeGetClipBox, Eax::Result},
    {Service::SetBrushOrgEx, ServeSetBrushOrgEx, Eax::Result},
    {Service::DrawTextW, ServeDrawText, Eax::Result},
    {Service::GetSysColorBrush, ServeGetSysColorBrush, Eax::Result},
    {Service::DrawFocusRect, ServeDrawFocusRect, Eax::Result},
    {Service::ExcludeClipRect, ServeExcludeClipRect, Eax::Result},
    {Service::OffsetClipRgn, ServeOffsetClipRgn, Eax::Result},
};
// clang-format on

}  // namespace

std::span<const ServiceRow> ShapeServiceRows() { return Rows; }
