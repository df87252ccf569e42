#include "tests/diff/integer/diff_states.h"

#include <random>

#include "cpu/cpu_state.h"

namespace {

// clang-format off
constexpr uint32_t EdgeValues[] = {
    0x00000000, 0x00000001, 0x0000007F, 0x00000080, 0x000000FF, 0x00007FFF,
    0x00008000, 0x0000FFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF,
};
// clang-format on

// Register r of sweep state i holds value (i + step * r) mod N: each register
// sees every value, and the two rounds pair the registers differently. Both
// steps are odd, so with N = 16 the eight registers never share a value.
constexpr uint32_t SweepSteps[] = {5, 3};

// Samples the 64 status-flag combinations along a sweep.
uint32_t SampledFlags(uint32_t index) { return StatusFlagCombination((index * 37 + 11) % 64); }

MachineState SweepState(uint32_t index) {
  const std::vector<uint32_t>& values = SweepValues();
  uint32_t n = static_cast<uint32_t>(values.size());
  uint32_t round = (index / n) % 2;
  MachineState state = {};
  for (uint32_t r = 0; r < 8; ++r) state.gpr[r] = values[(index + SweepSteps[round] * r) % n];
  state.eflags = SampledFlags(index);
  return state;
}

uint32_t SweepCount() { return static_cast<uint32_t>(SweepValues().size()) * 2; }

// Images for POPF beyond the sweep values: the bits it can change alone and
// together.
// clang-format off
constexpr uint32_t FlagImages[] = {
    0x000008D5,  // the six status flags
    0x00000400,  // DF
    0x00004000,  // NT
    0x00003000,  // IOPL 3: ignored in user mode
    0x00040000,  // AC
    0x00200000,  // ID
    0x00247ED5,  // every bit a user-mode POPF may write but TF
};
// clang-format on

}  // namespace

const std::vector<uint32_t>& SweepValues() {
  static const std::vector<uint32_t> values = [] {
    std::vector<uint32_t> v(std::begin(EdgeValues), std::end(EdgeValues));
    std::mt19937 random(20240517);                                 // mt19937 gives the same numbers everywhere
    for (int i = 0; i < 3; ++i) v.push_back(2 + random() % 0x7D);  // small: 2..0x7E
    for (int i = 0; i < 2; ++i) v.push_back(static_cast<uint32_t>(random()));
    return v;
  }();
  return values;
}

uint32_t StatusFlagCombination(uint32_t combination) {
  constexpr uint32_t bits[6] = {FlagCF, FlagPF, FlagAF, FlagZF, FlagSF, FlagOF};
  uint32_t eflags = BaseEflags;
  for (int i = 0; i < 6; ++i)
    if (combination & (1u << i)) eflags |= bits[i];
  return eflags;
}

std::vector<InitialState> InitialStates(const DiffCase& diffCase) {
  std::vector<MachineState> states;
  if (diffCase.states & SweepRegisters)
    for (uint32_t i = 0; i < SweepCount(); ++i) states.push_back(SweepState(i));
  if (diffCase.states & StatusFlagCombos)
    for (uint32_t c = 0; c < 64; ++c) {
      MachineState state = SweepState(c % SweepCount());
      state.eflags = StatusFlagCombination(c);
      states.push_back(state);
    }
  if (diffCase.states & OperandPairs) {
    const std::vector<uint32_t>& values = SweepValues();
    uint32_t k = 0;
    for (uint32_t a : values)
      for (uint32_t b : values) {
        MachineState state = SweepState(k++ % SweepCount());
        state.gpr[diffCase.pairFirst] = a;
        state.gpr[diffCase.pairSecond] = b;
        states.push_back(state);
      }
  }
  if (diffCase.states & FlagImagesInEax) {
    std::vector<uint32_t> images = SweepValues();
    images.insert(images.end(), std::begin(FlagImages), std::end(FlagImages));
    uint32_t k = 0;
    for (uint32_t image : images) {
      MachineState state = SweepState(k++ % SweepCount());
      state.gpr[EAX] = image & ~FlagTF;
      states.push_back(state);
    }
  }
  if (diffCase.states & WithDirection) {
    size_t count = states.size();
    for (size_t i = 0; i < count; ++i) {
      MachineState state = states[i];
      state.eflags |= FlagDF;
      states.push_back(state);
    }
  }

  std::vector<InitialState> result;
  result.reserve(states.size());
  for (MachineState& state : states) {
    state.gpr[ESP] = StackTop;
    for (const RegisterPin& pin : diffCase.pins)
      if (pin.reg < 8) state.gpr[pin.reg] = pin.value;
    state.eflags |= diffCase.extraFlags;
    result.push_back({state, static_cast<uint32_t>(result.size())});
  }
  return result;
}
