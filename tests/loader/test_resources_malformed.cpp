// Broken resource trees: resources.dll loaded, then bytes of its mapped tree
// patched in place. Every broken lookup finds nothing and reads nothing
// outside the image.
#include <algorithm>
#include <functional>
#include <vector>

#include "test_resources_support.h"

namespace {

constexpr uint32_t HighBit = 0x80000000;

// Addresses in the mapped tree that the patches aim at.
struct Tree {
  const GuestModule* module;
  uint32_t root;  // root directory
  uint32_t rootRva;
  uint32_t type300;  // root entry of type 300
  uint32_t type300Dir;
  uint32_t name42;      // entry of resource 42 in type 300
  uint32_t language42;  // language directory of resource 42
  uint32_t data42;      // its data entry
  uint32_t blob;        // root entry of type "BLOB" (named, first)
  uint32_t blobName;    // its stored name: u16 length, characters
  uint32_t block1;      // data entry of string block 1
  uint32_t block1Data;  // its first string

  uint32_t End() const { return module->imageBase + module->imageSize; }
  // The tree offset of an address, as OffsetToData and Name fields hold it.
  uint32_t Offset(uint32_t address) const { return address - root; }
};

uint32_t Count(uint32_t directory) { return MemRead16(directory + 12) + MemRead16(directory + 14); }
uint32_t EntryAt(uint32_t directory, uint32_t i) { return directory + 16 + 8 * i; }
uint32_t Target(const Tree& tree, uint32_t entry) { return tree.root + (MemRead32(entry + 4) & ~HighBit); }

uint32_t IdEntry(uint32_t directory, uint32_t id) {
  for (uint32_t i = 0; i < Count(directory); ++i)
    if (MemRead32(EntryAt(directory, i)) == id) return EntryAt(directory, i);
  ADD_FAILURE() << "no entry " << id;
  return 0;
}

// The data entry of the first language of resource `name` of type `type`.
uint32_t DataEntry(const Tree& tree, uint32_t type, uint32_t name) {
  uint32_t names = Target(tree, IdEntry(tree.root, type));
  return Target(tree, EntryAt(Target(tree, IdEntry(names, name)), 0));
}

Tree MapTree(const GuestModule* module) {
  Tree t{};
  t.module = module;
  t.root = module->resourceDirectory;
  t.rootRva = t.root - module->imageBase;
  t.type300 = IdEntry(t.root, CustomType);
  t.type300Dir = Target(t, t.type300);
  t.name42 = IdEntry(t.type300Dir, 42);
  t.language42 = Target(t, t.name42);
  t.data42 = Target(t, EntryAt(t.language42, 0));
  t.blob = EntryAt(t.root, 0);
  t.blobName = t.root + (MemRead32(t.blob) & ~HighBit);
  t.block1 = DataEntry(t, RtString, 1);
  t.block1Data = module->imageBase + MemRead32(t.block1);
  return t;
}

using Patch = std::function<void(GuestModule&, const Tree&)>;
using Lookup = std::function<uint32_t(const GuestModule*, const Tree&)>;

Lookup Find(uint32_t name, uint32_t type) {
  return [=](const GuestModule* m, const Tree&) { return FindResourceEntry(m, name, type); };
}

// A string that is not found leaves an empty buffer.
Lookup String(uint32_t id) {
  return [=](const GuestModule* m, const Tree&) {
    char16_t buffer[32];
    std::fill(std::begin(buffer), std::end(buffer), u'x');
    int32_t length = LoadStringResource(m, id, buffer, 32);
    if (length == 0) {
      EXPECT_EQ(buffer[0], 0);
    }
    return static_cast<uint32_t>(length);
  };
}

void Set32(uint32_t address, uint32_t value) { MemWrite32(address, value); }
void Set16(uint32_t address, uint32_t value) { MemWrite16(address, value); }

struct MalformedTree {
  const char* name;
  Patch patch;
  Lookup lookup;
  bool foundBefore = true;  // the lookup succeeds on the intact tree
  bool foundAfter = false;
};

void PrintTo(const MalformedTree& row, std::ostream* out) { *out << row.name; }

// clang-format off
const MalformedTree Cases[] = {
    // Directories and their entries.
    {"RootOutsideTheImage", [](GuestModule& m, const Tree& t) { m.resourceDirectory = t.End() - 8; }, Find(42, 300)},
    {"RootBelowTheImage", [](GuestModule& m, const Tree&) { m.resourceDirectory = m.imageBase - 0x1000; },
     Find(42, 300)},
    {"RootEntriesRunOffTheImage", [](GuestModule&, const Tree& t) { Set16(t.root + 14, 0xFFFF); }, Find(42, 301),
     false},
    {"RootNamedEntriesRunOffTheImage", [](GuestModule&, const Tree& t) { Set16(t.root + 12, 0xFFFF); },
     Find(Key(u"X"), Key(u"ZZZ")), false},
    {"TypeDirectoryOutsideTheImage", [](GuestModule&, const Tree& t) { Set32(t.type300 + 4, HighBit | 0x7FFFFFF0); },
     Find(42, 300)},
    {"TypeDirectoryStraddlesTheEnd",
     [](GuestModule&, const Tree& t) { Set32(t.type300 + 4, HighBit | t.Offset(t.End() - 8)); }, Find(42, 300)},
    {"TypeIsADataEntry", [](GuestModule&, const Tree& t) { Set32(t.type300 + 4, MemRead32(t.type300 + 4) & ~HighBit); },
     Find(42, 300)},
    {"NameEntriesRunOffTheImage", [](GuestModule&, const Tree& t) { Set16(t.type300Dir + 14, 0xFFFF); },
     Find(43, 300), false},
    {"LanguageDirectoryOutsideTheImage", [](GuestModule&, const Tree& t) { Set32(t.name42 + 4, HighBit | 0x7FFFFFFF); },
     Find(42, 300)},
    {"EmptyLanguageDirectory", [](GuestModule&, const Tree& t) { Set32(t.language42 + 12, 0); }, Find(42, 300)},
    {"LanguageEntryIsADirectory",
     [](GuestModule&, const Tree& t) { Set32(EntryAt(t.language42, 0) + 4, HighBit | t.Offset(t.language42)); },
     Find(42, 300)},
    {"LanguageLevelLoopsBackToItsParent",
     [](GuestModule&, const Tree& t) { Set32(t.name42 + 4, HighBit | t.Offset(t.type300Dir)); }, Find(42, 300)},
    // Data entries and the bytes they describe.
    {"DataEntryOutsideTheImage", [](GuestModule&, const Tree& t) { Set32(EntryAt(t.language42, 0) + 4, 0x7FFFFFF8); },
     Find(42, 300)},
    {"DataEntryStraddlesTheEnd",
     [](GuestModule&, const Tree& t) { Set32(EntryAt(t.language42, 0) + 4, t.Offset(t.End() - 8)); }, Find(42, 300)},
    {"DataOutsideTheImage", [](GuestModule& m, const Tree& t) { Set32(t.data42, m.imageSize); }, Find(42, 300)},
    {"DataOutsideTheImageGivesNoAddress", [](GuestModule& m, const Tree& t) { Set32(t.data42, m.imageSize); },
     [](const GuestModule* m, const Tree& t) { return ResourceData(m, t.data42); }},
    {"DataSizeRunsPastTheImage", [](GuestModule&, const Tree& t) { Set32(t.data42 + 4, 0xFFFFFFFF); },
     [](const GuestModule* m, const Tree& t) { return ResourceData(m, t.data42); }},
    // Stored names.
    {"NameStringOutsideTheImage", [](GuestModule&, const Tree& t) { Set32(t.blob, HighBit | 0x7FFFFFFF); },
     Find(Key(u"MYDATA"), Key(u"BLOB"))},
    {"NameStringRunsOffTheImage", [](GuestModule&, const Tree& t) { Set16(t.blobName, 0xFFFF); },
     Find(Key(u"MYDATA"), Key(u"BLOB"))},
    {"BrokenNameLeavesIdLookupsAlone", [](GuestModule&, const Tree& t) { Set32(t.blob, HighBit | 0x7FFFFFFF); },
     Find(42, 300), true, true},
    // String blocks.
    {"StringBlockOutsideTheImage", [](GuestModule&, const Tree& t) { Set32(t.block1, 0xFFFFFFF0); }, String(1)},
    {"SelectedStringRunsPastTheImage",
     [](GuestModule&, const Tree& t) { Set16(t.block1Data + 2, 0xFFFF); },  // string 1, after the empty string 0
     String(1)},
    {"SkippedStringRunsPastTheImage", [](GuestModule&, const Tree& t) { Set16(t.block1Data, 0xFFFF); }, String(3)},
    {"StringBlockInTheLastTwoBytes",
     [](GuestModule& m, const Tree& t) {
       Set32(t.block1, m.imageSize - 2);
       Set32(t.block1 + 4, 2);
     },
     String(3)},
};
// clang-format on

// Puts the image and the record back afterwards, so that the rows can also
// share one process when the program is run by hand.
class BrokenTree : public ResourceTest, public ::testing::WithParamInterface<MalformedTree> {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    const uint8_t* image = static_cast<const uint8_t*>(GuestPointer(module_->imageBase));
    saved_.assign(image, image + module_->imageSize);
    savedRoot_ = module_->resourceDirectory;
  }
  void TearDown() override {
    if (module_ == nullptr || saved_.empty()) return;
    std::memcpy(GuestPointer(module_->imageBase), saved_.data(), saved_.size());
    module_->resourceDirectory = savedRoot_;
  }

  std::vector<uint8_t> saved_;
  uint32_t savedRoot_ = 0;
};

TEST_P(BrokenTree, FindsNothing) {
  // The 0xFFFF counts and lengths must reach past the image to mean anything.
  ASSERT_LT(module_->imageSize, 0x10000u);
  Tree tree = MapTree(module_);
  const MalformedTree& row = GetParam();
  EXPECT_EQ(row.lookup(module_, tree) != 0, row.foundBefore) << "intact tree";
  row.patch(*module_, tree);
  EXPECT_EQ(row.lookup(module_, tree) != 0, row.foundAfter) << "patched tree";
}

INSTANTIATE_TEST_SUITE_P(Resources, BrokenTree, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
