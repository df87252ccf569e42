#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/gdi/test_gdi_fixture.h"

namespace {

using gdi_test::Black;
using gdi_test::Canvas;
using gdi_test::White;
using Bytes = std::vector<uint8_t>;
using Picture = std::vector<std::string>;

// A BITMAPINFO with room after the header for a palette or masks.
struct DibInfo {
  std::vector<uint8_t> bytes;
  DibInfo(int width, int height, int bitCount, DWORD compression, const std::vector<uint32_t>& extra,
          DWORD clrUsed = 0) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitCount);
    header.biCompression = compression;
    header.biClrUsed = clrUsed;
    bytes.resize(sizeof(header) + 4 * (extra.size() + 1));
    std::memcpy(bytes.data(), &header, sizeof(header));
    if (!extra.empty()) std::memcpy(bytes.data() + sizeof(header), extra.data(), 4 * extra.size());
  }
  const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(bytes.data()); }
  BITMAPINFOHEADER& header() { return *reinterpret_cast<BITMAPINFOHEADER*>(bytes.data()); }
};

// Palette entries are RGBQUADs: blue, green, red, reserved.
constexpr uint32_t QuadRed = 0x00FF0000;
constexpr uint32_t QuadGreen = 0x0000FF00;
constexpr uint32_t QuadBlue = 0x000000FF;
constexpr uint32_t QuadWhite = 0x00FFFFFF;

Picture Draw(const DibInfo& dib, const Bytes& bits, int width = 2, int height = 2) {
  Canvas canvas(width, height);
  EXPECT_EQ(SetDIBitsToDevice(canvas.dc, 0, 0, width, height, 0, 0, 0, height, bits.data(), dib.info(), DIB_RGB_COLORS),
            height);
  return canvas.Picture();
}

// Every format draws the same 2x2 image: red, green over blue, white. Rows
// are given top row first; bottom-up images store them the other way.
TEST(GdiDib, EveryFormatBottomUpAndTopDown) {
  struct Case {
    int bitCount;
    DWORD compression;
    std::vector<uint32_t> extra;  // palette or masks
    Bytes topRow, bottomRow;      // each padded to 4 bytes
    const char* name;
  };
  const std::vector<uint32_t> palette4 = {QuadRed, QuadGreen, QuadBlue, QuadWhite};
  // clang-format off
  const Case cases[] = {
      {4, BI_RGB, palette4, {0x01, 0, 0, 0}, {0x23, 0, 0, 0}, "4 bits"},
      {8, BI_RGB, palette4, {0, 1, 0, 0}, {2, 3, 0, 0}, "8 bits"},
      {16, BI_RGB, {}, {0x00, 0x7C, 0xE0, 0x03}, {0x1F, 0x00, 0xFF, 0x7F}, "16 bits 5-5-5"},
      {16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, {0x00, 0xF8, 0xE0, 0x07}, {0x1F, 0x00, 0xFF, 0xFF},
       "16 bits 5-6-5"},
      {24, BI_RGB, {}, {0, 0, 255, 0, 255, 0, 0, 0}, {255, 0, 0, 255, 255, 255, 0, 0}, "24 bits"},
      {32, BI_RGB, {}, {0, 0, 255, 0, 0, 255, 0, 0}, {255, 0, 0, 0, 255, 255, 255, 0}, "32 bits"},
      {32, BI_BITFIELDS, {0x000000FF, 0x0000FF00, 0x00FF0000}, {255, 0, 0, 0, 0, 255, 0, 0},
       {0, 0, 255, 0, 255, 255, 255, 0}, "32 bits with masks in RGB order"},
  };
  // clang-format on
  const Picture expected = {"rg", "b."};
  for (const Case& c : cases) {
    Bytes bottomUp = c.bottomRow;
    bottomUp.insert(bottomUp.end(), c.topRow.begin(), c.topRow.end());
    Bytes topDown = c.topRow;
    topDown.insert(topDown.end(), c.bottomRow.begin(), c.bottomRow.end());
    EXPECT_EQ(Draw(DibInfo(2, 2, c.bitCount, c.compression, c.extra), bottomUp), expected) << c.name << " bottom-up";
    EXPECT_EQ(Draw(DibInfo(2, -2, c.bitCount, c.compression, c.extra), topDown), expected) << c.name << " top-down";
  }
}

TEST(GdiDib, OneBitImagesUseTheirTwoColours) {
  // 10 pixels a row: the bits run on into the second byte.
  const DibInfo dib(10, -2, 1, BI_RGB, {QuadRed, QuadWhite});
  const Bytes bits = {0b10110000, 0b01000000, 0, 0, 0b01001111, 0b10000000, 0, 0};
  EXPECT_EQ(Draw(dib, bits, 10, 2), (Picture{".r..rrrrr.", "r.rr.....r"}));
}

