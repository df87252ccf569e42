// Dialog programs built by MinGW-w64 as people write them (ANSI calls,
// resource scripts, -O2), driven by input scripts: a calculator of child
// controls, a modal options dialog, a modeless finder with list and combo
// boxes. What they print says what they got back; the screenshots show it.
#define STB_IMAGE_IMPLEMENTATION
#include <string>

#include "test_gui_run.h"

namespace {

using namespace gui_run;

class MingwDialogs : public GuestProgram {
 protected:
  // Runs programs/PROGRAM.exe with scripts/SCRIPT.script; it must end well
  // and find everything it imports.
  TarnRun RunScript(const std::string& program, const std::string& script) {
    TarnRun run = RunTarn(std::string(TARN_GUI_PROGRAMS) + "/" + program + ".exe", folder,
                          std::string(TARN_GUI_SOURCES) + "/" + script + ".script");
    EXPECT_TRUE(run.finished) << program << " still running at the time limit\n" << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors.find("can't find proc"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("which is not provided"), std::string::npos) << run.errors;
    return run;
  }
};

// Pixels darker than mid-grey (text, frames, marks) in a screen rectangle.
int DarkPixels(const Screenshot& shot, int left, int top, int right, int bottom) {
  int dark = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      const uint32_t rgb = shot.At(x, y);
      if (rgb != 0xFF000000u && ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) < 200) ++dark;
    }
  return dark;
}

TEST_F(MingwDialogs, TheCalculatorComputesFromTappedButtonsAndTypedKeys) {
  const TarnRun run = RunScript("calc", "calc");
  ExpectInOrder(run.errors, {
                                "key 1 display 1\n",
                                "key 2 display 12\n",
                                "key + display 12\n",
                                "key 4 display 34\n",
                                "key * display 46\n",  // typed: WM_CHAR to the main window
                                "key = display 92\n",  // Enter, translated into '\r'
                                "key C display 0\n",
                                "key = display 0\n",
                                "key 8 display 8\n",
                                "key = display 3\n",
                                "final 3\n",
                            });
  EXPECT_EQ(run.errors.find("key 9"), std::string::npos) << "typed into the read-only display\n" << run.errors;
  // The display (screen 19,65 to 203,89) shows 92 at its right.
  const Screenshot result = Shot("calc_result.png");
  ASSERT_GT(result.width, 0);
  EXPECT_GT(DarkPixels(result, 160, 68, 200, 86), 20) << "the number at the right";
  EXPECT_EQ(DarkPixels(result, 22, 68, 150, 86), 0) << "nothing at the left";
  // Dividing by zero says so in the static below the display.
  const Screenshot divide = Shot("calc_divide.png");
  ASSERT_GT(divide.width, 0);
  EXPECT_GT(DarkPixels(divide, 19, 93, 190, 109), 100);
  EXPECT_EQ(DarkPixels(result, 19, 93, 190, 109), 0) << "and was empty before";
}

struct SettingsCase {
  const char* script;
  const char* lines[4];  // what the program prints, in order
};

// clang-format off
const SettingsCase SettingsCases[] = {
    // The name typed over its selected text; Music and Hard tapped; OK tapped.
    {"settings_ok_tap", {"dialog open\n", "dialog ok: name \"Ann\" sound 1 music 1 level hard volume 7\n"}},
    // Opened from the menu; Home, Tab, Space, a mnemonic, an arrow, digits only, Enter.
    {"settings_keys",   {"dialog open\n", "dialog ok: name \"Dr Bo\" sound 0 music 1 level hard volume 42\n"}},
    // Cancel tapped, Escape with OK disabled, then Enter: the old settings each time.
    {"settings_cancel", {"dialog cancel: name \"Player\" sound 1 music 0 level normal volume 7\n",
                         "dialog cancel: name \"Player\" sound 1 music 0 level normal volume 7\n",
                         "dialog ok: name \"Player\" sound 1 music 0 level normal volume 7\n"}},
};
// clang-format on

TEST_F(MingwDialogs, TheOptionsDialogGivesBackWhatWasChosenByTapsAndByKeys) {
  for (const SettingsCase& row : SettingsCases) {
    SCOPED_TRACE(row.script);
    const TarnRun run = RunScript("settings", row.script);
    size_t at = 0;
    for (const char* line : row.lines) {
      if (line == nullptr) break;
      const size_t found = run.errors.find(line, at);
      EXPECT_NE(found, std::string::npos) << "missing, or out of order: " << line << run.errors;
      if (found != std::string::npos) at = found + 1;
    }
  }
  // After OK the main window greets the new name: "Hello, Ann" ends where
  // "Hello, Player" would go on.
  const Screenshot after = Shot("settings_after.png");
  ASSERT_GT(after.width, 0);
  EXPECT_GT(DarkPixels(after, 21, 66, 60, 82), 20);
  EXPECT_EQ(DarkPixels(after, 95, 66, 130, 82), 0);
}

TEST_F(MingwDialogs, TheModelessFinderHearsItsListAndComboBoxes) {
  const TarnRun run = RunScript("finder", "finder");
  ExpectInOrder(run.errors, {
                                "finder open: 7 fruits, first \"apple\"\n",  // sorted
                                "fruit banana\n",
                                "fruit cherry\n",  // a tap, then the arrow
                                "size large\n",    // from the dropped list
                                "colour typed b\n",
                                "colour typed blue\n",              // typed into the field
                                "colour typed blue\xE2\x82\xAC\n",  // the euro sign (the debug output is UTF-8)
                                "colour red\n",                     // its arrow key
                                "colour green\n",                   // from its dropped list
                                "find \"large green cherry\"\n",    // Enter: the default button
                                "finder closed\n",
                            });
  // The size list dropped below its field, the current size marked.
  const Screenshot dropped = Shot("finder_dropped.png");
  ASSERT_GT(dropped.width, 0);
  EXPECT_GT(DarkPixels(dropped, 25, 268, 32, 275), 30) << "medium marked";
  EXPECT_EQ(DarkPixels(dropped, 25, 248, 32, 255), 0) << "small not";
  // The result in its static, the colour field showing the choice.
  const Screenshot found = Shot("finder_found.png");
  ASSERT_GT(found.width, 0);
  EXPECT_GT(DarkPixels(found, 19, 255, 170, 270), 100);
}

// The template names the program's own class; its procedure gets the
// dialog's messages and hands the rest to DefDlgProcA.
TEST_F(MingwDialogs, ADialogOfTheProgramsOwnClassIsItsMainWindow) {
  const TarnRun run = RunScript("converter", "converter");
  ExpectInOrder(run.errors, {
                                "converter open, default button 103\n",
                                "25 km = 15.53 miles\n",  // Enter
                                "25 C = 77.00 F\n",       // the list, then Convert tapped
                                "not a number: \"x\"\n",
                                "converter closed\n",  // Escape: IDCANCEL
                            });
  const Screenshot shot = Shot("converter.png");
  ASSERT_GT(shot.width, 0);
  EXPECT_GT(DarkPixels(shot, 8, 130, 120, 146), 50) << "the result line says so";
}

}  // namespace
