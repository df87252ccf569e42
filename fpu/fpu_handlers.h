// The operations FpuEscape chooses from: one row of eight per escape and
// form, indexed by reg = (modrm >> 3) & 7, and the register-form groups
// whose member rm = modrm & 7 selects. Each row lives with its family.
#pragma once

#include <cstdint>

#include "fpu/fpu_escape.h"

using FpuRow = FpuOperation[8];

extern const FpuRow FpuMemoryD8;
extern const FpuRow FpuMemoryD9;
extern const FpuRow FpuMemoryDA;
extern const FpuRow FpuMemoryDB;
extern const FpuRow FpuMemoryDC;
extern const FpuRow FpuMemoryDD;
extern const FpuRow FpuMemoryDE;
extern const FpuRow FpuMemoryDF;

extern const FpuRow FpuRegisterD8;
extern const FpuRow FpuRegisterD9;
extern const FpuRow FpuRegisterDA;
extern const FpuRow FpuRegisterDB;
extern const FpuRow FpuRegisterDC;
extern const FpuRow FpuRegisterDD;
extern const FpuRow FpuRegisterDE;
extern const FpuRow FpuRegisterDF;

// Register-form groups, each selected by rm.
void FpuGroupD9E0(FpuState& fpu, uint32_t modrm, uint32_t address);  // FCHS FABS - - FTST FXAM - -
void FpuGroupD9E8(FpuState& fpu, uint32_t modrm, uint32_t address);  // the constants
void FpuGroupD9F0(FpuState& fpu, uint32_t modrm, uint32_t address);  // F2XM1 FYL2X FPTAN FPATAN FXTRACT FPREM1 FDECSTP FINCSTP
void FpuGroupD9F8(FpuState& fpu, uint32_t modrm, uint32_t address);  // FPREM FYL2XP1 FSQRT FSINCOS FRNDINT FSCALE FSIN FCOS
void FpuGroupDBE0(FpuState& fpu, uint32_t modrm, uint32_t address);  // - - FNCLEX FNINIT - - illegal illegal
