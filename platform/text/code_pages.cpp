// MultiByteToWideChar and WideCharToMultiByte for the two code pages this
// platform has: Windows-1252 (CP_ACP) and UTF-8.
#include <cstring>
#include <string>

#include "platform/kernel/utf.h"
#include "platform/text/cp1252.h"
#include "platform/winapi.h"

namespace {

enum class CodePage { Ansi, Utf8, Unknown };

CodePage Resolve(UINT codePage) {
  if (codePage == CP_ACP || codePage == CP_OEMCP || codePage == 1252) return CodePage::Ansi;
  if (codePage == CP_UTF8) return CodePage::Utf8;
  return CodePage::Unknown;
}

constexpr DWORD AnsiToWideFlags = MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
constexpr DWORD WideToAnsiFlags =
    WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_NO_BEST_FIT_CHARS;

// Copies `text` out when it fits; an output size of 0 asks for the size.
template <typename Char>
int Deliver(const std::basic_string<Char>& text, Char* out, int outCount) {
  const int size = static_cast<int>(text.size());
  if (outCount == 0) return size;
  if (size > outCount) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(out, text.data(), text.size() * sizeof(Char));
  return size;
}

int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteCount, LPWSTR wide, int wideCount) {
  const CodePage page = Resolve(codePage);
  if (page == CodePage::Unknown || multiByte == nullptr || multiByteCount == 0 || multiByteCount < -1 ||
      wideCount < 0 || (wideCount > 0 && wide == nullptr) ||
      static_cast<const void*>(multiByte) == static_cast<const void*>(wide)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  const DWORD allowed = page == CodePage::Utf8 ? MB_ERR_INVALID_CHARS : AnsiToWideFlags;
  if ((flags & ~allowed) != 0) return Fail(ERROR_INVALID_FLAGS);

  // -1: the input ends at its NUL, and the NUL is converted too.
  const size_t length = multiByteCount == -1 ? std::strlen(multiByte) + 1 : static_cast<size_t>(multiByteCount);
  std::u16string text;
  if (page == CodePage::Ansi) {
    // Every 1252 byte has a character, so there is nothing invalid here.
    for (size_t i = 0; i < length; ++i) text.push_back(Cp1252ToUnicode(static_cast<uint8_t>(multiByte[i])));
  } else if (!Utf8ToUtf16(std::string_view(multiByte, length), text, (flags & MB_ERR_INVALID_CHARS) != 0)) {
    return Fail(ERROR_NO_UNICODE_TRANSLATION);
  }
  return Deliver(text, wide, wideCount);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount, LPSTR multiByte, int multiByteCount,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar) {
  const CodePage page = Resolve(codePage);
  if (page == CodePage::Unknown || wide == nullptr || wideCount == 0 || wideCount < -1 || multiByteCount < 0 ||
      (multiByteCount > 0 && multiByte == nullptr) ||
      static_cast<const void*>(multiByte) == static_cast<const void*>(wide)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  const DWORD allowed = page == CodePage::Utf8 ? WC_ERR_INVALID_CHARS : WideToAnsiFlags;
  if ((flags & ~allowed) != 0) return Fail(ERROR_INVALID_FLAGS);
  // UTF-8 can say every character, so a default character makes no sense.
  if (page == CodePage::Utf8 && (defaultChar != nullptr || usedDefaultChar != nullptr)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }

  const size_t length = wideCount == -1 ? std::char_traits<char16_t>::length(wide) + 1 : static_cast<size_t>(wideCount);
  const std::u16string_view input(wide, length);
  std::string text;
  if (page == CodePage::Utf8) {
    if (!Utf16ToUtf8(input, text, (flags & WC_ERR_INVALID_CHARS) != 0)) {
      return Fail(ERROR_NO_UNICODE_TRANSLATION);
    }
    return Deliver(text, multiByte, multiByteCount);
  }

  const char fallback = defaultChar != nullptr ? defaultChar[0] : '?';
  bool used = false;
  for (size_t i = 0; i < length; ++i) {
    uint8_t byte = 0;
    if (UnicodeToCp1252(input[i], byte)) {
      text.push_back(static_cast<char>(byte));
      continue;
    }
    // A surrogate pair is one character, so it takes one default character.
    if (IsHighSurrogate(input[i]) && i + 1 < length && IsLowSurrogate(input[i + 1])) ++i;
    text.push_back(fallback);
    used = true;
  }
  if (usedDefaultChar != nullptr) *usedDefaultChar = used ? TRUE : FALSE;
  return Deliver(text, multiByte, multiByteCount);
}
