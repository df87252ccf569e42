#include "host_launcher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>

namespace test_support {
namespace {

// The ELF header's machine field; 0 for a file that is not ELF.
uint16_t ElfMachine(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  unsigned char header[20] = {};
  if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return 0;
  if (header[0] != 0x7F || header[1] != 'E' || header[2] != 'L' || header[3] != 'F') return 0;
  return static_cast<uint16_t>(header[18] | header[19] << 8);
}

}  // namespace

const std::vector<std::string>& HostLauncher() {
  static const std::vector<std::string> words = [] {
    std::vector<std::string> split;
    std::istringstream line(TARN_HOST_LAUNCHER);
    for (std::string word; line >> word;) split.push_back(word);
    return split;
  }();
  return words;
}

std::vector<std::string> HostCommandWords(const std::string& program) {
  static const uint16_t ownMachine = ElfMachine("/proc/self/exe");
  std::vector<std::string> words;
  if (ownMachine != 0 && ElfMachine(program) == ownMachine) words = HostLauncher();
  words.push_back(program);
  return words;
}

std::string HostCommand(const std::string& program) {
  std::string command;
  for (const std::string& word : HostCommandWords(program)) command += (command.empty() ? "" : " ") + word;
  return command;
}

void UseFreshProcessDeathTests() { GTEST_FLAG_SET(death_test_style, HostLauncher().empty() ? "threadsafe" : "fast"); }

}  // namespace test_support
