#include "bridge/text_buffers.h"

WCHAR WideBuffer[SharedBufferSize];
char NarrowBuffer[SharedBufferSize];

int ToWide(const char* text, WCHAR* destination, int count) {
  return MultiByteToWideChar(CP_ACP, 0, text, -1, destination, count);
}

int ToNarrow(const WCHAR* text, char* destination, int count) {
  return WideCharToMultiByte(CP_ACP, 0, text, -1, destination, count, nullptr, nullptr);
}

uint32_t WideLength(const WCHAR* text) {
  if (text == nullptr) return 0;
  uint32_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}
