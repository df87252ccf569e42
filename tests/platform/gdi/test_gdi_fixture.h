// A small memory canvas for the drawing tests, and its pixels as text.
#pragma once

#include <string>
#include <vector>

#include "platform/winapi.h"

namespace gdi_test {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Green = RGB(0, 255, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);

// '.' white, '#' black, 'r' red, 'g' green, 'b' blue, '?' anything else.
inline char LetterOf(COLORREF color) {
  switch (color) {
    case White: return '.';
    case Black: return '#';
    case Red: return 'r';
    case Green: return 'g';
    case Blue: return 'b';
    default: return '?';
  }
}

// A white bitmap selected into a memory DC.
struct Canvas {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ original = nullptr;
  int width;
  int height;

  Canvas(int w, int h) : width(w), height(h) {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, w, h);
    original = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, w, h, WHITENESS);
  }
  ~Canvas() {
    SelectObject(dc, original);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  std::vector<std::string> Picture() const {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
      std::string row;
      for (int x = 0; x < width; ++x) row += LetterOf(GetPixel(dc, x, y));
      rows.push_back(row);
    }
    return rows;
  }

  int Count(COLORREF color) const {
    int n = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) n += GetPixel(dc, x, y) == color;
    }
    return n;
  }
};

inline void Blacken(const Canvas& canvas) { PatBlt(canvas.dc, 0, 0, canvas.width, canvas.height, BLACKNESS); }

// The whole bitmap, clip or none (GetPixel answers inside the clip only);
// the clip is kept.
inline std::vector<std::string> Unclipped(const Canvas& canvas) {
  const int saved = SaveDC(canvas.dc);
  SelectClipRgn(canvas.dc, nullptr);
  std::vector<std::string> picture = canvas.Picture();
  RestoreDC(canvas.dc, saved);
  return picture;
}

}  // namespace gdi_test
