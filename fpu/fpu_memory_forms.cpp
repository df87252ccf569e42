// Memory forms of the escapes D9, DB, DD and DF: loads and stores of reals
// and integers, the 80-bit and BCD formats, and the control and status
// words. Loads read memory before they push; stores write before they pop.
// The rows marked "-" touch neither memory nor state.
#include "fpu/fpu_handlers.h"
#include "fpu/fpu_ops.h"

namespace {

using MemoryOp = void (*)(CpuState& cpu, uint32_t address);

void Nothing(CpuState&, uint32_t) {}

void LoadReal32(CpuState& cpu, uint32_t address) { FpuPush(cpu.Fpu, FpuReadReal32(address)); }
void LoadReal64(CpuState& cpu, uint32_t address) { FpuPushBits(cpu.Fpu, FpuRead64(address)); }
void LoadReal80(CpuState& cpu, uint32_t address) { FpuLoadExtended(cpu.Fpu, address); }
void LoadInt16(CpuState& cpu, uint32_t address) { FpuPush(cpu.Fpu, FpuReadInt16(address)); }
void LoadInt32(CpuState& cpu, uint32_t address) { FpuPush(cpu.Fpu, FpuReadInt32(address)); }
void LoadInt64(CpuState& cpu, uint32_t address) { FpuPush(cpu.Fpu, FpuReadInt64(address)); }

void StoreReal32(CpuState& cpu, uint32_t address) { FpuWriteReal32(address, FpuSt(cpu.Fpu, 0)); }
void StoreReal64(CpuState& cpu, uint32_t address) { FpuWrite64(address, FpuBits(FpuSt(cpu.Fpu, 0))); }
void StoreInt16(CpuState& cpu, uint32_t address) { MemWrite16(address, FpuToInt16(cpu.Fpu, FpuSt(cpu.Fpu, 0))); }
void StoreInt32(CpuState& cpu, uint32_t address) { MemWrite32(address, FpuToInt32(cpu.Fpu, FpuSt(cpu.Fpu, 0))); }

void StoreReal32Pop(CpuState& cpu, uint32_t address) {
  StoreReal32(cpu, address);
  FpuPop(cpu.Fpu);
}
void StoreReal64Pop(CpuState& cpu, uint32_t address) {
  StoreReal64(cpu, address);
  FpuPop(cpu.Fpu);
}
void StoreReal80Pop(CpuState& cpu, uint32_t address) {
  FpuStoreExtended(cpu.Fpu, address);
  FpuPop(cpu.Fpu);
}
void StoreInt16Pop(CpuState& cpu, uint32_t address) {
  StoreInt16(cpu, address);
  FpuPop(cpu.Fpu);
}
void StoreInt32Pop(CpuState& cpu, uint32_t address) {
  StoreInt32(cpu, address);
  FpuPop(cpu.Fpu);
}
void StoreInt64Pop(CpuState& cpu, uint32_t address) {
  FpuWrite64(address, FpuToInt64(cpu.Fpu, FpuSt(cpu.Fpu, 0)));
  FpuPop(cpu.Fpu);
}
void StoreBcdPop(CpuState& cpu, uint32_t address) {
  FpuStoreBcd(cpu.Fpu, address);
  FpuPop(cpu.Fpu);
}

// One row per escape, indexed by reg.
constexpr MemoryOp D9Memory[8] = {
    /* /0 */ LoadReal32,           // FLD m32real
    /* /1 */ Nothing,              // -
    /* /2 */ StoreReal32,          // FST m32real
    /* /3 */ StoreReal32Pop,       // FSTP m32real
    /* /4 */ Nothing,              // - (FLDENV)
    /* /5 */ FpuLoadControlWord,   // FLDCW m16
    /* /6 */ Nothing,              // - (FNSTENV)
    /* /7 */ FpuStoreControlWord,  // FNSTCW m16
};

constexpr MemoryOp DBMemory[8] = {
    /* /0 */ LoadInt32,       // FILD m32int
    /* /1 */ Nothing,         // - (FISTTP)
    /* /2 */ StoreInt32,      // FIST m32int
    /* /3 */ StoreInt32Pop,   // FISTP m32int
    /* /4 */ Nothing,         // -
    /* /5 */ LoadReal80,      // FLD m80real
    /* /6 */ Nothing,         // -
    /* /7 */ StoreReal80Pop,  // FSTP m80real
};

constexpr MemoryOp DDMemory[8] = {
    /* /0 */ LoadReal64,          // FLD m64real
    /* /1 */ Nothing,             // - (FISTTP)
    /* /2 */ StoreReal64,         // FST m64real
    /* /3 */ StoreReal64Pop,      // FSTP m64real
    /* /4 */ Nothing,             // - (FRSTOR)
    /* /5 */ Nothing,             // -
    /* /6 */ Nothing,             // - (FNSAVE)
    /* /7 */ FpuStoreStatusWord,  // FNSTSW m16
};

constexpr MemoryOp DFMemory[8] = {
    /* /0 */ LoadInt16,      // FILD m16int
    /* /1 */ Nothing,        // - (FISTTP)
    /* /2 */ StoreInt16,     // FIST m16int
    /* /3 */ StoreInt16Pop,  // FISTP m16int
    /* /4 */ Nothing,        // - (FBLD)
    /* /5 */ LoadInt64,      // FILD m64int
    /* /6 */ StoreBcdPop,    // FBSTP m80bcd
    /* /7 */ StoreInt64Pop,  // FISTP m64int
};

constexpr uint32_t Reg(uint32_t modrm) { return (modrm >> 3) & 7; }

}  // namespace

void FpuMemoryD9(CpuState& cpu, uint32_t modrm, uint32_t address) { D9Memory[Reg(modrm)](cpu, address); }
void FpuMemoryDB(CpuState& cpu, uint32_t modrm, uint32_t address) { DBMemory[Reg(modrm)](cpu, address); }
void FpuMemoryDD(CpuState& cpu, uint32_t modrm, uint32_t address) { DDMemory[Reg(modrm)](cpu, address); }
void FpuMemoryDF(CpuState& cpu, uint32_t modrm, uint32_t address) { DFMemory[Reg(modrm)](cpu, address); }
