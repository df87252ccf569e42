// Guests that go wrong, under the real tarn binary: the exit status, the
// report on standard error, and the file the guest wrote before its end,
// for each case in WinMain, in a WM_CREATE and in a message sent to the
// guest's window.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "access_words.h"
#include "child_process.h"
#include "temp_dir.h"

namespace {

// Where the EIP of the report must be.
enum class EipAt {
  CaseFunction,  // within the first bytes of the function the guest names
  Image,         // somewhere in the program's image
  StubDll,       // outside the image: the trap of a stub DLL's export
  GuestCode,     // in the image or a stub DLL: wherever the innermost run was
  Exact,         // the address in `eip`
  None,          // no report
};

struct Row {
  const char* name;
  int status;
  const char* headline;  // expected after "tarn: ", up to " at EIP"; null: no report
  EipAt eipAt;
  uint32_t eip;
  const char* why;
  bool touchesAddressZero = false;
};

constexpr int Fault = 253;

// clang-format off
const Row Rows[] = {
    {"null_read", Fault, "guest access violation: read from 0x00000000", EipAt::CaseFunction, 0,
     "a load through a null pointer", true},
    {"null_write", Fault, "guest access violation: write to 0x00000000", EipAt::CaseFunction, 0,
     "a store through a null pointer", true},
    {"readonly_write", Fault, "guest access violation: write to 0x", EipAt::CaseFunction, 0,
     "a store into the read-only command line the host hands over"},
    {"jump_unmapped", Fault, "guest access violation: instruction fetch from 0x0000F000", EipAt::Exact, 0xF000,
     "a call to an address with nothing mapped"},
    {"null_call", Fault, "guest access violation: instruction fetch from 0x00000000", EipAt::Exact, 0,
     "a call through a null function pointer runs into the zero page", true},
    {"stack_overflow", Fault, "guest stack overflow: write to 0x", EipAt::Image, 0,
     "unbounded recursion reaches the guard page below the stack block"},
    {"lstrlen_unmapped", Fault, "guest access violation: read from 0x0000F000 in service 0x10016", EipAt::StubDll, 0,
     "a service that follows a bad guest pointer"},
    {"wsprintf_unmapped", Fault, "guest access violation: read from 0x0000F000 in service 0xD", EipAt::StubDll, 0,
     "a formatting service reading a %s argument that points nowhere"},
    {"divide", 250, "guest divide error (vector 0)", EipAt::CaseFunction, 0, "a CPU exception"},
    {"halt", 251, "guest halted (HLT) with nothing to wake it", EipAt::CaseFunction, 0, "a halt"},
    {"exit", 7, nullptr, EipAt::None, 0, "the exit service"},
    {"return", 0, nullptr, EipAt::None, 0, "a return from WinMain"},
    // The host's stack can end in a service or as a nested run steps its
    // procedure's first instructions.
    {"nest_forever", Fault, "host stack exhausted by nested guest runs: write to 0x", EipAt::GuestCode, 0,
     "messages that send messages without end use up the host's stack"},
};
// clang-format on

// Instructions the processor rejects: the exception's status, and the bytes
// of the instruction in the report.
constexpr int Exception = 250;

// clang-format off
const Row InstructionRows[] = {
    {"ud2", Exception, "guest invalid opcode 0F 0B (vector 6)", EipAt::CaseFunction, 0,
     "UD2, the instruction that is undefined by design"},
    {"undefined_opcode", Exception, "guest invalid opcode 0F 04 (vector 6)", EipAt::CaseFunction, 0,
     "an opcode no processor defines"},
    {"locked_register", Exception, "guest invalid opcode F0 01 C0 (vector 6)", EipAt::CaseFunction, 0,
     "LOCK before an instruction with a register destination"},
};
// clang-format on

const char* const Places[] = {"", "_create", "_sent"};

constexpr uint32_t ImageBase = 0x00400000;
constexpr uint32_t ImageEnd = 0x00500000;
// Where guest/stubs/CMakeLists.txt puts the stub DLLs.
constexpr uint32_t StubDllsBase = 0x1F000000;
constexpr uint32_t StubDllsEnd = 0x1F300000;
constexpr uint32_t CaseFunctionReach = 0x40;
constexpr int FileSize = 3000;

struct Case {
  const Row* row;
  const char* place;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.row->name << c.place; }

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = std::string(info.param.row->name) + info.param.place;
  for (char& c : name)
    if (c == '_') c = 'X';  // gtest names take no underscores
  return name;
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const Row& row : Rows)
    for (const char* place : Places) cases.push_back({&row, place});
  for (const Row& row : InstructionRows)
    for (const char* place : Places) cases.push_back({&row, place});
  return cases;
}

