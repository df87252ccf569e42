/* Comparisons of doubles and floats, among them equal values, signed zeros
   and neighbours one unit in the last place apart; a sort; minimum and
   maximum; comparisons against integers and against zero. */
#include "fp_program.h"

double Values[14] = {0.0, -0.0,  1.0,     -1.0, 1.0000000000000002, 0.9999999999999999, 1e300, -1e300, 1e-300, 3.5,
                     3.5, -2.75, 65536.0, 0.1};
int Integers[6] = {0, 1, -1, 3, 65536, -3};
double Sorted[14];
volatile float SingleA, SingleB;

/* The value if single precision holds it as a normal number, else 1/2. */
static double InFloatRange(double v) {
  double magnitude = v < 0 ? -v : v;
  return v == 0 || (magnitude > 1e-30 && magnitude < 1e30) ? v : 0.5;
}

/* Six relations in six bits. */
static unsigned Relations(double a, double b) {
  return (a < b) | (a <= b) << 1 | (a > b) << 2 | (a >= b) << 3 | (a == b) << 4 | (a != b) << 5;
}

static void InsertionSort(void) {
  for (int i = 0; i < 14; ++i) Sorted[i] = Values[i];
  for (int i = 1; i < 14; ++i) {
    double key = Sorted[i];
    int j = i - 1;
    while (j >= 0 && Sorted[j] > key) {
      Sorted[j + 1] = Sorted[j];
      --j;
    }
    Sorted[j + 1] = key;
  }
}

unsigned RunProgram(void) {
  unsigned sum = 0x9E3779B9u;
  for (int i = 0; i < 14; ++i)
    for (int j = 0; j < 14; ++j) sum = Mix(sum, Relations(Values[i], Values[j]));

  /* Narrowed to single precision, neighbours become equal. */
  for (int i = 0; i < 14; ++i) {
    for (int j = 0; j < 14; ++j) {
      SingleA = (float)InFloatRange(Values[i]);
      SingleB = (float)InFloatRange(Values[j]);
      float a = SingleA, b = SingleB;
      sum = Mix(sum, (a < b) | (a == b) << 1 | (a > b) << 2);
    }
  }

  for (int i = 0; i < 14; ++i)
    for (int k = 0; k < 6; ++k)
      sum = Mix(sum, (Values[i] < Integers[k]) | (Values[i] == Integers[k]) << 1 | (Integers[k] > Values[i]) << 2);

  for (int i = 0; i < 14; ++i)
    sum = Mix(sum, (Values[i] > 0) | (Values[i] < 0) << 1 | (Values[i] == 0) << 2 | (Values[i] >= 0) << 3);

  InsertionSort();
  for (int i = 0; i < 14; ++i) sum = FoldDouble(sum, Sorted[i]);

  double low = Values[0], high = Values[0];
  for (int i = 1; i < 14; ++i) {
    low = Values[i] < low ? Values[i] : low;
    high = Values[i] > high ? Values[i] : high;
  }
  sum = FoldDouble(sum, low);
  return FoldDouble(sum, high);
}
