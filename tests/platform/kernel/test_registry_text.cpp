// The registry's tree in memory and its file's text: names without case,
// the orders enumeration gives, every kind of value written and read back
// exactly, and the lines a reader refuses.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel/registry_text.h"
#include "platform/winapi_registry.h"

namespace {

std::vector<uint8_t> Bytes(std::u16string_view text, bool terminated = true) {
  std::vector<uint8_t> data(reinterpret_cast<const uint8_t*>(text.data()),
                            reinterpret_cast<const uint8_t*>(text.data() + text.size()));
  if (terminated) data.insert(data.end(), {0, 0});
  return data;
}

std::vector<std::u16string> SubkeyNames(const RegistryKey& key) {
  std::vector<std::u16string> names;
  for (const auto& subkey : key.subkeys) names.push_back(subkey->name);
  return names;
}

TEST(RegistryTree, NamesMatchWithoutCaseAndKeepTheCaseTheyWereWrittenIn) {
  RegistryKey root;
  RegistryKey& software = AddSubkey(root, u"Software", 1);
  EXPECT_EQ(&AddSubkey(root, u"SOFTWARE", 2), &software) << "a second create opens the same key";
  EXPECT_EQ(FindSubkey(root, u"software"), &software);
  EXPECT_EQ(software.name, u"Software");
  // Letters beyond ASCII fold too: a-umlaut, s-caron, Greek and Cyrillic.
  AddSubkey(root, u"\u00e4\u0161\u03b1\u0436", 3);
  EXPECT_NE(FindSubkey(root, u"\u00c4\u0160\u0391\u0416"), nullptr);
  EXPECT_EQ(FindSubkey(root, u"Softwar"), nullptr);

  SetValue(software, u"Width", REG_DWORD, {1, 0, 0, 0}, 4);
  SetValue(software, u"WIDTH", REG_DWORD, {2, 0, 0, 0}, 5);
  ASSERT_EQ(software.values.size(), 1u);
  EXPECT_EQ(software.values[0].name, u"Width");
  EXPECT_EQ(software.values[0].data[0], 2);
  EXPECT_EQ(software.lastWrite, 5u);
}

// RegEnumKeyEx lists subkeys in alphabetical order without case, and
// RegEnumValue values in the order they were first written.
TEST(RegistryTree, SubkeysSortWithoutCaseAndValuesKeepTheirOrder) {
  RegistryKey root;
  for (const char16_t* name : {u"beta", u"Alpha", u"gamma", u"BETA2", u"_under", u"Zulu"}) AddSubkey(root, name, 0);
  EXPECT_EQ(SubkeyNames(root),
            (std::vector<std::u16string>{u"Alpha", u"beta", u"BETA2", u"gamma", u"Zulu", u"_under"}));

  for (const char16_t* name : {u"z", u"a", u"m"}) SetValue(root, name, REG_SZ, Bytes(u"x"), 0);
  SetValue(root, u"A", REG_SZ, Bytes(u"again"), 0);  // a rewrite keeps its place
  ASSERT_TRUE(DeleteValue(root, u"Z", 0));
  EXPECT_FALSE(DeleteValue(root, u"z", 0)) << "already gone";
  ASSERT_EQ(root.values.size(), 2u);
  EXPECT_EQ(root.values[0].name, u"a");
  EXPECT_EQ(root.values[1].name, u"m");

  RegistryKey& beta = *FindSubkey(root, u"beta");
  RemoveSubkey(beta);
  EXPECT_EQ(FindSubkey(root, u"beta"), nullptr);
}

TEST(RegistryTree, SubkeyPathsSplitAtBackslashes) {
  struct Case {
    std::u16string path;
    bool sound;
    size_t parts;
  };
  // clang-format off
  const Case cases[] = {
      {u"",                      true,  0},  // the key itself
      {u"Software",              true,  1},
      {u"Software\\Tarn\\Mines", true,  3},
      {u"Software\\",            true,  1},  // one backslash at the end is allowed
      {u"\\Software",            false, 0},  // but none at the start
      {u"Software\\\\Tarn",      false, 0},  // nor an empty part
      {std::u16string(255, u'k'), true, 1},
      {std::u16string(256, u'k'), false, 0}, // a key name has at most 255 characters
  };
  // clang-format on
  for (const Case& row : cases) {
    std::vector<std::u16string_view> parts;
    EXPECT_EQ(SplitRegistryPath(row.path, parts), row.sound) << row.path.size();
    if (row.sound) {
      EXPECT_EQ(parts.size(), row.parts);
    }
  }
}

// ---- The file's text -----------------------------------------------------------

struct Roots {
  std::shared_ptr<RegistryKey> machine = std::make_shared<RegistryKey>();
  std::shared_ptr<RegistryKey> user = std::make_shared<RegistryKey>();
  std::vector<RegistryRoot> list() {
    return {{"HKEY_LOCAL_MACHINE", machine.get()}, {"HKEY_CURRENT_USER", user.get()}};
  }
};

TEST(RegistryText, AKeyAndItsValuesReadAsTheyAreWritten) {
  Roots roots;
  RegistryKey& mines = AddSubkey(AddSubkey(*roots.user, u"Software", 0), u"Mines", 0);
  SetValue(mines, u"Name", REG_SZ, Bytes(u"Anna \"the quick\" \\ Bo"), 0);
  SetValue(mines, u"Wins", REG_DWORD, {0x2a, 0, 0, 0}, 0);
  SetValue(mines, u"", REG_SZ, Bytes(u"default"), 0);
  SetValue(mines, u"Blob", REG_BINARY, {0x00, 0xff, 0x10}, 0);
  SetValue(mines, u"Rows", REG_MULTI_SZ, Bytes(std::u16string(u"one\0two\0", 8)), 0);
  const std::string text = FormatRegistry(roots.list());
  EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\Mines]\n"
                      "\"Name\" = sz:\"Anna \\\"the quick\\\" \\\\ Bo\"\n"
                      "\"Wins\" = dword:0000002a\n"
                      "@ = sz:\"default\"\n"
                      "\"Blob\" = hex:00,ff,10\n"
                      "\"Rows\" = multi_sz:\"one\",\"two\"\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("[HKEY_CURRENT_USER\\Software]"), std::string::npos)
      << "a key with only subkeys is made again by the paths below it";
}

