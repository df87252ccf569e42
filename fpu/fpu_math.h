// The functions behind F2XM1, FYL2X, FYL2XP1, FPTAN, FPATAN, FSIN, FCOS and FSINCOS,
// computed in double-double from IEEE operations alone and rounded once, so
// that every host gets the same bits: the correctly rounded result, unless
// the exact value lies within about 2^-100 (relative) of the midpoint
// between two doubles. Domain errors give a NaN, which the handlers replace
// by the x87's NaN; infinities and zeros are those of the C library.
#pragma once

struct FpuSineCosine {
  double sine;
  double cosine;
};

double FpuSine(double x);
double FpuCosine(double x);
FpuSineCosine FpuSineAndCosine(double x);
double FpuTangent(double x);
double FpuArctangent2(double y, double x);
double FpuTwoToThe(double x);   // 2^x
double FpuLogarithm(double x);  // natural
// y log2(1 + x), rounded once (FYL2XP1).
double FpuBinaryLogarithmOnePlus(double x, double y);
