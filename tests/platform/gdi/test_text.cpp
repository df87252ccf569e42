#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/gdi/test_gdi_fixture.h"
#include "host_launcher.h"
#include "tests/platform/platform_test_util.h"

namespace {

using gdi_test::Black;
using gdi_test::Canvas;
using gdi_test::Red;
using gdi_test::White;

HFONT MakeFont(LONG height, LONG weight = FW_NORMAL) {
  LOGFONTW font{};
  font.lfHeight = height;
  font.lfWeight = weight;
  return CreateFontIndirectW(&font);
}

SIZE Extent(HDC dc, const std::u16string& text) {
  SIZE size{-1, -1};
  EXPECT_TRUE(GetTextExtentExPointW(dc, text.data(), static_cast<int>(text.size()), 0, nullptr, nullptr, &size));
  return size;
}

// The smallest box around the pixels of `color`; left > right when none.
RECT InkBox(const Canvas& canvas, COLORREF color = Black) {
  RECT box{canvas.width, canvas.height, -1, -1};
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      if (GetPixel(canvas.dc, x, y) != color) continue;
      box.left = std::min<LONG>(box.left, x);
      box.top = std::min<LONG>(box.top, y);
      box.right = std::max<LONG>(box.right, x + 1);
      box.bottom = std::max<LONG>(box.bottom, y + 1);
    }
  }
  return box;
}

void Text(HDC dc, int x, int y, const std::u16string& text, UINT options = 0, const RECT* rect = nullptr,
          const int* dx = nullptr) {
  EXPECT_TRUE(ExtTextOutW(dc, x, y, options, rect, text.data(), static_cast<UINT>(text.size()), dx));
}

TEST(GdiText, ExtentGrowsWithTheSizeAndMatchesTheMetrics) {
  Canvas canvas(10, 10);
  HFONT small = MakeFont(-10);
  HFONT large = MakeFont(-20);
  HFONT cell = MakeFont(18);
  SelectObject(canvas.dc, small);
  const SIZE a = Extent(canvas.dc, u"Hello");
  TEXTMETRICW metrics{};
  ASSERT_TRUE(GetTextMetricsW(canvas.dc, &metrics));
  EXPECT_EQ(a.cy, metrics.tmHeight);
  EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, metrics.tmHeight);
  EXPECT_GT(metrics.tmInternalLeading, 0) << "a character height leaves room for accents";
  SelectObject(canvas.dc, large);
  const SIZE b = Extent(canvas.dc, u"Hello");
  EXPECT_GT(b.cx, a.cx + a.cx / 2);
  EXPECT_GT(b.cy, a.cy + a.cy / 2);
  SelectObject(canvas.dc, cell);
  EXPECT_EQ(Extent(canvas.dc, u"Hello").cy, 18) << "a positive height is the cell height";
  EXPECT_EQ(Extent(canvas.dc, u"").cx, 0);
  SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
  for (HFONT font : {small, large, cell}) EXPECT_TRUE(DeleteObject(font));
}

