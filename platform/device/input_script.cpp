// Parsing of the input script into steps the message loop delivers.
#include "platform/device/input_script.h"

#include <cstring>

#include "platform/kernel/utf.h"
#include "platform/winapi.h"

namespace {

// Turns the script's text into one flat list of steps. ParseInputScript cuts the text into lines,
// SplitLine cuts a line into words, and ParseLine checks the words and produces the steps. A
// line's steps gather in a vector of their own and join the result once the whole line has parsed,
// so a bad line adds none. Parsing stops at the first bad line and returns its number and problem
// with the steps so far. In both name tables a lookup result of 0 means no match, so no row may
// carry 0.
struct KeyNameRow {
  const char* name;
  int key;
};

// Named keys; single letters and digits are their own codes.
// clang-format off
constexpr KeyNameRow KeyNames[] = {
    /* 0x08 */ {"BACK", VK_BACK},
    /* 0x08 */ {"BACKSPACE", VK_BACK},
    /* 0x09 */ {"TAB", VK_TAB},
    /* 0x0D */ {"RETURN", VK_RETURN},
    /* 0x0D */ {"ENTER", VK_RETURN},
    /* 0x10 */ {"SHIFT", VK_SHIFT},
    /* 0x11 */ {"CONTROL", VK_CONTROL},
    /* 0x11 */ {"CTRL", VK_CONTROL},
    /* 0x12 */ {"MENU", VK_MENU},
    /* 0x12 */ {"ALT", VK_MENU},
    /* 0x1B */ {"ESCAPE", VK_ESCAPE},
    /* 0x1B */ {"ESC", VK_ESCAPE},
    /* 0x20 */ {"SPACE", VK_SPACE},
    /* 0x21 */ {"PRIOR", VK_PRIOR},
    /* 0x21 */ {"PAGEUP", VK_PRIOR},
    /* 0x22 */ {"NEXT", VK_NEXT},
    /* 0x22 */ {"PAGEDOWN", VK_NEXT},
    /* 0x23 */ {"END", VK_END},
    /* 0x24 */ {"HOME", VK_HOME},
    /* 0x25 */ {"LEFT", VK_LEFT},
    /* 0x26 */ {"UP", VK_UP},
    /* 0x27 */ {"RIGHT", VK_RIGHT},
    /* 0x28 */ {"DOWN", VK_DOWN},
    /* 0x2D */ {"INSERT", VK_INSERT},
    /* 0x2E */ {"DELETE", VK_DELETE},
    /* 0x6A */ {"MULTIPLY", VK_MULTIPLY},
    /* 0x6B */ {"ADD", VK_ADD},
    /* 0x6D */ {"SUBTRACT", VK_SUBTRACT},
    /* 0x6E */ {"DECIMAL", VK_DECIMAL},
    /* 0x6F */ {"DIVIDE", VK_DIVIDE},
};
// clang-format on

struct AnswerRow {
  const char* name;
  int answer;
};

// clang-format off
constexpr AnswerRow Answers[] = {
    /* 1 */ {"IDOK", IDOK},
    /* 2 */ {"IDCANCEL", IDCANCEL},
    /* 3 */ {"IDABORT", IDABORT},
    /* 4 */ {"IDRETRY", IDRETRY},
    /* 5 */ {"IDIGNORE", IDIGNORE},
    /* 6 */ {"IDYES", IDYES},
    /* 7 */ {"IDNO", IDNO},
    /* 10 */ {"IDTRYAGAIN", 10},
    /* 11 */ {"IDCONTINUE", 11},
};
// clang-format on

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Comparing the lengths first keeps the index inside b and stops a prefix from matching: "ID" is
// not "IDOK". Only ASCII letters are folded.
bool SameWord(std::string_view a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

struct Word {
  std::string text;
  // Kept because the quotes are gone from text by then, while ParseLine refuses a quoted command
  // and demands quotes after "text".
  bool quoted;
};

// Splits a line into words; a quoted word keeps its blanks. False with a
// problem for an unterminated quote or an unknown escape.
bool SplitLine(std::string_view line, std::vector<Word>& words, std::string& problem) {
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // Counting '\r' as a blank lets scripts with CRLF line ends parse like those with plain
    // newlines.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // Reached only where a word would begin, so "a#b" stays one word and a '#' inside quotes is
    // text.
    if (c == '#') break;  // a comment runs to the end of the line
    if (c != '"') {
      // A quote inside a bare word is an ordinary character: ab"c is one unquoted word of four
      // characters.
      const size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
      words.push_back(Word{std::string(line.substr(start, i - start)), false});
      continue;
    }
    std::string text;
    for (++i;; ++i) {
      if (i >= line.size()) {
        problem = "the quoted text has no closing quote";
        return false;
      }
      if (line[i] == '"') break;
      if (line[i] == '\\') {
        if (i + 1 >= line.size() || (line[i + 1] != '"' && line[i + 1] != '\\')) {
          problem = "only \\\" and \\\\ may follow a backslash in quoted text";
          return false;
        }
        // Steps over the backslash so that the escaped character is appended below; an escaped
        // quote thus does not end the text.
        ++i;
      }
      text += line[i];
    }
    // Steps over the closing quote. No blank is needed after it: "a"b gives two words.
    ++i;
    words.push_back(Word{text, true});
  }
  return true;
}

// Takes an optional minus and one to ten digits, leading zeros included; a plus sign or a lone "-"
// fails. Ten digits keep magnitude far below the limit of long long. An out-of-range number is
// still stored in value, so callers may use it only when the result is true.
bool ParseInteger(const std::string& text, long long low, long long high, long long& value) {
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) i = 1;
  if (i >= text.size() || text.size() - i > 10) return false;
  long long magnitude = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    magnitude = magnitude * 10 + (text[i] - '0');
  }
  value = negative ? -magnitude : magnitude;
  return value >= low && value <= high;
}

