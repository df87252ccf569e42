// Fonts for the drawing layer: a LOGFONTW resolved to one of the DejaVu
// faces at a pixel size, its metrics, and its glyphs as one-bit images.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/winapi.h"

// The face files, looked for in TARN_FONTS or else in the Debian package's
// folder.
constexpr const char* DefaultFontDirectory = "/usr/share/fonts/truetype/dejavu";

struct ResolvedFont {
  int face;        // a row of the face table; its file may be missing
  bool available;  // false: text measures with a fixed width and draws nothing
  LONG request;    // lfHeight, clamped; the glyph cache's key
  float scale;     // font units to pixels
  int ascent;      // pixels above the baseline
  int descent;     // pixels below it
  int emPixels;    // the character height
  LONG weight;
  bool underline;
  bool strikeOut;
  bool fixedPitch;
  BYTE family;  // FF_SWISS, FF_MODERN or FF_ROMAN
  int Height() const { return ascent + descent; }
};

// Glyphs are rendered without anti-aliasing: a pixel is ink when the glyph
// covers at least half of it, so text keeps the one colour it is drawn in.
struct GlyphImage {
  int advance;  // pixels the pen moves on
  int left;     // of the image, from the pen position
  int top;      // of the image, from the baseline (negative is above)
  int width;
  int height;
  std::vector<uint8_t> ink;  // width * height, 1 where the glyph is
};

ResolvedFont ResolveFont(const LOGFONTW& font);
const GlyphImage& Glyph(const ResolvedFont& font, char16_t character);
