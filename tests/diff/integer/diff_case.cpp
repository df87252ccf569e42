#include "tests/diff/integer/diff_case.h"

#include <cctype>

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool ParseHexBytes(const char* text, std::vector<uint8_t>& bytes) {
  bytes.clear();
  const char* p = text;
  while (*p != 0) {
    if (*p == ' ') {
      ++p;
      continue;
    }
    int high = HexDigit(p[0]);
    int low = high < 0 ? -1 : HexDigit(p[1]);
    if (low < 0) return false;
    if (p[2] != 0 && p[2] != ' ') return false;
    bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    p += 2;
  }
  return true;
}

std::string CaseTestName(const char* text) {
  std::string name;
  bool gap = false;
  for (const char* p = text; *p != 0; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (std::isalnum(c)) {
      if (gap && !name.empty()) name += '_';
      name += static_cast<char>(c);
      gap = false;
    } else if (c == '-') {
      // keeps [ebx-8] apart from [ebx+8]
      if (!name.empty()) name += "_minus";
      gap = true;
    } else {
      gap = true;
    }
  }
  return name;
}
