// Guest memory access: a guest address is the host address of the same byte.
// Values are little-endian and may be unaligned; memcpy of 2 or 4 bytes
// compiles to a single load or store on both of our hosts (on ARM, an LDR or
// STR that may be unaligned; byte by byte in a TARN_STRICT_ALIGNMENT build).
// Never a typed pointer onto guest memory instead: the compiler takes the
// type's alignment as given and may pair the accesses into LDRD, LDM or VLDR,
// which fault on ARMv7 at an address that is not a multiple of 4.
#pragma once

#include <cstdint>
#include <cstring>

inline void* GuestPointer(uint32_t address) { return reinterpret_cast<void*>(static_cast<uintptr_t>(address)); }
inline uint32_t GuestAddress(const void* pointer) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

inline uint32_t MemRead8(uint32_t address) { return *static_cast<const uint8_t*>(GuestPointer(address)); }
inline uint32_t MemRead16(uint32_t address) {
  uint16_t value;
  std::memcpy(&value, GuestPointer(address), 2);
  return value;
}
inline uint32_t MemRead32(uint32_t address) {
  uint32_t value;
  std::memcpy(&value, GuestPointer(address), 4);
  return value;
}
inline void MemWrite8(uint32_t address, uint32_t value) {
  *static_cast<uint8_t*>(GuestPointer(address)) = static_cast<uint8_t>(value);
}
inline void MemWrite16(uint32_t address, uint32_t value) {
  uint16_t v = static_cast<uint16_t>(value);
  std::memcpy(GuestPointer(address), &v, 2);
}
inline void MemWrite32(uint32_t address, uint32_t value) { std::memcpy(GuestPointer(address), &value, 4); }
