// DIB sections of other depths than 32 bits: drawing reads the rows the
// program wrote, and GdiFlush writes back what drawing changed.
#include <cstring>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/gdi/test_gdi_fixture.h"

namespace {

using gdi_test::Black;
using gdi_test::Blue;
using gdi_test::Green;
using gdi_test::Red;
using gdi_test::White;

constexpr COLORREF Yellow = RGB(255, 255, 0);

struct PaletteInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colours[4];
};

// A memory DC holding a section for the test's length.
struct Selected {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old;
  explicit Selected(HBITMAP bitmap) : old(SelectObject(dc, bitmap)) {}
  ~Selected() {
    SelectObject(dc, old);
    DeleteDC(dc);
  }
};

TEST(GdiDibSectionSync, EightBitsReadTheProgramsIndicesAndWriteTheNearestEntry) {
  PaletteInfo info{{sizeof(BITMAPINFOHEADER), 4, -1, 1, 8, BI_RGB, 0, 0, 0, 4, 0},
                   {{0, 0, 0, 0}, {0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}}};  // black red green blue
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  BYTE* indices = static_cast<BYTE*>(bits);
  EXPECT_EQ(indices[0], 0) << "zero bits: entry 0";
  const BYTE row[] = {1, 2, 3, 0};
  std::memcpy(indices, row, 4);
  {
    Selected held(section);
    EXPECT_EQ(GetPixel(held.dc, 0, 0), Red);
    EXPECT_EQ(GetPixel(held.dc, 1, 0), Green);
    EXPECT_EQ(GetPixel(held.dc, 2, 0), Blue);
    EXPECT_EQ(GetPixel(held.dc, 3, 0), Black);
    SetPixel(held.dc, 3, 0, RGB(250, 10, 0));
    EXPECT_EQ(indices[3], 0) << "not yet flushed";
    EXPECT_TRUE(GdiFlush());
    EXPECT_EQ(indices[3], 1) << "the nearest entry: red";
    EXPECT_EQ(indices[0], 1) << "an unchanged pixel keeps its index";
    EXPECT_EQ(GetPixel(held.dc, 3, 0), Red) << "flushed, the pixel is its entry's colour";
    indices[0] = 3;
    EXPECT_EQ(GetPixel(held.dc, 0, 0), Blue) << "the program's write is read at the next drawing";
  }
  DIBSECTION record{};
  ASSERT_EQ(GetObjectW(section, sizeof(record), &record), static_cast<int>(sizeof(DIBSECTION)));
  EXPECT_EQ(record.dsBm.bmBitsPixel, 8);
  EXPECT_EQ(record.dsBm.bmWidthBytes, 4);
  EXPECT_EQ(record.dsBm.bmBits, bits);
  DeleteObject(section);
  EXPECT_TRUE(GdiFlush()) << "a deleted section is forgotten";
}

TEST(GdiDibSectionSync, TwentyFourBitsBottomUpAndSixteenBitsWithMasks) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  BYTE* bytes = static_cast<BYTE*>(bits);
  bytes[2] = 255;  // the bottom row comes first: bottom left is red
  {
    Selected held(section);
    EXPECT_EQ(GetPixel(held.dc, 0, 1), Red);
    PatBlt(held.dc, 0, 0, 2, 1, WHITENESS);
    GdiFlush();
    EXPECT_EQ(bytes[8], 255) << "the top row is the second, 8 bytes on";
    EXPECT_EQ(bytes[13], 255);
    EXPECT_EQ(bytes[2], 255) << "the bottom row untouched";
  }
  DeleteObject(section);

  struct {
    BITMAPINFOHEADER header;
    DWORD masks[3];
  } masked = {{sizeof(BITMAPINFOHEADER), 1, 1, 1, 16, BI_BITFIELDS, 0, 0, 0, 0, 0}, {0xF800, 0x07E0, 0x001F}};
  section = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&masked), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  {
    Selected held(section);
    SetPixel(held.dc, 0, 0, Green);
    GdiFlush();
    EXPECT_EQ(*static_cast<WORD*>(bits), 0x07E0) << "5-6-5 green";
  }
  DIBSECTION record{};
  GetObjectW(section, sizeof(record), &record);
  EXPECT_EQ(record.dsBitfields[0], 0xF800u);
  DeleteObject(section);
}

TEST(GdiDibSectionSync, OneBitSectionsUseTheirColourTable) {
  PaletteInfo info{{sizeof(BITMAPINFOHEADER), 8, 1, 1, 1, BI_RGB, 0, 0, 0, 2, 0},
                   {{255, 0, 0, 0}, {0, 255, 255, 0}}};  // blue, yellow
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  static_cast<BYTE*>(bits)[0] = 0x80;
  {
    Selected held(section);
    EXPECT_EQ(GetPixel(held.dc, 0, 0), Yellow) << "entry 1, not white: a section is not monochrome";
    EXPECT_EQ(GetPixel(held.dc, 1, 0), Blue);
    SetPixel(held.dc, 7, 0, RGB(200, 200, 0));
    GdiFlush();
    EXPECT_EQ(static_cast<BYTE*>(bits)[0], 0x81);
  }
  DeleteObject(section);
  (void)White;
}

// GdiFlush compares only the sections drawing touched since the last one;
// each of two sections keeps both the drawing and the program's own writes.
TEST(GdiDibSectionSync, FlushWritesBackEverySectionDrawnSinceTheLastOne) {
  PaletteInfo info{{sizeof(BITMAPINFOHEADER), 2, -1, 1, 8, BI_RGB, 0, 0, 0, 2, 0}, {{0, 0, 0, 0}, {0, 0, 255, 0}}};
  void* firstBits = nullptr;
  void* secondBits = nullptr;
  HBITMAP first =
      CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &firstBits, nullptr, 0);
  HBITMAP second =
      CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &secondBits, nullptr, 0);
  BYTE* a = static_cast<BYTE*>(firstBits);
  BYTE* b = static_cast<BYTE*>(secondBits);
  {
    Selected one(first), two(second);
    SetPixel(one.dc, 0, 0, Red);
    SetPixel(two.dc, 1, 0, Red);
    EXPECT_TRUE(GdiFlush());
    EXPECT_EQ(a[0], 1) << "the first section's drawing";
    EXPECT_EQ(b[1], 1) << "the second's";
    a[1] = 1;
    EXPECT_TRUE(GdiFlush()) << "nothing drawn: nothing written back";
    EXPECT_EQ(a[1], 1) << "the program's own write stays";
    SetPixel(two.dc, 0, 0, Red);
    EXPECT_TRUE(GdiFlush());
    EXPECT_EQ(b[0], 1) << "drawn again after a flush, written back again";
    EXPECT_EQ(GetPixel(one.dc, 1, 0), Red) << "the first section reads the program's write";
  }
  DeleteObject(first);
  DeleteObject(second);
}

}  // namespace
