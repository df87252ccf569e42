// An ordinary C++ program: strings, containers, algorithms and an
// exception thrown and caught. It shows the result and exits with a
// checksum of what it computed.
#include <windows.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

int Parse(const std::string& word) {
  if (word.empty() || word[0] < '0' || word[0] > '9') throw std::invalid_argument("not a number: " + word);
  return std::stoi(word);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  std::vector<std::string> words = {"pear", "12", "apple", "7", "fig", "apple", "30"};
  std::map<std::string, int> counts;
  int total = 0;
  std::string failures;
  for (const std::string& word : words) {
    ++counts[word];
    try {
      total += Parse(word);
    } catch (const std::invalid_argument& error) {
      failures += error.what();
      failures += "; ";
    }
  }
  std::sort(words.begin(), words.end());
  std::string text = "sorted:";
  for (const std::string& word : words) text += " " + word;
  text += "\ntotal " + std::to_string(total) + ", apples " + std::to_string(counts["apple"]);
  MessageBoxA(nullptr, text.c_str(), "Words", MB_OK);
  return static_cast<int>((total + failures.size() + counts.size()) % 200) + 10;
}
