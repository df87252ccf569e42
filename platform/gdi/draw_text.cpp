// DrawTextW: text laid out in a rectangle, for the controls and for
// programs that draw labels.
#include <vector>

#include "platform/gdi/clip_pieces.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/text.h"

namespace {

constexpr int TabColumns = 8;

// The text as it is shown: '&' prefixes taken out, tabs turned into blanks
// with an advance of their own.
struct Shown {
  std::vector<WCHAR> text;
  std::vector<int> advance;
  std::vector<bool> marked;  // the character after a '&', underlined
};

struct Line {
  size_t start;
  size_t length;
  int64_t width;
};

Shown Prepare(const ResolvedFont& font, const WCHAR* text, int count, UINT format) {
  Shown shown;
  const bool prefixes = (format & DT_NOPREFIX) == 0;
  const int tabStop = TabColumns * Glyph(font, u'x').advance;
  int64_t column = 0;  // pixels since the line's start, for tab stops
  bool markNext = false;
  for (int i = 0; i < count; ++i) {
    WCHAR c = text[i];
    if (prefixes && c == u'&' && !markNext) {
      if (i + 1 < count && text[i + 1] == u'&') {
        ++i;  // "&&" shows one '&'
      } else {
        markNext = true;
        continue;
      }
    }
    // Line ends show nothing; on a single line they are not breaks either.
    if (c == u'\r' || (c == u'\n' && (format & DT_SINGLELINE) != 0)) continue;
    int advance = 0;
    if (c == u'\t' && (format & DT_EXPANDTABS) != 0 && tabStop > 0) {
      advance = static_cast<int>(tabStop - column % tabStop);
      c = u' ';
    } else if (c == u'\n') {
      advance = 0;
    } else {
      advance = Glyph(font, c).advance;
    }
    column = c == u'\n' ? 0 : column + advance;
    shown.text.push_back(c);
    shown.advance.push_back(advance);
    shown.marked.push_back(markNext && c != u'\n');
    markNext = false;
  }
  return shown;
}

int64_t Width(const Shown& shown, size_t start, size_t end) {
  int64_t width = 0;
  for (size_t i = start; i < end; ++i) width += shown.advance[i];
  return width;
}

// Lines split at line feeds and, with DT_WORDBREAK, before a word that would pass the right edge. A word
// wider than the whole line stays whole.
std::vector<Line> BreakLines(const Shown& shown, UINT format, int64_t maxWidth) {
  std::vector<Line> lines;
  const size_t n = shown.text.size();
  if (n == 0) return lines;
  if ((format & DT_SINGLELINE) != 0) {
    lines.push_back(Line{0, n, Width(shown, 0, n)});
    return lines;
  }
  const bool wrap = (format & DT_WORDBREAK) != 0;
  size_t start = 0;
  while (start <= n) {
    size_t end = start;
    while (end < n && shown.text[end] != u'\n') ++end;
    const size_t next = end + 1;
    size_t lineStart = start;
    while (wrap) {
      // Greedy: take words while the line, without its trailing blanks, fits.
      size_t cut = lineStart;
      size_t scan = lineStart;
      while (scan < end) {
        size_t wordEnd = scan;
        while (wordEnd < end && shown.text[wordEnd] == u' ') ++wordEnd;
        const size_t wordStart = wordEnd;
        while (wordEnd < end && shown.text[wordEnd] != u' ') ++wordEnd;
        // Blanks at the end of a line never push it over the edge.
        if (wordStart < wordEnd && cut > lineStart && Width(shown, lineStart, wordEnd) > maxWidth) break;
        cut = scan = wordEnd;
      }
      if (cut >= end) break;
      lines.push_back(Line{lineStart, cut - lineStart, Width(shown, lineStart, cut)});
      lineStart = cut;
      while (lineStart < end && shown.text[lineStart] == u' ') ++lineStart;
    }
    size_t trimmed = end;
    if (wrap) {
      while (trimmed > lineStart && shown.text[trimmed - 1] == u' ') --trimmed;
    }
    lines.push_back(Line{lineStart, end - lineStart, Width(shown, lineStart, trimmed)});
    if (end >= n) break;
    start = next;
  }
  return lines;
}

}  // namespace

int DrawTextW(HDC dc, LPCWSTR text, int count, RECT* rect, UINT format) {
  DeviceContext* found = FindDc(dc);
  if (found == nullptr) return 0;
  if (text == nullptr || rect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (count < 0) {
    count = 0;
    while (text[count] != 0) ++count;
  }
  const ResolvedFont font = ResolveFont(SelectedFont(*found));
  const Shown shown = Prepare(font, text, count, format);
  const int64_t boxWidth = int64_t{rect->right} - rect->left;
  const std::vector<Line> lines = BreakLines(shown, format, boxWidth);
  const int64_t lineHeight = font.Height();
  const int64_t textHeight = lineHeight * static_cast<int64_t>(lines.size());

  if ((format & DT_CALCRECT) != 0) {
    int64_t widest = 0;
    for (const Line& line : lines) widest = line.width > widest ? line.width : widest;
    if ((format & DT_WORDBREAK) == 0 || (format & DT_SINGLELINE) != 0 || widest > boxWidth) {
      rect->right = static_cast<LONG>(ClampCoordinate(rect->left + widest));
    }
    rect->bottom = static_cast<LONG>(ClampCoordinate(rect->top + textHeight));
    return static_cast<int>(textHeight);
  }

  int64_t top = rect->top;
  if ((format & DT_SINGLELINE) != 0) {
    if ((format & DT_VCENTER) != 0) {
      top += (int64_t{rect->bottom} - rect->top - lineHeight) / 2;
    } else if ((format & DT_BOTTOM) != 0) {
      top = int64_t{rect->bottom} - lineHeight;
    }
  }
  const Surface surface = SurfaceOf(*found);
  const ClipKeeper kept(*found, surface);
  const RECT drawable = DrawableArea(*found, surface);
  const RECT area = (format & DT_NOCLIP) != 0 ? drawable : IntersectLogical(*found, drawable, *rect);
  const uint32_t ink = PixelFromColor(found->textColor);
  for (size_t k = 0; k < lines.size(); ++k) {
    const Line& line = lines[k];
    int64_t left = rect->left;
    if ((format & DT_CENTER) != 0) {
      left += (boxWidth - line.width) / 2;
    } else if ((format & DT_RIGHT) != 0) {
      left = rect->right - line.width;
    }
    const int64_t lineTop = top + lineHeight * static_cast<int64_t>(k);
    const DevicePoint at = ToDevice(*found, left, lineTop);
    DrawTextRun(*found, surface, area, font, at.x, at.y, shown.text.data() + line.start, static_cast<int>(line.length),
                shown.advance.data() + line.start, found->bkMode == OPAQUE);
    int64_t x = at.x;
    for (size_t i = line.start; i < line.start + line.length; ++i) {
      if (shown.marked[i]) {
        const int64_t y = at.y + font.ascent + 1;
        FillBox(surface, area, x, y, x + shown.advance[i], y + 1, ink, R2_COPYPEN);
      }
      x += shown.advance[i];
    }
  }
  const bool fromTop = (format & DT_SINGLELINE) != 0 && (format & (DT_VCENTER | DT_BOTTOM)) != 0;
  return static_cast<int>(fromTop ? top - rect->top + textHeight : textHeight);
}
