// The control and status words: FLDCW, FNSTCW, FNSTSW (to memory, and to AX
// through its address), and the DB E0-E7 group with FNCLEX and FNINIT.
#include "fpu/fpu_handlers.h"
#include "fpu/fpu_ops.h"

void FpuLoadControlWord(FpuState& fpu, uint32_t address) {
  const uint32_t value = MemRead16(address);
  fpu.controlWord = value;  // reserved bits too, so FNSTCW gives them back
  fpu.roundingControl = static_cast<int32_t>((value >> 10) & 3);
}

void FpuStoreControlWord(FpuState& fpu, uint32_t address) { MemWrite16(address, fpu.controlWord & 0xFFFF); }

void FpuStoreStatusWord(FpuState& fpu, uint32_t address) { MemWrite16(address, FpuStatusImage(fpu)); }

// Printf-style diagnostics; nothing is printed, so a guest that runs an odd
// encoding in a loop costs nothing.
void FpuTrace(const char*, ...) {}

namespace {

using GroupOp = void (*)(FpuState& fpu, uint32_t rm);

void Nothing(FpuState&, uint32_t) {}

// Keeps C0-C3 and TOP (bits 8-14); clears the exception flags and busy.
void ClearExceptions(FpuState& fpu, uint32_t) { fpu.statusWord &= 0x7F00; }

void Initialize(FpuState& fpu, uint32_t) { FpuInit(fpu); }

void Illegal(FpuState&, uint32_t rm) {
  FpuTrace("ESC 3:ILLEGAL OPCODE group %d subfunction %d", 4, static_cast<int>(rm));
}

// clang-format off
constexpr GroupOp DBE0Group[8] = {
    /* E0 */ Nothing,          // - (FENI)
    /* E1 */ Nothing,          // - (FDISI)
    /* E2 */ ClearExceptions,  // FNCLEX
    /* E3 */ Initialize,       // FNINIT
    /* E4 */ Nothing,          // - (FSETPM)
    /* E5 */ Nothing,          // -
    /* E6 */ Illegal,          // reported, otherwise nothing
    /* E7 */ Illegal,          // reported, otherwise nothing
};
// clang-format on

}  // namespace

void FpuGroupDBE0(FpuState& fpu, uint32_t modrm, uint32_t) { DBE0Group[modrm & 7](fpu, modrm & 7); }
