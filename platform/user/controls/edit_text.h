// The text of an edit control as its keys and taps see it: the caret and
// the other end of the selection, steps over characters (a line break is
// one), and the lines a multi-line edit shows, wrapped at its width.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/winapi.h"

struct EditState {
  size_t anchor = 0;  // the selection's other end; at the caret: nothing selected
  size_t caret = 0;
  size_t firstLine = 0;  // multi-line: the top line shown
  LONG scrollX = 0;      // single-line: the pixels scrolled out at the left
};

// One line shown: text [start, start + length), without its line break.
struct EditLine {
  size_t start;
  size_t length;
};

inline size_t SelectionStart(const EditState& state) { return state.anchor < state.caret ? state.anchor : state.caret; }
inline size_t SelectionEnd(const EditState& state) { return state.anchor < state.caret ? state.caret : state.anchor; }

size_t StepBack(const std::u16string& text, size_t at);
size_t StepForward(const std::u16string& text, size_t at);

// The selection replaced by `insert`, the caret after it, nothing selected.
void ReplaceSelection(std::u16string& text, EditState& state, std::u16string_view insert);

LONG TextWidth(HDC dc, const char16_t* text, size_t count);

// The lines at the text's line breaks and, when wrapWidth > 0, after the
// last blank that fits (a word longer than the width is cut where it must be).
std::vector<EditLine> LayOutLines(HDC dc, const std::u16string& text, LONG wrapWidth);
// The line that holds position `at` (a position where a line wraps is the
// start of the next).
size_t LineOf(const std::vector<EditLine>& lines, size_t at);
// The position of `line` nearest to `x` pixels from the line's start.
size_t NearestPosition(HDC dc, const std::u16string& text, const EditLine& line, LONG x);
