// The later drawing calls through a guest program (shapes.exe) and its
// resources, checked at their exact pixels on the screenshot. The window's
// client (0, 0) is screen (10, 30); brushes and the focus rectangle's
// checkerboard repeat from there.
#define STB_IMAGE_IMPLEMENTATION
#include "test_gui_run.h"

#include <cctype>
#include <sstream>

namespace {

using gui_run::ExpectInOrder;
using gui_run::Screenshot;
using gui_run::TarnRun;

using gui_run::Probe;
using namespace gui_run::colours;
constexpr uint32_t Hatch = 0x00A000;

// clang-format off
constexpr Probe Probes[] = {
    {25, 25, Red, "Ellipse 10,10,41,41: the brush at its centre"},
    {10, 25, Black, "its pen at the left end of the middle row"},
    {25, 10, Black, "its top row, columns 22 to 28"},
    {10, 10, White, "outside the ellipse at the box's corner"},
    {70, 25, Blue, "RoundRect's brush"},
    {50, 10, White, "its rounded corner"},
    {53, 10, Black, "where the 10x10 corner's top row starts"},
    {122, 18, Red, "Pie: inside the upper right quarter"},
    {105, 35, White, "Pie: the lower left is not in the sweep"},
    {155, 15, Red, "Chord: above the line between its ends"},
    {155, 38, White, "Chord: below the line"},
    {195, 10, Black, "Arc: the top of the upper half"},
    {195, 40, White, "Arc: the lower half is not drawn"},
    {195, 25, White, "Arc: no fill"},
    {20, 50, Black, "Polyline's first segment"},
    {40, 60, Black, "its second segment"},
    {40, 80, White, "its last point is not drawn"},
    {50, 60, Blue, "FrameRect's left edge"},
    {89, 79, Blue, "its bottom right pixel"},
    {70, 65, White, "FrameRect leaves the inside"},
    {90, 60, White, "and the right edge's outside"},
    {100, 50, Black, "DrawFocusRect: x + y even, inverted"},
    {101, 50, White, "x + y odd, left"},
    {139, 79, Black, "its bottom right corner, x + y even"},
    {156, 60, Hatch, "HS_CROSS: column 4 of each 8"},
    {160, 59, Hatch, "HS_CROSS: row 3 of each 8"},
    {157, 60, White, "the gaps in the white background colour"},
    {11, 141, Red, "the TILE bitmap stretched four times: top left"},
    {15, 141, Green, "top row, second pixel"},
    {19, 141, Blue, "top row, third"},
    {23, 141, White, "top row, fourth"},
    {11, 145, Black, "bottom row, first"},
    {15, 145, Magenta, "bottom row, second"},
    {19, 145, Yellow, "bottom row, third"},
    {25, 147, Cyan, "bottom row, fourth, its last pixel"},
    {26, 141, White, "right of the stretched bitmap"},
    {40, 140, Yellow, "a monochrome bitmap's white in the background colour"},
    {44, 140, Blue, "and its black in the text colour"},
    {48, 140, White, "right of it"},
    {60, 140, Red, "the DIB section's bits: top left"},
    {62, 143, Green, "its right half"},
    {64, 140, White, "right of it"},
    {90, 140, Blue, "the pattern brush at client x 90: column 2 of the tile"},
    {91, 140, White, "column 3"},
    {92, 140, Red, "column 0"},
    {93, 141, Magenta, "the tile's bottom row at odd rows"},
    {110, 140, Red, "LoadImage of TILE at 8x4: each pixel doubled"},
    {117, 143, Cyan, "its last pixel"},
    {118, 140, White, "right of it"},
    {131, 141, Red, "StretchDIBits of a red and blue pair, doubled"},
    {132, 140, Blue, "its blue half"},
    {134, 140, White, "right of it"},
    {140, 140, Red, "an 8-bit section's entry 1"},
    {141, 140, Blue, "its entry 2"},
    {142, 140, Red, "a colour drawn into it, its nearest entry"},
    {25, 205, Red, "DrawIcon: MARK's 32x32 image, its red square"},
    {12, 192, White, "the icon's transparent border"},
    {57, 197, Red, "DrawIconEx at 16x16: the red square halved"},
    {51, 191, White, "its border"},
    {84, 206, Red, "IDI_HAND, the system's red disc"},
    {80, 190, White, "its corner"},
    {121, 191, Black, "POINTER: the cursor's black block"},
    {130, 191, White, "its transparent rest"},
    {165, 195, Green, "LoadImage at 16x16 picks MARK's green 16x16 image"},
    {177, 195, White, "right of it"},
    {15, 255, Black, "the fill inside IntersectClipRect's rectangle"},
    {25, 255, White, "clipped away"},
    {15, 265, White, "clipped away below"},
    {50, 255, Black, "PS_ALTERNATE: the first pixel"},
    {51, 255, White, "every other pixel left"},
    {52, 255, Black, "the third pixel"},
    {90, 254, Red, "a geometric pen three wide: above the line"},
    {90, 256, Red, "below it"},
    {90, 257, White, "and no wider"},
    {112, 247, Black, "ExcludeClipRect: the fill around the hole"},
    {120, 255, White, "the hole"},
    {127, 262, Black, "below and right of the hole"},
    {152, 255, Red, "a round end: two pixels past the last point"},
    {153, 255, White, "and no further"},
    {138, 255, Red, "two before the first"},
    {171, 248, Black, "a dotted ellipse: the first pixel east"},
    {171, 249, White, "the last one, in a gap"},
    {165, 248, Black, "the ninth, due west"},
    {165, 249, White, "the tenth, in a gap"},
    {181, 261, Blue, "a mitred corner's outermost pixel"},
};
// clang-format on

class GuestShapes : public gui_run::GuestProgram {
 protected:
  void SetUp() override {
    GuestProgram::SetUp();
    run = Run("shapes");
    ASSERT_TRUE(run.finished) << run.errors;
    ASSERT_EQ(run.status, 0) << run.errors;
    shot = Shot("shapes.png");
    ASSERT_EQ(shot.width, 240) << run.errors;
  }
  uint32_t At(int x, int y) const { return shot.At(x + 10, y + 30); }
  // Pixels of [left, right) x [top, bottom) that are not white.
  int Ink(int left, int top, int right, int bottom) const {
    int ink = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) ink += At(x, y) != White;
    }
    return ink;
  }
  TarnRun run;
  Screenshot shot;
};

