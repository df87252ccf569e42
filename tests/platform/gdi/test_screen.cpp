#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/device/display.h"
#include "platform/device/screenshot.h"
#include "platform/gdi/device_context.h"
#include "platform/kernel/process.h"
#include "platform/winapi.h"
#include "host_launcher.h"
#include "tests/platform/platform_test_util.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

namespace {

using platform_test::CaptureStderr;
using platform_test::ReadHostFile;
using platform_test::RunInChild;
using platform_test::TempDir;

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);

uint32_t ScreenPixel(int x, int y) { return Display().pixels[y * Display().width + x]; }

int CountScreen(uint32_t pixel) {
  int n = 0;
  for (int i = 0; i < Display().width * Display().height; ++i) n += Display().pixels[i] == pixel;
  return n;
}

// These run in a process of their own: the screen is made once, on first use.
int CheckScreenFromEnvironment(const char* value, int width, int height, const char* message) {
  if (value != nullptr) {
    setenv("TARN_SCREEN", value, 1);
  } else {
    unsetenv("TARN_SCREEN");
  }
  const std::string out = CaptureStderr([] { Display(); });
  if (out != message) return 1;
  if (ScreenWidth() != width || ScreenHeight() != height) return 2;
  if (CountScreen(0x00FFFFFF) != width * height) return 3;
  HDC dc = CreateWindowDC(POINT{0, 0}, RECT{0, 0, width, height});
  if (GetDeviceCaps(dc, HORZRES) != width || GetDeviceCaps(dc, VERTRES) != height) return 4;
  DestroyWindowDC(dc);
  return 0;
}

TEST(GdiScreen, DefaultSizeIsTheHandheldsAndWhite) {
  test_support::UseFreshProcessDeathTests();
  EXPECT_EXIT(std::exit(CheckScreenFromEnvironment(nullptr, 240, 320, "")), testing::ExitedWithCode(0), "");
}

TEST(GdiScreen, TarnScreenSetsTheSize) {
  test_support::UseFreshProcessDeathTests();
  EXPECT_EXIT(std::exit(CheckScreenFromEnvironment("320x240", 320, 240, "")), testing::ExitedWithCode(0), "");
}

TEST(GdiScreen, ABadSizeIsNamedAndTheDefaultUsed) {
  test_support::UseFreshProcessDeathTests();
  EXPECT_EXIT(
      std::exit(CheckScreenFromEnvironment(
          "big", 240, 320, "tarn: TARN_SCREEN=\"big\" is not WIDTHxHEIGHT (1 to 8192 each); the screen is 240x320\n")),
      testing::ExitedWithCode(0), "");
}

