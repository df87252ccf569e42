// Resource trees built into an image file (malformed_images.cpp), loaded by
// the real loader and looked up: a broken tree finds nothing, or finds only
// what lies inside the image, and never reads outside it.
#include <sys/stat.h>

#include <fstream>

#include "loader_test_support.h"
#include "malformed_images.h"
#include "test_resources_support.h"

namespace {

using malformed::TreeRow;

// What a lookup gave, as text: the resource's bytes, a string with its
// length, or "none".
using Lookup = std::function<std::string(const GuestModule*)>;

Lookup Data(uint32_t name, uint32_t type) {
  return [=](const GuestModule* module) {
    uint32_t entry = FindResourceEntry(module, name, type);
    if (entry == 0) return std::string("none");
    // A handle always leads to bytes inside the image.
    uint32_t data = ResourceData(module, entry);
    EXPECT_NE(data, 0u);
    EXPECT_GE(data, module->imageBase);
    EXPECT_LE(uint64_t{data} + MemRead32(entry + 4), uint64_t{module->imageBase} + module->imageSize);
    return data == module->imageBase ? std::string("headers") : ResourceText(module, entry);
  };
}

Lookup Named(const char16_t* name, const char16_t* type) { return Data(Key(name), Key(type)); }

Lookup String(uint32_t id) {
  return [=](const GuestModule* module) {
    char16_t buffer[32];
    std::fill(std::begin(buffer), std::end(buffer), u'x');
    int32_t length = LoadStringResource(module, id, buffer, 32);
    if (length == 0) {
      EXPECT_EQ(buffer[0], 0);  // a missing string leaves an empty buffer
      return std::string("none");
    }
    return std::to_string(length) + ":" + Narrow(buffer);
  };
}

struct TreeCheck {
  const char* row;
  const char* what;
  Lookup lookup;
  const char* expected;
};

void PrintTo(const TreeCheck& check, std::ostream* out) { *out << check.row << ": " << check.what; }

// clang-format off
const TreeCheck Checks[] = {
    // The intact tree finds everything it holds, unaligned too.
    {"Sound", "id", Data(42, 300), "answer"},
    {"Sound", "name", Named(u"MYDATA", u"BLOB"), "blob"},
    {"Sound", "string", String(15), "7:fifteen"},
    {"Sound", "empty string", String(0), "none"},
    {"UnalignedTree", "id", Data(42, 300), "answer"},
    {"UnalignedTree", "name", Named(u"MYDATA", u"BLOB"), "blob"},
    {"UnalignedTree", "string", String(2), "3:two"},
    // Loops end after three levels.
    {"TypeEntryLeadsBackToTheRoot", "id", Data(42, 300), "none"},
    {"TypeEntryLeadsBackToTheRoot", "type as name", Data(6, 300), "none"},
    {"NameEntryLeadsBackToItsDirectory", "id", Data(42, 300), "none"},
    {"LanguageEntryLeadsBackToTheRoot", "id", Data(42, 300), "none"},
    {"LanguageEntryReadsItsDirectoryAsData", "id", Data(42, 300), "headers"},
    {"LanguageEntryReadsItsDirectoryAsData", "others intact", String(1), "3:one"},
    {"TypeIsADataEntry", "id", Data(42, 300), "none"},
    // Counts: entries before the image's end are still found.
    {"RootIdCountRunsOffTheImage", "absent type", Data(42, 301), "none"},
    {"RootIdCountRunsOffTheImage", "present type", Data(42, 300), "answer"},
    {"RootNamedCountRunsOffTheImage", "absent name", Named(u"X", u"ZZZ"), "none"},
    {"NameCountsRunOffTheImage", "absent name", Data(43, 300), "none"},
    {"NameCountsRunOffTheImage", "present name", Data(42, 300), "answer"},
    {"EmptyLanguageDirectory", "id", Data(42, 300), "none"},
    {"LanguageCountsRunOffTheImage", "first language", Data(42, 300), "answer"},
    {"DirectoryInTheLastBytes", "id", Data(42, 300), "none"},
    {"DirectoryFarOutside", "id", Data(42, 300), "none"},
    // Names: a broken stored name stops lookups by name only.
    {"NameOffsetFarOutside", "name", Named(u"MYDATA", u"BLOB"), "none"},
    {"NameOffsetFarOutside", "id", Data(42, 300), "answer"},
    {"NameLengthRunsOffTheImage", "name", Named(u"MYDATA", u"BLOB"), "none"},
    {"NameInTheLastTwoBytes", "name", Named(u"MYDATA", u"BLOB"), "none"},
    // Data entries and the bytes they describe.
    {"DataEntryFarOutside", "id", Data(42, 300), "none"},
    {"DataEntryInTheLastBytes", "id", Data(42, 300), "none"},
    {"DataAtSizeOfImage", "id", Data(42, 300), "none"},
    {"DataSizeRunsPastTheImage", "id", Data(42, 300), "none"},
    {"DataSizeWraps", "id", Data(42, 300), "none"},
    {"DataInTheHeaders", "id", Data(42, 300), "headers"},
    // String blocks.
    {"SelectedStringRunsOffTheImage", "string 1", String(1), "none"},
    {"SelectedStringRunsOffTheImage", "string before it", String(0), "none"},
    {"SkippedStringRunsOffTheImage", "string after it", String(2), "none"},
    {"StringBlockInTheLastTwoBytes", "string 1", String(1), "none"},
    {"StringsLongerThanTheirBlock", "last string", String(15), "7:fifteen"},
    {"RootInTheLastBytes", "id", Data(42, 300), "none"},
    {"RootInTheLastBytes", "string", String(1), "none"},
};
// clang-format on

const TreeRow& Row(const std::string& name) {
  static const std::vector<TreeRow> rows = malformed::TreeRows();
  for (const TreeRow& row : rows)
    if (row.name == name) return row;
  ADD_FAILURE() << "no tree " << name;
  return rows.front();
}

class BuiltTree : public ::testing::TestWithParam<TreeCheck> {
 protected:
  void TearDown() override {
    if (!path_.empty()) std::remove(path_.c_str());
  }
  std::string path_;
};

TEST_P(BuiltTree, FindsOnlyWhatLiesInsideTheImage) {
  const TreeCheck& check = GetParam();
  char path[] = "/tmp/tarn-tree-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  path_ = path;
  std::vector<uint8_t> file = pe_builder::BuildFile(Row(check.row).build());
  std::ofstream(path_, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  GuestModule module;
  StderrCapture capture;
  ASSERT_TRUE(LoadFromFile(module, CePath(path_).c_str()));
  EXPECT_EQ(capture.Finish(), "");
  EXPECT_EQ(check.lookup(&module), check.expected);
}

INSTANTIATE_TEST_SUITE_P(BuiltResources, BuiltTree, ::testing::ValuesIn(Checks), [](const auto& info) {
  std::string name = std::string(info.param.row) + "_" + info.param.what;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

}  // namespace
