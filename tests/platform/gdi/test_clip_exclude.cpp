// Clips with a rectangle cut out of them: ExcludeClipRect, OffsetClipRgn,
// and every drawing call kept out of the hole.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/device_context.h"
#include "platform/winapi.h"
#include "tests/platform/gdi/test_gdi_fixture.h"

namespace {

using gdi_test::Black;
using gdi_test::Blacken;
using gdi_test::Canvas;
using gdi_test::Red;
using gdi_test::Unclipped;
using gdi_test::White;
using Picture = std::vector<std::string>;

TEST(GdiExcludeClip, CutsAHoleAndReportsTheKinds) {
  Canvas canvas(6, 4);
  EXPECT_EQ(ExcludeClipRect(canvas.dc, 1, 1, 3, 3), COMPLEXREGION);
  Blacken(canvas);
  EXPECT_EQ(Unclipped(canvas), (Picture{"######", "#..###", "#..###", "######"}));
  EXPECT_EQ(GetPixel(canvas.dc, 1, 1), CLR_INVALID) << "in the hole";
  EXPECT_EQ(GetPixel(canvas.dc, 0, 1), Black);
  EXPECT_EQ(SetPixel(canvas.dc, 2, 2, Red), CLR_INVALID) << "SetPixel in the hole draws nothing";
  RECT box{};
  EXPECT_EQ(GetClipBox(canvas.dc, &box), COMPLEXREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(box.right, 6);
  EXPECT_EQ(box.bottom, 4);

  EXPECT_EQ(IntersectClipRect(canvas.dc, 3, 0, 6, 4), SIMPLEREGION) << "the pieces right of the hole are one";
  EXPECT_EQ(GetClipBox(canvas.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 3);
  EXPECT_EQ(ExcludeClipRect(canvas.dc, 0, 0, 9, 2), SIMPLEREGION) << "a cut across a side leaves a rectangle";
  EXPECT_EQ(GetClipBox(canvas.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.top, 2);
  EXPECT_EQ(ExcludeClipRect(canvas.dc, -5, -5, 20, 20), NULLREGION);
  EXPECT_EQ(GetClipBox(canvas.dc, &box), NULLREGION);
  EXPECT_EQ(box.right, 0);
  EXPECT_EQ(ExcludeClipRect(nullptr, 0, 0, 1, 1), RGN_ERROR);
  EXPECT_EQ(OffsetClipRgn(nullptr, 1, 1), RGN_ERROR);
}

TEST(GdiExcludeClip, OffsetMovesTheRegionAndNothingWithoutOne) {
  Canvas canvas(6, 4);
  EXPECT_EQ(OffsetClipRgn(canvas.dc, 2, 0), SIMPLEREGION) << "no clip region: nothing moves";
  Blacken(canvas);
  EXPECT_EQ(canvas.Count(Black), 24);
  PatBlt(canvas.dc, 0, 0, 6, 4, WHITENESS);
  ExcludeClipRect(canvas.dc, 1, 1, 3, 3);
  EXPECT_EQ(OffsetClipRgn(canvas.dc, 2, 0), COMPLEXREGION);
  Blacken(canvas);
  EXPECT_EQ(Unclipped(canvas), (Picture{"..####", "..#..#", "..#..#", "..####"}))
      << "the region and its hole two pixels right; what it left behind is outside";
}

TEST(GdiExcludeClip, SaveDcKeepsTheHoleAndWindowDcsUseClientUnits) {
  Canvas canvas(4, 1);
  EXPECT_EQ(SaveDC(canvas.dc), 1);
  ExcludeClipRect(canvas.dc, 1, 0, 2, 1);
  EXPECT_EQ(SaveDC(canvas.dc), 2);
  SelectClipRgn(canvas.dc, nullptr);
  EXPECT_TRUE(RestoreDC(canvas.dc, 2));
  Blacken(canvas);
  EXPECT_EQ(Unclipped(canvas), (Picture{"#.##"}));
  EXPECT_TRUE(RestoreDC(canvas.dc, 1));
  Blacken(canvas);
  EXPECT_EQ(canvas.Picture(), (Picture{"####"}));

  HDC dc = CreateWindowDC(POINT{10, 20}, RECT{10, 20, 30, 40});
  EXPECT_EQ(ExcludeClipRect(dc, 0, 0, 20, 10), SIMPLEREGION) << "the top half of the client area";
  RECT box{};
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.top, 10);
  EXPECT_EQ(box.right, 20);
  EXPECT_EQ(box.bottom, 20);
  DestroyWindowDC(dc);
}

// Every drawing call asked to cover the whole canvas leaves the hole as it
// was and draws around it.
TEST(GdiExcludeClip, EveryCallStaysOutOfTheHole) {
  constexpr RECT Hole{8, 8, 16, 16};
  Canvas black(4, 4);
  Blacken(black);
  BITMAPINFO dib{};
  dib.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  dib.bmiHeader.biWidth = 1;
  dib.bmiHeader.biHeight = 1;
  dib.bmiHeader.biPlanes = 1;
  dib.bmiHeader.biBitCount = 24;
  static const uint8_t BlackDib[4] = {0, 0, 0, 0};
  const RECT all{-10, -10, 40, 40};
  struct Case {
    const char* name;
    std::function<void(HDC)> draw;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"PatBlt", [](HDC dc) { PatBlt(dc, -5, -5, 40, 40, BLACKNESS); }},
      {"FillRect", [&](HDC dc) { FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); }},
      {"Rectangle", [](HDC dc) { Rectangle(dc, -2, -2, 30, 30); }},
      {"Ellipse", [](HDC dc) { Ellipse(dc, -20, -20, 44, 44); }},
      {"Polygon", [](HDC dc) { const POINT p[] = {{-50, -50}, {80, -50}, {0, 80}}; Polygon(dc, p, 3); }},
      {"StretchBlt", [&](HDC dc) { StretchBlt(dc, 0, 0, 24, 24, black.dc, 0, 0, 4, 4, SRCCOPY); }},
      {"wide LineTo",
       [](HDC dc) {
         HPEN pen = CreatePen(PS_SOLID, 9, RGB(0, 0, 0));
         HGDIOBJ old = SelectObject(dc, pen);
         MoveToEx(dc, 0, 12, nullptr);
         LineTo(dc, 24, 12);
         SelectObject(dc, old);
         DeleteObject(pen);
       }},
      {"ExtTextOutW opaque",
       [&](HDC dc) {
         SetBkColor(dc, RGB(0, 0, 0));
         ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &all, u"", 0, nullptr);
       }},
      {"SetDIBitsToDevice",
       [&](HDC dc) {
         for (int y = 0; y < 24; ++y) {
           for (int x = 0; x < 24; ++x) SetDIBitsToDevice(dc, x, y, 1, 1, 0, 0, 0, 1, BlackDib, &dib, DIB_RGB_COLORS);
         }
       }},
  };
  // clang-format on
  for (const Case& c : cases) {
    Canvas canvas(24, 24);
    SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
    ExcludeClipRect(canvas.dc, Hole.left, Hole.top, Hole.right, Hole.bottom);
    c.draw(canvas.dc);
    const Picture picture = Unclipped(canvas);
    int inHole = 0;
    int around = 0;
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 24; ++x) {
        const bool hole = x >= Hole.left && x < Hole.right && y >= Hole.top && y < Hole.bottom;
        if (picture[y][x] != '.') (hole ? inHole : around) += 1;
      }
    }
    EXPECT_EQ(inHole, 0) << c.name;
    EXPECT_GT(around, 0) << c.name;
  }
}

