// Resource lookup and string loading in resources.dll, whose tree llvm-rc
// built from fixtures/resources.rc.
#include <vector>

#include "test_resources_support.h"

namespace {

struct LookupCase {
  const char* why;
  uint32_t name;
  uint32_t type;
  const char* data;  // the resource's bytes, or null when nothing is found
};

// clang-format off
const LookupCase LookupCases[] = {
    {"integer name, integer type", 42, CustomType, "int42"},
    {"#42 is the id 42", Key(u"#42"), CustomType, "int42"},
    {"#300 is the type 300", 42, Key(u"#300"), "int42"},
    {"blanks and a sign before the digits", Key(u"#  42"), Key(u"#+300"), "int42"},
    {"digits end at the first non-digit", Key(u"#42abc"), CustomType, "int42"},
    {"#0042 is 42", Key(u"#0042"), CustomType, "int42"},
    {"#65578 is not 42 with its high bits cut", Key(u"#65578"), CustomType, nullptr},
    {"a negative number is no id", Key(u"#-42"), CustomType, nullptr},
    {"# without digits is the id 0, which no entry has", Key(u"#"), CustomType, nullptr},
    {"a named resource in an integer type", Key(u"NAMED"), CustomType, "named"},
    {"names are compared in any case", Key(u"named"), CustomType, "named"},
    {"the first language of two (0x407 before 0x409)", 50, CustomType, "de-DE"},
    {"named resource in a named type", Key(u"MYDATA"), Key(u"BLOB"), "mydata"},
    {"a longer key beginning with the name does not", Key(u"MYDATAXYZ"), Key(u"BLOB"), nullptr},
    {"a shorter key does not", Key(u"MYDAT"), Key(u"BLOB"), nullptr},
    {"a name key in small letters", Key(u"mydata"), Key(u"BLOB"), "mydata"},
    {"a type key in mixed case", Key(u"MyData"), Key(u"blob"), "mydata"},
    {"BLOBBY is not BLOB, which sorts first", Key(u"EXTRA"), Key(u"BLOBBY"), "extra"},
    {"an id key never matches a named entry", 1, Key(u"BLOB"), nullptr},
    {"a string key never matches an id entry", Key(u"42"), CustomType, nullptr},
    {"a type that is not there", 42, 301, nullptr},
    {"a name that is not there", 43, CustomType, nullptr},
    {"a name of another type", Key(u"MYDATA"), CustomType, nullptr},
    {"name key 0", 0, CustomType, nullptr},
    {"type key 0", 42, 0, nullptr},
};
// clang-format on

void PrintTo(const LookupCase& row, std::ostream* out) { *out << row.why; }

class Lookup : public ResourceTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(Lookup, FindsTheResourceOrNothing) {
  const LookupCase& row = GetParam();
  uint32_t entry = FindResourceEntry(module_, row.name, row.type);
  if (row.data == nullptr) {
    EXPECT_EQ(entry, 0u) << row.why;
    return;
  }
  ASSERT_NE(entry, 0u) << row.why;
  // The entry is a data entry inside the image, and its data too.
  EXPECT_GE(entry, module_->imageBase);
  EXPECT_LE(entry + 16, module_->imageBase + module_->imageSize);
  EXPECT_EQ(ResourceData(module_, entry), module_->imageBase + MemRead32(entry)) << row.why;
  EXPECT_EQ(ResourceText(module_, entry), row.data) << row.why;
}

INSTANTIATE_TEST_SUITE_P(Resources, Lookup, ::testing::ValuesIn(LookupCases));

TEST_F(ResourceTest, HashSixFindsTheStringTableLikeTheInteger) {
  uint32_t entry = FindResourceEntry(module_, 1, RtString);
  ASSERT_NE(entry, 0u);
  EXPECT_EQ(FindResourceEntry(module_, 1, Key(u"#6")), entry);
  EXPECT_EQ(FindResourceEntry(module_, Key(u"#1"), Key(u"#6")), entry);
}

// Keys in heap blocks of exactly their characters so that AddressSanitizer
// sees a read past them: a name key is read no further than the stored
// name and the terminator after it, a "#" key no further than 65535
// characters.
TEST_F(ResourceTest, KeysAreReadWithinABound) {
  std::vector<char16_t> type{u'B', u'L', u'O', u'B', 0};
  std::vector<char16_t> name{u'M', u'Y', u'D', u'A', u'T', u'A', 0};
  uint32_t entry = FindResourceEntry(module_, Key(name.data()), Key(type.data()));
  EXPECT_EQ(ResourceText(module_, entry), "mydata");

  std::vector<char16_t> number(65535, u'0');
  number[0] = u'#';
  number[65533] = u'4';
  number[65534] = u'2';
  entry = FindResourceEntry(module_, Key(number.data()), CustomType);
  EXPECT_EQ(ResourceText(module_, entry), "int42");
}

TEST_F(ResourceTest, ResourceDataRefusesEntriesOutsideTheImage) {
  uint32_t base = module_->imageBase, end = base + module_->imageSize;
  EXPECT_EQ(ResourceData(module_, 0), 0u);
  EXPECT_EQ(ResourceData(nullptr, FindResourceEntry(module_, 42, CustomType)), 0u);
  // A data entry is 16 bytes: one that starts 8 bytes before the end of
  // the image does not fit.
  for (uint32_t entry : {base - 16, end - 8, end, 0xFFFFFFF0u}) EXPECT_EQ(ResourceData(module_, entry), 0u) << entry;
}

struct StringCase {
  const char* why;
  uint32_t id;
  int32_t size;
  int32_t result;
  std::u16string text;
};

// clang-format off
const StringCase StringCases[] = {
    {"string 1 of block 1", 1, 64, 3, u"one"},
    {"an empty slot between two strings", 2, 64, 0, u""},
    {"20 characters into a buffer of 8: 7, a terminator, and the full length", 3, 8, 20, u"ABCDEFG"},
    {"20 characters into a buffer of 21", 3, 21, 20, u"ABCDEFGHIJKLMNOPQRST"},
    {"a buffer of 1 holds the terminator only", 3, 1, 20, u""},
    {"id 15 is string 15 of block 1", 15, 64, 7, u"fifteen"},
    {"id 16 is string 0 of block 2", 16, 64, 7, u"sixteen"},
    {"an empty slot after the last string of a block", 17, 64, 0, u""},
    {"string 15 of block 3, after fifteen empty slots", 47, 64, 15, u"last of block 3"},
    {"block 4 is missing", 48, 64, 0, u""},
    {"the block id wraps to 0, which is no key", 0xFFFFFFFF, 64, 0, u""},
};
// clang-format on

void PrintTo(const StringCase& row, std::ostream* out) { *out << row.why; }

class StringLoad : public ResourceTest, public ::testing::WithParamInterface<StringCase> {};

TEST_P(StringLoad, CopiesWhatFitsAndReturnsTheFullLength) {
  const StringCase& row = GetParam();
  std::vector<char16_t> buffer(80, u'x');
  EXPECT_EQ(LoadStringResource(module_, row.id, buffer.data(), row.size), row.result) << row.why;
  EXPECT_EQ(std::u16string(buffer.data()), row.text) << row.why;
  // Nothing is written after the terminator.
  for (size_t i = row.text.size() + 1; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], u'x') << row.why << " at " << i;
}

