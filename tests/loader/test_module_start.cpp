// Starting and ending modules with hooks that stand in for the run layer:
// they record every guest call instead of running it, and hand out TLS
// slots from a table of their own. What is checked is which procedure is
// called with what, in which order, and what a refusal leaves behind.
#include <algorithm>
#include <cstring>

#include "image_start_support.h"
#include "loader/module_start.h"

namespace {

using namespace image_start;

struct Call {
  uint32_t proc;
  uint32_t handle;
  uint32_t reason;
  uint32_t reserved;
  bool operator==(const Call&) const = default;
};

std::vector<Call> Calls;
uint32_t RefusingProc = 0;  // the DllMain that returns FALSE to an attach
uint32_t Slots[8];
bool SlotTaken[8];

bool RecordCall(uint32_t proc, uint32_t handle, uint32_t reason, uint32_t reserved, uint32_t& result) {
  Calls.push_back({proc, handle, reason, reserved});
  result = (proc == RefusingProc && reason == DllProcessAttach) ? 0 : 1;
  return true;
}

bool TakeSlot(uint32_t data, uint32_t& index) {
  for (uint32_t i = 0; i < 8; ++i) {
    if (SlotTaken[i]) continue;
    SlotTaken[i] = true;
    Slots[i] = data;
    index = i;
    return true;
  }
  return false;
}

void ReleaseSlot(uint32_t index) {
  SlotTaken[index] = false;
  Slots[index] = 0;
}

constexpr GuestThreadHooks FakeHooks{RecordCall, TakeSlot, ReleaseSlot};

class ModuleStartTest : public BuiltFolder {
 protected:
  void SetUp() override {
    Calls.clear();
    RefusingProc = 0;
    std::fill(std::begin(SlotTaken), std::end(SlotTaken), false);
  }
  void TearDown() override { InstallGuestThreadHooks(nullptr); }

  // A DLL at `base` with a DllMain and, when asked, TLS.
  Image EntryDll(uint32_t base, const std::string& name, bool tls) {
    Image dll = malformed::SoundDll(base, name);
    dll.entryPoint = DllEntry;
    if (tls) AddTls(dll, base);
    return dll;
  }