// Stylus positions travel in 16-bit halves of lParam.
constexpr long long CoordinateLimit = 32767;

bool ParsePoints(const std::vector<Word>& words, size_t count, int* out, std::string& problem) {
  for (size_t i = 0; i < count; ++i) {
    long long value = 0;
    // Word 0 is the command, so coordinate i is word i + 1. The caller must have checked the
    // number of words with ExpectWords first.
    if (!ParseInteger(words[i + 1].text, -CoordinateLimit - 1, CoordinateLimit, value)) {
      problem = "\"" + words[i + 1].text + "\" is not a coordinate from -32768 to 32767";
      return false;
    }
    out[i] = static_cast<int>(value);
  }
  return true;
}

bool ExpectWords(const std::vector<Word>& words, size_t lowest, size_t highest, const char* usage,
                 std::string& problem) {
  // The command itself is not counted. An empty list would wrap around to a huge number, so words
  // must hold at least one.
  const size_t arguments = words.size() - 1;
  if (arguments >= lowest && arguments <= highest) return true;
  problem = std::string(arguments < lowest ? "too few words" : "too many words") + "; the command is \"" + usage + "\"";
  return false;
}

// One line into its steps; false with a problem.
bool ParseLine(const std::vector<Word>& words, int line, std::vector<ScriptStep>& steps, std::string& problem) {
  const std::string& command = words[0].text;
  // Stamps each step with its script line; a drag's steps therefore all carry the same number.
  auto add = [&](ScriptAction action, int x = 0, int y = 0, uint32_t value = 0) {
    steps.push_back(ScriptStep{action, line, x, y, value, {}});
  };
  if (words[0].quoted) {
    problem = "a line starts with a command, not with quoted text";
    return false;
  }
  if (SameWord(command, "wait")) {
    if (!ExpectWords(words, 1, 1, "wait MS", problem)) return false;
    long long ms = 0;
    if (!ParseInteger(words[1].text, 0, 0x7FFFFFFF, ms)) {
      problem = "\"" + words[1].text + "\" is not a number of milliseconds";
      return false;
    }
    add(ScriptAction::Wait, 0, 0, static_cast<uint32_t>(ms));
  } else if (SameWord(command, "tap") || SameWord(command, "down") || SameWord(command, "move") ||
             SameWord(command, "up")) {
    if (!ExpectWords(words, 2, 2, (command + " X Y").c_str(), problem)) return false;
    int point[2];
    if (!ParsePoints(words, 2, point, problem)) return false;
    // "tap" passes this test and the last one, giving a down and an up at the same point, in that
    // order; the other three commands pass one test each.
    if (SameWord(command, "tap") || SameWord(command, "down")) add(ScriptAction::StylusDown, point[0], point[1]);
    if (SameWord(command, "move")) add(ScriptAction::StylusMove, point[0], point[1]);
    if (SameWord(command, "tap") || SameWord(command, "up")) add(ScriptAction::StylusUp, point[0], point[1]);
  } else if (SameWord(command, "drag")) {
    if (!ExpectWords(words, 4, 5, "drag X1 Y1 X2 Y2 [STEPS]", problem)) return false;
    int p[4];
    if (!ParsePoints(words, 4, p, problem)) return false;
    long long count = 10;
    // Six words are the command, four coordinates and STEPS; with five, count keeps its 10.
    if (words.size() == 6 && !ParseInteger(words[5].text, 1, 1000, count)) {
      problem = "\"" + words[5].text + "\" is not a number of steps from 1 to 1000";
      return false;
    }
    add(ScriptAction::StylusDown, p[0], p[1]);
    // Starts at 1 because the down is already at the first point, and ends at count so that the
    // last move lands exactly on X2 Y2. "drag 0 0 100 50 4" moves to 25,12, then 50,25, 75,37 and
    // 100,50, as the division drops fractions. The long long i keeps the products from overflowing
    // an int.
    for (long long i = 1; i <= count; ++i) {
      add(ScriptAction::StylusMove, static_cast<int>(p[0] + (p[2] - p[0]) * i / count),
          static_cast<int>(p[1] + (p[3] - p[1]) * i / count));
    }
    add(ScriptAction::StylusUp, p[2], p[3]);
  } else if (SameWord(command, "key") || SameWord(command, "keydown") || SameWord(command, "keyup")) {
    if (!ExpectWords(words, 1, 1, (command + " NAME").c_str(), problem)) return false;
    const int key = KeyCodeFromName(words[1].text);
    if (key == 0) {
      problem = "\"" + words[1].text + "\" is not the name of a key";
      return false;
    }
    // Each test shuts out the opposite half, so "key" passes both and gives the down before the
    // up.
    if (!SameWord(command, "keyup")) add(ScriptAction::KeyDown, 0, 0, static_cast<uint32_t>(key));
    if (!SameWord(command, "keydown")) add(ScriptAction::KeyUp, 0, 0, static_cast<uint32_t>(key));
  } else if (SameWord(command, "text")) {
    if (!ExpectWords(words, 1, 1, "text \"STRING\"", problem)) return false;
    if (!words[1].quoted) {
      problem = "the text goes in double quotes";
      return false;
    }
    std::u16string wide;
    Utf8ToUtf16(words[1].text, wide);
    // One step per UTF-16 unit, so a character above U+FFFF takes two, and an empty string adds no
    // step.
    for (char16_t c : wide) add(ScriptAction::Character, 0, 0, c);
  } else if (SameWord(command, "screenshot")) {
    if (!ExpectWords(words, 1, 1, "screenshot FILE", problem)) return false;
    // Only a quoted "" can get here empty, since a bare word has at least one character.
    if (words[1].text.empty()) {
      problem = "the screenshot needs a file name";
      return false;
    }
    add(ScriptAction::Screenshot);
    // The add helper leaves path empty, so it is filled in on the step just appended.
    steps.back().path = words[1].text;
  } else if (SameWord(command, "answer")) {
    if (!ExpectWords(words, 1, 1, "answer IDOK|IDCANCEL|IDYES|IDNO|...", problem)) return false;
    const int answer = AnswerFromName(words[1].text);
    if (answer == 0) {
      problem = "\"" + words[1].text + "\" is not a message box answer such as IDOK or IDNO";
      return false;
    }
    add(ScriptAction::Answer, 0, 0, static_cast<uint32_t>(answer));
  } else if (SameWord(command, "close")) {
    if (!ExpectWords(words, 0, 0, "close", problem)) return false;
    add(ScriptAction::Close);
  } else {
    problem = "\"" + command + "\" is not a command";
    return false;
  }
  return true;
}

}  // namespace