TEST(GdiText, GlyphPixelsLieInsideTheExtent) {
  for (LONG height : {-11, -24}) {
    Canvas canvas(120, 40);
    HFONT font = MakeFont(height);
    SelectObject(canvas.dc, font);
    SetBkMode(canvas.dc, TRANSPARENT);
    Text(canvas.dc, 5, 3, u"Hg|W");
    const SIZE size = Extent(canvas.dc, u"Hg|W");
    const RECT ink = InkBox(canvas);
    ASSERT_LT(ink.left, ink.right) << "text leaves ink, height " << height;
    EXPECT_GE(ink.left, 5);
    EXPECT_GE(ink.top, 3);
    EXPECT_LE(ink.right, 5 + size.cx);
    EXPECT_LE(ink.bottom, 3 + size.cy);
    EXPECT_GT(ink.right - ink.left, size.cx * 3 / 4) << "the ink spans most of the extent";
    EXPECT_GT(ink.bottom - ink.top, size.cy / 2);
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
}

TEST(GdiText, OnePixelColourWithoutAntiAliasing) {
  Canvas canvas(60, 20);
  SetTextColor(canvas.dc, Red);
  SetBkMode(canvas.dc, TRANSPARENT);
  Text(canvas.dc, 1, 1, u"Sample");
  EXPECT_GT(canvas.Count(Red), 20);
  EXPECT_EQ(canvas.Count(Red) + canvas.Count(White), 60 * 20) << "no blended pixels";
}

TEST(GdiText, OpaqueModeFillsTheCellsWithTheBackground) {
  Canvas canvas(80, 30);
  SetBkColor(canvas.dc, Red);
  EXPECT_EQ(SetBkMode(canvas.dc, OPAQUE), OPAQUE) << "a new DC is opaque";
  Text(canvas.dc, 4, 6, u"Fill me");
  const SIZE size = Extent(canvas.dc, u"Fill me");
  EXPECT_EQ(InkBox(canvas, Red).left, 4);
  EXPECT_EQ(InkBox(canvas, Red).top, 6);
  for (int y = 0; y < canvas.height; ++y) {
    for (int x = 0; x < canvas.width; ++x) {
      const bool inside = x >= 4 && x < 4 + size.cx && y >= 6 && y < 6 + size.cy;
      const COLORREF pixel = GetPixel(canvas.dc, x, y);
      if (inside) {
        EXPECT_TRUE(pixel == Red || pixel == Black) << x << "," << y;
      } else {
        EXPECT_EQ(pixel, White) << x << "," << y;
      }
    }
  }
  EXPECT_GT(canvas.Count(Black), 20);
}

TEST(GdiText, OpaqueAndClippedRectangles) {
  Canvas canvas(80, 30);
  SetBkMode(canvas.dc, TRANSPARENT);
  SetBkColor(canvas.dc, Red);
  const RECT box{10, 5, 30, 25};
  // The rectangle is filled even with no text and a transparent mode.
  Text(canvas.dc, 0, 0, u"", ETO_OPAQUE, &box);
  EXPECT_EQ(canvas.Count(Red), 20 * 20);
  Text(canvas.dc, 2, 8, u"WWWWWW", ETO_CLIPPED, &box);
  const RECT ink = InkBox(canvas);
  ASSERT_LT(ink.left, ink.right);
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 30);
  EXPECT_EQ(InkBox(canvas, Red).left, 10) << "the text covers part of the box, not all";
}

TEST(GdiText, AlignmentMovesTheCellsAroundTheReferencePoint) {
  struct Case {
    UINT align;
    LONG left, top;  // where the cell box goes for reference (60, 20)
  };
  Canvas probe(1, 1);
  const SIZE size = Extent(probe.dc, u"Align");
  TEXTMETRICW metrics{};
  GetTextMetricsW(probe.dc, &metrics);
  // clang-format off
  const Case cases[] = {
      {TA_LEFT | TA_TOP, 60, 20},
      {TA_RIGHT | TA_TOP, 60 - size.cx, 20},
      {TA_CENTER | TA_TOP, 60 - size.cx / 2, 20},
      {TA_LEFT | TA_BOTTOM, 60, 20 - size.cy},
      {TA_LEFT | TA_BASELINE, 60, 20 - metrics.tmAscent},
  };
  // clang-format on
  for (const Case& c : cases) {
    Canvas canvas(120, 50);
    SetBkColor(canvas.dc, Red);
    EXPECT_NE(SetTextAlign(canvas.dc, c.align), GDI_ERROR);
    Text(canvas.dc, 60, 20, u"Align");
    const RECT cells = InkBox(canvas, Red);
    EXPECT_EQ(cells.left, c.left) << "align " << c.align;
    EXPECT_EQ(cells.top, c.top) << "align " << c.align;
  }
}

TEST(GdiText, UpdateCpDrawsAtTheCurrentPositionAndMovesIt) {
  Canvas canvas(120, 30);
  SetTextAlign(canvas.dc, TA_UPDATECP);
  MoveToEx(canvas.dc, 7, 3, nullptr);
  SetBkColor(canvas.dc, Red);
  Text(canvas.dc, 90, 90, u"ab");
  const SIZE size = Extent(canvas.dc, u"ab");
  EXPECT_EQ(InkBox(canvas, Red).left, 7);
  POINT now{};
  MoveToEx(canvas.dc, 0, 0, &now);
  EXPECT_EQ(now.x, 7 + size.cx);
  EXPECT_EQ(now.y, 3);
}

