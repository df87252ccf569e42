// The Win32 records of an exception as the guest's handlers read them:
// EXCEPTION_RECORD and the i386 CONTEXT, byte for byte, and the codes of the
// exceptions the processor and the host raise.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr uint32_t ExceptionMaximumParameters = 15;

struct ExceptionRecordImage {
  uint32_t ExceptionCode;                                     // 0x00
  uint32_t ExceptionFlags;                                    // 0x04
  uint32_t ExceptionRecord;                                   // 0x08 the record this one is nested in
  uint32_t ExceptionAddress;                                  // 0x0C
  uint32_t NumberParameters;                                  // 0x10
  uint32_t ExceptionInformation[ExceptionMaximumParameters];  // 0x14
};

// FNSAVE's image: seven 32-bit words, then ST(0) to ST(7), 10 bytes each.
struct FloatingSaveImage {
  uint32_t ControlWord;
  uint32_t StatusWord;
  uint32_t TagWord;
  uint32_t ErrorOffset;
  uint32_t ErrorSelector;
  uint32_t DataOffset;
  uint32_t DataSelector;
  uint8_t RegisterArea[80];
  uint32_t Cr0NpxState;
};

struct ContextImage {
  uint32_t ContextFlags;  // 0x00
  uint32_t Dr0, Dr1, Dr2, Dr3, Dr6, Dr7;
  FloatingSaveImage FloatSave;  // 0x1C
  uint32_t SegGs, SegFs, SegEs, SegDs;  // 0x8C
  uint32_t Edi, Esi, Ebx, Edx, Ecx, Eax;  // 0x9C
  uint32_t Ebp, Eip, SegCs, EFlags, Esp, SegSs;  // 0xB4
  uint8_t ExtendedRegisters[512];  // 0xCC
};

static_assert(sizeof(ExceptionRecordImage) == 0x50);
static_assert(sizeof(FloatingSaveImage) == 0x70);
static_assert(offsetof(ContextImage, FloatSave) == 0x1C && offsetof(ContextImage, SegGs) == 0x8C);
static_assert(offsetof(ContextImage, Edi) == 0x9C && offsetof(ContextImage, Eax) == 0xB0);
static_assert(offsetof(ContextImage, Eip) == 0xB8 && offsetof(ContextImage, Esp) == 0xC4);
static_assert(sizeof(ContextImage) == 0x2CC);

// ContextFlags: what the record holds.
constexpr uint32_t ContextI386 = 0x00010000;
constexpr uint32_t ContextControl = ContextI386 | 0x1;  // EBP EIP CS EFLAGS ESP SS
constexpr uint32_t ContextInteger = ContextI386 | 0x2;
constexpr uint32_t ContextSegments = ContextI386 | 0x4;
constexpr uint32_t ContextFloatingPoint = ContextI386 | 0x8;
constexpr uint32_t ContextFull = ContextControl | ContextInteger | ContextSegments;

// ExceptionFlags.
constexpr uint32_t ExceptionNoncontinuable = 0x1;

// The codes, as the Windows headers name them.
constexpr uint32_t StatusAccessViolation = 0xC0000005;
constexpr uint32_t StatusIllegalInstruction = 0xC000001D;
constexpr uint32_t StatusArrayBoundsExceeded = 0xC000008C;
constexpr uint32_t StatusIntegerDivideByZero = 0xC0000094;
constexpr uint32_t StatusIntegerOverflow = 0xC0000095;
constexpr uint32_t StatusStackOverflow = 0xC00000FD;
constexpr uint32_t StatusBreakpoint = 0x80000003;
constexpr uint32_t StatusSingleStep = 0x80000004;

// The flat selectors a Win32 process sees; Tarn keeps none of its own.
constexpr uint32_t UserCodeSelector = 0x1B;
constexpr uint32_t UserDataSelector = 0x23;
constexpr uint32_t ThreadBlockSelector = 0x3B;
