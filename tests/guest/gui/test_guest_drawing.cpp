// The drawing services through a guest program (draw.exe), checked at their
// exact pixels on the screenshot. The window's client (0, 0) is screen (10, 30).
#define STB_IMAGE_IMPLEMENTATION
#include "test_gui_run.h"

namespace {

using gui_run::ExpectInOrder;
using gui_run::Screenshot;
using gui_run::TarnRun;

using gui_run::Probe;
using namespace gui_run::colours;

// clang-format off
constexpr Probe Shapes[] = {
    {10, 10, Black, "the horizontal line's first point"},
    {59, 10, Black, "its last point"},
    {60, 10, White, "the end point is not drawn"},
    {10, 20, Black, "the vertical line"},
    {10, 49, Black, "its last point"},
    {10, 50, White, "its end point"},
    {70, 10, Black, "the diagonal's start"},
    {85, 25, Black, "the diagonal's middle"},
    {99, 39, Black, "the diagonal's last point"},
    {100, 40, White, "the diagonal's end point"},
    {86, 25, White, "beside the diagonal"},
    {120, 10, Black, "the polygon's outline at a vertex"},
    {130, 20, 0x0000C8, "inside the polygon"},
    {175, 45, White, "beyond the polygon's long edge"},
    {10, 60, 0x00A000, "the rectangle's pen at its corner"},
    {59, 99, 0x00A000, "the rectangle's last pen pixel"},
    {60, 100, White, "the rectangle excludes its right and bottom"},
    {30, 80, Yellow, "the rectangle's brush"},
    {100, 70, 0x0000C8, "the blue fill"},
    {100, 80, 0xFFFF37, "a white pen XORed onto the blue"},
    {129, 80, 0xFFFF37, "the XOR line's last point"},
    {150, 70, Cyan, "PATINVERT of a red brush onto white"},
    {179, 99, Cyan, "PATINVERT's last pixel"},
    {180, 99, White, "right of PATINVERT"},
};
// clang-format on

// Each image: top row red, green, blue, white; bottom row black, magenta, yellow, cyan.
constexpr uint32_t Image[2][4] = {{Red, Green, Blue, White}, {Black, Magenta, Yellow, Cyan}};
constexpr int ImageLeft[] = {/* 8 bits */ 10, /* 16 */ 30, /* 24 */ 50, /* 32 */ 70};

class GuestDrawing : public gui_run::GuestProgram {
 protected:
  void SetUp() override {
    GuestProgram::SetUp();
    run = Run("draw");
    ASSERT_TRUE(run.finished) << run.errors;
    ASSERT_EQ(run.status, 0) << run.errors;
    shot = Shot("draw.png");
    ASSERT_EQ(shot.width, 240) << run.errors;
  }
  uint32_t At(int x, int y) const { return shot.At(x + 10, y + 30); }
  TarnRun run;
  Screenshot shot;
};

TEST_F(GuestDrawing, LinesPolygonRectangleAndRasterOperationsAtTheirPixels) {
  gui_run::ExpectProbes(shot, Shapes);
}

TEST_F(GuestDrawing, ImagesOfEveryDepthShowTheSamePixelsTheRightWayUp) {
  ExpectInOrder(run.errors, {"image 8 bits: 2 lines\n", "image 16 bits: 2 lines\n", "image 24 bits: 2 lines\n",
                             "image 32 bits: 2 lines\n"});
  for (int left : ImageLeft) {
    for (int row = 0; row < 2; ++row) {
      for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(At(left + column, 200 + row), Image[row][column])
            << "image at client x " << left << ", pixel " << column << "," << row;
      }
    }
    EXPECT_EQ(At(left + 4, 200), White) << "nothing right of the image at " << left;
    EXPECT_EQ(At(left, 202), White) << "nothing below the image at " << left;
  }
}

struct TextLine {
  int height, y;
  long cx, cy;
};

// "text H at Y: extent CXxCY, ..." as printed by the program.
bool ReadTextLine(const std::string& errors, int height, TextLine& line) {
  const std::string key = "text " + std::to_string(height) + " at ";
  const size_t at = errors.find(key);
  if (at == std::string::npos) return false;
  line.height = height;
  return std::sscanf(errors.c_str() + at + key.size(), "%d: extent %ldx%ld", &line.y, &line.cx, &line.cy) == 3;
}

TEST_F(GuestDrawing, TextInTwoSizesHasGrowingExtentsAndItsInkInsideThem) {
  ExpectInOrder(run.errors, {"prefixes", "fit 2\n", "prefixes", "fit 2\n"});  // the width of two letters fits two
  TextLine small{}, large{};
  ASSERT_TRUE(ReadTextLine(run.errors, 12, small)) << run.errors;
  ASSERT_TRUE(ReadTextLine(run.errors, 24, large)) << run.errors;
  EXPECT_GT(large.cx, small.cx);
  EXPECT_GT(large.cy, small.cy);
  for (const TextLine& line : {small, large}) {
    // Scan a margin around the extent: ink only inside it, and some ink.
    int inside = 0, outside = 0;
    for (int y = line.y - 6; y < line.y + line.cy + 6; ++y) {
      for (int x = 4; x < 10 + line.cx + 10; ++x) {
        if (At(x, y) == White) continue;
        const bool in = x >= 10 && x < 10 + line.cx && y >= line.y && y < line.y + line.cy;
        (in ? inside : outside) += 1;
      }
    }
    EXPECT_GT(inside, line.cx) << "the " << line.height << "-pixel text left ink";
    EXPECT_EQ(outside, 0) << "ink of the " << line.height << "-pixel text outside its extent";
  }
}

}  // namespace