INSTANTIATE_TEST_SUITE_P(Resources, StringLoad, ::testing::ValuesIn(StringCases));

TEST_F(ResourceTest, NoRoomLeavesTheBufferAlone) {
  for (int32_t size : {0, -1, INT32_MIN}) {
    char16_t buffer[4] = {u'x', u'x', u'x', u'x'};
    EXPECT_EQ(LoadStringResource(module_, 1, buffer, size), 0) << size;
    EXPECT_EQ(buffer[0], u'x') << size;
  }
}

// The guest's buffer need not be aligned.
TEST_F(ResourceTest, StringIntoAnOddAddress) {
  alignas(4) uint8_t bytes[16] = {};
  WCHAR* buffer = reinterpret_cast<WCHAR*>(bytes + 1);
  EXPECT_EQ(LoadStringResource(module_, 1, buffer, 4), 3);
  EXPECT_EQ(std::memcmp(bytes + 1, u"one", 8), 0);
}

TEST_F(LoaderTest, ImageWithoutResourcesFindsNothing) {
  GuestModule module;
  ASSERT_TRUE(LoadFromFile(module, Wide("plain.exe").c_str()));
  ASSERT_EQ(module.resourceDirectory, 0u);
  EXPECT_EQ(FindResourceEntry(&module, 1, RtString), 0u);
  EXPECT_EQ(FindResourceEntry(&module, Key(u"MYDATA"), Key(u"BLOB")), 0u);
  char16_t buffer[4] = {u'x', u'x', u'x', u'x'};
  EXPECT_EQ(LoadStringResource(&module, 1, buffer, 4), 0);
  EXPECT_EQ(buffer[0], 0);
}

TEST(Resources, NullModuleFindsNothing) {
  EXPECT_EQ(FindResourceEntry(nullptr, 1, RtString), 0u);
  EXPECT_EQ(ResourceData(nullptr, 0), 0u);
  char16_t buffer[2] = {u'x', u'x'};
  EXPECT_EQ(LoadStringResource(nullptr, 1, buffer, 2), 0);
  EXPECT_EQ(buffer[0], 0);
}

}  // namespace
