// The sixteen handlers FpuEscape chooses from, and the register-form groups
// they hand sub-operations to. reg = (modrm >> 3) & 7 selects the operation,
// rm = modrm & 7 the register ST(rm) or the group member.
#pragma once

#include <cstdint>

#include "cpu/cpu_state.h"

// Memory forms use the address; register forms ignore it.
using FpuHandler = void (*)(CpuState& cpu, uint32_t modrm, uint32_t address);

void FpuMemoryD8(CpuState& cpu, uint32_t modrm, uint32_t address);
void FpuMemoryD9(CpuState& cpu, uint32_t modrm, uint32_t address);
void FpuMemoryDA(CpuState& cpu, uint32_t modrm, uint32_t address);
void FpuMemoryDB(CpuState& cpu, uint32_t modrm, uint32_t address);
void FpuMemoryDC(CpuState& cpu, uint32_t modrm, uint32_t address);
void FpuMemoryDD(CpuState& cpu, uint32_t modrm, uint32_t address);
void FpuMemoryDE(CpuState& cpu, uint32_t modrm, uint32_t address);
void FpuMemoryDF(CpuState& cpu, uint32_t modrm, uint32_t address);

void FpuRegisterD8(CpuState& cpu, uint32_t modrm, uint32_t address);
void FpuRegisterD9(CpuState& cpu, uint32_t modrm, uint32_t address);
void FpuRegisterDA(CpuState& cpu, uint32_t modrm, uint32_t address);
void FpuRegisterDB(CpuState& cpu, uint32_t modrm, uint32_t address);
void FpuRegisterDC(CpuState& cpu, uint32_t modrm, uint32_t address);
void FpuRegisterDD(CpuState& cpu, uint32_t modrm, uint32_t address);
void FpuRegisterDE(CpuState& cpu, uint32_t modrm, uint32_t address);
void FpuRegisterDF(CpuState& cpu, uint32_t modrm, uint32_t address);

// Register-form groups, each selected by rm.
void FpuGroupD9E0(CpuState& cpu, uint32_t rm);  // FCHS FABS - - FTST FXAM - -
void FpuGroupD9E8(CpuState& cpu, uint32_t rm);  // the constants
void FpuGroupD9F0(CpuState& cpu, uint32_t rm);  // F2XM1 FYL2X FPTAN FPATAN - - - -
void FpuGroupD9F8(CpuState& cpu, uint32_t rm);  // FPREM - FSQRT FSINCOS FRNDINT FSCALE FSIN FCOS
void FpuGroupDBE0(CpuState& cpu, uint32_t rm);  // - - FNCLEX FNINIT - - illegal illegal
