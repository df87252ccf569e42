// The live window on a private X server, driven as a user would: xdotool
// moves and clicks the pointer and types keys, xwd takes a picture of the
// window, and what the window shows is compared with Tarn's own frame and
// with the headless run of the same input. Skipped, saying why, where no X
// server can be started.
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "child_process.h"
#include "temp_dir.h"
#include "x_session.h"

namespace {

using x_session::LiveRun;
using x_session::Picture;

constexpr int Scale = 2;
constexpr int EndSeconds = 30;

class LiveWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (x_session::TheXServer().display.empty()) GTEST_SKIP() << "no X server: " << x_session::TheXServer().why;
  }
  void TearDown() override {
    if (run.pid > 0) x_session::WaitForEnd(run, 0);
  }

  bool Start(const std::string& image, std::vector<std::pair<std::string, std::string>> settings = {}) {
    settings.push_back({"TARN_SCALE", std::to_string(Scale)});
    settings.push_back({"TARN_SCREENSHOT", folder / "last.png"});
    return x_session::StartLive(run, image, folder.path, settings);
  }
  // A point of the handheld's screen in the window.
  std::vector<std::string> At(int x, int y) {
    return {"mousemove", "--window", run.window, std::to_string(x * Scale + Scale / 2),
            std::to_string(y * Scale + Scale / 2)};
  }
  bool Act(std::vector<std::string> words) { return x_session::Xdotool(words); }
  bool Tap(int x, int y) {
    std::vector<std::string> words = At(x, y);
    words.insert(words.end(), {"click", "1"});
    return Act(words);
  }
  bool Drag(const std::vector<std::pair<int, int>>& points) {
    std::vector<std::string> words = At(points[0].first, points[0].second);
    words.insert(words.end(), {"mousedown", "1"});
    for (size_t i = 1; i < points.size(); ++i) {
      std::vector<std::string> move = At(points[i].first, points[i].second);
      words.insert(words.end(), {"sleep", "0.02"});
      words.insert(words.end(), move.begin(), move.end());
    }
    words.insert(words.end(), {"sleep", "0.02", "mouseup", "1"});
    return Act(words);
  }
  // A picture of the window once what it shows has settled.
  Picture Settled() {
    Act({"sleep", "0.4"});
    return x_session::CaptureWindow(run.window);
  }
  std::string Output() {
    std::ifstream in(folder / "stdout.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string Errors() {
    std::ifstream in(folder / "stderr.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  test_support::TempDir folder{"tarn-live"};
  LiveRun run;
};

// Pixels of `frame` (the handheld's screen) that the window, scaled, shows
// otherwise, within `area` (screen points, right and bottom excluded).
int Differences(const Picture& window, const Picture& frame, int left, int top, int right, int bottom) {
  int differences = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (window.At(x * Scale, y * Scale) != frame.At(x, y) ||
          window.At(x * Scale + 1, y * Scale + 1) != frame.At(x, y))
        ++differences;
  return differences;
}

// The box a colour covers in the picture, in screen points; false when it
// is nowhere.
bool FindColour(const Picture& window, uint32_t colour, int& x, int& y) {
  int left = window.width, top = window.height, right = -1, bottom = -1;
  for (int py = 0; py < window.height; ++py)
    for (int px = 0; px < window.width; ++px)
      if (window.At(px, py) == colour) {
        left = std::min(left, px), top = std::min(top, py), right = std::max(right, px), bottom = std::max(bottom, py);
      }
  if (right < 0) return false;
  x = (left + right) / 2 / Scale;
  y = (top + bottom) / 2 / Scale;
  return true;
}

// The demo's strokes, in screen points: red picked from the palette, a
// zigzag, then blue and a line.
const std::vector<std::pair<int, int>> Zigzag = {{40, 120}, {60, 150}, {80, 180}, {110, 200}, {130, 160}, {150, 120}};
const std::vector<std::pair<int, int>> Line = {{30, 230}, {90, 215}, {200, 230}};
constexpr int RedSquare[2] = {65, 82};
constexpr int BlueSquare[2] = {167, 82};
// The canvas on the screen: the sketch pad's (8, 70, 212, 238) at (10, 30).
constexpr int Canvas[4] = {18, 100, 222, 268};
constexpr uint32_t ButtonFace = 0xDCDCDC;  // the live message box's buttons

std::string Stroke(const char* first, const std::vector<std::pair<int, int>>& points) {
  std::string text =
      std::string(first) + " " + std::to_string(points[0].first) + " " + std::to_string(points[0].second) + "\n";
  for (size_t i = 1; i < points.size(); ++i)
    text += "move " + std::to_string(points[i].first) + " " + std::to_string(points[i].second) + "\n";
  text += "up " + std::to_string(points.back().first) + " " + std::to_string(points.back().second) + "\n";
  return text;
}

TEST_F(LiveWindow, TheDemosStrokesByRealPointerEventsMatchTheHeadlessRun) {
  ASSERT_TRUE(Start(TARN_DEMO_PROGRAM)) << Errors();
  Act({"sleep", "0.3"});
  ASSERT_TRUE(Tap(RedSquare[0], RedSquare[1]));
  ASSERT_TRUE(Drag(Zigzag));
  ASSERT_TRUE(Tap(BlueSquare[0], BlueSquare[1]));
  ASSERT_TRUE(Drag(Line));
  const Picture shown = Settled();
  ASSERT_EQ(shown.width, 240 * Scale);
  ASSERT_EQ(shown.height, 320 * Scale);
  // The pad's timer moves a dot along the lane below the canvas in real time.
  const Picture later = Settled();
  int moved = 0;
  for (int y = Canvas[3] * Scale; y < later.height && later.width == shown.width; ++y)
    for (int x = 0; x < later.width; ++x) moved += later.At(x, y) != shown.At(x, y);
  EXPECT_GT(moved, 0)
      << "the lane did not move: the timer did not fire while the program waited";

  // The goodbye box of the demo's WM_CLOSE is drawn on the screen, and a
  // tap on its button answers it; the program then ends with its code.
  ASSERT_TRUE(x_session::CloseWindow(run.window));
  const Picture withBox = Settled();
  int okX = 0, okY = 0;
  ASSERT_TRUE(FindColour(withBox, ButtonFace, okX, okY)) << "no message box button on the screen";
  ASSERT_TRUE(Tap(okX, okY));
  ASSERT_TRUE(x_session::WaitForEnd(run, EndSeconds)) << Errors();
  EXPECT_EQ(run.status, 0) << Errors();
  EXPECT_NE(Errors().find("[MessageBox] Tarn Sketch: Thanks for sketching on Tarn!"), std::string::npos) << Errors();

  // Tarn's own last frame is what the window showed.
  const Picture frame = x_session::ReadPng(folder / "last.png");
  ASSERT_EQ(frame.width, 240) << Errors();
  EXPECT_EQ(Differences(shown, frame, Canvas[0], Canvas[1], Canvas[2], Canvas[3]), 0);
  EXPECT_EQ(Differences(shown, frame, 0, 0, 240, 90), 0) << "the title and the palette";

  // The same input from a script, headless.
  test_support::TempDir headless("tarn-live-headless");
  std::ofstream(headless / "input.script")
      << "wait 300\ntap " << RedSquare[0] << " " << RedSquare[1] << "\n"
      << Stroke("down", Zigzag) << "tap " << BlueSquare[0] << " " << BlueSquare[1] << "\n"
      << Stroke("down", Line) << "wait 100\nscreenshot strokes.png\n";
  test_support::ChildOptions options = test_support::IsolatedTarnRun(headless.path, TARN_STUB_FOLDER);
  options.set.push_back({"TARN_INPUT", headless / "input.script"});
  options.set.push_back({"TARN_LINGER", "0"});
  const test_support::ChildRun script = test_support::RunChild(TARN_BINARY, {TARN_DEMO_PROGRAM}, options);
  ASSERT_TRUE(script.finished);
  const Picture headlessFrame = x_session::ReadPng(headless / "strokes.png");
  ASSERT_EQ(headlessFrame.width, 240) << script.errors;
  EXPECT_EQ(Differences(shown, headlessFrame, Canvas[0], Canvas[1], Canvas[2], Canvas[3]), 0)
      << "the strokes differ from the headless run's";
}

TEST_F(LiveWindow, AKeyTypedIntoAnEditControlArrives) {
  ASSERT_TRUE(Start(TARN_KEYS_PROGRAM)) << Errors();
  Act({"sleep", "0.3"});
  ASSERT_TRUE(Tap(60, 55));  // the edit, at client (10, 10) of the window at (10, 30)
  ASSERT_TRUE(Act({"type", "--delay", "30", "hi"}));
  ASSERT_TRUE(Act({"key", "--delay", "30", "shift+x", "BackSpace", "o"}));
  ASSERT_TRUE(Tap(40, 95));  // Read
  Act({"sleep", "0.3"});
  ASSERT_TRUE(x_session::CloseWindow(run.window));
  ASSERT_TRUE(x_session::WaitForEnd(run, EndSeconds)) << Errors();
  EXPECT_EQ(run.status, 0) << Errors();
  // The guest C runtime writes its printf to standard error.
  EXPECT_NE((Output() + Errors()).find("edit \"hio\" length 3\n"), std::string::npos) << Output() << Errors();
}

// User and system time of a process so far, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Fields 14 and 15, counted after the command's closing parenthesis.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long user = 0, system = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) user = std::stol(field);
    if (i == 15) system = std::stol(field);
  }
  return user + system;
}

TEST_F(LiveWindow, ClosingTheWindowEndsTheProgramWithItsExitCode) {
  ASSERT_TRUE(Start(TARN_PAINTS_PROGRAM)) << Errors();
  const Picture shown = Settled();
  ASSERT_EQ(shown.width, 240 * Scale);
  EXPECT_EQ(shown.At(50 * Scale, 70 * Scale), 0x0000C8u) << "the blue square";
  // The program waits for messages: Tarn sleeps with it instead of spinning.
  const long before = CpuTicks(run.pid);
  Act({"sleep", "1"});
  EXPECT_LT(CpuTicks(run.pid) - before, sysconf(_SC_CLK_TCK) / 5) << "more than 0.2 s of processor in a 1 s wait";
  ASSERT_TRUE(x_session::CloseWindow(run.window));
  ASSERT_TRUE(x_session::WaitForEnd(run, EndSeconds)) << Errors();
  EXPECT_EQ(run.status, 4) << Errors();  // paints.exe's code for WM_CLOSE
}

}  // namespace
