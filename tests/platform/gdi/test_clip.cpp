#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/device/display.h"
#include "platform/gdi/device_context.h"
#include "platform/winapi.h"

namespace {

// Every drawing call, asked to cover far more than the DC's clip, changes
// pixels inside the clip and none outside it.
TEST(GdiClip, EveryCallStaysInsideTheClip) {
  constexpr RECT Clip{10, 8, 30, 24};
  struct Case {
    const char* name;
    std::function<void(HDC)> draw;
  };
  static const uint8_t BlackDib[4] = {0, 0, 0, 0};
  BITMAPINFO dib{};
  dib.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  dib.bmiHeader.biWidth = 1;
  dib.bmiHeader.biHeight = 1;
  dib.bmiHeader.biPlanes = 1;
  dib.bmiHeader.biBitCount = 24;
  const RECT huge{-1000, -1000, 1000, 1000};
  const POINT triangle[] = {{-500, -500}, {500, -100}, {0, 500}};
  // clang-format off
  const std::vector<Case> cases = {
      {"LineTo",
       [](HDC dc) {
         MoveToEx(dc, -100, -90, nullptr);
         LineTo(dc, 100, 110);
       }},
      {"Polygon", [&](HDC dc) { Polygon(dc, triangle, 3); }},
      {"Rectangle", [](HDC dc) { Rectangle(dc, -5, -5, 60, 60); }},
      {"FillRect", [&](HDC dc) { FillRect(dc, &huge, GetStockObject(BLACK_BRUSH)); }},
      {"PatBlt", [](HDC dc) { PatBlt(dc, -50, -50, 200, 200, BLACKNESS); }},
      {"BitBlt", [](HDC dc) { BitBlt(dc, -50, -50, 200, 200, dc, 10, 10, DSTINVERT); }},
      {"SetDIBitsToDevice",
       [&](HDC dc) {
         for (int y = -2; y < 40; ++y) {
           for (int x = -2; x < 40; ++x) SetDIBitsToDevice(dc, x, y, 1, 1, 0, 0, 0, 1, BlackDib, &dib, DIB_RGB_COLORS);
         }
       }},
      {"ExtTextOutW opaque",
       [&](HDC dc) {
         SetBkColor(dc, RGB(0, 0, 0));
         ExtTextOutW(dc, -3, -3, ETO_OPAQUE, &huge, u"WWWWWWWWWW", 10, nullptr);
       }},
      {"ExtTextOutW",
       [](HDC dc) {
         LOGFONTW big{};
         big.lfHeight = -40;
         HFONT font = CreateFontIndirectW(&big);
         SelectObject(dc, font);
         ExtTextOutW(dc, -3, -3, 0, nullptr, u"WWWWWW", 6, nullptr);
         SelectObject(dc, GetStockObject(SYSTEM_FONT));
         DeleteObject(font);
       }},
      {"DrawTextW",
       [&](HDC dc) {
         RECT box{-100, 0, 100, 100};
         SetBkColor(dc, RGB(0, 0, 0));
         DrawTextW(dc, u"M M M M M M\nM M M M M M\nM M M M", -1, &box, DT_CENTER | DT_NOCLIP);
       }},
      {"SetPixel",
       [](HDC dc) {
         for (int y = -5; y < 40; ++y) {
           for (int x = -5; x < 40; ++x) SetPixel(dc, x, y, RGB(0, 0, 0));
         }
       }},
  };
  // clang-format on
  for (const Case& c : cases) {
    ResetDisplay(48, 40);
    HDC dc = CreateWindowDC(POINT{4, 2}, Clip);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    c.draw(dc);
    DestroyWindowDC(dc);
    const Framebuffer& screen = Display();
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < screen.height; ++y) {
      for (int x = 0; x < screen.width; ++x) {
        if (screen.pixels[y * screen.width + x] == 0x00FFFFFF) continue;
        const bool inClip = x >= Clip.left && x < Clip.right && y >= Clip.top && y < Clip.bottom;
        (inClip ? inside : outside) += 1;
      }
    }
    EXPECT_GT(inside, 0) << c.name;
    EXPECT_EQ(outside, 0) << c.name;
  }
}

}  // namespace
