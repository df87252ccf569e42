// SETcc for all sixteen conditions over all 64 status-flag combinations,
// into a low byte, a high byte and memory.
#include "cpu/cpu_state.h"
#include "tests/diff/integer/case_tables.h"

namespace {

constexpr RegisterPin DataInEbx = {EBX, ScratchData + 0x40};
constexpr RegisterPin IndexInEsi = {ESI, 0x21};

// clang-format off
constexpr DiffCase SetccCases[] = {
    {"seto al", "0F 90 C0", AllFlags, StatusFlagCombos},
    {"setno al", "0F 91 C0", AllFlags, StatusFlagCombos},
    {"setb al", "0F 92 C0", AllFlags, StatusFlagCombos},
    {"setae al", "0F 93 C0", AllFlags, StatusFlagCombos},
    {"sete al", "0F 94 C0", AllFlags, StatusFlagCombos},
    {"setne al", "0F 95 C0", AllFlags, StatusFlagCombos},
    {"setbe al", "0F 96 C0", AllFlags, StatusFlagCombos},
    {"seta al", "0F 97 C0", AllFlags, StatusFlagCombos},
    {"sets al", "0F 98 C0", AllFlags, StatusFlagCombos},
    {"setns al", "0F 99 C0", AllFlags, StatusFlagCombos},
    {"setp al", "0F 9A C0", AllFlags, StatusFlagCombos},
    {"setnp al", "0F 9B C0", AllFlags, StatusFlagCombos},
    {"setl al", "0F 9C C0", AllFlags, StatusFlagCombos},
    {"setge al", "0F 9D C0", AllFlags, StatusFlagCombos},
    {"setle al", "0F 9E C0", AllFlags, StatusFlagCombos},
    {"setg al", "0F 9F C0", AllFlags, StatusFlagCombos},
    {"setg ah", "0F 9F C4", AllFlags, StatusFlagCombos},
    {"setbe bh", "0F 96 C7", AllFlags, StatusFlagCombos},
    {"sete [ebx]", "0F 94 03", AllFlags, StatusFlagCombos, {DataInEbx}},
    {"setl [ebx+esi]", "0F 9C 04 33", AllFlags, StatusFlagCombos, {DataInEbx, IndexInEsi}},
    {"setnp [ebx-1]", "0F 9B 43 FF", AllFlags, StatusFlagCombos, {DataInEbx}},
    {"setae cl with a 66 prefix", "66 0F 93 C1", AllFlags, StatusFlagCombos},
};
// clang-format on

}  // namespace

DIFF_CASE_TABLE(Setcc, SetccCases);