TEST(GdiText, SpacingArrayPlacesEachCharacter) {
  Canvas canvas(100, 20);
  SetBkColor(canvas.dc, Red);
  const int dx[] = {30, 25, 5};
  Text(canvas.dc, 2, 0, u"lll", 0, nullptr, dx);
  // The cells span the advances given, not the font's.
  const RECT cells = InkBox(canvas, Red);
  EXPECT_EQ(cells.left, 2);
  EXPECT_GE(cells.right, 2 + 30 + 25);
  EXPECT_GE(InkBox(canvas).right, 2 + 30 + 25) << "the third 'l' sits 55 pixels on";
}

TEST(GdiText, FitCountAndPartialExtents) {
  Canvas canvas(1, 1);
  const std::u16string text = u"abcdef";
  int extents[6] = {};
  int fit = -1;
  SIZE size{};
  ASSERT_TRUE(GetTextExtentExPointW(canvas.dc, text.data(), 6, 100000, &fit, extents, &size));
  EXPECT_EQ(fit, 6);
  EXPECT_EQ(extents[5], size.cx);
  for (int i = 1; i < 6; ++i) EXPECT_GT(extents[i], extents[i - 1]) << i;
  int partial[6] = {-1, -1, -1, -1, -1, -1};
  ASSERT_TRUE(GetTextExtentExPointW(canvas.dc, text.data(), 6, extents[2], &fit, partial, &size));
  EXPECT_EQ(fit, 3) << "the third character ends exactly at the limit";
  EXPECT_EQ(partial[2], extents[2]);
  EXPECT_EQ(partial[3], -1) << "extents only of the characters that fit";
  ASSERT_TRUE(GetTextExtentExPointW(canvas.dc, text.data(), 6, extents[0] - 1, &fit, nullptr, &size));
  EXPECT_EQ(fit, 0);
  EXPECT_EQ(size.cx, extents[5]) << "the size is always the whole text's";
}

TEST(GdiText, BadArgumentsFail) {
  Canvas canvas(4, 4);
  SIZE size{};
  SetLastError(0);
  EXPECT_FALSE(GetTextExtentExPointW(nullptr, u"a", 1, 0, nullptr, nullptr, &size));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(GetTextExtentExPointW(canvas.dc, nullptr, 3, 0, nullptr, nullptr, &size));
  EXPECT_FALSE(GetTextExtentExPointW(canvas.dc, u"a", -1, 0, nullptr, nullptr, &size));
  EXPECT_FALSE(ExtTextOutW(canvas.dc, 0, 0, 0, nullptr, nullptr, 2, nullptr));
  EXPECT_FALSE(ExtTextOutW(reinterpret_cast<HDC>(0x1234), 0, 0, 0, nullptr, u"a", 1, nullptr));
  EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);
}

