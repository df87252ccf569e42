// The drawing services as a stub calls them, on a memory DC: each passes
// its slots in order, so the pixels are the host call's.
#include <gtest/gtest.h>

#include "platform/winapi.h"
#include "service_fixture.h"

namespace {

class DrawingServices : public ServiceTest {
 protected:
  void SetUp() override {
    dc = GuestPointer(Call(0x2000C, {0}));
    ASSERT_NE(dc, nullptr);
    bitmap = GuestPointer(Call(0x2000D, {G(dc), 16, 16}));
    ASSERT_NE(bitmap, nullptr);
    Call(0x20011, {G(dc), G(bitmap)});
  }
  COLORREF Pixel(int x, int y) { return GetPixel(dc, x, y); }
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
};

constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);

TEST_F(DrawingServices, LinesRectanglesAndPixelsLandOnTheirPixels) {
  HPEN pen = GuestPointer(Call(0x20012, {PS_SOLID, 1, Red}));
  HBRUSH brush = GuestPointer(Call(0x20015, {Blue}));
  Call(0x20011, {G(dc), G(pen)});
  Call(0x20011, {G(dc), G(brush)});
  POINT previous{-1, -1};
  EXPECT_EQ(Call(0x20017, {G(dc), 0, 0, G(&previous)}), 1u);
  EXPECT_EQ(Call(0x20007, {G(dc), 4, 0}), 1u);
  EXPECT_EQ(Pixel(3, 0), Red);
  EXPECT_EQ(Pixel(4, 0), 0u) << "the end point is not drawn";
  EXPECT_EQ(Call(0x20000, {G(dc), 2, 4, 8, 10}), 1u);
  EXPECT_EQ(Pixel(2, 4), Red) << "outline";
  EXPECT_EQ(Pixel(7, 9), Red);
  EXPECT_EQ(Pixel(8, 10), 0u) << "right and bottom excluded";
  EXPECT_EQ(Pixel(4, 6), Blue) << "brush inside";
  EXPECT_EQ(Call(0x2001B, {G(dc), 15, 15, RGB(1, 2, 3)}), RGB(1, 2, 3));
  EXPECT_EQ(Call(0x20009, {G(dc), R2_XORPEN}), static_cast<uint32_t>(R2_COPYPEN));
  Call(0x20017, {G(dc), 0, 0, 0});
  Call(0x20007, {G(dc), 2, 0});
  EXPECT_EQ(Pixel(0, 0), 0u) << "red XOR red";
  EXPECT_EQ(Call(0x2000A, {WHITE_BRUSH}), G(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(Call(0x20008, {G(dc), 0, 12, 2, 2, WHITENESS}), 1u);
  EXPECT_EQ(Pixel(1, 13), RGB(255, 255, 255));
}

TEST_F(DrawingServices, DibBitsAndTextExtentsPassTheirSlotsInOrder) {
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[2];
  } info{};
  info.header = {sizeof(BITMAPINFOHEADER), 2, -1, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
  info.colours[1] = {0, 255, 0, 0};  // green
  const uint32_t row = 0x40;         // 01xx xxxx: the second pixel set
  EXPECT_EQ(Call(0x2001A, {G(dc), 5, 5, 2, 1, 0, 0, 0, 1, G(&row), G(&info), DIB_RGB_COLORS}), 1u);
  EXPECT_EQ(Pixel(5, 5), 0u);
  EXPECT_EQ(Pixel(6, 5), RGB(0, 255, 0));
  SIZE plain{}, extended{};
  EXPECT_EQ(Call(0x20005, {G(dc), G(u"Tarn"), 4, G(&plain)}), 1u);
  int fit = -1;
  EXPECT_EQ(Call(0x20003, {G(dc), G(u"Tarn"), 4, 1000, G(&fit), 0, G(&extended)}), 1u);
  EXPECT_GT(plain.cx, 0);
  EXPECT_EQ(plain.cx, extended.cx);
  EXPECT_EQ(fit, 4);
  EXPECT_EQ(Call(0x20016, {G(GetStockObject(WHITE_BRUSH))}), 0u) << "stock objects are not deleted";
}

}  // namespace
