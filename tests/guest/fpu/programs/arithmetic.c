/* Double arithmetic: sums, products, quotients, polynomials, Newton
   iterations and a running mean and variance. */
#include "fp_program.h"

double Inputs[12] = {1.5,        -2.25,          3.0e10,    7.0e-12,           0.1,      -0.3,
                     123456.789, -9.87654321e-5, 1.0 / 3.0, 2.718281828459045, -1.0e100, 4.0e-100};
double Terms = 400.0;

/* Globals rather than locals: the guest stack is small. */
double Sum, Product, Mean, Squares;
volatile float SingleA, SingleB, SingleResult;

static unsigned HarmonicAndAlternating(unsigned sum) {
  double harmonic = 0, alternating = 0, sign = 1;
  for (double k = 1; k <= Terms; k += 1) {
    harmonic += 1 / k;
    alternating += sign / (2 * k - 1);
    sign = -sign;
  }
  sum = FoldDouble(sum, harmonic);
  return FoldDouble(sum, 4 * alternating);
}

static unsigned Pairwise(unsigned sum) {
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 12; ++j) {
      double a = Inputs[i], b = Inputs[j];
      sum = FoldDouble(sum, a + b);
      sum = FoldDouble(sum, a - b);
      sum = FoldDouble(sum, a * b);
      sum = FoldDouble(sum, a / b);
      sum = FoldDouble(sum, -a * (b - a));
    }
  }
  return sum;
}

/* Horner's scheme for a polynomial with alternating coefficients. */
static double Polynomial(double x) {
  double value = 0;
  for (int c = 9; c >= 0; --c) value = value * x + (c % 2 ? -1.0 : 1.0) / (c + 1);
  return value;
}

/* 1/a by Newton's iteration x <- x (2 - a x), from a rough start. */
static double Reciprocal(double a) {
  double x = 0.5;
  for (int i = 0; i < 12; ++i) x = x * (2 - a * x);
  return x;
}

/* Single precision: each result is rounded to a float by its store. */
static unsigned SinglePrecision(unsigned sum) {
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 12; ++j) {
      double a = Inputs[i], b = Inputs[j];
      SingleA = (float)(a > 1e30 || a < -1e30 || (a < 1e-30 && a > -1e-30) ? 0.75 : a);
      SingleB = (float)(b > 1e30 || b < -1e30 || (b < 1e-30 && b > -1e-30) ? -1.25 : b);
      SingleResult = SingleA + SingleB;
      sum = FoldFloat(sum, SingleResult);
      SingleResult = SingleA * SingleB;
      sum = FoldFloat(sum, SingleResult);
      SingleResult = SingleA / SingleB;
      sum = FoldFloat(sum, SingleResult);
      SingleResult = SingleResult - SingleA;
      sum = FoldFloat(sum, SingleResult);
    }
  }
  return sum;
}

unsigned RunProgram(void) {
  unsigned sum = 0x2545F491u;
  sum = HarmonicAndAlternating(sum);
  sum = Pairwise(sum);
  sum = SinglePrecision(sum);
  for (double x = -2; x <= 2; x += 0.125) sum = FoldDouble(sum, Polynomial(x));
  for (double a = 0.25; a < 3.5; a += 0.3) sum = FoldDouble(sum, Reciprocal(a));

  /* Welford's running mean and variance of a sawtooth sequence. */
  Mean = 0;
  Squares = 0;
  for (int n = 1; n <= 200; ++n) {
    double x = (n * 37 % 101) * 0.01 - 0.5;
    double delta = x - Mean;
    Mean += delta / n;
    Squares += delta * (x - Mean);
  }
  sum = FoldDouble(sum, Mean);
  sum = FoldDouble(sum, Squares / 199);

  Product = 1;
  Sum = 0;
  for (int i = 0; i < 12; ++i) {
    double v = Inputs[i] < 0 ? -Inputs[i] : Inputs[i];
    if (v > 1e-20 && v < 1e20) Product *= v;
    Sum += Inputs[i];
  }
  sum = FoldDouble(sum, Product);
  sum = FoldDouble(sum, Sum);
  return sum;
}
