/* Floating point as programs use it: the math library on the x87, with
   inputs read at run time so that the compiler cannot fold the calls. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

static double Number(const char* text) { return atof(text); }

int main(void) {
  const char* xs[] = {"0.5", "1.0", "2.0", "10.0", "3.25"};
  for (unsigned i = 0; i < sizeof xs / sizeof xs[0]; ++i) {
    double x = Number(xs[i]);
    printf("x=%g sin %.6f cos %.6f tan %.6f exp %.6f log %.6f sqrt %.6f\n", x, sin(x), cos(x), tan(x), exp(x), log(x),
           sqrt(x));
  }
  const double one = Number("1"), half = Number("0.5"), two = Number("2");
  printf("asin %.6f acos %.6f atan %.6f atan2 %.6f\n", asin(half), acos(half), atan(one), atan2(one, -one));
  printf("pow %.6f %.6f fmod %.6f %.6f hypot %.6f\n", pow(two, half), pow(-two, Number("3")),
         fmod(Number("10.5"), Number("3")), fmod(Number("-7.5"), two), hypot(Number("3"), Number("4")));
  printf("floor %.1f ceil %.1f fabs %.2f log10 %.6f\n", floor(Number("-2.5")), ceil(Number("-2.5")),
         fabs(Number("-7.25")), log10(Number("12345")));
  double whole;
  double part = modf(Number("3.75"), &whole);
  int exponent;
  double mantissa = frexp(Number("48"), &exponent);
  printf("modf %.2f %.2f frexp %.3f %d ldexp %.1f\n", whole, part, mantissa, exponent, ldexp(Number("0.75"), 4));
  printf("sqrt(-1) is %s, log(0) is %s\n", isnan(sqrt(-one)) ? "nan" : "a number",
         isinf(log(one - one)) ? "-inf" : "finite");
  return 0;
}
