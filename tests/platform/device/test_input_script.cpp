#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/device/input_script.h"
#include "platform/winapi.h"

namespace {

// A step written back as text, to compare whole scripts at a glance.
std::string Show(const ScriptStep& step) {
  const std::string at = "@" + std::to_string(step.line);
  const std::string point = " " + std::to_string(step.x) + "," + std::to_string(step.y);
  switch (step.action) {
    case ScriptAction::Wait: return "wait " + std::to_string(step.value) + at;
    case ScriptAction::StylusDown: return "down" + point + at;
    case ScriptAction::StylusMove: return "move" + point + at;
    case ScriptAction::StylusUp: return "up" + point + at;
    case ScriptAction::KeyDown: return "keydown " + std::to_string(step.value) + at;
    case ScriptAction::KeyUp: return "keyup " + std::to_string(step.value) + at;
    case ScriptAction::Character: return "char " + std::to_string(step.value) + at;
    case ScriptAction::Screenshot: return "screenshot " + step.path + at;
    case ScriptAction::Answer: return "answer " + std::to_string(step.value) + at;
    case ScriptAction::Close: return "close" + at;
  }
  return "?";
}

std::vector<std::string> Steps(const std::string& text) {
  const ParsedScript parsed = ParseInputScript(text);
  EXPECT_EQ(parsed.badLine, 0) << parsed.problem;
  std::vector<std::string> shown;
  for (const ScriptStep& step : parsed.steps) shown.push_back(Show(step));
  return shown;
}

TEST(InputScript, EveryCommandBecomesItsSteps) {
  struct Case {
    std::string line;
    std::vector<std::string> steps;
  };
  // clang-format off
  const Case cases[] = {
      {"wait 250", {"wait 250@1"}},
      {"tap 10 20", {"down 10,20@1", "up 10,20@1"}},
      {"down 1 2", {"down 1,2@1"}},
      {"move -5 300", {"move -5,300@1"}},
      {"up 3 4", {"up 3,4@1"}},
      {"drag 0 0 30 -10 3", {"down 0,0@1", "move 10,-3@1", "move 20,-6@1", "move 30,-10@1", "up 30,-10@1"}},
      {"key a", {"keydown 65@1", "keyup 65@1"}},
      {"key 7", {"keydown 55@1", "keyup 55@1"}},
      {"key RETURN", {"keydown 13@1", "keyup 13@1"}},
      {"key back", {"keydown 8@1", "keyup 8@1"}},
      {"key F12", {"keydown 123@1", "keyup 123@1"}},
      {"keydown SHIFT", {"keydown 16@1"}},
      {"keyup LEFT", {"keyup 37@1"}},
      {"text \"Hi \\\"you\\\" \\\\\"", {"char 72@1", "char 105@1", "char 32@1", "char 34@1", "char 121@1",
                                         "char 111@1", "char 117@1", "char 34@1", "char 32@1", "char 92@1"}},
      {"text \"\xE2\x82\xAC\"", {"char 8364@1"}},
      {"screenshot \"out/shot 1.png\"", {"screenshot out/shot 1.png@1"}},
      {"screenshot shot.png", {"screenshot shot.png@1"}},
      {"answer IDNO", {"answer 7@1"}},
      {"ANSWER idcancel", {"answer 2@1"}},
      {"close", {"close@1"}},
      {"  # a comment", {}},
      {"", {}},
      {"tap 5 6   # where the button is", {"down 5,6@1", "up 5,6@1"}},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Steps(c.line), c.steps) << c.line;
  // Lines are counted as the file has them, comments and blanks included.
  const std::vector<std::string> expected = {"wait 10@2", "down 1,1@4", "up 1,1@4", "close@5"};
  EXPECT_EQ(Steps("# start\nwait 10\n\ntap 1 1\r\nclose"), expected);
}

TEST(InputScript, ABadLineStopsTheScriptThere) {
  struct Case {
    std::string text;
    int badLine;
    size_t stepsKept;
    std::string problemHas;
  };
  // clang-format off
  const Case cases[] = {
      {"wait 5\ntapp 1 2\ntap 1 2", 2, 1, "\"tapp\" is not a command"},
      {"tap 1", 1, 0, "too few words"},
      {"tap 1 2 3", 1, 0, "too many words"},
      {"tap x 2", 1, 0, "\"x\" is not a coordinate"},
      {"tap 40000 2", 1, 0, "is not a coordinate"},
      {"wait -1", 1, 0, "not a number of milliseconds"},
      {"wait 5s", 1, 0, "not a number of milliseconds"},
      {"drag 0 0 1 1 0", 1, 0, "number of steps"},
      {"key NOPE", 1, 0, "\"NOPE\" is not the name of a key"},
      {"key F25", 1, 0, "not the name of a key"},
      {"text Hello", 1, 0, "double quotes"},
      {"text \"open", 1, 0, "no closing quote"},
      {"text \"a\\nb\"", 1, 0, "backslash"},
      {"answer YES", 1, 0, "not a message box answer"},
      {"close now", 1, 0, "too many words"},
      {"screenshot out/shot 1.png", 1, 0, "too many words"},
      {"\"tap\" 1 2", 1, 0, "starts with a command"},
      {"tap 1 1\nwait 1\n\nkey\nwait 2", 4, 3, "too few words"},
  };
  // clang-format on
  for (const Case& c : cases) {
    const ParsedScript parsed = ParseInputScript(c.text);
    EXPECT_EQ(parsed.badLine, c.badLine) << c.text;
    EXPECT_EQ(parsed.steps.size(), c.stepsKept) << c.text;
    EXPECT_NE(parsed.problem.find(c.problemHas), std::string::npos) << c.text << ": " << parsed.problem;
  }
}

TEST(InputScript, NamesOfKeysAndAnswers) {
  EXPECT_EQ(KeyCodeFromName("z"), 'Z');
  EXPECT_EQ(KeyCodeFromName("SPACE"), VK_SPACE);
  EXPECT_EQ(KeyCodeFromName("Escape"), VK_ESCAPE);
  EXPECT_EQ(KeyCodeFromName("F1"), VK_F1);
  EXPECT_EQ(KeyCodeFromName("F0"), 0);
  EXPECT_EQ(KeyCodeFromName(""), 0);
  EXPECT_EQ(KeyCodeFromName("%"), 0);
  EXPECT_EQ(AnswerFromName("IDRETRY"), IDRETRY);
  EXPECT_EQ(AnswerFromName("IDCONTINUE"), 11);
  EXPECT_EQ(AnswerFromName("OK"), 0);
}

}  // namespace
