// Two MinGW-built window programs played by their scripts: sketch.exe (a
// timer-driven ball, strokes drawn with the mouse captured, a pen chosen
// from an extended menu) and snake.exe (a game steered by the arrows, with
// a menu bar, accelerators and a bitmap). The window's client (0, 0) is
// screen (11, 83), below the caption and the menu bar.
#define STB_IMAGE_IMPLEMENTATION
#include "test_gui_run.h"

#include <map>
#include <utility>

namespace {

using gui_run::ExpectInOrder;
using gui_run::Screenshot;
using gui_run::TarnRun;
using namespace gui_run::colours;

using gui_run::Probe;

// Below the caption and the menu bar.
constexpr int ClientLeft = 11, ClientTop = 83;

// Every import the program calls is provided: none stops it by name.
void ExpectEveryImportBound(const TarnRun& run) {
  EXPECT_NE(run.status, 254) << run.errors;
  EXPECT_EQ(run.errors.find("can't find proc"), std::string::npos) << run.errors;
  EXPECT_EQ(run.errors.find("which is not provided"), std::string::npos) << run.errors;
}

struct Played {
  TarnRun run;
  Screenshot shot;
};

// Each program runs once with its script; its cases read the same run.
const Played& Play(const std::string& program) {
  static std::map<std::string, Played> runs;
  auto it = runs.find(program);
  if (it != runs.end()) return it->second;
  test_support::TempDir dir{"tarn-game"};
  Played played;
  played.run = gui_run::RunTarn(std::string(TARN_GUI_PROGRAMS) + "/" + program + ".exe", dir.path,
                                std::string(TARN_GUI_SOURCES) + "/" + program + ".script");
  played.shot = gui_run::ReadPng(dir.path + "/" + program + ".png");
  return runs.emplace(program, std::move(played)).first->second;
}

TEST(MingwGames, EachRunsToItsEndWithEveryImportBound) {
  for (const char* program : {"sketch", "snake"}) {
    const TarnRun& run = Play(program).run;
    ASSERT_TRUE(run.finished) << program << "\n" << run.errors;
    EXPECT_EQ(run.status, 0) << program << "\n" << run.errors;
    ExpectEveryImportBound(run);
  }
}

TEST(Sketch, StrokesFollowTheCapturedMouseAndTheMenuChangesThePen) {
  ExpectInOrder(Play("sketch").run.errors,
                {"client at 11,83, icon 1\n",
                 // down, eight moves, up; the capture is gone when it says so
                 "stroke 1: 10 points, capture 0\n", "pen 1: &Red, radio 1\n", "stroke 2: 10 points, capture 0\n",
                 "sketch done: ticks 30, strokes 2, points 20\n"});
}

// clang-format off
constexpr Probe SketchPixels[] = {
    {170, 20, 0x008000, "the ball where thirty ticks took it"},
    {20, 20, 0xFFFFC0, "the track where the ball started, painted again"},
    {84, 82, Black, "the black stroke at its fifth point"},
    {29, 67, Black, "its first point, under the popup that opened later"},
    {109, 157, Red, "the stroke drawn after Red was chosen"},
    {100, 120, White, "the background between the strokes"},
};
// clang-format on

TEST(Sketch, TheScreenShowsTheBallAndBothStrokes) {
  const Screenshot& shot = Play("sketch").shot;
  ASSERT_EQ(shot.width, 240) << Play("sketch").run.errors;
  gui_run::ExpectProbes(shot, SketchPixels, ClientLeft, ClientTop);
}

TEST(Snake, TheGameScoresAsPlannedAndPausingStopsTheSnake) {
  ExpectInOrder(Play("snake").run.errors, {
                                              "client 200x180 at 11,83\n",
                                              "command 101 (accelerator)\n",  // F2
                                              "new game\n",
                                              "ate at 4,0: score 10, length 4\n",
                                              "ate at 16,12: score 20, length 5\n",
                                              "command 102\n",  // Pause tapped in the Game menu
                                              "paused at 16,12 after 33 ticks\n",
                                              "command 102 (accelerator)\n",  // half a second later, P
                                              "resumed at 16,12 after 33 ticks\n",
                                              "command 113\n",  // Fast, from the keyboard
                                              "speed 50 ms\n",
                                              "ate at 16,15: score 30, length 6\n",
                                              "command 201\n",  // Help, About
                                              "[MessageBox] About Snake: Snake 1.0\n",
                                              "command 102 (accelerator)\n",
                                              "paused at 9,15 after 43 ticks\n",
                                              "command 103 (accelerator)\n",  // Ctrl+Q
                                              "snake done: score 30, head 9,15, length 6\n",
                                          });
}

// The field starts at client y 20 in cells of 10 pixels; the food bitmap is
// a red apple on black with a green stem.
// clang-format off
constexpr Probe SnakePixels[] = {
    {95, 175, Yellow, "the head at cell 9,15"},
    {145, 175, Blue, "the tail at cell 14,15"},
    {155, 175, 0x006000, "the grass where the tail was"},
    {90, 170, 0x006000, "the gap between two cells"},
    {44, 145, 0xDC0000, "the food at cell 4,12, blitted from the bitmap"},
    {40, 140, Black, "the bitmap's corner"},
    {189, 11, 0xDC0000, "the apple stretched to twice its size beside the score"},
    {190, 1, 0x00A000, "its stem"},
};
// clang-format on

TEST(Snake, TheScreenShowsTheSnakeTheFoodAndTheStretchedBitmap) {
  const Screenshot& shot = Play("snake").shot;
  ASSERT_EQ(shot.width, 240) << Play("snake").run.errors;
  gui_run::ExpectProbes(shot, SnakePixels, ClientLeft, ClientTop);
}

}  // namespace