  // app.exe, which imports nothing, loaded and started; beside it top.dll
  // (a DllMain) importing dep.dll (a DllMain and TLS), for LoadModule.
  void StartProgramBesideTopAndDep(GuestModule& main) {
    Write("app.exe", malformed::SoundExe());
    Image top = EntryDll(0x10500000, "top.dll", false);
    pe_builder::WriteImports(top, 0x1A00, {{"dep.dll", {"F"}}});
    Write("top.dll", top);
    Write("dep.dll", EntryDll(0x10600000, "dep.dll", true));
    std::string lines;
    ASSERT_TRUE(LoadApp(main, lines));
    InstallGuestThreadHooks(&FakeHooks);
    ASSERT_TRUE(StartLoadedModules(0, true));
  }
};

uint32_t H(const GuestModule* module) { return ModuleHandle(module); }

TEST_F(ModuleStartTest, AtStartDependenciesFirstTlsCallbacksBeforeDllMainAndTheEndInReverse) {
  // app.exe (TLS) imports outer.dll, which imports inner.dll (TLS): inner's
  // load finishes first.
  Image app = AppImporting({"outer.dll"});
  AddTls(app, ExeBase);
  Write("app.exe", app);
  Image outer = EntryDll(0x10500000, "outer.dll", false);
  pe_builder::WriteImports(outer, 0x1A00, {{"inner.dll", {"F"}}});
  Write("outer.dll", outer);
  Write("inner.dll", EntryDll(0x10600000, "inner.dll", true));
  GuestModule main;
  std::string lines;
  ASSERT_TRUE(LoadApp(main, lines));
  GuestModule* outerModule = FindModule("outer.dll");
  GuestModule* inner = FindModule("inner.dll");
  ASSERT_NE(outerModule, nullptr);
  ASSERT_NE(inner, nullptr);
  EXPECT_TRUE(Calls.empty());  // loading alone runs nothing

  InstallGuestThreadHooks(&FakeHooks);
  ASSERT_TRUE(StartLoadedModules(0, true));
  const std::vector<Call> started = {
      {0x10600000 + TlsCallback, H(inner), DllProcessAttach, 1},
      {0x10600000 + DllEntry, H(inner), DllProcessAttach, 1},
      {0x10500000 + DllEntry, H(outerModule), DllProcessAttach, 1},
      {ExeBase + TlsCallback, H(&main), DllProcessAttach, 1},  // the program's callbacks, never its entry
  };
  EXPECT_EQ(Calls, started);
  // TLS in registry order: the program's index is 0.
  EXPECT_EQ(Word(ExeBase + TlsIndexSlot), 0u);
  EXPECT_EQ(Word(0x10600000 + TlsIndexSlot), 1u);
  EXPECT_EQ(main.tlsData, Slots[0]);
  EXPECT_EQ(inner->tlsData, Slots[1]);
  const uint8_t expectedData[0x20] = {1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(std::memcmp(GuestPointer(Slots[1]), expectedData, sizeof expectedData), 0);
  EXPECT_TRUE(main.start == ModuleStart::Started && inner->start == ModuleStart::Started);

  Calls.clear();
  EndAllModules();
  const std::vector<Call> ended = {
      {ExeBase + TlsCallback, H(&main), DllProcessDetach, 1},
      {0x10500000 + DllEntry, H(outerModule), DllProcessDetach, 1},
      {0x10600000 + TlsCallback, H(inner), DllProcessDetach, 1},
      {0x10600000 + DllEntry, H(inner), DllProcessDetach, 1},
  };
  EXPECT_EQ(Calls, ended);
  Calls.clear();
  EndAllModules();  // once only
  EXPECT_TRUE(Calls.empty());
}

TEST_F(ModuleStartTest, LoadLibraryStartsTheTreeItLoadedAndTheLastFreeEndsTheDll) {
  GuestModule main;
  StartProgramBesideTopAndDep(main);
  Calls.clear();

  GuestModule* loaded = LoadModule("top.dll");
  ASSERT_NE(loaded, nullptr);
  GuestModule* dep = FindModule("dep.dll");
  ASSERT_NE(dep, nullptr);
  // The handles as they are while loaded: a freed record no longer has one.
  const uint32_t loadedHandle = H(loaded);
  const uint32_t depHandle = H(dep);
  EXPECT_EQ(Calls, (std::vector<Call>{{0x10600000 + TlsCallback, depHandle, DllProcessAttach, 0},
                                      {0x10600000 + DllEntry, depHandle, DllProcessAttach, 0},
                                      {0x10500000 + DllEntry, loadedHandle, DllProcessAttach, 0}}));
  EXPECT_EQ(Word(0x10600000 + TlsIndexSlot), 0u);  // the program has no TLS: the first slot
  Calls.clear();
  EXPECT_EQ(LoadModule("TOP.DLL"), loaded);  // already started: nothing runs
  FreeModule(loaded);
  EXPECT_TRUE(Calls.empty());
  FreeModule(loaded);
  EXPECT_EQ(Calls, (std::vector<Call>{{0x10500000 + DllEntry, loadedHandle, DllProcessDetach, 0}}));
  EXPECT_EQ(FindModule("top.dll"), nullptr);

  Calls.clear();
  FreeModule(dep);  // top.dll's reference: dep.dll ends, its slot free again
  EXPECT_EQ(Calls, (std::vector<Call>{{0x10600000 + TlsCallback, depHandle, DllProcessDetach, 0},
                                      {0x10600000 + DllEntry, depHandle, DllProcessDetach, 0}}));
  EXPECT_FALSE(SlotTaken[0]);
}

TEST_F(ModuleStartTest, ADllMainReturningFalseFailsTheLoadAndHearsOfItsEnd) {
  GuestModule main;
  StartProgramBesideTopAndDep(main);

  RefusingProc = 0x10600000 + DllEntry;
  StderrCapture capture;
  EXPECT_EQ(LoadModule("top.dll"), nullptr);
  EXPECT_EQ(capture.Finish(),
            "top.dll - load dll - dep.dll\n"
            "dep.dll - DllMain returned FALSE\n");
  ASSERT_EQ(Calls.size(), 3u);
  EXPECT_EQ(Calls[0].proc, 0x10600000 + TlsCallback);
  EXPECT_EQ(Calls[1], (Call{RefusingProc, Calls[1].handle, DllProcessAttach, 0}));
  EXPECT_EQ(Calls[2], (Call{RefusingProc, Calls[1].handle, DllProcessDetach, 0}));
  // Neither the refusing DLL nor the one that needed it stays, nor the
  // refusing one's TLS slot; top.dll's DllMain never ran.
  EXPECT_EQ(FindModule("top.dll"), nullptr);
  EXPECT_EQ(FindModule("dep.dll"), nullptr);
  EXPECT_EQ(ModuleCount(), 1u);
  EXPECT_FALSE(SlotTaken[0]);
}

TEST_F(ModuleStartTest, AtStartARefusalIsReportedAndTheProgramIsNotStarted) {
  Write("app.exe", AppImporting({"lib.dll"}));
  Write("lib.dll", EntryDll(0x10500000, "lib.dll", false));
  GuestModule main;
  std::string lines;
  ASSERT_TRUE(LoadApp(main, lines));
  InstallGuestThreadHooks(&FakeHooks);
  RefusingProc = 0x10500000 + DllEntry;
  StderrCapture capture;
  EXPECT_FALSE(StartLoadedModules(0, true));
  EXPECT_EQ(capture.Finish(), "lib.dll - DllMain returned FALSE\n");
  EXPECT_EQ(main.start, ModuleStart::Loaded);
}

// A DLL linked without an entry (every stub DLL) and without TLS is started
// without a single call.
TEST_F(ModuleStartTest, ADllWithoutEntryOrTlsStartsSilently) {
  Write("app.exe", AppImporting({"lib.dll"}));
  Write("lib.dll", malformed::SoundDll(0x10500000, "lib.dll"));
  GuestModule main;
  std::string lines;
  ASSERT_TRUE(LoadApp(main, lines));
  GuestModule* lib = FindModule("lib.dll");
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(lib->dllEntry, 0u);
  InstallGuestThreadHooks(&FakeHooks);
  ASSERT_TRUE(StartLoadedModules(0, true));
  EndAllModules();
  EXPECT_TRUE(Calls.empty());
  EXPECT_EQ(lib->start, ModuleStart::Ended);
}

// A moved DLL's TLS directory holds addresses relocated with it: its
// template is copied from where it lies and its index lands in its slot.
TEST_F(ModuleStartTest, AMovedDllsTlsIsFoundWhereItLies) {
  Write("app.exe", AppImporting({"lib.dll"}));
  Image lib = RelocatableDll(ExeBase, "lib.dll", {0x3700, 0x3704, 0x3500, 0x3504, 0x3508, 0x350C, 0x3430, 0});
  lib.entryPoint = DllEntry;
  AddTls(lib, ExeBase);
  Write("lib.dll", lib);
  GuestModule main;
  std::string lines;
  ASSERT_TRUE(LoadApp(main, lines));
  GuestModule* module = FindModule("lib.dll");
  ASSERT_NE(module, nullptr);
  const uint32_t base = module->imageBase;
  ASSERT_NE(base, ExeBase);
  InstallGuestThreadHooks(&FakeHooks);
  ASSERT_TRUE(StartLoadedModules(0, true));
  EXPECT_EQ(Calls, (std::vector<Call>{{base + TlsCallback, H(module), DllProcessAttach, 1},
                                      {base + DllEntry, H(module), DllProcessAttach, 1}}));
  EXPECT_EQ(Word(base + TlsIndexSlot), 0u);
  EXPECT_EQ(Word(ExeBase + TlsIndexSlot), 0u);  // app.exe's own bytes there are untouched (zero)
  EXPECT_EQ(Word(module->tlsData), 0x04030201u);
}

}  // namespace
