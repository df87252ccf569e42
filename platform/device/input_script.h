// The headless input script (TARN_INPUT): its commands and their steps.
//
// One command per line; blank lines and lines or words starting with '#'
// are comments:
//   wait MS                      let MS ms of virtual time pass
//   tap X Y                      stylus down and up at a screen point
//   down X Y, move X Y, up X Y   one stylus event
//   drag X1 Y1 X2 Y2 [STEPS]     down, STEPS moves (default 10) along the line, up
//   key NAME                     a key down and up: a letter, a digit or a name
//                                such as RETURN, BACK, SPACE, LEFT, F1
//   keydown NAME, keyup NAME     half a key press, to hold SHIFT or an arrow
//   text "STRING"                WM_CHAR for each character (\" and \\ escaped)
//   screenshot FILE              the screen as PNG, once every window has painted
//   answer IDOK|IDCANCEL|...     what the next MessageBoxW returns
//   close                        WM_CLOSE to the oldest top-level window
// Commands and names are taken in any letter case. Events are delivered one
// at a time when the program looks for messages and nothing posted waits, so
// each reaches the window that is under the stylus or has the focus then.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class ScriptAction : uint8_t {
  Wait,        // value: milliseconds
  StylusDown,  // x, y
  StylusMove,
  StylusUp,
  KeyDown,  // value: key code
  KeyUp,
  Character,   // value: a UTF-16 unit
  Screenshot,  // path
  Answer,      // value: IDOK ...
  Close,
};

struct ScriptStep {
  ScriptAction action;
  int line;
  int x = 0;
  int y = 0;
  uint32_t value = 0;
  std::string path;
};

struct ParsedScript {
  std::vector<ScriptStep> steps;  // every step before the first bad line
  int badLine = 0;                // 0 when every line is good
  std::string problem;
};

ParsedScript ParseInputScript(std::string_view text);
int KeyCodeFromName(std::string_view name);  // 0 for a name no key has
int AnswerFromName(std::string_view name);   // 0 for a name no button has
