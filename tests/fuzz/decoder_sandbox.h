// The fixed memory the decoder fuzzer runs guest code in: a code area that
// holds the input and a large scratch region that the registers, the stack
// and the FS block point into. 0x007xxxxx-0x08FFFFFF is below the range
// AddressSanitizer keeps (0x20000000 up) and far from the host program
// (0x80000000 up), and no guest image is mapped in the fuzzer.
#pragma once

#include <cstdint>

constexpr uint32_t SandboxCodeBase = 0x00700000;
constexpr uint32_t SandboxCodeSize = 0x2000;
// Room for the input; the rest of the code area is HLT, so an instruction
// that runs off the end of the input stops instead of decoding garbage.
constexpr uint32_t SandboxMaxInput = 0x1000;

constexpr uint32_t SandboxScratchBase = 0x01000000;
constexpr uint32_t SandboxScratchSize = 0x08000000;
constexpr uint32_t SandboxScratchEnd = SandboxScratchBase + SandboxScratchSize;
// What an instruction may reach around an address it names (a chain of far
// transfers moves ESP by up to 64 KiB each, REP counts are capped to this).
constexpr uint32_t SandboxSlack = 0x00200000;
// Every general register starts here; FS-relative operands of registers
// near it (FsBase + register) still land inside the region.
constexpr uint32_t SandboxRegisters = 0x03000000;
constexpr uint32_t SandboxFsBase = SandboxScratchBase + SandboxSlack;

// Maps both areas at their fixed addresses; false (with a message on
// standard error) when either address is taken.
bool MapSandbox();
// Zero scratch, the input then HLT in the code area, return addresses into
// the code above the starting ESP.
void ResetSandbox(const uint8_t* code, uint32_t size);

// True when [address, address + size) lies within the scratch region with
// SandboxSlack to spare on both sides.
inline bool InScratch(uint64_t address, uint64_t size) {
  return address >= SandboxScratchBase + SandboxSlack && address + size <= SandboxScratchEnd - SandboxSlack;
}
inline bool InCode(uint32_t address) {
  return address >= SandboxCodeBase && address < SandboxCodeBase + SandboxMaxInput;
}
