#include "tests/diff/common/record_file.h"

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <utility>

#include "tests/diff/common/report_text.h"

namespace {

struct SignalToken {
  int signal;
  const char* name;
};
// The signals a native run can end with, by the names the files use.
constexpr SignalToken SignalTokens[] = {
    {SIGSEGV, "SIGSEGV"}, {SIGBUS, "SIGBUS"}, {SIGFPE, "SIGFPE"}, {SIGILL, "SIGILL"}, {SIGTRAP, "SIGTRAP"},
};

// Two runs of changed bytes closer than this are written as one: a token
// costs more than the bytes between them.
constexpr size_t MergedGap = 2;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool StartsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

}  // namespace

void InputHash::Add(const void* data, size_t size) {
  // A word at a time: a scratch page is hashed for every case, and the
  // hosts are little-endian alike.
  const auto* bytes = static_cast<const uint8_t*>(data);
  uint32_t h = value;
  size_t i = 0;
  for (; i + 4 <= size; i += 4) {
    uint32_t word;
    std::memcpy(&word, bytes + i, 4);
    h = (h ^ word) * 16777619u;
  }
  for (; i < size; ++i) h = (h ^ bytes[i]) * 16777619u;
  value = h;
}

std::string RecordedDirectory() { return TARN_RECORDED_DIR; }

std::string RecordedPath(const std::string& relative) { return RecordedDirectory() + "/" + relative; }

void AppendEnd(std::string& line, const RunEnd& end) {
  if (end.outcome == Outcome::Completed) return;
  if (end.outcome != Outcome::Faulted) {
    // Where a time limit strikes is chance: nothing of it is written.
    line += " end=runaway";
    return;
  }
  const char* name = "SIG?";
  for (const SignalToken& token : SignalTokens)
    if (token.signal == end.signal) name = token.name;
  Append(line, " end=%s@%X", name, end.eip);
  if (end.signal == SIGSEGV || end.signal == SIGBUS) Append(line, ":%X", end.faultAddress);
}

void AppendChanges(std::string& line, const uint8_t* expected, const uint8_t* after, size_t size) {
  size_t i = 0;
  while (i < size) {
    if (expected[i] == after[i]) {
      ++i;
      continue;
    }
    size_t start = i, last = i;
    for (; i < size && i <= last + MergedGap; ++i)
      if (expected[i] != after[i]) last = i;
    Append(line, " +%zX=", start);
    for (size_t k = start; k <= last; ++k) Append(line, "%02X", after[k]);
    i = last + 1;
  }
}

bool MajorityValue(const std::vector<uint64_t>& values, uint64_t& value) {
  // Boyer and Moore's vote, then a count to confirm the candidate.
  uint64_t candidate = 0;
  size_t lead = 0;
  for (uint64_t v : values) {
    if (lead == 0) candidate = v;
    if (v == candidate)
      ++lead;
    else
      --lead;
  }
  size_t count = 0;
  for (uint64_t v : values) count += v == candidate;
  value = candidate;
  return count * 2 > values.size();
}

void AppendMajorityChanges(std::string& line, const std::vector<ByteChange>& cases, size_t size) {
  // Most bytes no case changes: only the others are put to the vote.
  std::vector<bool> touched(size, false);
  for (const ByteChange& change : cases)
    for (size_t i = 0; i < size; ++i)
      if (change.after[i] != change.expected[i]) touched[i] = true;
  // A byte a case leaves as expected votes for no change.
  constexpr uint64_t Unchanged = 0x100;
  std::vector<int> common(size, -1);
  std::vector<uint64_t> votes(cases.size());
  for (size_t i = 0; i < size; ++i) {
    if (!touched[i]) continue;
    for (size_t k = 0; k < cases.size(); ++k)
      votes[k] = cases[k].after[i] != cases[k].expected[i] ? cases[k].after[i] : Unchanged;
    uint64_t winner;
    if (MajorityValue(votes, winner) && winner != Unchanged) common[i] = static_cast<int>(winner);
  }
  // Only the bytes themselves: a byte between two runs is the case's own.
  for (size_t i = 0; i < size;) {
    if (common[i] < 0) {
      ++i;
      continue;
    }
    Append(line, " +%zX=", i);
    for (; i < size && common[i] >= 0; ++i) Append(line, "%02X", common[i]);
  }
}

std::string WriteRecordFile(const std::string& path, const std::string& text) {
  std::string temporary = path + ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) return "cannot write " + temporary;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) return "cannot rename " + temporary + " to " + path;
  return {};
}

