// DejaVu faces through stb_truetype, the one file that holds its code.
#include "platform/gdi/font_faces.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>

#include "platform/kernel/standard_error.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace {

enum FaceRow { Sans, SansBold, Mono, MonoBold, Serif, SerifBold };

struct FaceFileRow {
  int row;
  const char* file;
};
// clang-format off
constexpr FaceFileRow FaceFiles[] = {
    /* 0 */ {Sans, "DejaVuSans.ttf"},
    /* 1 */ {SansBold, "DejaVuSans-Bold.ttf"},
    /* 2 */ {Mono, "DejaVuSansMono.ttf"},
    /* 3 */ {MonoBold, "DejaVuSansMono-Bold.ttf"},
    /* 4 */ {Serif, "DejaVuSerif.ttf"},
    /* 5 */ {SerifBold, "DejaVuSerif-Bold.ttf"},
};
// clang-format on
constexpr int FaceCount = static_cast<int>(std::size(FaceFiles));

// lfHeight 0 asks for the default size.
constexpr LONG DefaultCharacterHeight = 12;
// A glyph image grows with the square of the size; a program asking for a
// font taller than any screen gets one as tall as a big screen instead.
constexpr LONG LargestHeight = 1024;

struct LoadedFace {
  bool tried = false;
  bool ok = false;
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

LoadedFace& Face(int row) {
  static LoadedFace faces[FaceCount];
  LoadedFace& face = faces[row];
  if (face.tried) return face;
  face.tried = true;
  const char* folder = std::getenv("TARN_FONTS");
  const std::string path =
      std::string(folder != nullptr && folder[0] != 0 ? folder : DefaultFontDirectory) + "/" + FaceFiles[row].file;
  std::ifstream file(path, std::ios::binary);
  face.data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  const int offset = face.data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face.data.data(), 0);
  face.ok = offset >= 0 && stbtt_InitFont(&face.info, face.data.data(), offset) != 0;
  if (!face.ok) {
    WriteToStandardError("tarn: font file " + path + " is missing or unreadable; its text is not drawn\n");
    face.data.clear();
  }
  return face;
}

bool FaceNameStarts(const LOGFONTW& font, const char* prefix) {
  for (size_t i = 0; prefix[i] != 0; ++i) {
    char16_t c = font.lfFaceName[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != static_cast<unsigned char>(prefix[i])) return false;
  }
  return true;
}

int FaceRowFor(const LOGFONTW& font, bool& fixedPitch, BYTE& family) {
  const BYTE wantedFamily = font.lfPitchAndFamily & 0xF0;
  fixedPitch = (font.lfPitchAndFamily & 0x03) == FIXED_PITCH || wantedFamily == FF_MODERN ||
               FaceNameStarts(font, "courier") || FaceNameStarts(font, "lucida console");
  const bool serif =
      !fixedPitch && (wantedFamily == FF_ROMAN || FaceNameStarts(font, "times") || FaceNameStarts(font, "georgia"));
  family = fixedPitch ? FF_MODERN : serif ? FF_ROMAN : FF_SWISS;
  const bool bold = font.lfWeight >= FW_SEMIBOLD;
  if (fixedPitch) return bold ? MonoBold : Mono;
  if (serif) return bold ? SerifBold : Serif;
  return bold ? SansBold : Sans;
}

int Round(float value) { return static_cast<int>(std::lround(value)); }

}  // namespace

ResolvedFont ResolveFont(const LOGFONTW& logFont) {
  ResolvedFont font{};
  font.face = FaceRowFor(logFont, font.fixedPitch, font.family);
  font.weight = logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : logFont.lfWeight;
  font.underline = logFont.lfUnderline != 0;
  font.strikeOut = logFont.lfStrikeOut != 0;
  LONG request = logFont.lfHeight == 0 ? -DefaultCharacterHeight : logFont.lfHeight;
  if (request > LargestHeight) request = LargestHeight;
  if (request < -LargestHeight) request = -LargestHeight;
  font.request = request;
  const LoadedFace& face = Face(font.face);
  font.available = face.ok;
  if (!face.ok) {
    // Without a face, a cell about as tall as a real one.
    const int cell = request > 0 ? request : (-request * 7 + 3) / 6;
    font.ascent = (cell * 4 + 2) / 5;
    font.descent = cell - font.ascent;
    font.emPixels = request > 0 ? cell : -request;
    return font;
  }
  int ascender = 0, descender = 0, lineGap = 0;
  stbtt_GetFontVMetrics(&face.info, &ascender, &descender, &lineGap);
  if (request < 0) {
    // A negative height is the em square, the character height.
    font.scale = stbtt_ScaleForMappingEmToPixels(&face.info, static_cast<float>(-request));
    font.ascent = Round(static_cast<float>(ascender) * font.scale);
    font.descent = Round(static_cast<float>(-descender) * font.scale);
    font.emPixels = -request;
  } else {
    // A positive height is the whole cell, ascent and descent together.
    font.scale = stbtt_ScaleForPixelHeight(&face.info, static_cast<float>(request));
    font.ascent = Round(static_cast<float>(ascender) * font.scale);
    font.descent = request - font.ascent;
    const float pixelsPerUnitAtOne = stbtt_ScaleForMappingEmToPixels(&face.info, 1.0f);
    font.emPixels = Round(font.scale / pixelsPerUnitAtOne);
  }
  return font;
}

const GlyphImage& Glyph(const ResolvedFont& font, char16_t character) {
  static std::map<std::tuple<int, LONG, char16_t>, GlyphImage> cache;
  const auto key = std::make_tuple(font.available ? font.face : -1 - font.face, font.request, character);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  GlyphImage glyph{};
  if (!font.available) {
    glyph.advance = font.emPixels / 2 > 0 ? font.emPixels / 2 : 1;
    return cache.emplace(key, std::move(glyph)).first->second;
  }
  const stbtt_fontinfo& info = Face(font.face).info;
  const int index = stbtt_FindGlyphIndex(&info, character);
  int advanceWidth = 0, leftBearing = 0;
  stbtt_GetGlyphHMetrics(&info, index, &advanceWidth, &leftBearing);
  glyph.advance = Round(static_cast<float>(advanceWidth) * font.scale);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&info, index, font.scale, font.scale, &x0, &y0, &x1, &y1);
  glyph.left = x0;
  glyph.top = y0;
  glyph.width = x1 > x0 ? x1 - x0 : 0;
  glyph.height = y1 > y0 ? y1 - y0 : 0;
  if (glyph.width > 0 && glyph.height > 0) {
    std::vector<unsigned char> coverage(static_cast<size_t>(glyph.width) * glyph.height);
    stbtt_MakeGlyphBitmap(&info, coverage.data(), glyph.width, glyph.height, glyph.width, font.scale, font.scale,
                          index);
    glyph.ink.resize(coverage.size());
    for (size_t i = 0; i < coverage.size(); ++i) glyph.ink[i] = coverage[i] >= 128 ? 1 : 0;
  }
  return cache.emplace(key, std::move(glyph)).first->second;
}