TEST_F(GuestShapes, EachCallAtItsPixels) {
  gui_run::ExpectProbes(shot, Probes);
}

TEST_F(GuestShapes, ResourcesLoadAndSharedIconsRepeat) {
  ExpectInOrder(run.errors, {"tile 4x2\n", "8-bit section: 1 2 1\n",
                             "icons loaded, cursors loaded, the same icon again shared; SetCursor gave none then the "
                             "arrow; small icon destroyed 1\n",
                             "done\n"});
}

TEST_F(GuestShapes, EightBitTextMeasuresAndDrawsAsWideText) {
  long narrowX = 0, narrowY = 0, wideX = 0, wideY = 0, height = 0;
  int last = 0;
  char face[32] = {};
  const size_t at = run.errors.find("text extents ");
  ASSERT_NE(at, std::string::npos) << run.errors;
  ASSERT_EQ(std::sscanf(run.errors.c_str() + at, "text extents %ldx%ld and %ldx%ld, height %ld, last char %d, face %31s",
                        &narrowX, &narrowY, &wideX, &wideY, &height, &last, face),
            7)
      << run.errors;
  EXPECT_EQ(narrowX, wideX);
  EXPECT_EQ(narrowY, wideY);
  EXPECT_EQ(height, narrowY) << "a line of text is as high as the font";
  EXPECT_EQ(last, 255) << "the 8-bit metrics end at the code page's last character";
  EXPECT_STREQ(face, "Tahoma");
  // TextOutA and TextOutW leave the same ink, 20 rows apart.
  int differences = 0;
  for (int y = 90; y < 90 + narrowY; ++y) {
    for (int x = 10; x < 10 + narrowX; ++x) differences += At(x, y) != At(x, y + 20);
  }
  EXPECT_GT(Ink(10, 90, 10 + narrowX, 90 + narrowY), narrowX);
  EXPECT_EQ(differences, 0);
  EXPECT_EQ(Ink(10 + narrowX, 90, 10 + narrowX + 8, 90 + narrowY), 0) << "no ink beyond the extent";
  EXPECT_EQ(gui_run::NumberAfter(run.errors, "DrawTextA height"), (40 - narrowY) / 2 + narrowY)
      << "centred in a box 40 high: the distance from its top to the bottom of the line";
  EXPECT_GT(Ink(100, 90, 200, 130), 0) << "DrawTextA's centred line";
  EXPECT_EQ(Ink(100, 90, 120, 130), 0) << "centred: nothing at the box's left";
}

// MinGW-w64's import libraries name the DLLs in capitals and bind by the
// undecorated names; the loader reports each import it cannot bind.
TEST(MingwDrawingImports, EveryGdi32AndUser32ImportBinds) {
  test_support::TempDir dir{"tarn-imports"};
  const test_support::ChildOptions options = test_support::IsolatedTarnRun(dir.path, TARN_STUB_FOLDER);
  const std::string image = std::string(TARN_GUI_PROGRAMS) + "/imports.exe";
  const test_support::ChildRun run = test_support::RunChild(TARN_BINARY, {image}, options);
  ASSERT_TRUE(run.finished) << run.errors;
  EXPECT_NE(run.errors.find("imports.exe - load dll - GDI32.dll"), std::string::npos) << run.errors;
  std::istringstream lines(run.errors);
  for (std::string line; std::getline(lines, line);) {
    std::string lower = line;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("can't find proc") == std::string::npos) continue;
    EXPECT_EQ(lower.find("gdi32.dll"), std::string::npos) << line;
    EXPECT_EQ(lower.find("user32.dll"), std::string::npos) << line;
  }
}

}  // namespace
