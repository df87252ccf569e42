// UTF-8 <-> UTF-16. Invalid UTF-8 is replaced one maximal subpart at a time
// (the Unicode recommendation), so "\xE2\x82" gives one U+FFFD, not two.
#include "platform/kernel/utf.h"

#include <cstdint>

namespace {

constexpr char32_t Replacement = 0xFFFD;

void AppendUtf16(char32_t c, std::u16string& out) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Decodes one character at text[i], advancing i past it (or past the
// maximal invalid subpart). Returns false for an invalid sequence.
bool DecodeUtf8(std::string_view text, size_t& i, char32_t& c) {
  const uint8_t lead = static_cast<uint8_t>(text[i++]);
  if (lead < 0x80) {
    c = lead;
    return true;
  }
  // The allowed range of the second byte excludes overlong forms,
  // surrogates (ED A0..BF) and code points above U+10FFFF.
  int more = 0;
  uint8_t low = 0x80;
  uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    c = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    c = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return false;
  }
  for (int k = 0; k < more; ++k) {
    if (i >= text.size()) return false;
    const uint8_t next = static_cast<uint8_t>(text[i]);
    if (next < low || next > high) return false;
    low = 0x80;
    high = 0xBF;
    c = (c << 6) | (next & 0x3F);
    ++i;
  }
  return true;
}

}  // namespace

bool Utf8ToUtf16(std::string_view text, std::u16string& out, bool strict) {
  size_t i = 0;
  while (i < text.size()) {
    char32_t c = 0;
    if (!DecodeUtf8(text, i, c)) {
      if (strict) return false;
      c = Replacement;
    }
    AppendUtf16(c, out);
  }
  return true;
}

bool Utf16ToUtf8(std::u16string_view text, std::string& out, bool strict) {
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      if (strict) return false;
      c = Replacement;
    }
    AppendUtf8(c, out);
  }
  return true;
}

std::string WideToUtf8(const char16_t* text) {
  std::string out;
  if (text != nullptr) Utf16ToUtf8(std::u16string_view(text), out);
  return out;
}