TEST(GdiScreen, WindowDcDrawsAtItsOriginInsideItsClip) {
  ResetDisplay(40, 30);
  HDC dc = CreateWindowDC(POINT{10, 5}, RECT{12, 7, 20, 15});
  ASSERT_NE(dc, nullptr);
  const RECT everything{-100, -100, 100, 100};
  EXPECT_TRUE(FillRect(dc, &everything, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
  EXPECT_EQ(CountScreen(0), 8 * 8);
  EXPECT_EQ(ScreenPixel(12, 7), 0u);
  EXPECT_EQ(ScreenPixel(19, 14), 0u);
  EXPECT_EQ(ScreenPixel(20, 14), 0x00FFFFFFu);
  EXPECT_EQ(ScreenPixel(11, 7), 0x00FFFFFFu);
  // Logical (0, 0) is the origin, outside the clip.
  EXPECT_EQ(SetPixel(dc, 0, 0, White), CLR_INVALID);
  EXPECT_EQ(SetPixel(dc, 5, 5, White), White);
  EXPECT_EQ(ScreenPixel(15, 10), 0x00FFFFFFu);
  SelectObject(dc, GetStockObject(WHITE_PEN));
  MoveToEx(dc, -50, 4, nullptr);
  LineTo(dc, 50, 4);
  for (int x = 12; x < 20; ++x) EXPECT_EQ(ScreenPixel(x, 9), 0x00FFFFFFu) << x;
  EXPECT_EQ(ScreenPixel(21, 9), 0x00FFFFFFu);
  EXPECT_EQ(ScreenPixel(12, 8), 0u);
  DestroyWindowDC(dc);
  EXPECT_EQ(SetPixel(dc, 5, 5, White), CLR_INVALID) << "a released DC is gone";
}

TEST(GdiScreen, ClipsReachingPastTheScreenAreSafe) {
  ResetDisplay(16, 12);
  HDC dc = CreateWindowDC(POINT{-5, -5}, RECT{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
  const RECT everything{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  FillRect(dc, &everything, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(CountScreen(0), 16 * 12);
  HDC none = CreateWindowDC(POINT{0, 0}, RECT{10, 10, 5, 5});  // an empty clip
  SelectObject(none, GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(Rectangle(none, 0, 0, 16, 12));
  EXPECT_EQ(CountScreen(0), 16 * 12);
  DestroyWindowDC(none);
  DestroyWindowDC(dc);
}

TEST(GdiScreen, BlitsBetweenTheScreenAndMemory) {
  ResetDisplay(8, 8);
  HDC screen = CreateWindowDC(POINT{0, 0}, RECT{0, 0, 8, 8});
  SetPixel(screen, 1, 1, RGB(255, 0, 0));
  SetPixel(screen, 2, 1, RGB(0, 0, 255));
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
  HGDIOBJ old = SelectObject(memory, bitmap);
  EXPECT_TRUE(BitBlt(memory, 0, 0, 4, 4, screen, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(memory, 1, 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(memory, 0, 0), White);
  EXPECT_TRUE(BitBlt(screen, 4, 4, 4, 4, memory, 0, 0, SRCCOPY));
  EXPECT_EQ(ScreenPixel(5, 5), 0x00FF0000u) << "red as a screen pixel, 0x00RRGGBB";
  EXPECT_EQ(ScreenPixel(6, 5), 0x000000FFu);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  DestroyWindowDC(screen);
}

TEST(GdiScreenshot, WrittenAsPngAndReadBack) {
  ResetDisplay(7, 5);
  HDC dc = CreateWindowDC(POINT{0, 0}, RECT{0, 0, 7, 5});
  SetPixel(dc, 0, 0, RGB(255, 0, 0));
  SetPixel(dc, 6, 4, RGB(0, 128, 255));
  SetPixel(dc, 3, 2, Black);
  DestroyWindowDC(dc);
  TempDir dir;
  const std::string path = dir / "screen.png";
  ASSERT_TRUE(WriteScreenshot(path.c_str()));
  const std::string file = ReadHostFile(path);
  ASSERT_GE(file.size(), 8u);
  EXPECT_EQ(file.substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
  int width = 0, height = 0, channels = 0;
  unsigned char* rgb = stbi_load(path.c_str(), &width, &height, &channels, 3);
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(width, 7);
  EXPECT_EQ(height, 5);
  auto at = [&](int x, int y) {
    const unsigned char* p = rgb + (y * 7 + x) * 3;
    return RGB(p[0], p[1], p[2]);
  };
  EXPECT_EQ(at(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(at(6, 4), RGB(0, 128, 255));
  EXPECT_EQ(at(3, 2), Black);
  EXPECT_EQ(at(1, 0), White);
  stbi_image_free(rgb);
  EXPECT_FALSE(WriteScreenshot((dir / "no/such/folder/screen.png").c_str()));
  EXPECT_FALSE(WriteScreenshot(nullptr));
}

TEST(GdiScreenshot, TerminateProcessWritesItWhenAsked) {
  TempDir dir;
  const std::string path = dir / "end.png";
  const int status = RunInChild(dir / "err", [&] {
    setenv("TARN_SCREENSHOT", path.c_str(), 1);
    SetProcessEndHook(WriteScreenshotAtExit);  // as the start-up code does
    ResetDisplay(3, 2);
    HDC dc = CreateWindowDC(POINT{0, 0}, RECT{0, 0, 3, 2});
    SetPixel(dc, 2, 1, RGB(0, 255, 0));
    TerminateProcess(GetCurrentProcess(), 3);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(ReadHostFile(dir / "err"), "tarn: screenshot written to " + path + "\n");
  int width = 0, height = 0, channels = 0;
  unsigned char* rgb = stbi_load(path.c_str(), &width, &height, &channels, 3);
  ASSERT_NE(rgb, nullptr);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(rgb[(1 * 3 + 2) * 3 + 1], 255);
  EXPECT_EQ(rgb[(1 * 3 + 2) * 3 + 0], 0);
  stbi_image_free(rgb);
}

TEST(GdiScreenshot, NothingWithoutTheVariableAndAFailureIsSaid) {
  TempDir dir;
  const int quiet = RunInChild(dir / "quiet", [] {
    unsetenv("TARN_SCREENSHOT");
    WriteScreenshotAtExit();
    _exit(0);
  });
  EXPECT_TRUE(WIFEXITED(quiet) && WEXITSTATUS(quiet) == 0);
  EXPECT_EQ(ReadHostFile(dir / "quiet"), "");
  const std::string bad = dir / "missing/folder/x.png";
  const int failed = RunInChild(dir / "failed", [&] {
    setenv("TARN_SCREENSHOT", bad.c_str(), 1);
    WriteScreenshotAtExit();
    WriteScreenshotAtExit();  // once per process
    _exit(0);
  });
  EXPECT_TRUE(WIFEXITED(failed) && WEXITSTATUS(failed) == 0);
  EXPECT_EQ(ReadHostFile(dir / "failed"), "tarn: cannot write the screenshot to " + bad + "\n");
}

}  // namespace