TEST(GdiDib, FiveBitChannelsWidenToFullScale) {
  const DibInfo dib(2, 1, 16, BI_RGB, {});
  const Bytes bits = {0x10, 0x42, 0xFF, 0x7F};  // 16,16,16 and 31,31,31
  Canvas canvas(2, 1);
  SetDIBitsToDevice(canvas.dc, 0, 0, 2, 1, 0, 0, 0, 1, bits.data(), dib.info(), DIB_RGB_COLORS);
  EXPECT_EQ(GetPixel(canvas.dc, 0, 0), RGB(132, 132, 132));
  EXPECT_EQ(GetPixel(canvas.dc, 1, 0), White);
}

TEST(GdiDib, PaletteIndexBeyondTheColoursUsedIsBlack) {
  const DibInfo dib(2, 1, 8, BI_RGB, {QuadRed, QuadGreen, QuadBlue}, 1);
  const Bytes bits = {0, 2, 0, 0};
  EXPECT_EQ(Draw(dib, bits, 2, 1), (Picture{"r#"}));
}

TEST(GdiDib, SourceRectangleBandsAndClipping) {
  // A 2x4 bottom-up 8-bit image: rows from the bottom are r, g, b, white.
  const DibInfo dib(2, 4, 8, BI_RGB, {QuadRed, QuadGreen, QuadBlue, QuadWhite});
  const Bytes bits = {0, 0, 0, 0, 1, 1, 0, 0, 2, 2, 0, 0, 3, 3, 0, 0};
  {
    // The source rectangle's corner is counted from the bottom-left: rows
    // 1 and 2 from the bottom are green and blue; blue is the upper one.
    Canvas canvas(2, 2);
    SetDIBitsToDevice(canvas.dc, 0, 0, 2, 2, 0, 1, 0, 4, bits.data(), dib.info(), DIB_RGB_COLORS);
    EXPECT_EQ(canvas.Picture(), (Picture{"bb", "gg"}));
  }
  {
    // A band: the buffer holds only rows 2 and 3 from the bottom.
    Canvas canvas(2, 4);
    const Bytes band(bits.begin() + 8, bits.end());
    EXPECT_EQ(SetDIBitsToDevice(canvas.dc, 0, 0, 2, 4, 0, 0, 2, 2, band.data(), dib.info(), DIB_RGB_COLORS), 2);
    EXPECT_EQ(canvas.Picture(), (Picture{"..", "bb", "..", ".."}));
  }
  {
    // Off the top-left corner: only the right column of the upper rows shows.
    Canvas canvas(3, 3);
    SetDIBitsToDevice(canvas.dc, -1, 1, 2, 4, 0, 0, 0, 4, bits.data(), dib.info(), DIB_RGB_COLORS);
    EXPECT_EQ(canvas.Picture(), (Picture{"...", "...", "b.."}));
  }
}

TEST(GdiDib, RefusedFormatsDrawNothing) {
  const Bytes bits(64, 0);
  struct Case {
    DibInfo dib;
    UINT colorUse;
    const char* why;
  };
  std::vector<Case> cases;
  cases.push_back({DibInfo(2, 2, 8, BI_RLE8, {0, 0}), DIB_RGB_COLORS, "RLE"});
  cases.push_back({DibInfo(2, 2, 8, BI_RGB, {0, 0}), DIB_PAL_COLORS, "palette indices"});
  cases.push_back({DibInfo(0, 2, 24, BI_RGB, {}), DIB_RGB_COLORS, "no width"});
  cases.push_back({DibInfo(2, 0, 24, BI_RGB, {}), DIB_RGB_COLORS, "no height"});
  cases.push_back({DibInfo(2, 2, 2, BI_RGB, {}), DIB_RGB_COLORS, "2 bits"});
  cases.push_back({DibInfo(2, 2, 24, BI_BITFIELDS, {1, 2, 3}), DIB_RGB_COLORS, "masks at 24 bits"});
  DibInfo small(2, 2, 24, BI_RGB, {});
  small.header().biSize = 12;
  cases.push_back({small, DIB_RGB_COLORS, "an old core header"});
  for (const Case& c : cases) {
    Canvas canvas(2, 2);
    SetLastError(0);
    EXPECT_EQ(SetDIBitsToDevice(canvas.dc, 0, 0, 2, 2, 0, 0, 0, 2, bits.data(), c.dib.info(), c.colorUse), 0) << c.why;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << c.why;
    EXPECT_EQ(canvas.Count(White), 4) << c.why;
  }
  Canvas canvas(2, 2);
  const DibInfo good(2, 2, 24, BI_RGB, {});
  EXPECT_EQ(SetDIBitsToDevice(canvas.dc, 0, 0, 2, 2, 0, 0, 0, 2, nullptr, good.info(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(SetDIBitsToDevice(canvas.dc, 0, 0, 2, 2, 0, 0, 0, 2, bits.data(), nullptr, DIB_RGB_COLORS), 0);
  EXPECT_EQ(SetDIBitsToDevice(nullptr, 0, 0, 2, 2, 0, 0, 0, 2, bits.data(), good.info(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(SetDIBitsToDevice(canvas.dc, 0, 0, 2, 2, 0, 0, 5, 2, bits.data(), good.info(), DIB_RGB_COLORS), 0)
      << "the band starts past the image";
  EXPECT_EQ(canvas.Count(Black), 0);
}

}  // namespace
