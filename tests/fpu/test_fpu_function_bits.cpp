// The transcendental instructions as fixed bit patterns, which every host
// must give: arguments where the i386 and armhf C libraries round
// differently in the last bit or misround, and arguments whose reduction
// by pi/2 needs the far bits of 2/pi. The expected values are correctly
// rounded; FYL2X with ST1 = ln 2 gives ln x itself, F2XM1 is 2^x rounded,
// less 1, FYL2XP1 is ST1 log2(1 + ST0).
#include "tests/fpu/fpu_test_fixture.h"

namespace {

using FpuFunctionBits = FpuTest;

constexpr uint64_t Ln2 = 0x3FE62E42FEFA39EFull;
constexpr uint64_t Unused = 0x3FF8000000000000ull;  // 1.5 in ST1, left alone
// 6381956970095103 * 2^797, the double nearest an odd multiple of pi/2
// among the large ones: its cosine is about 2^-61.
constexpr uint64_t NearHalfPiMultiple = 0x7506AC5B262CA1FFull;

// clang-format off
const TwoRegisterCase FunctionCases[] = {
    {"FSIN 15.338...",                         0xD9, 0xFE, 0x402EAD11A49B6440ull, Unused, 0, 0x3FD723C2BF7B3673ull},
    {"FSIN -28.762...",                        0xD9, 0xFE, 0xC03CC32840672AB8ull, Unused, 0, 0x3FDE01CB11608761ull},
    {"FSIN -3.80e300",                         0xD9, 0xFE, 0xFE56B840829F05BDull, Unused, 0, 0xBFE640FDC571697Full},
    {"FSIN 1e23",                              0xD9, 0xFE, 0x44B52D02C7E14AF6ull, Unused, 0, 0xBFD4BD4CBA14452Eull},
    {"FSIN next to an odd multiple of pi/2",   0xD9, 0xFE, NearHalfPiMultiple, Unused, 0, 0x3FF0000000000000ull},
    {"FCOS 7.460...",                          0xD9, 0xFF, 0x401DD70E5C117474ull, Unused, 0, 0x3FD8910E65454192ull},
    {"FCOS 3.79e59",                           0xD9, 0xFF, 0x4C4E2865F3A60F1Full, Unused, 0, 0xBFE010B4F9870C05ull},
    {"FCOS next to an odd multiple of pi/2",   0xD9, 0xFF, NearHalfPiMultiple, Unused, 0, 0xBC214AE72E6BA22Full},
    {"FPTAN 31.33...",                         0xD9, 0xF2, 0x403F55228162F3CDull, Unused, 1, 0xBFB56459751B6B15ull},
    {"FPTAN -6.56e54",                         0xD9, 0xF2, 0xCB5121582B08F09Full, Unused, 1, 0xBFE73DA9BCEC8725ull},
    {"FSINCOS 15.338...: the cosine on top",   0xD9, 0xFB, 0x402EAD11A49B6440ull, Unused, 0, 0xBFEDD5CF24CB090Full},
    {"FSINCOS 15.338...: the sine beneath",    0xD9, 0xFB, 0x402EAD11A49B6440ull, Unused, 1, 0x3FD723C2BF7B3673ull},
    {"FPATAN, both negative",                  0xD9, 0xF3, 0xBF54AED13602485Bull, 0xBF7FDBA6E52BC117ull, 0, 0xBFFBB5095E70A5A9ull},
    {"FPATAN, both positive",                  0xD9, 0xF3, 0x3EBE276537F75B5Eull, 0x3F0881F7E16EE80Eull, 0, 0x3FF88491EDEE01C1ull},
    {"FPATAN near -pi",                        0xD9, 0xF3, 0xC005A0FE7A4B70E7ull, 0xBE269EC6C26BDC1Bull, 0, 0xC00921FB5422B59Full},
    {"F2XM1 -0.1057...",                       0xD9, 0xF0, 0xBFBB11FF3BD3069Eull, Unused, 0, 0xBFB217B161CB2EC0ull},
    {"F2XM1 -0.1717...",                       0xD9, 0xF0, 0xBFC5FC0165B6A511ull, Unused, 0, 0xBFBCBB8C162BBEF8ull},
    {"F2XM1 -0.00176...",                      0xD9, 0xF0, 0xBF5CE91C5FEC74C0ull, Unused, 0, 0xBF5406EC502B2A00ull},
    {"FYL2X of 4.60e19 by ln 2",               0xD9, 0xF1, 0x4403F80CE6E1FCDFull, Ln2, 0, 0x4046A35917FDCABFull},
    {"FYL2X of 9.84e-118 by ln 2",             0xD9, 0xF1, 0x27A3D789AD1C6A81ull, Ln2, 0, 0xC070D6B46753B653ull},
    {"FYL2X of 8.85e249 by ln 2",              0xD9, 0xF1, 0x73D3C560BD54D15Aull, Ln2, 0, 0x4081FC30B79F853Bull},
};
// clang-format on

TEST_F(FpuFunctionBits, ResultsAreTheCorrectlyRoundedOnes) {
  for (const TwoRegisterCase& c : FunctionCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(c), c.expected) << std::hex << StBits(c.at);
  }
}

}  // namespace