std::string LoadRecordFile(const std::string& path, RecordFile& file, std::string_view onlyRow) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) {
    file = RecordFile{};
    file.path = path;
    return "cannot read " + path + ": run `make record-oracle` on an x86 machine to make it";
  }
  std::string text(static_cast<size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  return ParseRecordText(path, std::move(text), file, onlyRow);
}

std::string ParseRecordText(const std::string& path, std::string text, RecordFile& file, std::string_view onlyRow) {
  file = RecordFile{};
  file.path = path;
  file.text = std::move(text);
  std::string_view rest = file.text;
  file.sections.push_back({});
  uint32_t number = 0;
  bool skipping = false;
  while (!rest.empty()) {
    size_t newline = rest.find('\n');
    std::string_view line = rest.substr(0, newline);
    rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    ++number;
    if (line.empty() || line[0] == '#') continue;
    if (StartsWith(line, "row ")) {
      file.sections.push_back({line.substr(4), {}, {}});
      skipping = !onlyRow.empty() && line.substr(4) != onlyRow;
      continue;
    }
    if (skipping) continue;
    if (StartsWith(line, "base ") && file.sections.back().entries.empty()) {
      file.sections.back().base = line.substr(5);
      continue;
    }
    RecordEntry entry;
    entry.line = number;
    size_t blank = line.find(' ');
    if (!ParseHex32(line.substr(0, std::min<size_t>(blank, 5)), entry.hash) || std::min(blank, line.size()) != 4)
      return Format("%s:%u: not a recorded case: \"%.*s\"", path.c_str(), number, static_cast<int>(line.size()),
                    line.data());
    entry.tokens = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
    file.sections.back().entries.push_back(entry);
  }
  return {};
}

const RecordSection* FindSection(const RecordFile& file, std::string_view name) {
  for (const RecordSection& section : file.sections)
    if (section.name == name) return &section;
  return nullptr;
}

const RecordEntry* FindEntry(const RecordSection& section, uint32_t index) {
  return index < section.entries.size() ? &section.entries[index] : nullptr;
}

std::string EntryPlace(const RecordFile& file, const RecordEntry& entry) {
  std::string path = file.path;
  std::string root = TARN_SOURCE_DIR "/";
  if (StartsWith(path, root)) path = path.substr(root.size());
  return Format("%s:%u", path.c_str(), entry.line);
}

std::vector<std::string_view> SplitTokens(std::string_view tokens) {
  std::vector<std::string_view> out;
  while (!tokens.empty()) {
    size_t blank = tokens.find(' ');
    if (blank != 0) out.push_back(tokens.substr(0, blank));
    if (blank == std::string_view::npos) break;
    tokens = tokens.substr(blank + 1);
  }
  return out;
}

bool ParseHex32(std::string_view text, uint32_t& value) {
  if (text.empty() || text.size() > 8) return false;
  value = 0;
  for (char c : text) {
    int digit = HexDigit(c);
    if (digit < 0) return false;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  return true;
}

bool ApplyChange(std::string_view token, uint8_t* image, size_t size) {
  size_t equals = token.find('=');
  uint32_t offset = 0;
  if (token.size() < 2 || token[0] != '+' || equals == std::string_view::npos ||
      !ParseHex32(token.substr(1, equals - 1), offset))
    return false;
  std::string_view bytes = token.substr(equals + 1);
  if (bytes.empty() || bytes.size() % 2 != 0 || offset + bytes.size() / 2 > size) return false;
  for (size_t i = 0; i < bytes.size(); i += 2) {
    int high = HexDigit(bytes[i]), low = HexDigit(bytes[i + 1]);
    if (high < 0 || low < 0) return false;
    image[offset + i / 2] = static_cast<uint8_t>(high * 16 + low);
  }
  return true;
}

bool ParseEnd(std::string_view token, RunEnd& end) {
  if (!StartsWith(token, "end=")) return false;
  token = token.substr(4);
  if (token == "runaway") {
    end.outcome = Outcome::Runaway;
    return true;
  }
  size_t at = token.find('@');
  if (at == std::string_view::npos) return false;
  std::string_view name = token.substr(0, at);
  end.signal = 0;
  for (const SignalToken& signal : SignalTokens)
    if (name == signal.name) end.signal = signal.signal;
  std::string_view place = token.substr(at + 1);
  size_t colon = place.find(':');
  if (end.signal == 0 || !ParseHex32(place.substr(0, colon), end.eip)) return false;
  end.faultAddress = 0;
  if (colon != std::string_view::npos && !ParseHex32(place.substr(colon + 1), end.faultAddress)) return false;
  end.outcome = Outcome::Faulted;
  return true;
}
