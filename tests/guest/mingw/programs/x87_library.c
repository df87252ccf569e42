/* The corners of MinGW's math library that reach for the rarer x87
   instructions: log1p (FYL2XP1), remainder and remquo (FPREM1), logb
   (FXTRACT), and the floating-point environment (FNSTENV, FLDENV). */
#include <fenv.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

static double Number(const char* text) { return atof(text); }

int main(void) {
  const char* xs[] = {"1e-10", "0.001", "-0.25", "0.5", "3"};
  for (unsigned i = 0; i < sizeof xs / sizeof xs[0]; ++i) {
    const double x = Number(xs[i]);
    printf("log1p(%g) = %.15g logb = %g\n", x, log1p(x), logb(x));
  }
  const char* pairs[][2] = {{"7", "2"}, {"5", "2"}, {"-11.5", "3"}, {"1e10", "3"}};
  for (unsigned i = 0; i < sizeof pairs / sizeof pairs[0]; ++i) {
    const double a = Number(pairs[i][0]), b = Number(pairs[i][1]);
    int quotient = 0;
    const double rest = remquo(a, b, &quotient);
    printf("remainder(%g, %g) = %g remquo %g low bits %d\n", a, b, remainder(a, b), rest, quotient & 7);
  }

  fenv_t saved;
  fegetenv(&saved);
  fesetround(FE_DOWNWARD);
  printf("rint(2.5) downward %g, round mode %s\n", rint(Number("2.5")), fegetround() == FE_DOWNWARD ? "down" : "?");
  fesetround(FE_UPWARD);
  printf("rint(2.25) upward %g\n", rint(Number("2.25")));
  fesetenv(&saved);
  printf("rint(2.5) restored %g, round mode %s\n", rint(Number("2.5")), fegetround() == FE_TONEAREST ? "nearest" : "?");
  return 0;
}
