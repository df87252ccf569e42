#include <sys/mman.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "memory/guest_memory.h"
#include "tests/diff/common/fixed_pages.h"
#include "tests/diff/fpu/fpu_form.h"
#include "tests/diff/fpu/fpu_runners.h"

namespace {

void Emit32(std::vector<uint8_t>& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A ModRM instruction with mod 00, rm 101: the operand at a disp32.
void EmitAbsolute(std::vector<uint8_t>& out, uint8_t opcode, uint8_t reg, uint32_t address) {
  out.push_back(opcode);
  out.push_back(static_cast<uint8_t>((reg << 3) | 5));
  Emit32(out, address);
}

// The form's hex text; "m" becomes the memory slot's address.
void EmitFormBytes(std::vector<uint8_t>& out, const char* text) {
  for (const char* p = text; *p != 0;) {
    if (*p == ' ') {
      ++p;
    } else if (*p == 'm') {
      Emit32(out, FpuMemorySlot);
      ++p;
    } else {
      unsigned value = 0;
      std::sscanf(p, "%2x", &value);
      out.push_back(static_cast<uint8_t>(value));
      p += 2;
    }
  }
}

}  // namespace

std::string MapFpuAreas() {
  static std::string failure = [] {
    std::string error = MapFixedPage(FpuCodeBase, FpuCodeSize, PROT_READ | PROT_WRITE | PROT_EXEC);
    if (error.empty()) error = MapFixedPage(FpuDataBase, FpuDataSize, PROT_READ | PROT_WRITE);
    return error;
  }();
  return failure;
}

uint32_t MemSize(MemKind kind) {
  switch (kind) {
    case MemKind::NoMemory: return 0;
    case MemKind::Real32: return 4;
    case MemKind::Real64: return 8;
    case MemKind::Real80: return 10;
    case MemKind::Int16: return 2;
    case MemKind::Int32: return 4;
    case MemKind::Int64: return 8;
    case MemKind::Bcd80: return 10;
  }
  return 0;
}

double MemoryValue(const FpuCase& c) {
  const uint8_t* m = c.memory;
  switch (c.form->mem) {
    case MemKind::Real32: {
      float value;
      std::memcpy(&value, m, 4);
      return value;
    }
    case MemKind::Real64: {
      double value;
      std::memcpy(&value, m, 8);
      return value;
    }
    case MemKind::Real80: {
      uint64_t significand;
      uint16_t top;
      std::memcpy(&significand, m, 8);
      std::memcpy(&top, m + 8, 2);
      double value = std::ldexp(static_cast<double>(significand), (top & 0x7FFF) - 16383 - 63);
      return (top & 0x8000) ? -value : value;
    }
    case MemKind::Int16: {
      int16_t value;
      std::memcpy(&value, m, 2);
      return value;
    }
    case MemKind::Int32: {
      int32_t value;
      std::memcpy(&value, m, 4);
      return value;
    }
    case MemKind::Int64: {
      int64_t value;
      std::memcpy(&value, m, 8);
      return static_cast<double>(value);
    }
    case MemKind::NoMemory:
    case MemKind::Bcd80: break;
  }
  return 0;
}

std::vector<uint8_t> BuildSequence(const FpuForm& form, uint32_t& end) {
  std::vector<uint8_t> out;
  out.push_back(0xDB);  // FNINIT: both units start empty
  out.push_back(0xE3);
  EmitAbsolute(out, 0xD9, 5, FpuControlWordSlot);  // FLDCW
  // FLD m64 of the deepest value first, so that stack[0] ends in ST(0).
  for (int k = form.stackIn - 1; k >= 0; --k) EmitAbsolute(out, 0xDD, 0, FpuStackInSlots + 8 * k);
  // The status flags without a stack, which the interpreter's context has
  // none of: OF from an ADD that overflows for 1 and not for 0, the others
  // from AH with SAHF, which leaves OF alone.
  const bool eflags = form.eflags == EflagsUse::WithEflags;
  if (eflags) {
    out.push_back(0xA0);  // MOV AL, [moffs32]
    Emit32(out, FpuEflagsInSlot + 1);
    out.push_back(0x04);  // ADD AL, 0x7F
    out.push_back(0x7F);
    EmitAbsolute(out, 0x8A, 4, FpuEflagsInSlot);  // MOV AH, [m8]
    out.push_back(0x9E);                          // SAHF
  }
  EmitFormBytes(out, form.bytes);
  if (eflags) {
    out.push_back(0x9F);                           // LAHF
    EmitAbsolute(out, 0x88, 4, FpuEflagsOutSlot);  // MOV [m8], AH
    out.push_back(0x0F);                           // SETO [m8]
    EmitAbsolute(out, 0x90, 0, FpuEflagsOutSlot + 1);
  }
  if (form.statusStore == StatusStore::Memory) {
    EmitAbsolute(out, 0xDD, 7, FpuStatusSlot);  // FNSTSW m16
  } else {
    out.push_back(0xDF);  // FNSTSW AX
    out.push_back(0xE0);
    out.push_back(0x66);  // MOV [moffs32], AX
    out.push_back(0xA3);
    Emit32(out, FpuStatusSlot);
  }
  for (int k = 0; k < form.stackOut; ++k) EmitAbsolute(out, 0xDD, 3, FpuStackOutSlots + 8 * k);  // FSTP m64
  end = static_cast<uint32_t>(out.size());
  out.push_back(0xC3);
  return out;
}

uint32_t WriteSequence(const FpuForm& form) {
  uint32_t end = 0;
  std::vector<uint8_t> bytes = BuildSequence(form, end);
  uint8_t* code = static_cast<uint8_t*>(GuestPointer(FpuSequenceBase));
  std::memset(code, 0xCC, FpuCodeBase + FpuCodeSize - FpuSequenceBase);
  std::memcpy(code, bytes.data(), bytes.size());
  return FpuSequenceBase + end;
}

void PrepareData(const FpuCase& c) {
  std::memset(GuestPointer(FpuDataBase), FpuFillByte, FpuCompareSize);
  std::memcpy(GuestPointer(FpuControlWordSlot), &c.controlWord, 2);
  std::memcpy(GuestPointer(FpuStackInSlots), c.stack, 8 * c.form->stackIn);
  if (c.form->memDomain != Domain::Unused) std::memcpy(GuestPointer(FpuMemorySlot), c.memory, MemSize(c.form->mem));
  if (c.form->eflags == EflagsUse::WithEflags) std::memcpy(GuestPointer(FpuEflagsInSlot), c.eflags, 2);
}
