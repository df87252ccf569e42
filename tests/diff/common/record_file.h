// The files of results the CPU gave on an x86 machine (tests/diff/recorded),
// which replay the differential comparisons on hosts that cannot run x86
// code. A file is text, one case a line in the order of the cases, grouped
// under "row <name>" lines:
//
//   row <name>
//   base <token>...
//   <input hash> <token>...
//
// The optional base line holds what most cases of the row have in common;
// each case's tokens amend it.
//
// The hash (16 bits) covers everything the case starts from, so that a case
// that changed since the recording is caught rather than compared against
// the wrong result. What a token means belongs to the suite, but for two
// kinds: "+<offset>=<bytes>" is memory that differs from what the suite
// expects there (bytes in memory order, the offset in hex from the start of
// the compared area), and "end=..." says how a run that did not complete
// ended:
//
//   end=SIGFPE@700002   end=SIGSEGV@700002:40   end=runaway
//
// Numbers are hex without leading zeros. Lines starting with '#' are
// comments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/diff/common/run_end.h"

// FNV-1a over the inputs of a case, a 32-bit word at a time: the same value
// on every host. Recorded folded to 16 bits.
struct InputHash {
  uint32_t value = 2166136261u;
  void Add(const void* data, size_t size);
  uint32_t Folded() const { return (value >> 16) ^ (value & 0xFFFF); }
};

// The folder the recorded files are kept in (the source tree's), and a file
// in it.
std::string RecordedDirectory();
std::string RecordedPath(const std::string& relative);

// Writing a line: "%04X" of the folded hash, then " end=..." unless the run
// completed, and " +<offset>=<bytes>" for each run of bytes that differs
// between expected and after (runs apart by a byte or two are written as
// one).
void AppendEnd(std::string& line, const RunEnd& end);
void AppendChanges(std::string& line, const uint8_t* expected, const uint8_t* after, size_t size);

// The base of a row: " +<offset>=<bytes>" for the bytes that more than half
// of the cases change to the same value, each case against its own expected
// bytes (cases holds expected and after of each).
struct ByteChange {
  const uint8_t* expected;
  const uint8_t* after;
};
void AppendMajorityChanges(std::string& line, const std::vector<ByteChange>& cases, size_t size);

// The value more than half of the values share; false when there is none.
bool MajorityValue(const std::vector<uint64_t>& values, uint64_t& value);

// Writes the text to the path through a temporary file, so that a failed
// recording leaves the old file. An empty string on success, otherwise what
// failed.
std::string WriteRecordFile(const std::string& path, const std::string& text);

struct RecordEntry {
  uint32_t hash = 0;        // folded
  std::string_view tokens;  // the rest of the line
  uint32_t line = 0;        // its line number, for reports
};

struct RecordSection {
  std::string_view name;             // of its "row" line; empty for the lines before any
  std::string_view base;             // the tokens of its base line, if it has one
  std::vector<RecordEntry> entries;  // entries[i] is case i
};

struct RecordFile {
  std::string path;
  std::string text;
  std::vector<RecordSection> sections;
};

// Loads and splits a file; with onlyRow, the entries of the other rows are
// left out. An empty string on success, otherwise what is wrong with it
// (the path and the line).
std::string LoadRecordFile(const std::string& path, RecordFile& file, std::string_view onlyRow = {});
// The same for text in hand; path names it in messages.
std::string ParseRecordText(const std::string& path, std::string text, RecordFile& file,
                            std::string_view onlyRow = {});

// Null when the file has no such section or entry.
const RecordSection* FindSection(const RecordFile& file, std::string_view name);
const RecordEntry* FindEntry(const RecordSection& section, uint32_t index);

// "tests/diff/recorded/fpu/Arithmetic.txt:1234": where an entry is, for a
// report; the path relative to the source tree when it lies in it.
std::string EntryPlace(const RecordFile& file, const RecordEntry& entry);

// The tokens of an entry, split at blanks.
std::vector<std::string_view> SplitTokens(std::string_view tokens);

// Reading a token. Each returns false when the token is not of its kind or
// is malformed.
bool ParseHex32(std::string_view text, uint32_t& value);
// "+<offset>=<bytes>": writes the bytes into the image of the compared area.
bool ApplyChange(std::string_view token, uint8_t* image, size_t size);
// "end=...": the outcome, signal, EIP and fault address of the run.
bool ParseEnd(std::string_view token, RunEnd& end);
