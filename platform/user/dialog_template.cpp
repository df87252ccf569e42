// Reading dialog templates: the fixed head, then the variable-length names
// and the items, each item on a 4-byte boundary of the template.
#include "platform/user/dialog_template.h"

#include <cstring>

namespace {

struct Reader {
  const BYTE* start;
  const BYTE* at;

  WORD Word() {
    WORD value;
    std::memcpy(&value, at, 2);
    at += 2;
    return value;
  }
  DWORD Dword() {
    DWORD value;
    std::memcpy(&value, at, 4);
    at += 4;
    return value;
  }
  int Short() { return static_cast<int16_t>(Word()); }
  std::u16string Text() {
    std::u16string text;
    for (WORD c = Word(); c != 0; c = Word()) text.push_back(static_cast<char16_t>(c));
    return text;
  }
  // 0 for none, 0xFFFF and an ordinal, or a text.
  TemplateName Name() {
    TemplateName name;
    WORD first;
    std::memcpy(&first, at, 2);
    if (first == 0) {
      at += 2;
    } else if (first == 0xFFFF) {
      at += 2;
      name.isOrdinal = true;
      name.ordinal = Word();
    } else {
      name.text = Text();
    }
    return name;
  }
  void AlignToDword() {
    const size_t offset = static_cast<size_t>(at - start);
    at += (4 - offset % 4) % 4;
  }
};

DialogItemTemplate ReadItem(Reader& in, bool extended) {
  in.AlignToDword();
  DialogItemTemplate item{};
  if (extended) {
    in.Dword();  // help id
    item.exStyle = in.Dword();
    item.style = in.Dword();
  } else {
    item.style = in.Dword();
    item.exStyle = in.Dword();
  }
  item.x = in.Short();
  item.y = in.Short();
  item.cx = in.Short();
  item.cy = in.Short();
  item.id = extended ? in.Dword() : in.Word();
  item.className = in.Name();
  item.title = in.Name();
  // The creation data follow their byte count; the control gets their address.
  const WORD extra = in.Word();
  item.creationData = extra != 0 ? in.at : nullptr;
  in.at += extra;
  return item;
}

}  // namespace

DialogTemplate ReadDialogTemplate(const DLGTEMPLATE* dialogTemplate) {
  Reader in{reinterpret_cast<const BYTE*>(dialogTemplate), reinterpret_cast<const BYTE*>(dialogTemplate)};
  DialogTemplate result{};
  WORD head[2];
  std::memcpy(head, in.at, 4);
  result.extended = head[0] == 1 && head[1] == 0xFFFF;
  WORD count = 0;
  if (result.extended) {
    in.at += 4;
    in.Dword();  // help id
    result.exStyle = in.Dword();
    result.style = in.Dword();
  } else {
    result.style = in.Dword();
    result.exStyle = in.Dword();
  }
  count = in.Word();
  result.x = in.Short();
  result.y = in.Short();
  result.cx = in.Short();
  result.cy = in.Short();
  result.menu = in.Name();
  result.className = in.Name();
  result.title = in.Text();
  result.hasFont = (result.style & DS_SETFONT) != 0;
  if (result.hasFont) {
    result.pointSize = in.Word();
    if (result.extended) {
      result.weight = in.Word();
      result.italic = in.at[0] != 0;
      in.at += 2;  // italic, character set
    } else {
      result.weight = FW_NORMAL;
    }
    result.faceName = in.Text();
  }
  result.items.reserve(count);
  for (WORD i = 0; i < count; ++i) result.items.push_back(ReadItem(in, result.extended));
  return result;
}
