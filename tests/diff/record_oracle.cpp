// Records what this machine's CPU gives for every case the other hosts
// replay: the integer case tables, the bounded sweep and the x87 tables
// under their default seed. `make record-oracle` runs it (scripts/record-oracle);
// it writes into the folder it is given, the source tree's recorded/ when
// none, and removes the files of tables that are gone. The interpreter is
// not run.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "tests/diff/common/record_file.h"
#include "tests/diff/fpu/fpu_record.h"
#include "tests/diff/fpu/fpu_record_native.h"
#include "tests/diff/integer/integer_record.h"
#include "tests/diff/integer/integer_record_native.h"
#include "tests/diff/integer/sweep_bounded.h"

namespace {

constexpr const char* Folders[] = {"cases", "sweep", "fpu"};

// Lines that are neither comments nor the lines of a row's name and base.
size_t CaseLines(const std::string& text) {
  size_t count = 0, start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start && text[start] != '#' && text.compare(start, 4, "row ") != 0 &&
        text.compare(start, 5, "base ") != 0)
      ++count;
    start = end + 1;
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder = argc > 1 ? argv[1] : RecordedDirectory();
  std::map<std::string, std::string> files;
  for (const CaseTable& table : CaseTables()) files[TableFileName(table)] = RecordTable(table);
  for (uint32_t shard = 0; shard < BoundedShards; ++shard) files[SweepShardFileName(shard)] = RecordSweepShard(shard);
  for (const FpuTable& table : FpuTables) files[FpuTableFileName(table)] = RecordFpuTable(table);

  std::error_code error;
  for (const char* name : Folders) {
    std::filesystem::create_directories(folder / name, error);
    for (const auto& file : std::filesystem::directory_iterator(folder / name, error)) {
      std::string relative = std::string(name) + "/" + file.path().filename().string();
      if (files.count(relative) == 0 && file.path().extension() == ".txt") {
        std::printf("record-oracle: removing %s, which belongs to no table\n", relative.c_str());
        std::filesystem::remove(file.path(), error);
      }
    }
  }
  size_t totalCases = 0, totalBytes = 0;
  std::map<std::string, std::pair<size_t, size_t>> perFolder;
  for (const auto& [relative, text] : files) {
    std::string failure = WriteRecordFile((folder / relative).string(), text);
    if (!failure.empty()) {
      std::fprintf(stderr, "record-oracle: %s\n", failure.c_str());
      return 1;
    }
    auto& [cases, bytes] = perFolder[relative.substr(0, relative.find('/'))];
    cases += CaseLines(text);
    bytes += text.size();
  }
  for (const auto& [name, figures] : perFolder) {
    std::printf("record-oracle: %-6s %8zu cases %10zu bytes\n", name.c_str(), figures.first, figures.second);
    totalCases += figures.first;
    totalBytes += figures.second;
  }
  std::printf("record-oracle: %zu files, %zu cases, %zu bytes in %s\n", files.size(), totalCases, totalBytes,
              folder.string().c_str());
  return 0;
}