int KeyCodeFromName(std::string_view name) {
  // Tried first, so that "F" alone is the letter key and "F1" goes on to the function keys. Any
  // other single character falls through to the table, which has no name that short, and gives 0.
  if (name.size() == 1) {
    const char c = Upper(name[0]);
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  }
  // F1 to F24.
  if (name.size() >= 2 && name.size() <= 3 && Upper(name[0]) == 'F') {
    // Two- and three-character names starting with F are settled here without reaching the table,
    // so a table name of that shape would not be found. "F10" gives VK_F1 + 9; "F0" and "F25" give
    // 0.
    int number = 0;
    for (size_t i = 1; i < name.size(); ++i) {
      if (name[i] < '0' || name[i] > '9') return 0;
      number = number * 10 + (name[i] - '0');
    }
    return number >= 1 && number <= 24 ? VK_F1 + number - 1 : 0;
  }
  for (const KeyNameRow& row : KeyNames) {
    if (SameWord(name, row.name)) return row.key;
  }
  return 0;
}

int AnswerFromName(std::string_view name) {
  for (const AnswerRow& row : Answers) {
    if (SameWord(name, row.name)) return row.answer;
  }
  return 0;
}

ParsedScript ParseInputScript(std::string_view text) {
  ParsedScript parsed;
  int line = 0;
  size_t start = 0;
  // With <= the piece after a final newline is read as an empty line, and start then passes the
  // size, which ends the loop. For "close\n", start goes 0, 6, 7.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++line;
    std::vector<Word> words;
    std::string problem;
    std::vector<ScriptStep> steps;
    // A blank or comment line yields no words and must skip ParseLine, which reads words[0]
    // unchecked.
    if (!SplitLine(text.substr(start, end - start), words, problem) ||
        (!words.empty() && !ParseLine(words, line, steps, problem))) {
      parsed.badLine = line;
      parsed.problem = problem;
      return parsed;
    }
    parsed.steps.insert(parsed.steps.end(), steps.begin(), steps.end());
    start = end + 1;
  }
  return parsed;
}