struct ValueCase {
  const char* why;
  uint32_t type;
  std::vector<uint8_t> data;
};

// Every value, however odd, comes back with its type and every byte.
TEST(RegistryText, EveryValueComesBackExactly) {
  // clang-format off
  const ValueCase cases[] = {
      {"a string",                         REG_SZ,        Bytes(u"hello")},
      {"the empty string",                 REG_SZ,        Bytes(u"")},
      {"a string without its terminator",  REG_SZ,        Bytes(u"open", false)},
      {"a string with an odd byte",        REG_SZ,        {'a', 0, 0}},
      {"no data at all",                   REG_SZ,        {}},
      {"line ends, tabs, controls",        REG_SZ,        Bytes(u"a\nb\rc\td\x01" u"e\x7f")},
      {"a NUL inside",                     REG_EXPAND_SZ, Bytes(std::u16string(u"%a%\0b", 5))},
      {"letters beyond ASCII",             REG_SZ,        Bytes(u"\u00e9t\u00e9 \u20ac \U0001F600")},
      {"an unpaired surrogate",            REG_SZ,        Bytes(u"x\xd800y")},
      {"a list",                           REG_MULTI_SZ,  Bytes(std::u16string(u"a\0b c\0", 6))},
      {"a list with an empty string",      REG_MULTI_SZ,  Bytes(std::u16string(u"a\0\0b\0", 5))},
      {"an empty list",                    REG_MULTI_SZ,  Bytes(u"")},
      {"a number",                         REG_DWORD,     {0x78, 0x56, 0x34, 0x12}},
      {"a number of the wrong size",       REG_DWORD,     {1, 2}},
      {"a 64-bit number",                  REG_QWORD,     {1, 2, 3, 4, 5, 6, 7, 0x80}},
      {"bytes",                            REG_BINARY,    {0, 1, 0xfe, 0xff}},
      {"no bytes",                         REG_BINARY,    {}},
      {"REG_NONE",                         REG_NONE,      {9}},
      {"a type of the program's own",      0x12345678,    {1, 2, 3}},
  };
  // clang-format on
  for (const ValueCase& row : cases) {
    SCOPED_TRACE(row.why);
    Roots written;
    SetValue(AddSubkey(*written.machine, u"Key", 0), u"v", row.type, row.data, 0);
    const std::string text = FormatRegistry(written.list());
    Roots read;
    RegistryTextError error;
    ASSERT_TRUE(ParseRegistry(text, read.list(), 0, error)) << "line " << error.line << ": " << error.reason << "\n"
                                                            << text;
    const RegistryKey* key = FindSubkey(*read.machine, u"Key");
    ASSERT_NE(key, nullptr) << text;
    ASSERT_EQ(key->values.size(), 1u) << text;
    EXPECT_EQ(key->values[0].type, row.type) << text;
    EXPECT_EQ(key->values[0].data, row.data) << text;
  }
}

