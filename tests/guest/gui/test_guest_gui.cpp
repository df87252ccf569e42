// Guest GUI programs under the real tarn binary, headless, each from a fresh
// temporary folder with an input script: what their window procedures
// report on standard error, and the pixels of the screenshot they take.
#define STB_IMAGE_IMPLEMENTATION
#include "test_gui_run.h"

namespace {

using gui_run::ExpectInOrder;
using gui_run::ReadPng;
using gui_run::Screenshot;
using gui_run::TarnRun;

class GuestGui : public gui_run::GuestProgram {};

TEST_F(GuestGui, AGuestWindowSeesItsMessagesInOrderAndPaintsWhatItWasTold) {
  const TarnRun run = Run("gui");
  ASSERT_TRUE(run.finished) << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;
  // clang-format off
  ExpectInOrder(run.errors, {
      "registered 1, record changed 1 1 1\n",
      "second registration 0\n",
      "window at 10,30\n",       // a window of the program's class
      "button at 30,180\n",      // a host button where asked, in the window's client area
      "nested 42\n",             // SendMessageW from inside a window procedure
      "wndproc is ours 1\n",
      "replaced 1, now 99\n",
      "button wndproc 0 error 5\n",
      "timer 1 tick 1\n",
      "timer 1 tick 2\n",
      "timerproc 2 message 113 same window 1\n",
      "timer 1 tick 3\n",
      "timerproc 2 message 113 same window 1\n",
      "char h\n",
      "char i\n",
      "command 7 code 0\n",
      "done\n",
  });
  // clang-format on
  EXPECT_EQ(run.errors.find("tick 4"), std::string::npos) << "a killed timer fires no more";
  const Screenshot shot = ReadPng(folder + "/gui.png");
  ASSERT_EQ(shot.width, 240) << run.errors;
  EXPECT_EQ(shot.At(150, 60), 0x00A000u) << "repainted green after the tap";
  EXPECT_EQ(shot.At(209, 229), 0x00A000u) << "the last pixel of the 200x200 window";
  EXPECT_NE(shot.At(210, 60), 0x00A000u) << "nothing right of the window";
  EXPECT_NE(shot.At(9, 60), 0x00A000u);
}

}  // namespace
