// One generated sweep case: instruction bytes, the initial registers and
// flags, the scratch page image, the flags compared, and a note of every
// choice the generator made (for the report and the coverage test).
#pragma once

#include <cstdint>
#include <string>

#include "tests/diff/integer/diff_case.h"
#include "tests/diff/integer/run_result.h"
#include "tests/diff/integer/sweep_table.h"

constexpr uint32_t SweepMaxBytes = 48;
constexpr uint8_t NoCount = 0xFF;

// How the E operand was encoded.
enum class Address : uint8_t {
  None,         // no ModRM operand
  Register,     // mod 3
  Indirect,     // [reg]
  Disp8,        // [reg+disp8]
  Disp32,       // [reg+disp32]
  Absolute,     // [disp32]
  Sib,          // [base+index*scale]
  SibDisp8,     // [base+index*scale+disp8]
  SibDisp32,    // [base+index*scale+disp32]
  SibAbsolute,  // [index*scale+disp32], no base
  Sib16,        // a 16-bit form (LEA only)
};
constexpr int AddressKinds = 11;

struct SweepCase {
  const SweepRow* row = nullptr;
  uint64_t seed = 0;
  uint32_t index = 0;
  uint8_t bytes[SweepMaxBytes] = {};
  uint32_t size = 0;
  MachineState state = {};
  uint8_t scratch[DIFF_SCRATCH_SIZE] = {};
  FlagMask flags = AllFlags;
  int allowedSignal = 0;  // the signal the bytes may raise natively (divides, BOUND)

  uint16_t opcode = 0;     // the opcode generated (a row may span several)
  bool size16 = false;     // a 0x66 prefix
  bool address16 = false;  // a 0x67 prefix
  uint8_t segment = 0;     // the segment-override prefix byte, 0 for none
  uint8_t rep = 0;         // F2 or F3 before a string instruction, 0 for none
  Address address = Address::None;
  uint8_t count = NoCount;  // shift or rotate count before masking
  bool countInCl = false;
  uint32_t operandAddress = 0;  // the memory operand's address, 0 for none
};

// The rows that are generated, in table order.
uint32_t ActiveRowCount();
const SweepRow& ActiveRow(uint32_t n);

// Case `index` of the sweep under `seed`: the row is chosen round-robin from
// the active rows, everything else from the case's own random stream.
void GenerateCase(uint64_t seed, uint32_t index, SweepCase& out);

// The same for a given row.
void GenerateCaseForRow(const SweepRow& row, uint64_t seed, uint32_t index, SweepCase& out);

// "ADD Ev,Gv (01), 16-bit, E [base+index*scale+disp8] at 0x00710234, count 5 in CL".
std::string DescribeCase(const SweepCase& sweepCase);