TEST(RegistryText, OddNamesComeBackAndVolatileKeysAreLeftOut) {
  const std::u16string keyNames[] = {u"caret ^ here", u"tab\there", u"[brackets] ]", u"\u00fcber", u"x\xdc00"};
  const std::u16string valueNames[] = {u"@", u"quote\"back\\slash", u"new\nline", u"="};
  Roots written;
  for (const std::u16string& name : keyNames)
    for (const std::u16string& value : valueNames) SetValue(AddSubkey(*written.user, name, 0), value, REG_SZ, {}, 0);
  AddSubkey(*written.user, u"Session", 0).isVolatile = true;
  const std::string text = FormatRegistry(written.list());
  EXPECT_EQ(text.find("Session"), std::string::npos) << text;

  Roots read;
  RegistryTextError error;
  ASSERT_TRUE(ParseRegistry(text, read.list(), 0, error)) << error.line << ": " << error.reason << "\n" << text;
  ASSERT_EQ(read.user->subkeys.size(), std::size(keyNames)) << text;
  for (const std::u16string& name : keyNames) {
    const RegistryKey* key = FindSubkey(*read.user, name);
    ASSERT_NE(key, nullptr) << text;
    EXPECT_EQ(key->name, name);
    ASSERT_EQ(key->values.size(), std::size(valueNames));
    for (size_t i = 0; i < std::size(valueNames); ++i) EXPECT_EQ(key->values[i].name, valueNames[i]);
  }
}

TEST(RegistryText, CommentsBlankLinesAndCarriageReturnsAreReadOver) {
  Roots read;
  RegistryTextError error;
  ASSERT_TRUE(ParseRegistry("# a comment\r\n; another\r\n\r\n[HKEY_LOCAL_MACHINE\\A\\B]\r\n  \"n\"=dword:00000001\r\n",
                            read.list(), 7, error))
      << error.reason;
  RegistryKey* b = FindSubkey(*FindSubkey(*read.machine, u"a"), u"b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->lastWrite, 7u) << "keys read from the file were last written when it was";
  EXPECT_NE(FindValue(*b, u"N"), nullptr);
}

struct BadText {
  const char* text;
  int line;
  const char* reason;  // part of the reason given
};

TEST(RegistryText, ALineThatIsNotSoundIsNamedWithItsNumber) {
  // clang-format off
  const BadText cases[] = {
      {"\"v\" = dword:00000001\n",                          1, "before the first [key]"},
      {"[HKEY_LOCAL_MACHINE\\A]\n\n[HKEY_NOWHERE\\B]\n",    3, "unknown root key HKEY_NOWHERE"},
      {"[HKEY_LOCAL_MACHINE\\A\n",                          1, "must end with ]"},
      {"[HKEY_LOCAL_MACHINE\\A] x\n",                       1, "after the ]"},
      {"[HKEY_LOCAL_MACHINE\\A\\\\B]\n",                    1, "empty or too long key name"},
      {"[HKEY_LOCAL_MACHINE\\A^zz]\n",                      1, "^ escape"},
      {"[HKEY_LOCAL_MACHINE\\A]\n\"v\" dword:00000001\n",   2, "followed by ="},
      {"[HKEY_LOCAL_MACHINE\\A]\n\"v\" = word:0001\n",      2, "unknown value type word"},
      {"[HKEY_LOCAL_MACHINE\\A]\n\"v\" = dword:1\n",        2, "8 hex digits"},
      {"[HKEY_LOCAL_MACHINE\\A]\n\"v\" = qword:00000001\n", 2, "16 hex digits"},
      {"[HKEY_LOCAL_MACHINE\\A]\n\"v\" = sz:\"open\n",      2, "no closing quote"},
      {"[HKEY_LOCAL_MACHINE\\A]\n\"v\" = sz:\"a\\q\"\n",    2, "unknown escape \\q"},
      {"[HKEY_LOCAL_MACHINE\\A]\n\"v\" = sz:\"\\u12\"\n",   2, "four hex digits"},
      {"[HKEY_LOCAL_MACHINE\\A]\n\"v\" = sz:\"\xff\"\n",    2, "not UTF-8"},
      {"[HKEY_LOCAL_MACHINE\\A]\n\"v\" = sz:\"a\" b\n",     2, "after a value's data"},
      {"[HKEY_LOCAL_MACHINE\\A]\n\"v\" = hex:0,1\n",        2, "pairs of hex digits"},
      {"[HKEY_LOCAL_MACHINE\\A]\n\"v\" = hex:00 01\n",      2, "separated by commas"},
      {"[HKEY_LOCAL_MACHINE\\A]\n\"v\" = hex(x):00\n",      2, "T in hex digits"},
      {"[HKEY_LOCAL_MACHINE\\A]\n\"v\" = multi_sz:\n",      2, "without strings"},
      {"[HKEY_LOCAL_MACHINE\\A]\nv = dword:00000001\n",     2, "start with a quote"},
  };
  // clang-format on
  for (const BadText& row : cases) {
    SCOPED_TRACE(row.text);
    Roots read;
    RegistryTextError error;
    EXPECT_FALSE(ParseRegistry(row.text, read.list(), 0, error));
    EXPECT_EQ(error.line, row.line);
    EXPECT_NE(error.reason.find(row.reason), std::string::npos) << error.reason;
  }
}

}  // namespace
