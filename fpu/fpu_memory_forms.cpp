// Memory forms of the escapes D9, DB, DD and DF: loads and stores of reals
// and integers, the 80-bit and BCD formats, and the control and status
// words. Loads read memory before they push; stores write before they pop.
// FLDENV, FNSTENV, FRSTOR and FNSAVE move the images of fpu_environment.
// The rows marked "-" touch neither memory nor state.
#include "fpu/fpu_environment.h"
#include "fpu/fpu_handlers.h"
#include "fpu/fpu_ops.h"

namespace {

void Nothing(FpuState&, uint32_t, uint32_t) {}

void LoadReal32(FpuState& fpu, uint32_t, uint32_t address) { FpuLoadReal32(fpu, address); }
void LoadReal64(FpuState& fpu, uint32_t, uint32_t address) { FpuPushBits(fpu, FpuRead64(address)); }
void LoadReal80(FpuState& fpu, uint32_t, uint32_t address) { FpuLoadExtended(fpu, address); }
void LoadInt16(FpuState& fpu, uint32_t, uint32_t address) { FpuPushValue(fpu, FpuReadInt16(address)); }
void LoadInt32(FpuState& fpu, uint32_t, uint32_t address) { FpuPushValue(fpu, FpuReadInt32(address)); }
void LoadInt64(FpuState& fpu, uint32_t, uint32_t address) { FpuPushValue(fpu, FpuReadInt64(address)); }

// The stores, then their popping forms.
template <bool Pop>
void StoreReal32(FpuState& fpu, uint32_t, uint32_t address) {
  const double value = FpuTop(fpu);
  if (std::isnan(value)) [[unlikely]]
    return FpuStoreNaN32(fpu, address, Pop);
  FpuWriteReal32(address, value);
  if constexpr (Pop) FpuDiscardTop(fpu);
}
template <bool Pop>
void StoreReal64(FpuState& fpu, uint32_t, uint32_t address) {
  FpuWrite64(address, FpuBits(FpuTop(fpu)));
  if constexpr (Pop) FpuDiscardTop(fpu);
}
template <bool Pop>
void StoreInt16(FpuState& fpu, uint32_t, uint32_t address) {
  MemWrite16(address, FpuToInt16(fpu, FpuTop(fpu)));
  if constexpr (Pop) FpuDiscardTop(fpu);
}
template <bool Pop>
void StoreInt32(FpuState& fpu, uint32_t, uint32_t address) {
  MemWrite32(address, FpuToInt32(fpu, FpuTop(fpu)));
  if constexpr (Pop) FpuDiscardTop(fpu);
}
void StoreInt64Pop(FpuState& fpu, uint32_t, uint32_t address) {
  FpuWrite64(address, FpuToInt64(fpu, FpuTop(fpu)));
  FpuDiscardTop(fpu);
}
void StoreReal80Pop(FpuState& fpu, uint32_t, uint32_t address) {
  FpuStoreExtended(fpu, address);
  FpuDiscardTop(fpu);
}
void StoreBcdPop(FpuState& fpu, uint32_t, uint32_t address) {
  FpuStoreBcd(fpu, address);
  FpuDiscardTop(fpu);
}

void LoadControlWord(FpuState& fpu, uint32_t, uint32_t address) { FpuLoadControlWord(fpu, address); }
void StoreControlWord(FpuState& fpu, uint32_t, uint32_t address) { FpuStoreControlWord(fpu, address); }
void StoreStatusWord(FpuState& fpu, uint32_t, uint32_t address) { FpuStoreStatusWord(fpu, address); }

void LoadEnvironment(FpuState& fpu, uint32_t, uint32_t address) { FpuLoadEnvironment(fpu, address); }
void LoadState(FpuState& fpu, uint32_t, uint32_t address) { FpuLoadState(fpu, address); }
void LoadBcd(FpuState& fpu, uint32_t, uint32_t address) { FpuLoadBcd(fpu, address); }

// FNSTENV masks every exception once the image is out; FNSAVE initialises.
void StoreEnvironment(FpuState& fpu, uint32_t, uint32_t address) {
  FpuStoreEnvironment(fpu, address);
  fpu.controlWord |= 0x3F;
}
void StoreState(FpuState& fpu, uint32_t, uint32_t address) {
  FpuStoreState(fpu, address);
  FpuInit(fpu);
}

}  // namespace

// One row per escape, indexed by reg.
// clang-format off
extern const FpuRow FpuMemoryD9 = {
    /* /0 */ LoadReal32,          // FLD m32real
    /* /1 */ Nothing,             // -
    /* /2 */ StoreReal32<false>,  // FST m32real
    /* /3 */ StoreReal32<true>,   // FSTP m32real
    /* /4 */ LoadEnvironment,     // FLDENV m28
    /* /5 */ LoadControlWord,     // FLDCW m16
    /* /6 */ StoreEnvironment,    // FNSTENV m28
    /* /7 */ StoreControlWord,    // FNSTCW m16
};
// clang-format on

// clang-format off
extern const FpuRow FpuMemoryDB = {
    /* /0 */ LoadInt32,          // FILD m32int
    /* /1 */ Nothing,            // - (FISTTP)
    /* /2 */ StoreInt32<false>,  // FIST m32int
    /* /3 */ StoreInt32<true>,   // FISTP m32int
    /* /4 */ Nothing,            // -
    /* /5 */ LoadReal80,         // FLD m80real
    /* /6 */ Nothing,            // -
    /* /7 */ StoreReal80Pop,     // FSTP m80real
};
// clang-format on

// clang-format off
extern const FpuRow FpuMemoryDD = {
    /* /0 */ LoadReal64,          // FLD m64real
    /* /1 */ Nothing,             // - (FISTTP)
    /* /2 */ StoreReal64<false>,  // FST m64real
    /* /3 */ StoreReal64<true>,   // FSTP m64real
    /* /4 */ LoadState,           // FRSTOR m108
    /* /5 */ Nothing,             // -
    /* /6 */ StoreState,          // FNSAVE m108
    /* /7 */ StoreStatusWord,     // FNSTSW m16
};
// clang-format on

// clang-format off
extern const FpuRow FpuMemoryDF = {
    /* /0 */ LoadInt16,          // FILD m16int
    /* /1 */ Nothing,            // - (FISTTP)
    /* /2 */ StoreInt16<false>,  // FIST m16int
    /* /3 */ StoreInt16<true>,   // FISTP m16int
    /* /4 */ LoadBcd,            // FBLD m80bcd
    /* /5 */ LoadInt64,          // FILD m64int
    /* /6 */ StoreBcdPop,        // FBSTP m80bcd
    /* /7 */ StoreInt64Pop,      // FISTP m64int
};
// clang-format on
