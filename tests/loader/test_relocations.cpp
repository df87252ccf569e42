// Moving a DLL whose preferred range is taken: lib.dll is linked at the
// base of app.exe, which imports it, so it can load only where its base
// relocations move it. Broken relocation tables and TLS directories are
// refused naming the file and what is wrong.
#include "image_start_support.h"
#include "test_resources_support.h"

namespace {

using namespace image_start;

struct RelocationCase {
  const char* name;
  std::vector<uint16_t> entries;  // of one block for page 0x1000
  uint32_t blockSize;             // 0: what the entries take
  const char* reason;             // empty: lib.dll loads, moved
};

// clang-format off
const RelocationCase RelocationCases[] = {
    {"HighLowWithPadding", {0x3700, 0x3704, 0x0000}, 0, ""},
    {"OnlyPadding",        {0x0000, 0x0000},         0, ""},  // moved, nothing to patch
    {"HighType",           {0x3700, 0x1704},         0, "relocation type 1 at RVA 0x1704, not one a PE32 x86 image uses"},
    {"LowType",            {0x2700},                 0, "relocation type 2 at RVA 0x1700, not one a PE32 x86 image uses"},
    {"Dir64Type",          {0xA700, 0x0000},         0, "relocation type 10 at RVA 0x1700, not one a PE32 x86 image uses"},
    {"TargetPastTheImage", {0x3FFE, 0x0000},         0, "relocation at RVA 0x1FFE outside the image"},
    {"BlockBelowItsHeader", {0x3700, 0x0000},        4, "relocation block at RVA 0x1600 of 4 bytes"},
    {"BlockPastTheTable",  {0x3700, 0x0000},        64, "relocation block at RVA 0x1600 of 64 bytes"},
    {"OddBlock",           {0x3700, 0x0000},         9, "relocation block at RVA 0x1600 of 9 bytes"},
};
// clang-format on

void PrintTo(const RelocationCase& c, std::ostream* out) { *out << c.name; }

class Relocation : public BuiltFolder, public ::testing::WithParamInterface<RelocationCase> {};

TEST_P(Relocation, AMovedDllIsPatchedOrRefusedWithItsReason) {
  const RelocationCase& c = GetParam();
  Write("app.exe", AppImporting({"lib.dll"}));
  Write("lib.dll", RelocatableDll(ExeBase, "lib.dll", c.entries, c.blockSize));
  GuestModule app;
  std::string lines;
  ASSERT_TRUE(LoadApp(app, lines));
  GuestModule* lib = FindModule("lib.dll");
  if (std::string(c.reason).empty()) {
    EXPECT_EQ(lines, "app.exe - load dll - lib.dll\n");
    ASSERT_NE(lib, nullptr);
    EXPECT_NE(lib->imageBase, ExeBase);
    EXPECT_EQ(lib->imageBase % 0x10000, 0u);
    EXPECT_LT(lib->imageBase, 0x80000000u);
    // The header says where the image lies, as Windows leaves it.
    EXPECT_EQ(Word(lib->imageBase + pe_builder::NtOffset + 52), lib->imageBase);
    EXPECT_EQ(FindExport(lib, "F"), lib->imageBase + 0x1800);
    const bool patched = c.entries[0] == 0x3700;
    EXPECT_EQ(Word(lib->imageBase + MovedWords), patched ? lib->imageBase + 0x1800 : ExeBase + 0x1800);
    EXPECT_EQ(Word(lib->imageBase + MovedWords + 4), patched ? lib->imageBase + 0x1804 : ExeBase + 0x1804);
    return;
  }
  EXPECT_EQ(lines, std::string("lib.dll - bad image - ") + c.reason +
                       "\n"
                       "app.exe - load dll - lib.dll\n"
                       "app.exe - can't find proc F in lib.dll\n"
                       "app.exe - can't find proc G in lib.dll\n");
  EXPECT_EQ(lib, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, Relocation, ::testing::ValuesIn(RelocationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The importer's slots reach the moved DLL's exports where it lies.
TEST_F(BuiltFolder, TheImporterIsBoundToTheMovedDllsExports) {
  Write("app.exe", AppImporting({"lib.dll"}));
  Write("lib.dll", RelocatableDll(ExeBase, "lib.dll"));
  GuestModule app;
  std::string lines;
  ASSERT_TRUE(LoadApp(app, lines));
  GuestModule* lib = FindModule("lib.dll");
  ASSERT_NE(lib, nullptr);
  // WriteImports put the address table of the one descriptor after its
  // lookup table; read it through the descriptor.
  const uint32_t descriptor = app.imageBase + 0x1200;
  const uint32_t slots = app.imageBase + Word(descriptor + 16);
  EXPECT_EQ(Word(slots), lib->imageBase + 0x1800);
  EXPECT_EQ(Word(slots + 4), lib->imageBase + 0x1804);
  EXPECT_EQ(Word(Word(slots)), 0xF0F0F0F0u);
}

// Two DLLs linked at one free base: the second to load is moved.
TEST_F(BuiltFolder, TwoDllsLinkedAtOneBaseBothLoad) {
  Write("app.exe", AppImporting({"one.dll", "two.dll"}));
  Write("one.dll", RelocatableDll(malformed::DllBase, "one.dll"));
  Write("two.dll", RelocatableDll(malformed::DllBase, "two.dll"));
  GuestModule app;
  std::string lines;
  ASSERT_TRUE(LoadApp(app, lines));
  EXPECT_EQ(lines, "app.exe - load dll - one.dll\napp.exe - load dll - two.dll\n");
  GuestModule* one = FindModule("one.dll");
  GuestModule* two = FindModule("two.dll");
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(one->imageBase, malformed::DllBase);
  EXPECT_NE(two->imageBase, malformed::DllBase);
  EXPECT_EQ(Word(one->imageBase + MovedWords), one->imageBase + 0x1800);
  EXPECT_EQ(Word(two->imageBase + MovedWords), two->imageBase + 0x1800);
}

// Relocations are read only when the image must move, and an image marked
// as stripped of them never moves, whatever table it carries.
TEST_F(BuiltFolder, RelocationsAreUsedOnlyToMoveAnImageThatMayMove) {
  Write("app.exe", AppImporting({"free.dll", "stripped.dll"}));
  Write("free.dll", RelocatableDll(malformed::DllBase, "free.dll", {0x1700}));  // a bad type, never read
  Write("stripped.dll", RelocatableDll(ExeBase, "stripped.dll"));
  Patch16("stripped.dll", pe_builder::NtOffset + 22, 0x2103);  // IMAGE_FILE_RELOCS_STRIPPED
  GuestModule app;
  std::string lines;
  ASSERT_TRUE(LoadApp(app, lines));
  EXPECT_EQ(lines,
            "app.exe - load dll - free.dll\n"
            "app.exe - load dll - stripped.dll\n"
            "app.exe - can't find proc F in stripped.dll\n"
            "app.exe - can't find proc G in stripped.dll\n");
  GuestModule* free = FindModule("free.dll");
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(free->imageBase, malformed::DllBase);
  EXPECT_EQ(FindModule("stripped.dll"), nullptr);
}

// A moved DLL's resources are found where it lies: the tree holds RVAs.
TEST_F(BuiltFolder, AMovedDllsResourcesAreFoundWhereItLies) {
  Write("app.exe", malformed::SoundExe());
  Image dll = malformed::TreeRows().front().build();  // the sound tree
  dll.dll = true;
  dll.entryPoint = 0;
  dll.U32(0x1E00, 0x1000);  // a block of padding only: nothing in the tree moves
  dll.U32(0x1E04, 12);
  dll.directories[pe_builder::RelocationDirectory][0] = 0x1E00;
  dll.directories[pe_builder::RelocationDirectory][1] = 12;
  Write("res.dll", dll);
  GuestModule app;
  std::string lines;
  ASSERT_TRUE(LoadApp(app, lines));
  GuestModule* res = LoadModule("res.dll");
  ASSERT_NE(res, nullptr);
  EXPECT_NE(res->imageBase, ExeBase);
  EXPECT_EQ(ResourceText(res, FindResourceEntry(res, Key(u"MYDATA"), Key(u"BLOB"))), "blob");
  char16_t text[16] = {};
  EXPECT_EQ(LoadStringResource(res, 2, text, 16), 3);
  EXPECT_EQ(std::u16string(text), u"two");
}

struct TlsCase {
  const char* name;
  uint32_t field;  // offset in the TLS directory
  uint32_t value;  // relative to the image's base when `relative`
  bool relative;
  const char* reason;
};

// clang-format off
const TlsCase TlsCases[] = {
    {"TemplatePastTheImage", 4,  0x2001,     true,  "TLS template 0x00A01400-0x00A02001 outside the image"},
    {"TemplateEndsBeforeItStarts", 4, 0x1300, true, "TLS template 0x00A01400-0x00A01300 outside the image"},
    {"TemplateBelowTheImage", 0, 0x00100000, false, "TLS template 0x00100000-0x00A01408 outside the image"},
    {"ZeroFillTooLarge",     16, 0x01000000, false, "TLS data of more than 16777216 bytes"},
    {"IndexSlotPastTheImage", 8, 0x1FFE,     true,  "TLS index slot 0x00A01FFE outside the image"},
    {"CallbacksPastTheImage", 12, 0x2000,    true,  "TLS callbacks at 0x00A02000 outside the image"},
};
// clang-format on

void PrintTo(const TlsCase& c, std::ostream* out) { *out << c.name; }

class TlsDirectoryTable : public BuiltFolder, public ::testing::WithParamInterface<TlsCase> {};

TEST_P(TlsDirectoryTable, ABrokenTlsDirectoryIsRefused) {
  const TlsCase& c = GetParam();
  Image app = malformed::SoundExe();
  AddTls(app, ExeBase);
  app.U32(TlsDirectory + c.field, c.relative ? ExeBase + c.value : c.value);
  Write("app.exe", app);
  GuestModule module;
  std::string lines;
  EXPECT_FALSE(LoadApp(module, lines));
  EXPECT_EQ(lines, std::string("app.exe - bad image - ") + c.reason + "\n");
}

INSTANTIATE_TEST_SUITE_P(Table, TlsDirectoryTable, ::testing::ValuesIn(TlsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuiltFolder, ASoundTlsDirectoryIsRecordedAndWaitsForTheThread) {
  Image app = malformed::SoundExe();
  AddTls(app, ExeBase);
  Write("app.exe", app);
  GuestModule module;
  std::string lines;
  ASSERT_TRUE(LoadApp(module, lines));
  EXPECT_EQ(lines, "");
  EXPECT_EQ(module.tlsDirectory, ExeBase + TlsDirectory);
  // Without a thread nothing is started: the index slot is as linked.
  EXPECT_EQ(module.start, ModuleStart::Loaded);
  EXPECT_EQ(Word(ExeBase + TlsIndexSlot), 0xDEADBEEFu);
}

}  // namespace