// The hole's pixels still serve as a blit's source, and a raster mode meets
// each pixel around the hole once.
TEST(GdiExcludeClip, SourcesInTheHoleAndRasterModes) {
  Canvas canvas(6, 1);
  SetPixel(canvas.dc, 1, 0, Red);
  ExcludeClipRect(canvas.dc, 1, 0, 2, 1);
  BitBlt(canvas.dc, 2, 0, 4, 1, canvas.dc, 0, 0, SRCCOPY);
  EXPECT_EQ(Unclipped(canvas), (Picture{".r.r.."}));

  Canvas xored(5, 3);
  ExcludeClipRect(xored.dc, 2, 1, 3, 2);
  SetROP2(xored.dc, R2_XORPEN);
  HPEN pen = CreatePen(PS_SOLID, 3, White);
  SelectObject(xored.dc, pen);
  MoveToEx(xored.dc, 0, 1, nullptr);
  LineTo(xored.dc, 5, 1);
  EXPECT_EQ(Unclipped(xored), (Picture{"#####", "##.##", "#####"})) << "white XOR white, once, around the hole";
  SelectObject(xored.dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

// Four hundred holes, one at every even (x, y): what is left of a row
// without holes is one rectangle again.
TEST(GdiExcludeClip, ManyHolesAndTheirPiecesJoinedAgain) {
  Canvas canvas(40, 40);
  for (int y = 0; y < 40; y += 2) {
    for (int x = 0; x < 40; x += 2) ExcludeClipRect(canvas.dc, x, y, x + 1, y + 1);
  }
  Blacken(canvas);
  const Picture picture = Unclipped(canvas);
  EXPECT_EQ(canvas.Count(Black), 1600 - 400);
  EXPECT_EQ(picture[0].substr(0, 6), ".#.#.#");
  EXPECT_EQ(picture[1].substr(0, 6), "######");
  const int saved = SaveDC(canvas.dc);
  EXPECT_EQ(IntersectClipRect(canvas.dc, 0, 0, 40, 1), COMPLEXREGION) << "a row with holes";
  RestoreDC(canvas.dc, saved);
  EXPECT_EQ(IntersectClipRect(canvas.dc, 0, 1, 40, 2), SIMPLEREGION) << "a row without holes";
  RECT box{};
  EXPECT_EQ(GetClipBox(canvas.dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 0);
  EXPECT_EQ(box.right, 40);
  EXPECT_EQ(box.top, 1);
  EXPECT_EQ(box.bottom, 2);
}

}  // namespace
