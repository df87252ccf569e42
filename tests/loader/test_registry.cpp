// The module registry: lookups by name in any letter case, reference counts
// and frees, and export lookup by name and by ordinal.
#include <cstring>

#include "loader_test_support.h"

namespace {

TEST_F(LoaderTest, LoadModuleInOtherCaseCountsTheSameRecord) {
  GuestModule* beta = LoadModule("beta.dll");
  ASSERT_NE(beta, nullptr);
  EXPECT_EQ(beta->refCount, 1);
  EXPECT_EQ(LoadModule("BETA.DLL"), beta);
  EXPECT_EQ(beta->refCount, 2);
  EXPECT_EQ(ModuleCount(), 1u);

  FreeModule(beta);
  EXPECT_EQ(beta->refCount, 1);
  EXPECT_EQ(FindModule("beta.dll"), beta);  // one free of two does not delete it
  FreeModule(beta);
  EXPECT_EQ(FindModule("beta.dll"), nullptr);
  EXPECT_EQ(ModuleCount(), 0u);
}

TEST_F(LoaderTest, FindModuleNeverCountsAndNullMeansTheMainModule) {
  EXPECT_EQ(FindModule(nullptr), nullptr);  // empty registry
  GuestModule main;
  ASSERT_TRUE(LoadFromFile(main, CePath(FixturePath("tree.exe")).c_str()));
  GuestModule* beta = FindModule("beta.dll");
  ASSERT_NE(beta, nullptr);
  EXPECT_EQ(FindModule(nullptr), &main);
  EXPECT_EQ(FindModule("TREE.EXE"), &main);
  EXPECT_EQ(FindModule("Tree.Exe"), &main);
  EXPECT_EQ(FindModule("BeTa.DlL"), beta);
  EXPECT_EQ(main.refCount, 1);
  EXPECT_EQ(beta->refCount, 2);
  // The whole string is compared: a folder in front never matches.
  EXPECT_EQ(FindModule(".\\beta.dll"), nullptr);
  EXPECT_EQ(FindModule("beta"), nullptr);
}

TEST_F(LoaderTest, FreeModuleNeverDeletesTheMainModule) {
  GuestModule main;
  ASSERT_TRUE(LoadFromFile(main, CePath(FixturePath("tree.exe")).c_str()));
  ASSERT_EQ(main.refCount, 1);  // alpha.dll imports from it
  FreeModule(&main);
  EXPECT_EQ(main.refCount, 0);
  EXPECT_EQ(ModuleAt(0), &main);
  FreeModule(&main);
  EXPECT_EQ(main.refCount, -1);
  EXPECT_EQ(ModuleAt(0), &main);
  FreeModule(nullptr);

  // A freed DLL keeps the references it took: beta stays with alpha's.
  GuestModule* alpha = FindModule("alpha.dll");
  GuestModule* beta = FindModule("beta.dll");
  FreeModule(alpha);
  EXPECT_EQ(FindModule("alpha.dll"), nullptr);
  EXPECT_EQ(beta->refCount, 2);
  EXPECT_EQ(ModuleCount(), 2u);
}

TEST_F(LoaderTest, FailedLoadModuleLeavesNoRecord) {
  EXPECT_EQ(LoadModule(nullptr), nullptr);
  EXPECT_EQ(LoadModule("absent.dll"), nullptr);
  EXPECT_EQ(ModuleCount(), 0u);
  // 512 characters do not fit the 511 of the conversion buffer.
  std::string tooLong(512, 'x');
  EXPECT_EQ(LoadModule(tooLong.c_str()), nullptr);
  EXPECT_EQ(FindModule(tooLong.c_str()), nullptr);
  EXPECT_EQ(ModuleCount(), 0u);
}

TEST_F(LoaderTest, ClearAndUnregister) {
  GuestModule first;
  GuestModule second;
  ASSERT_TRUE(LoadFromFile(first, u"plain.exe"));
  ClearModule(first);
  EXPECT_EQ(first.path, nullptr);
  EXPECT_EQ(ModuleName(&first), u"");
  EXPECT_EQ(first.imageBase, 0u);
  EXPECT_EQ(ModuleAt(0), &first);  // clearing does not unregister
  UnregisterAndClearModule(first);
  EXPECT_EQ(ModuleCount(), 1u);
  EXPECT_EQ(ModuleAt(0), &second);
  UnregisterAndClearModule(first);  // not registered any more: only cleared
  EXPECT_EQ(ModuleCount(), 1u);
}

struct ExportCase {
  const char* name;
  uint32_t word;  // what the found export holds; 0: not found
  const char* why;
};

// clang-format off
constexpr ExportCase ByName[] = {
    {"Aardvark", 0xAAAAAAAA, "first in the name table, but ordinal 3"},
    {"Zebra", 0x22222222, "last name, first ordinal"},
    {"BValue", 0xB0B0B0B0, "a name in the middle"},
    {"Hidden", 0, "exported by ordinal only"},
    {"aardvark", 0, "names are compared case-sensitively"},
    {"Aardvar", 0, "a prefix is not a match"},
    {"", 0, "the empty name"},
};
// clang-format on

TEST_F(LoaderTest, FindExportByName) {
  GuestModule* beta = LoadModule("beta.dll");
  ASSERT_NE(beta, nullptr);
  for (const ExportCase& row : ByName) {
    uint32_t address = FindExport(beta, row.name);
    if (row.word == 0) {
      EXPECT_EQ(address, 0u) << row.name << ": " << row.why;
    } else {
      ASSERT_NE(address, 0u) << row.name << ": " << row.why;
      EXPECT_EQ(Word(address), row.word) << row.name << ": " << row.why;
    }
  }
  EXPECT_EQ(FindExport(beta, nullptr), 0u);
  EXPECT_EQ(FindExport(nullptr, "Zebra"), 0u);
}

TEST_F(LoaderTest, FindExportInModuleWithoutExportsFindsNothing) {
  GuestModule plain;
  ASSERT_TRUE(LoadFromFile(plain, u"plain.exe"));
  EXPECT_EQ(FindExport(&plain, "WinMain"), 0u);
  EXPECT_EQ(FindExportByOrdinal(&plain, 0), 0u);
}

struct OrdinalCase {
  uint32_t ordinal;
  uint32_t word;  // 0: not exported
  const char* why;
};

// clang-format off
constexpr OrdinalCase ByOrdinal[] = {
    {1, 0x22222222, "Zebra"},
    {2, 0xB0B0B0B0, "BValue"},
    {3, 0xAAAAAAAA, "Aardvark"},
    {5, 0x55555555, "Hidden, which has no name"},
    {0, 0, "a gap the linker leaves below the first ordinal"},
    {4, 0, "a gap between ordinals"},
    {6, 0, "past NumberOfFunctions"},
    {0xFFFF, 0, "far past NumberOfFunctions"},
};
// clang-format on

TEST_F(LoaderTest, FindExportByOrdinal) {
  GuestModule* beta = LoadModule("beta.dll");
  ASSERT_NE(beta, nullptr);
  for (const OrdinalCase& row : ByOrdinal) {
    uint32_t address = FindExportByOrdinal(beta, row.ordinal);
    if (row.word == 0) {
      EXPECT_EQ(address, 0u) << row.ordinal << ": " << row.why;
    } else {
      ASSERT_NE(address, 0u) << row.ordinal << ": " << row.why;
      EXPECT_EQ(Word(address), row.word) << row.ordinal << ": " << row.why;
    }
  }
}

}  // namespace