TEST(GdiText, BoldIsHeavierThanRegular) {
  int counts[2] = {};
  const LONG weights[2] = {FW_NORMAL, FW_BOLD};
  for (int i = 0; i < 2; ++i) {
    Canvas canvas(120, 30);
    HFONT font = MakeFont(-16, weights[i]);
    SelectObject(canvas.dc, font);
    Text(canvas.dc, 2, 2, u"Heavy");
    counts[i] = canvas.Count(Black);
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
  EXPECT_GT(counts[1], counts[0] * 5 / 4);
}

TEST(GdiText, HugeFontsAndFarPositionsAreSafe) {
  Canvas canvas(20, 20);
  HFONT huge = MakeFont(-2000000000);
  SelectObject(canvas.dc, huge);
  Text(canvas.dc, -5, -5, u"M");
  Text(canvas.dc, 2000000000, -2000000000, u"far away");
  const SIZE size = Extent(canvas.dc, u"M");
  EXPECT_GT(size.cy, 100);
  SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(huge);
}

TEST(GdiDrawText, AlignsInsideTheRectangle) {
  Canvas probe(1, 1);
  const SIZE size = Extent(probe.dc, u"Label");
  struct Case {
    UINT format;
    LONG left, top;
  };
  const RECT box{10, 10, 110, 50};
  // clang-format off
  const Case cases[] = {
      {DT_LEFT | DT_SINGLELINE, 10, 10},
      {DT_RIGHT | DT_SINGLELINE, 110 - size.cx, 10},
      {DT_CENTER | DT_VCENTER | DT_SINGLELINE, 10 + (100 - size.cx) / 2, 10 + (40 - size.cy) / 2},
      {DT_BOTTOM | DT_SINGLELINE, 10, 50 - size.cy},
  };
  // clang-format on
  for (const Case& c : cases) {
    Canvas canvas(120, 60);
    SetBkColor(canvas.dc, Red);
    RECT rect = box;
    EXPECT_GT(DrawTextW(canvas.dc, u"Label", -1, &rect, c.format), 0);
    const RECT cells = InkBox(canvas, Red);
    EXPECT_EQ(cells.left, c.left) << "format " << c.format;
    EXPECT_EQ(cells.top, c.top) << "format " << c.format;
  }
}

TEST(GdiDrawText, LinesPrefixesAndMeasuring) {
  Canvas canvas(200, 100);
  TEXTMETRICW metrics{};
  GetTextMetricsW(canvas.dc, &metrics);
  RECT rect{0, 0, 200, 0};
  EXPECT_EQ(DrawTextW(canvas.dc, u"one\ntwo\r\nthree", -1, &rect, DT_CALCRECT), 3 * metrics.tmHeight);
  EXPECT_EQ(rect.bottom, 3 * metrics.tmHeight);
  EXPECT_EQ(rect.right, Extent(canvas.dc, u"three").cx) << "as wide as the widest line";
  EXPECT_EQ(canvas.Count(Black), 0) << "measuring draws nothing";

  // "&&" shows one '&'; "&F" shows F with an underline.
  RECT one{0, 0, 200, 0};
  DrawTextW(canvas.dc, u"a&&b", -1, &one, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_EQ(one.right, Extent(canvas.dc, u"a&b").cx);
  RECT raw{0, 0, 200, 0};
  DrawTextW(canvas.dc, u"a&&b", -1, &raw, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(raw.right, Extent(canvas.dc, u"a&&b").cx);

  // Word breaking keeps each line inside the width.
  const LONG width = Extent(canvas.dc, u"word word").cx + 2;
  RECT wrapped{0, 0, width, 0};
  const int height = DrawTextW(canvas.dc, u"word word word word word", -1, &wrapped, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(height, 3 * metrics.tmHeight);
  EXPECT_EQ(wrapped.right, width) << "a width that fits is kept";
}

TEST(GdiDrawText, ClipsToTheRectangleUnlessAskedNotTo) {
  Canvas canvas(100, 30);
  SetBkMode(canvas.dc, TRANSPARENT);
  RECT narrow{5, 0, 15, 30};
  DrawTextW(canvas.dc, u"MMMMMM", -1, &narrow, DT_SINGLELINE);
  EXPECT_LE(InkBox(canvas).right, 15);
  RECT free{5, 0, 15, 30};
  DrawTextW(canvas.dc, u"MMMMMM", -1, &free, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(InkBox(canvas).right, 30);
}

// Run in a process of its own: the faces are loaded once per process.
int DrawWithoutFonts() {
  setenv("TARN_FONTS", "/nonexistent-tarn-fonts", 1);
  Canvas canvas(40, 20);
  SIZE narrow{};
  SIZE wide{};
  const std::string out = platform_test::CaptureStderr([&] {
    ExtTextOutW(canvas.dc, 0, 0, 0, nullptr, u"iiii", 4, nullptr);
    GetTextExtentExPointW(canvas.dc, u"iiii", 4, 0, nullptr, nullptr, &narrow);
    GetTextExtentExPointW(canvas.dc, u"WWWW", 4, 0, nullptr, nullptr, &wide);
  });
  // The DC's system font is bold.
  const std::string line = "tarn: font file /nonexistent-tarn-fonts/DejaVuSans-Bold.ttf is missing";
  if (out.find(line) != 0 || out.find(line, 1) != std::string::npos) return 1;
  if (canvas.Count(Black) != 0) return 2;
  if (narrow.cx != wide.cx || narrow.cx <= 0 || narrow.cy <= 0) return 3;
  return 0;
}

TEST(GdiText, MissingFontIsReportedOnceAndMeasuresWithAFixedWidth) {
  test_support::UseFreshProcessDeathTests();
  EXPECT_EXIT(std::exit(DrawWithoutFonts()), testing::ExitedWithCode(0), "");
}

}  // namespace
