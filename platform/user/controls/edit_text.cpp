// Caret steps, replacing the selection, and laying out the lines of an edit.
#include "platform/user/controls/edit_text.h"

size_t StepBack(const std::u16string& text, size_t at) {
  if (at == 0) return 0;
  if (at >= 2 && text[at - 2] == u'\r' && text[at - 1] == u'\n') return at - 2;
  return at - 1;
}

size_t StepForward(const std::u16string& text, size_t at) {
  if (at >= text.size()) return text.size();
  if (at + 1 < text.size() && text[at] == u'\r' && text[at + 1] == u'\n') return at + 2;
  return at + 1;
}

void ReplaceSelection(std::u16string& text, EditState& state, std::u16string_view insert) {
  const size_t start = SelectionStart(state) < text.size() ? SelectionStart(state) : text.size();
  const size_t end = SelectionEnd(state) < text.size() ? SelectionEnd(state) : text.size();
  text.replace(start, end - start, insert);
  state.caret = state.anchor = start + insert.size();
}

LONG TextWidth(HDC dc, const char16_t* text, size_t count) {
  if (count == 0) return 0;
  SIZE extent{0, 0};
  GetTextExtentPoint32W(dc, text, static_cast<int>(count), &extent);
  return extent.cx;
}

namespace {

// Splits one line of the text, [start, end), at `width`.
void WrapLine(HDC dc, const std::u16string& text, size_t start, size_t end, LONG width, std::vector<EditLine>& lines) {
  while (width > 0 && TextWidth(dc, text.data() + start, end - start) > width) {
    size_t fits = start + 1;  // at least one character a line
    while (fits < end && TextWidth(dc, text.data() + start, fits + 1 - start) <= width) ++fits;
    size_t cut = fits;
    for (size_t i = fits; i > start; --i) {
      if (text[i - 1] == u' ' || text[i - 1] == u'\t') {
        cut = i;  // the blank stays at the end of its line
        break;
      }
    }
    // Blanks after the cut would start the next line; they end this one.
    while (cut < end && text[cut] == u' ' && TextWidth(dc, text.data() + start, cut + 1 - start) <= width) ++cut;
    lines.push_back(EditLine{start, cut - start});
    start = cut;
  }
  lines.push_back(EditLine{start, end - start});
}

}  // namespace

std::vector<EditLine> LayOutLines(HDC dc, const std::u16string& text, LONG wrapWidth) {
  std::vector<EditLine> lines;
  size_t start = 0;
  for (;;) {
    const size_t lineBreak = text.find(u"\r\n", start);
    const size_t end = lineBreak == std::u16string::npos ? text.size() : lineBreak;
    WrapLine(dc, text, start, end, wrapWidth, lines);
    if (lineBreak == std::u16string::npos) break;
    start = lineBreak + 2;
  }
  return lines;
}

size_t LineOf(const std::vector<EditLine>& lines, size_t at) {
  size_t found = 0;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].start <= at) found = i;
  return found;
}

size_t NearestPosition(HDC dc, const std::u16string& text, const EditLine& line, LONG x) {
  size_t best = line.start;
  LONG bestDistance = x < 0 ? -x : x;
  for (size_t i = 1; i <= line.length; ++i) {
    const LONG width = TextWidth(dc, text.data() + line.start, i);
    const LONG distance = width > x ? width - x : x - width;
    if (distance < bestDistance) {
      best = line.start + i;
      bestDistance = distance;
    }
  }
  return best;
}
