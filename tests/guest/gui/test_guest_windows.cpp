// Guest programs that exercise the window bridge end to end: where windows
// land, painting, controls, keys, timers, nested sends, class registration,
// results the host acts on, the 8-bit paths and message boxes.
#define STB_IMAGE_IMPLEMENTATION
#include "test_gui_run.h"

namespace {

using gui_run::ExpectInOrder;
using gui_run::FromColorRef;
using gui_run::NumberAfter;
using gui_run::Screenshot;
using gui_run::TarnRun;

class GuestWindows : public gui_run::GuestProgram {};

constexpr uint32_t Blue = 0x0000C8;

TEST_F(GuestWindows, GuestClassWindowsLandAtTenThirtyAndHostControlsStayPut) {
  const TarnRun run = Run("place");
  ASSERT_TRUE(run.finished) << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;
  // clang-format off
  ExpectInOrder(run.errors, {
      "main at 10,30 size 120x100\n",
      "default at 10,30 size 30x20\n",
      "negative at 10,30 size 30x20\n",
      "child button at 30,70 size 50x24\n",  // client (20, 40) of the window at (10, 30)
      "top-level button at 160,250 size 40x30\n",
      "done\n",
  });
  // clang-format on
  const Screenshot shot = Shot("place.png");
  ASSERT_EQ(shot.width, 240) << run.errors;
  // The guest window covers exactly (10, 30) to (129, 129).
  EXPECT_EQ(shot.At(10, 30), Blue);
  EXPECT_EQ(shot.At(129, 129), Blue);
  EXPECT_NE(shot.At(9, 30), Blue);
  EXPECT_NE(shot.At(10, 29), Blue);
  EXPECT_NE(shot.At(130, 129), Blue);
  EXPECT_NE(shot.At(129, 130), Blue);
  EXPECT_NE(shot.At(180, 180), Blue) << "nothing was drawn where the window asked to be";
  // The child button: its face inside, the window's blue just around it.
  const long face = NumberAfter(run.errors, "button face");
  ASSERT_GE(face, 0) << run.errors;
  const uint32_t faceRgb = FromColorRef(static_cast<uint32_t>(face));
  EXPECT_EQ(shot.At(40, 80), faceRgb);
  EXPECT_EQ(shot.At(70, 86), faceRgb);
  EXPECT_EQ(shot.At(29, 80), Blue);
  EXPECT_EQ(shot.At(81, 80), Blue);
  EXPECT_EQ(shot.At(50, 69), Blue);
  EXPECT_EQ(shot.At(50, 95), Blue);
  EXPECT_NE(shot.At(30, 70), Blue) << "the button's own corner";
  // The top-level button where it was put.
  EXPECT_EQ(shot.At(175, 262), faceRgb);
}

constexpr uint32_t Green = 0x00A000;

TEST_F(GuestWindows, InvalidatingPartOfAWindowRepaintsThatPartInTheNewColour) {
  const TarnRun run = Run("paint");
  ASSERT_TRUE(run.finished) << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;
  ExpectInOrder(run.errors, {"paint 0,0,100,100\n", "tap at 20,30\n", "paint 0,0,50,100\n", "done\n"});
  const Screenshot before = Shot("before.png");
  ASSERT_EQ(before.width, 240) << run.errors;
  EXPECT_EQ(before.At(10, 30), Blue);
  EXPECT_EQ(before.At(109, 129), Blue);
  const Screenshot after = Shot("after.png");
  ASSERT_EQ(after.width, 240) << run.errors;
  EXPECT_EQ(after.At(10, 30), Green);
  EXPECT_EQ(after.At(59, 129), Green) << "the last column of the invalidated half";
  EXPECT_EQ(after.At(60, 30), Blue) << "outside the update region the old paint stays";
  EXPECT_EQ(after.At(109, 129), Blue);
}

TEST_F(GuestWindows, ATapOnAButtonReachesTheParentAsBnClickedWithItsId) {
  const TarnRun run = Run("button");
  ASSERT_TRUE(run.finished) << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;
  // clang-format off
  ExpectInOrder(run.errors, {
      "command 101 code 0 from its button 1\n",  // BM_CLICK sent by the program
      "loop\n",
      "command 102 code 0 from its button 1\n",
      "command 101 code 0 from its button 1\n",
      "parent tap 150,120\n",
      "done\n",
  });
  // clang-format on
  EXPECT_EQ(run.errors.find("command 103"), std::string::npos) << "a disabled button sends nothing\n" << run.errors;
}

TEST_F(GuestWindows, KeysBecomeCharactersAndEditTextReadsBack) {
  const TarnRun run = Run("keys");
  ASSERT_TRUE(run.finished) << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;
  // clang-format off
  ExpectInOrder(run.errors, {
      "keydown 0x48\n", "char 104\n",                       // H without SHIFT: 'h'
      "keydown 0x10\n", "keydown 0x49\n", "char 73\n",     // I with SHIFT held: 'I'
      "keydown 0xd\n", "char 13\n",                         // RETURN
      "edit \"abd\" length 3\n",                             // BACK took the c
      "cut \"ab\" length 2\n",                                // the wide text is cut to the buffer
      "narrow \"abd\" length 3\n",
      "narrow small length 0 empty 1\n",                     // the 8-bit one is all or nothing
      "done\n",
  });
  // clang-format on
  EXPECT_EQ(run.errors.find("char 97"), std::string::npos) << "the edit's text is the edit's\n" << run.errors;
}

TEST_F(GuestWindows, TimersFireInTheOrderOfTheirPeriodsOnTheVirtualClock) {
  const TarnRun run = Run("timers");
  ASSERT_TRUE(run.finished) << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;
  // Periods 30 and 70 (window messages), 50 (a timer procedure) and 110 (windowless).
  // clang-format off
  ExpectInOrder(run.errors, {
      "windowless id 1\n",
      "timer 1 at 30\n",
      "timerproc 3 at 50 message 0x113 window 1\n",
      "timer 1 at 60\n",
      "timer 2 at 70\n",
      "timer 1 at 90\n",
      "timerproc 3 at 100 message 0x113 window 1\n",
      "windowless at 110 message 0x113 window 1\n",
      "timer 1 at 120\n",
      "timer 2 at 140\n",
      "done\n",
  });
  // clang-format on
  EXPECT_EQ(run.errors.find("at 150"), std::string::npos) << "nothing after the quit\n" << run.errors;
}

TEST_F(GuestWindows, WhatAGuestProcedureReturnsReachesTheCaller) {
  const TarnRun run = Run("results");
  ASSERT_TRUE(run.finished) << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;
  // clang-format off
  ExpectInOrder(run.errors, {
      "refused window 1\n",  // -1 from WM_CREATE fails CreateWindowExW
      // first -> second -> first again, each send one nested level deeper
      "first enter 5\n", "second enter\n", "first inner\n", "second leave\n", "first leave with 57\n",
      "nested 1057\n",
      "paint erase 1\n",     // a WM_ERASEBKGND answered 0 leaves the erasing to WM_PAINT
      "done\n",
  });
  // clang-format on
  const Screenshot shot = Shot("results.png");
  ASSERT_EQ(shot.width, 240) << run.errors;
  constexpr uint32_t Orange = 0xFF8000;
  // The STATIC at client (20, 20), 60x30, in the parent's WM_CTLCOLORSTATIC brush.
  EXPECT_EQ(shot.At(30, 50), Orange);
  EXPECT_EQ(shot.At(89, 79), Orange);
  EXPECT_EQ(shot.At(29, 50), Blue);
  EXPECT_EQ(shot.At(90, 79), Blue);
  EXPECT_EQ(shot.At(10, 30), Blue) << "the class's red brush never erased the window";
  EXPECT_EQ(shot.At(159, 129), Blue);
}

TEST_F(GuestWindows, TheFirstRegistrationOfAClassWinsAndTheEightBitPathsMakeAWindow) {
  const TarnRun run = Run("classes");
  ASSERT_TRUE(run.finished) << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;
  // clang-format off
  ExpectInOrder(run.errors, {
      "narrow registered 1, record kept 1\n",  // RegisterClassA works on a copy
      "create parameter 0x1234\n",             // lpCreateParams is the program's own parameter
      "narrow window at 10,30 to 90,90\n",
      "registered 1: procedure replaced 1, instance replaced 1, menu cleared 1\n",
      "second registration 0\n",
      "twice answers 1\n",                     // the first procedure, not the second
      "through the 8-bit send 1\n",
      "done\n",
  });
  // clang-format on
  const Screenshot shot = Shot("classes.png");
  ASSERT_EQ(shot.width, 240) << run.errors;
  EXPECT_EQ(shot.At(10, 30), Green);
  EXPECT_EQ(shot.At(89, 89), Green);
  EXPECT_NE(shot.At(90, 89), Green);
  EXPECT_NE(shot.At(89, 90), Green);
}

TEST_F(GuestWindows, AMessageBoxAnsweredNoByTheScriptKeepsTheProgramGoing) {
  const TarnRun run = Run("msgbox");
  ASSERT_TRUE(run.finished) << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;
  // clang-format off
  ExpectInOrder(run.errors, {
      "[MessageBox] Box Test: Quit now?\n",
      "answer 7\n",
      "[MessageBox] Box Test: Bye\n",
      "second box 1\n",  // the script's answer was used up: IDOK
      "done\n",
  });
  // clang-format on
  const Screenshot shot = Shot("msgbox.png");
  ASSERT_EQ(shot.width, 240) << run.errors;
  EXPECT_EQ(shot.At(10, 30), 0xC80000u) << "repainted red after IDNO";
  EXPECT_EQ(shot.At(109, 129), 0xC80000u);
}

TEST_F(GuestWindows, RectangleArithmeticWritesEmptyResultsAsZeros) {
  const TarnRun run = Run("rects");
  ASSERT_TRUE(run.finished) << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;
  // clang-format off
  ExpectInOrder(run.errors, {
      "overlap: and 1 (5,5,10,10) or 1 (0,0,20,20) minus 1 (0,0,10,10) equal 0\n",
      "apart: and 0 (0,0,0,0) or 1 (0,0,30,30) minus 1 (0,0,10,10) equal 0\n",
      "touching: and 0 (0,0,0,0) or 1 (0,0,20,10) minus 1 (0,0,10,10) equal 0\n",
      "empty b: and 0 (0,0,0,0) or 1 (0,0,10,10) minus 1 (0,0,10,10) equal 0\n",  // an empty side gives the other
      "top strip: and 1 (0,0,10,4) or 1 (-5,-5,15,10) minus 1 (0,4,10,10) equal 0\n",  // a full-width cut shortens
      "left strip: and 1 (0,0,3,10) or 1 (-1,-1,10,11) minus 1 (3,0,10,10) equal 0\n",
      "middle: and 1 (2,2,8,8) or 1 (0,0,10,10) minus 1 (0,0,10,10) equal 0\n",  // a hole cannot be cut
      "all: and 1 (0,0,10,10) or 1 (0,0,10,10) minus 0 (0,0,0,0) equal 1\n",
      "copy 1 empty 0 cleared 1 empty 1 null 1\n",
  });
  // clang-format on
}

TEST_F(GuestWindows, AcceleratorsTellF10AloneFromAltF10) {
  const TarnRun run = Run("accel");
  ASSERT_TRUE(run.finished) << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;
  ExpectInOrder(run.errors, {"command 1\n", "command 3\n", "command 2\n", "command 4\n", "done\n"});
}

}  // namespace
