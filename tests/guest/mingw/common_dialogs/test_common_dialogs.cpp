// MinGW-w64 programs that use comctl32.dll and comdlg32.dll, run headless
// with their input scripts: what they print, and the controls on the
// screenshot. Every import must be bound (no "can't find proc").
#include <fstream>

#define STB_IMAGE_IMPLEMENTATION

#include "test_gui_run.h"

namespace {

using gui_run::ExpectInOrder;
using gui_run::Screenshot;
using gui_run::TarnRun;

// Screenshot colours of the system colours the controls paint with.
constexpr uint32_t Highlight = 0x000080, Face = 0xC0C0C0, Shadow = 0x808080, Window = 0xFFFFFF;

class CommonDialogs : public gui_run::GuestProgram {
 protected:
  void ExpectAllBound(const TarnRun& run) {
    EXPECT_TRUE(run.finished);
    EXPECT_NE(run.status, 254) << run.errors;
    EXPECT_EQ(run.errors.find("can't find proc"), std::string::npos) << run.errors;
  }
};

struct ScreenProbe {
  int x, y;  // screen coordinates
  uint32_t rgb;
  const char* what;
};

void ExpectOnScreen(const Screenshot& shot, std::initializer_list<ScreenProbe> probes) {
  ASSERT_GT(shot.width, 0) << "no screenshot";
  for (const ScreenProbe& probe : probes)
    EXPECT_EQ(shot.At(probe.x, probe.y), probe.rgb) << probe.what << " at " << probe.x << "," << probe.y;
}

// The progress bar, trackbar, status bar and tooltip of a utility's window.
TEST_F(CommonDialogs, ControlsAnswerTheirMessagesAndPaint) {
  const TarnRun run = Run("controls");
  ExpectAllBound(run);
  EXPECT_EQ(run.status, 0) << run.errors;
  ExpectInOrder(run.output, {
                                "init progress 1",             // the classes asked for are built
                                "init list view 0",            // the list view is not
                                "progress old range 6553600",  // MAKELONG(0, 100), the default range
                                "progress old position 0",
                                "progress old step 10",
                                "progress step from 50",
                                "progress delta from 100",
                                "progress position 120",
                                "progress clamped 200",  // a position past the range stops at its end
                                "progress low 0",
                                "progress high 200",
                                "trackbar position 5",
                                "status parts 1",
                                "status text 5",
                                "status part 0 \"Ready\"",
                                "status at 0,180 to 220,200",  // the parent's bottom, its full width
                                "tooltip added 1",
                                "tooltip tools 1",
                                "tooltip visible 0",  // no hover on a stylus screen: never shown
                                // The tap at position 8: the thumb follows, the parent hears of it.
                                "trackbar code 5 position 8 now 8",
                                "trackbar code 4 position 8 now 8",
                                "trackbar code 8 position 0 now 8",
                                // The drag back to 2, each step told as it goes.
                                "trackbar code 5 position 6 now 6",
                                "trackbar code 5 position 2 now 2",
                                "trackbar code 4 position 2 now 2",
                                "trackbar code 8 position 0 now 2",
                                // RIGHT a line down, END to the maximum; only TBM_GETPOS gives the position.
                                "trackbar code 1 position 0 now 3",
                                "trackbar code 8 position 0 now 3",
                                "trackbar code 7 position 0 now 10",
                                "trackbar code 8 position 0 now 10",
                            });
  // The window's client (0, 0) is screen (10, 30): the bar at client
  // (10, 10, 210, 26) is half filled, the thumb at 5 of 0-10.
  ExpectOnScreen(Shot("before.png"), {
                                         {20, 41, Shadow, "the bar's sunken frame"},
                                         {30, 48, Highlight, "the bar's filled half"},
                                         {119, 48, Highlight, "the last filled column"},
                                         {122, 48, Face, "the empty half"},
                                         {120, 82, Face, "the thumb in the middle"},
                                         {177, 82, Window, "the channel right of it"},
                                         {100, 208, Window, "the window above the status bar"},
                                         {100, 211, Face, "the status bar"},
                                         {100, 212, Shadow, "the frame of its first part"},
                                     });
  ExpectOnScreen(Shot("after.png"), {
                                        {63, 82, Face, "the thumb dragged to 2"},
                                        {120, 82, Window, "the channel where it was"},
                                    });
}

// A dialog of a resource after InitCommonControls: combo boxes, an up-down
// control bound to its buddy edit, a progress bar.
TEST_F(CommonDialogs, DialogWithCombosAndAnUpDown) {
  const TarnRun run = Run("combo_dialog");
  ExpectAllBound(run);
  EXPECT_EQ(run.status, 0) << run.errors;
  // Each tap on the upper half asks the parent, then counts up in the buddy.
  ExpectInOrder(run.output,
                {"delta from 3 by 1", "delta from 4 by 1", "size \"Large\" count \"5\" position 5", "dialog 1"});
  ExpectOnScreen(Shot("counted.png"), {
                                          {50, 183, Highlight, "the bar at 40 of 100"},
                                          {180, 183, Face, "the rest of it"},
                                          {148, 145, 0x000000, "the up arrow beside the Count field"},
                                      });
}

// Typing into a drop-down combo box goes to its edit field.
TEST_F(CommonDialogs, DropDownComboTakesTypedText) {
  const TarnRun run = Run("combo_dialog");
  ExpectInOrder(run.output, {"city \"Bergen\""});
}

// The file dialogs of an editor, one after another: a file tapped in the
// list, Cancel, a buffer too small, a name that must exist, a save that
// asks before it replaces a file; and ChooseColor.
TEST_F(CommonDialogs, FileDialogsAnsweredByTheScript) {
  std::filesystem::create_directory(folder + "/docs");
  for (const char* name : {"letter.txt", "notes.txt", "photo.png", "readme"})
    std::ofstream(folder + "/docs/" + name) << "x";
  const TarnRun run = Run("files");
  ExpectAllBound(run);
  EXPECT_EQ(run.status, 0) << run.errors;
  ExpectInOrder(run.output, {
                                "open: 1 error 0x0 file \"docs\\notes.txt\" offset 5 extension 11 title \"notes.txt\" "
                                "filter 1",
                                "cancel: 0 error 0x0",    // Cancel is no error
                                "small: 0 error 0x3003",  // FNERR_BUFFERTOOSMALL
                                "small needs 16",         // docs\letter.txt and its terminator
                                "must exist: 1 error 0x0 file \"docs\\letter.txt\" offset 5 extension 12",
                                // The default extension is added; No kept the dialog open, Yes took it.
                                "save: 1 error 0x0 file \"docs\\notes.txt\" offset 5 extension 11 different 0",
                                "colour: 1 0x1e140a error 0x0",       // the caller's colour, confirmed
                                "colour of a bad size: 0 error 0x1",  // CDERR_STRUCTSIZE
                            });
  ExpectInOrder(run.errors,
                {"[MessageBox] Open: missing.txt\nFile not found.", "[MessageBox] Save As: notes.txt already exists.",
                 "[MessageBox] Save As: notes.txt already exists."});
  // The list shows the two text files and nothing in the third row, where
  // photo.png or readme would be without the filter.
  const Screenshot shot = Shot("open.png");
  ASSERT_GT(shot.width, 0) << "no screenshot";
  const auto inked = [&](int top, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 18; x < 120; ++x) count += shot.At(x, y) != Window;
    return count;
  };
  EXPECT_GT(inked(100, 112), 50) << "letter.txt in the first row";
  EXPECT_GT(inked(117, 128), 50) << "notes.txt in the second row";
  EXPECT_EQ(inked(133, 146), 0) << "no third file";
}

}  // namespace