using fault_test::HexAfter;

class GuestEnd : public ::testing::TestWithParam<Case> {
 protected:
  test_support::ChildRun Run(const std::string& program) {
    const test_support::ChildOptions options = test_support::IsolatedTarnRun(folder, TARN_STUB_FOLDER);
    return test_support::RunChild(TARN_BINARY, {std::string(TARN_FAULT_PROGRAMS) + "/" + program + ".exe"}, options);
  }

  test_support::TempDir dir{"tarn-faults"};
  const std::string folder = dir.path;
};

TEST_P(GuestEnd, ReportsAndKeepsWhatTheGuestWrote) {
  const Row& row = *GetParam().row;
#ifdef TARN_SANITIZED
  if (row.touchesAddressZero)
    GTEST_SKIP() << "the undefined-behaviour sanitizer stops the guest's access to address 0 in the host's "
                    "guest-memory accessors as a null dereference, before it can fault";
#endif
  const test_support::ChildRun run = Run(std::string(row.name) + GetParam().place);
  ASSERT_TRUE(run.finished) << "still running at the time limit\n" << run.errors;
  EXPECT_EQ(run.status, row.status) << row.why << "\n" << run.errors;
  EXPECT_EQ(run.errors.find("no such case"), std::string::npos);

  // The file was written in three pieces and never closed by the guest.
  std::ifstream file(folder + "/written.txt", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::string expected;
  for (int i = 0; i < FileSize; ++i) expected.push_back(static_cast<char>('a' + i % 26));
  EXPECT_EQ(bytes, expected) << "written.txt after " << row.why;

  if (row.headline == nullptr) {
    EXPECT_EQ(run.errors.find("tarn: "), std::string::npos) << run.errors;
    return;
  }
  // One line of what happened, one of registers, and for a fault the host
  // code address.
  const std::string headline = fault_test::AsThisHostSays(std::string("tarn: ") + row.headline);
  const size_t at = run.errors.find(headline);
  ASSERT_NE(at, std::string::npos) << "expected \"" << headline << "\" for " << row.why << "\n" << run.errors;
  const std::string report = run.errors.substr(at);
  EXPECT_NE(report.find(" at EIP 0x"), std::string::npos) << report;
  EXPECT_LT(report.find(" at EIP 0x"), report.find('\n')) << "the EIP belongs on the first line\n" << report;
  EXPECT_NE(report.find("\ntarn:   EAX="), std::string::npos) << report;
  if (row.status == Fault) {
    EXPECT_NE(report.find("\ntarn:   host code at 0x"), std::string::npos) << report;
  }

  uint32_t eip = 0;
  ASSERT_TRUE(HexAfter(report, " at EIP 0x", eip)) << report;
  uint32_t function = 0;
  switch (row.eipAt) {
    case EipAt::CaseFunction:
      ASSERT_TRUE(HexAfter(run.errors, std::string("case ") + row.name + " at 0x", function)) << run.errors;
      EXPECT_GE(eip, function) << report;
      EXPECT_LT(eip, function + CaseFunctionReach) << "the EIP of the instruction at fault\n" << report;
      break;
    case EipAt::Image:
      EXPECT_GE(eip, ImageBase) << report;
      EXPECT_LT(eip, ImageEnd) << report;
      break;
    case EipAt::StubDll:
      EXPECT_FALSE(eip >= ImageBase && eip < ImageEnd) << "a service's EIP is its trap\n" << report;
      break;
    case EipAt::GuestCode:
      EXPECT_TRUE((eip >= ImageBase && eip < ImageEnd) || (eip >= StubDllsBase && eip < StubDllsEnd)) << report;
      break;
    case EipAt::Exact: EXPECT_EQ(eip, row.eip) << report; break;
    case EipAt::None: break;
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, GuestEnd, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
