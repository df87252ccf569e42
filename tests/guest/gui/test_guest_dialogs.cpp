// Guest programs of the 8-bit calls, dialogs from templates, menus and
// accelerators, run headless by their input scripts.
#define STB_IMAGE_IMPLEMENTATION
#include "test_gui_run.h"

namespace {

using gui_run::ExpectInOrder;
using gui_run::Screenshot;
using gui_run::TarnRun;

class GuestDialogs : public gui_run::GuestProgram {};

TEST_F(GuestDialogs, AnAnsiProgramGetsAndGivesWindows1252TextEverywhere) {
  const TarnRun run = Run("ansi");
  ASSERT_TRUE(run.finished) << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;
  // clang-format off
  ExpectInOrder(run.errors, {
      "RegisterClassExA 1\n",
      "create name 43 61 66 e9\n",                 // CREATESTRUCTA with the 8-bit name
      "settext 4e 61 ef 76 65 20 80\n",            // WM_SETTEXT in the procedure's code page
      "GetWindowTextA 7, length 7\n",
      "text 4e 61 ef 76 65 20 80\n",
      "wide 00ef 20ac\n",                          // and the host holds it as wide text
      "settext 61 62 63\n",
      "WM_GETTEXT into 3 bytes: 2\n",
      "cut 61 62\n",
      "GetWindowTextA into 1 byte: 0 []\n",
      "wsprintfA 29 [ansi|-5|Z|wide|   xy|ff|%|h|l]\n",
      "wsprintfA 8-bit e9 80\n",
      "CharUpperA 47 52 dc df 20 8a 9f 20 5a\n",  // sharp s has no capital; s and y with marks do
      "CharLowerA e0 d7 9a ff 20 71\n",            // the multiplication sign is no letter
      "CharLowerW of one character q, CharUpperA of one E\n",
      "[MessageBox] T\xC3\xADtulo: Caf\xC3\xA9\n",
      "MessageBoxA 2\n",
      "GetClassInfoA 1, its procedure 1, name kept 1\n",
      "GetClassInfoExA 1, window bytes 8\n",
      "GetClassInfoW BUTTON 1, procedure null 1\n",
      "GetClassInfoA of no class 0\n",
      "GetClassNameA 8 [AnsiTest]\n",
      "RegisterClassExA with a bad size 0\n",
      "subclassed 1: 77, and through CallWindowProcA settext 73 75 62\n",
      "AdjustWindowRect -1,-27,101,51\n",
      "button 42 e9\n",
      "parent 1, child 1, visible 1\n",
      "EnableWindow was disabled 0, enabled now 0\n",
      "child origin on screen 15,35 and 20,40\n",
      "WindowFromDC 1\n",
      "focus on the child 1\n",
      "DestroyWindow 1, IsWindow after 0\n",
      "loop\n",
      "got char 61\n",                             // GetMessageA's, in the code page too
      "char 61\n",
      "got char e9\n",
      "char e9\n",                                  // the script's U+00E9
      "got char 80\n",
      "char 80\n",                                 // and its euro sign
      "shift down 1\n",
      "char 42\n",
      "tap at screen 60,80 client 50,50, lParam 50,50\n",
      "capture is the window 1\n",
      "capture released 1\n",
      "destroy\n",
      "done\n",
  });
  // clang-format on
}

TEST_F(GuestDialogs, AModalDialogFromATemplateByTapsByKeysAndByEnter) {
  const TarnRun run = Run("dialog");
  ASSERT_TRUE(run.finished) << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;
  // clang-format off
  ExpectInOrder(run.errors, {
      "missing template -1\n",
      "main tapped, enabled 1\n",
      "init 1, first focus 201, its procedure 1\n",
      // 4 dialog units from the owner's client area at (10, 30), in the
      // template font's units (7 by 13 pixels); the caption above.
      "dialog at 16,10 size 212x207\n",
      "item 201 at 73,44 size 140x20\n",
      "item 1 at 31,180 size 81x23\n",
      "clicked 203\n",
      "clicked 205\n",
      "command 1, focus 1\n",
      "name 3 [Bob], sound 1, music 1, easy 0, hard 1\n",
      "round 1 returned 101, main enabled 1, dialog gone 1\n",
      "main tapped, enabled 1\n",
      "init 2, first focus 201, its procedure 1\n",
      "clicked 202\n",                       // Space on the check box
      "clicked 205\n",                       // the arrow onto an automatic radio button
      "command 2, focus 205\n",              // Escape
      "name 6 [Pl\xC3\xA4yer], sound 0, music 0, easy 0, hard 1\n",
      "round 2 returned 202, main enabled 1, dialog gone 1\n",
      "init 3, first focus 201, its procedure 1\n",
      "command 1, focus 201\n",              // Enter in the edit: the default button
      "name 6 [Pl\xC3\xA4yer], sound 1, music 0, easy 1, hard 0\n",
      "round 3 returned 103, main enabled 1, dialog gone 1\n",
      "pick: 3 fruit, apple at 0, 3 colours\n",  // sorted, and found without regard to case
      "fruit now 2\n",
      "fruit now 1\n",
      "colour now 2\n",
      "picked Banana and Blue\n",
      "pick returned 1\n",
      "done\n",
  });
  // clang-format on
  EXPECT_EQ(run.errors.find("main tapped, enabled 0"), std::string::npos) << "a tap reached the disabled owner";
  const Screenshot shot = Shot("dialog.png");
  ASSERT_EQ(shot.width, 240) << run.errors;
  // Music checked and Easy let go: the centres of their boxes.
  EXPECT_EQ(shot.At(128, 77), 0x000000u);
  EXPECT_EQ(shot.At(41, 116), 0xFFFFFFu);
  EXPECT_EQ(shot.At(41, 135), 0x000000u) << "Hard's mark";
  // The drop-down list open below its field, the list box's Banana selected.
  const Screenshot pick = Shot("pick.png");
  ASSERT_EQ(pick.width, 240) << run.errors;
  EXPECT_EQ(pick.At(26, 61), pick.At(26, 70)) << "Banana's row, highlighted";
  EXPECT_NE(pick.At(26, 61), pick.At(26, 50)) << "Apple's row is not";
  EXPECT_NE(pick.At(95, 190), 0xFFFFFFu) << "the open list over the dialog";
}

TEST_F(GuestDialogs, AModelessDialogBesideItsOwnerTakesTapsTabEnterAndEscape) {
  const TarnRun run = Run("modeless");
  ASSERT_TRUE(run.finished) << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;
  // clang-format off
  ExpectInOrder(run.errors, {
      "swatch 305 created in the dialog\n",   // the program's class runs its own procedure
      "init 7, visible 0\n",                  // shown after WM_INITDIALOG, by its WS_VISIBLE
      "dialog 1 at 9,3 size 222x133, focus 302\n",
      "add: count 5, focus 303\n",
      "main tapped at 90,220\n",
      "add: count 17, focus 303\n",           // the edit read back, and Enter on the focused button
      "close by 2\n",
      "dialog destroyed, count 17\n",
      "done\n",
  });
  // clang-format on
}

TEST_F(GuestDialogs, AMenuBarItsPopupsAContextMenuAndAcceleratorsSendTheirCommands) {
  const TarnRun run = Run("menu");
  ASSERT_TRUE(run.finished) << run.errors;
  EXPECT_EQ(run.status, 0) << run.errors;
  // clang-format off
  ExpectInOrder(run.errors, {
      "bar 1 of 2 items, game 4 items, speed item 302\n",  // the class's menu, from its resource id
      "first item [&New\tCtrl+N], off grayed 1\n",
      "client 198x186 at 11,83\n",                         // the bar between the caption and the client area
      "popups 1, accelerators 1\n",
      "popup of 4 items\n",
      "command 202 from the menu\n",
      "pause checked 8\n",
      "command 201 from an accelerator\n",                 // Ctrl+N
      "command 202 from an accelerator\n",                 // P
      "pause checked 0\n",
      "popup of 3 items\n",
      "command 302 from the menu\n",                       // the grayed Off chose nothing
      "speed slow 0 fast 8 off 1\n",
      "popup of 4 items\n",
      "popup of 2 items\n",                                // the tap away sent no command
      "context menu at 100,200 chose 402\n",
      "command 204 from an accelerator\n",                 // F1
      "command 203 from an accelerator\n",                 // the character q
      "done\n",
  });
  // clang-format on
  EXPECT_EQ(run.errors.find("command 303"), std::string::npos);
  const Screenshot shot = Shot("menu.png");
  ASSERT_EQ(shot.width, 240) << run.errors;
  const uint32_t menuColour = shot.At(120, 60);  // the bar right of its items
  EXPECT_NE(shot.At(14, 60), menuColour) << "the open item is highlighted";
  EXPECT_EQ(shot.At(80, 150), menuColour) << "the popup, inside its Exit item";
  EXPECT_EQ(shot.At(180, 200), 0xFFFFFFu) << "the client area";
}

}  // namespace
