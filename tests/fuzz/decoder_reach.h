// Decides, before an instruction runs, whether every byte it can touch lies
// in the fuzzer's sandbox. Guest addresses are host addresses, so a store the
// harness let through to an address outside the scratch region would write
// into the fuzzer itself and report a crash that is not the decoder's.
#pragma once

#include "cpu/cpu_state.h"

// Walks the instruction at cpu.Eip the way the kind stage does (prefixes,
// descriptor, group entry, ModRM and SIB) and, when it is a far transfer or
// INT that goes on decoding within the same step, the instructions it leads
// to. False when an operand, the stack, a string index, a REP count or the
// next EIP would leave the sandbox, or the chain is too long to follow.
bool StaysInSandbox(const CpuState& cpu);
