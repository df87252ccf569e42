/* The Mandelbrot set on a 40 x 24 grid: escape counts and the last z of
   every point. */
#include "fp_program.h"

double Left = -2.2, Top = 1.2, Step = 0.1;
int MaxIterations = 200;
unsigned char Counts[24][40];

unsigned RunProgram(void) {
  unsigned sum = 0xC2B2AE35u;
  for (int row = 0; row < 24; ++row) {
    double ci = Top - row * Step;
    for (int column = 0; column < 40; ++column) {
      double cr = Left + column * Step * 0.75;
      double zr = 0, zi = 0;
      int n = 0;
      while (n < MaxIterations && zr * zr + zi * zi <= 4.0) {
        double next = zr * zr - zi * zi + cr;
        zi = 2 * zr * zi + ci;
        zr = next;
        ++n;
      }
      Counts[row][column] = (unsigned char)n;
      sum = Mix(sum, (unsigned)n);
      sum = FoldDouble(sum, zr);
      sum = FoldDouble(sum, zi);
    }
  }
  return sum;
}
