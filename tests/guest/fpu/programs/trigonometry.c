/* FSQRT, FSIN and FCOS: square roots against Newton's iteration, sines and
   cosines over a full turn, a point rotated step by step, distances. */
#include "fp_program.h"

double Radicands[10] = {2.0, 0.5, 1e-8, 1e8, 3.0, 12345.678, 0.0, 1e300, 7e-200, 0.75};
double Angles = 48;
double PointX, PointY;

/* Square root by Newton's iteration from above, for comparison. */
static double NewtonSqrt(double a) {
  double x = a > 1 ? a : 1;
  for (int i = 0; i < 60; ++i) x = 0.5 * (x + a / x);
  return x;
}

unsigned RunProgram(void) {
  unsigned sum = 0x27D4EB2Fu;
  for (int i = 0; i < 10; ++i) {
    double root = X87Sqrt(Radicands[i]);
    sum = FoldDouble(sum, root);
    sum = FoldDouble(sum, root * root - Radicands[i]);
    if (Radicands[i] > 1e-10 && Radicands[i] < 1e10) sum = FoldDouble(sum, NewtonSqrt(Radicands[i]) - root);
  }
  /* Angles in -3..3: there the processor's sine is accurate too. */
  for (double k = 0; k < Angles; k += 1) {
    double angle = -3 + k * (6 / Angles);
    double s = X87Sin(angle), c = X87Cos(angle);
    sum = FoldTranscendental(sum, s);
    sum = FoldTranscendental(sum, c);
    sum = FoldTranscendental(sum, s * s + c * c);
    sum = FoldDouble(sum, X87Sqrt(angle * angle + 1));
  }
  PointX = 1;
  PointY = 0;
  double s = X87Sin(0.1), c = X87Cos(0.1);
  for (int i = 0; i < 63; ++i) {
    double x = PointX * c - PointY * s;
    PointY = PointX * s + PointY * c;
    PointX = x;
    sum = FoldTranscendental(sum, X87Sqrt(PointX * PointX + PointY * PointY));
  }
  sum = FoldTranscendental(sum, PointX);
  return FoldTranscendental(sum, PointY);
}
