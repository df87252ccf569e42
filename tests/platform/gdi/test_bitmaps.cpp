// Bitmaps from bits and DIBs, monochrome conversions, DIB sections,
// StretchBlt, and icons drawn through their masks.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "tests/platform/gdi/test_gdi_fixture.h"

namespace {

using gdi_test::Black;
using gdi_test::Blue;
using gdi_test::Canvas;
using gdi_test::Green;
using gdi_test::Red;
using gdi_test::White;
using Picture = std::vector<std::string>;

// A memory DC holding `bitmap` for as long as it lives.
struct Holder {
  HDC dc;
  HGDIOBJ old;
  explicit Holder(HBITMAP bitmap) : dc(CreateCompatibleDC(nullptr)), old(SelectObject(dc, bitmap)) {}
  ~Holder() {
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  std::string Row(int y, int width) const {
    std::string row;
    for (int x = 0; x < width; ++x) row += gdi_test::LetterOf(GetPixel(dc, x, y));
    return row;
  }
};

TEST(GdiCreateBitmap, BitsOfEachDepthRowsPaddedToTwoBytes) {
  const BYTE mono[] = {0xA5, 0x00, 0x5A, 0x00};
  const WORD fifteen[] = {0x7C00, 0x03E0, 0x001F, 0x7FFF};  // 5-5-5: red, green, blue, white
  const BYTE twentyFour[20] = {0, 0, 255, 0, 255, 0, 255, 0, 0};
  const DWORD thirtyTwo[] = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000};
  struct Case {
    int width, height;
    UINT bits;
    const void* data;
    Picture picture;
  };
  // clang-format off
  const Case cases[] = {
      {8, 2, 1, mono, {".#.##.#.", "#.#..#.#"}},
      {4, 1, 16, fifteen, {"rgb."}},
      {3, 2, 24, twentyFour, {"rgb", "###"}},  // 9 bytes a row, padded to 10: the second row starts at byte 10
      {4, 1, 32, thirtyTwo, {"rgb#"}},
  };
  // clang-format on
  for (const Case& c : cases) {
    HBITMAP bitmap = CreateBitmap(c.width, c.height, 1, c.bits, c.data);
    ASSERT_NE(bitmap, nullptr) << c.bits;
    {
      Holder holder(bitmap);
      for (int y = 0; y < c.height; ++y) EXPECT_EQ(holder.Row(y, c.width), c.picture[y]) << c.bits << " bits";
    }
    BITMAP info{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof(info), &info), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(info.bmBitsPixel, c.bits);
    EXPECT_EQ(info.bmWidthBytes, (c.width * static_cast<int>(c.bits) + 15) / 16 * 2);
    EXPECT_EQ(info.bmBits, nullptr);
    DeleteObject(bitmap);
  }
  EXPECT_EQ(CreateBitmap(2, 2, 2, 1, nullptr), nullptr) << "one plane only";
  EXPECT_EQ(CreateBitmap(2, 2, 1, 8, mono), nullptr) << "palette bits have no palette here";
  HBITMAP eight = CreateBitmap(2, 2, 1, 8, nullptr);
  EXPECT_NE(eight, nullptr);
  DeleteObject(eight);
}

TEST(GdiMonochrome, BlitsThroughTextAndBackgroundColours) {
  const BYTE bits[] = {0x50, 0x00};  // black, white, black, white
  HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
  Holder source(mono);
  Canvas canvas(4, 1);
  SetTextColor(canvas.dc, Red);
  SetBkColor(canvas.dc, Blue);
  EXPECT_TRUE(BitBlt(canvas.dc, 0, 0, 4, 1, source.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(canvas.Picture(), (Picture{"rbrb"})) << "black draws the text colour, white the background";

  // Into a mask: the source's background colour turns white, all else black.
  Canvas colours(4, 1);
  SetPixel(colours.dc, 0, 0, Red);
  SetPixel(colours.dc, 2, 0, Red);
  SetPixel(colours.dc, 3, 0, Green);
  SetBkColor(colours.dc, Red);
  HBITMAP mask = CreateBitmap(4, 1, 1, 1, nullptr);
  Holder target(mask);
  EXPECT_TRUE(BitBlt(target.dc, 0, 0, 4, 1, colours.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(target.Row(0, 4), ".#.#");
  SetPixel(target.dc, 1, 0, RGB(200, 200, 200));
  EXPECT_EQ(GetPixel(target.dc, 1, 0), White) << "light grey is white on a monochrome bitmap";
  SelectObject(source.dc, source.old);
  DeleteObject(mono);
  SelectObject(target.dc, target.old);
  DeleteObject(mask);
}

TEST(GdiCreateDIBitmap, FromBottomUpRowsOrBlack) {
  struct {
    BITMAPINFOHEADER header;
  } info = {{sizeof(BITMAPINFOHEADER), 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0}};
  // Bottom row first: blue green, then red white; 6 bytes padded to 8.
  const BYTE bits[] = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
  const BITMAPINFO* asInfo = reinterpret_cast<const BITMAPINFO*>(&info);
  HBITMAP bitmap = CreateDIBitmap(nullptr, &info.header, CBM_INIT, bits, asInfo, DIB_RGB_COLORS);
  ASSERT_NE(bitmap, nullptr);
  {
    Holder holder(bitmap);
    EXPECT_EQ(holder.Row(0, 2), "r.");
    EXPECT_EQ(holder.Row(1, 2), "bg");
  }
  DeleteObject(bitmap);
  HBITMAP black = CreateDIBitmap(nullptr, &info.header, 0, nullptr, nullptr, 0);
  {
    Holder holder(black);
    EXPECT_EQ(holder.Row(1, 2), "##") << "without CBM_INIT";
  }
  DeleteObject(black);
  EXPECT_EQ(CreateDIBitmap(nullptr, &info.header, CBM_INIT, nullptr, asInfo, DIB_RGB_COLORS), nullptr);
  EXPECT_EQ(CreateDIBitmap(nullptr, &info.header, CBM_INIT, bits, asInfo, DIB_PAL_COLORS), nullptr);
}

TEST(GdiDibSection, DrawingAndBitsAreOneMemory) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  ASSERT_NE(bits, nullptr);
  DWORD* pixels = static_cast<DWORD*>(bits);
  pixels[0] = 0x00FF0000;  // the bottom row comes first: bottom left is red
  Holder holder(section);
  EXPECT_EQ(GetPixel(holder.dc, 0, 1), Red);
  SetPixel(holder.dc, 1, 0, Blue);
  EXPECT_EQ(pixels[3], 0x000000FFu) << "top right is the last pixel of a bottom-up DIB";
  DIBSECTION dib{};
  ASSERT_EQ(GetObjectW(section, sizeof(dib), &dib), static_cast<int>(sizeof(DIBSECTION)));
  EXPECT_EQ(dib.dsBm.bmBits, bits);
  EXPECT_EQ(dib.dsBm.bmWidthBytes, 8);
  EXPECT_EQ(dib.dsBmih.biHeight, 2);
  BITMAP small{};
  EXPECT_EQ(GetObjectW(section, sizeof(small), &small), static_cast<int>(sizeof(BITMAP)));
  SelectObject(holder.dc, holder.old);
  DeleteObject(section);

  info.bmiHeader.biHeight = -2;
  HBITMAP topDown = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  static_cast<DWORD*>(bits)[0] = 0x00FF0000;
  {
    Holder again(topDown);
    EXPECT_EQ(GetPixel(again.dc, 0, 0), Red) << "top-down: the first pixel is top left";
  }
  DeleteObject(topDown);
  SetLastError(0);
  int mapping = 0;
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, &mapping, 0), nullptr) << "no file mappings";
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  EXPECT_EQ(bits, nullptr);
  info.bmiHeader.biCompression = BI_RLE8;
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(GdiStretchBlt, SamplesCentresMirrorsAndCombinesWhenShrinking) {
  Canvas source(4, 1);
  SetPixel(source.dc, 0, 0, Red);
  SetPixel(source.dc, 1, 0, Green);
  SetPixel(source.dc, 2, 0, Blue);
  struct Case {
    int x, width, height;
    int sourceX, sourceWidth;
    int mode;
    Picture picture;
    const char* why;
  };
  // clang-format off
  const Case cases[] = {
      {0, 4, 2, 0, 2, COLORONCOLOR, {"rrgg", "rrgg"}, "doubled both ways"},
      {4, -4, 1, 0, 2, COLORONCOLOR, {"ggrr", "...."}, "a negative width mirrors"},
      {0, 2, 1, 0, 4, COLORONCOLOR, {"g...", "...."}, "halved: the pixels under the centres, 1 and 3"},
      {0, 2, 1, 0, 4, BLACKONWHITE, {"#b..", "...."}, "halved with AND: red & green, blue & white"},
      {0, 2, 1, 0, 4, WHITEONBLACK, {"?...", "...."}, "halved with OR: red | green is yellow"},
  };
  // clang-format on
  for (const Case& c : cases) {
    Canvas canvas(4, 2);
    EXPECT_EQ(SetStretchBltMode(canvas.dc, c.mode), BLACKONWHITE);
    EXPECT_TRUE(StretchBlt(canvas.dc, c.x, 0, c.width, c.height, source.dc, c.sourceX, 0, c.sourceWidth, 1, SRCCOPY));
    EXPECT_EQ(canvas.Picture(), c.picture) << c.why;
  }
  Canvas canvas(4, 2);
  EXPECT_EQ(SetStretchBltMode(canvas.dc, 9), 0);
  EXPECT_FALSE(StretchBlt(canvas.dc, 0, 0, 2, 2, nullptr, 0, 0, 1, 1, SRCCOPY));
  EXPECT_TRUE(StretchBlt(canvas.dc, 0, 0, 4, 2, nullptr, 0, 0, 1, 1, BLACKNESS));
  EXPECT_EQ(canvas.Count(Black), 8);
}

// An RT_ICON resource of 2x2 pixels at 24 bits: the header (height doubled),
// the image's rows bottom-up (8 bytes each), then the mask's (4 bytes each).
std::vector<BYTE> IconResource(bool cursor) {
  std::vector<BYTE> data;
  if (cursor) data = {1, 0, 1, 0};  // hotspot (1, 1)
  BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 2, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  const BYTE* h = reinterpret_cast<const BYTE*>(&header);
  data.insert(data.end(), h, h + sizeof(header));
  const BYTE image[] = {0, 0, 255, 0, 255, 0, 0, 0,  // bottom: red, green
                        255, 0, 0, 0, 0, 0, 0, 0};   // top: blue, black
  const BYTE mask[] = {0x00, 0, 0, 0,                // bottom: both drawn
                       0x40, 0, 0, 0};               // top: the right pixel shows the screen
  data.insert(data.end(), image, image + sizeof(image));
  data.insert(data.end(), mask, mask + sizeof(mask));
  return data;
}

TEST(GdiIcon, DrawnThroughItsMaskAndStretched) {
  const std::vector<BYTE> data = IconResource(false);
  HICON icon = CreateIconFromResourceEx(data.data(), static_cast<DWORD>(data.size()), TRUE, 0x30000, 0, 0, 0);
  ASSERT_NE(icon, nullptr);
  Canvas canvas(5, 5);
  HBRUSH red = CreateSolidBrush(Red);
  const RECT right{2, 0, 5, 5};
  FillRect(canvas.dc, &right, red);
  DeleteObject(red);
  EXPECT_TRUE(DrawIconEx(canvas.dc, 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(canvas.Picture(), (Picture{"..rrr", ".brrr", ".rgrr", "..rrr", "..rrr"}))
      << "the transparent pixel shows the red beneath";
  EXPECT_TRUE(DrawIconEx(canvas.dc, 0, 0, icon, 4, 4, 0, nullptr, DI_IMAGE));
  EXPECT_EQ(canvas.Picture(), (Picture{"bb##r", "bb##r", "rrggr", "rrggr", "..rrr"}))
      << "stretched to 4x4, the image alone, its black drawn as black";
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_FALSE(DeleteObject(GetStockObject(WHITE_BRUSH))) << "stock";
}

TEST(GdiIcon, CursorsSharedHandlesAndBadData) {
  const std::vector<BYTE> data = IconResource(true);
  HCURSOR cursor = CreateIconFromResourceEx(data.data(), static_cast<DWORD>(data.size()), FALSE, 0x30000, 0, 0,
                                            LR_SHARED);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(CreateIconFromResourceEx(data.data(), static_cast<DWORD>(data.size()), FALSE, 0x30000, 0, 0, LR_SHARED),
            cursor)
      << "the same resource, the same shared handle";
  EXPECT_FALSE(DestroyIcon(cursor)) << "shared icons stay";
  EXPECT_FALSE(DeleteObject(cursor)) << "not a GDI object";
  EXPECT_EQ(CreateIconFromResourceEx(data.data(), 20, FALSE, 0x30000, 0, 0, 0), nullptr) << "cut short";
  EXPECT_EQ(CreateIconFromResourceEx(data.data(), static_cast<DWORD>(data.size()), FALSE, 0x20000, 0, 0, 0), nullptr);
  const BYTE png[] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 2,
                      0,    0,   0,   2,   8,  6,  0,  0,  0, 0, 0, 0,  0,   0,   0,   0,   0, 0, 0, 0};
  EXPECT_EQ(CreateIconFromResourceEx(png, sizeof(png), TRUE, 0x30000, 0, 0, 0), nullptr) << "PNG icons are refused";
}

TEST(GdiIcon, StockIconsAndCursors) {
  const int icons[] = {32512, 32513, 32514, 32515, 32516, 32517, 32518};
  const int cursors[] = {32512, 32513, 32514, 32515, 32516, 32640, 32641, 32642, 32643,
                         32644, 32645, 32646, 32648, 32649, 32650, 32651};
  for (int id : icons) {
    HICON icon = StockIcon(id);
    ASSERT_NE(icon, nullptr) << id;
    EXPECT_EQ(StockIcon(id), icon) << "one handle for each";
    Canvas canvas(32, 32);
    EXPECT_TRUE(DrawIconEx(canvas.dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_LT(canvas.Count(White), 32 * 32) << id << " draws something";
    EXPECT_GT(canvas.Count(White), 0) << id << " leaves its corners to the screen";
  }
  for (int id : cursors) EXPECT_NE(StockCursor(id), nullptr) << id;
  EXPECT_NE(StockIcon(32512), StockCursor(32512)) << "IDI_APPLICATION is not IDC_ARROW";
  EXPECT_EQ(StockIcon(32519), nullptr);
  EXPECT_EQ(StockCursor(32647), nullptr);
  EXPECT_FALSE(DestroyIcon(StockCursor(32512)));
  (void)Black;
}

}  // namespace
