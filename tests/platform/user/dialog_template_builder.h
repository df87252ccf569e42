// Dialog templates written word by word for the tests, as a resource
// compiler lays them out.
#pragma once

#include <string_view>
#include <vector>

#include "platform/winapi.h"

namespace dialog_test {

class TemplateBuilder {
 public:
  void Word(WORD value) { words_.push_back(value); }
  void Dword(DWORD value) {
    Word(static_cast<WORD>(value & 0xFFFF));
    Word(static_cast<WORD>(value >> 16));
  }
  void Text(std::u16string_view text) {
    for (char16_t c : text) Word(c);
    Word(0);
  }
  void Ordinal(WORD value) {
    Word(0xFFFF);
    Word(value);
  }
  void AlignToDword() {
    if (words_.size() % 2 != 0) Word(0);
  }
  // Old format: the head, no menu, the class (empty: the dialog class), the
  // title, a font when DS_SETFONT.
  void Head(DWORD style, WORD items, int16_t x, int16_t y, int16_t cx, int16_t cy, std::u16string_view title,
            std::u16string_view className = {}) {
    Dword(style);
    Dword(0);
    Word(items);
    for (int16_t v : {x, y, cx, cy}) Word(static_cast<WORD>(v));
    Word(0);  // no menu
    if (className.empty()) {
      Word(0);
    } else {
      Text(className);
    }
    Text(title);
    if (style & DS_SETFONT) {
      Word(8);
      Text(u"Tahoma");
    }
  }
  void Item(DWORD style, int16_t x, int16_t y, int16_t cx, int16_t cy, WORD id, WORD classAtom,
            std::u16string_view title) {
    AlignToDword();
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    for (int16_t v : {x, y, cx, cy}) Word(static_cast<WORD>(v));
    Word(id);
    Ordinal(classAtom);
    Text(title);
    Word(0);  // no creation data
  }
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  std::vector<WORD> words_;
};

constexpr DWORD DialogStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
constexpr WORD Button = 0x80;
constexpr WORD Edit = 0x81;
constexpr WORD Static = 0x82;

}  // namespace dialog_test
