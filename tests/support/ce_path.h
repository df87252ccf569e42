// A host path spelt as the platform's start-up code hands it to the guest:
// '\' separators, each byte widened (test paths are ASCII).
#pragma once

#include <string>

namespace test_support {

inline std::u16string CePath(const std::string& hostPath) {
  std::u16string wide;
  for (char c : hostPath) wide.push_back(c == '/' ? u'\\' : static_cast<char16_t>(static_cast<unsigned char>(c)));
  return wide;
}

}  // namespace test_support
