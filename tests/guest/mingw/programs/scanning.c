/* Numbers read from text: sscanf with the common conversions, strtol in
   its bases with the end pointer, strtod and atof, printed back. */
#include <stdio.h>
#include <stdlib.h>

int main(void) {
  int a = 0, b = 0, count = 0;
  unsigned hex = 0;
  double x = 0;
  char word[16] = "";
  int fields = sscanf("  17 -4 ff 2.5e3 apples", "%d %d %x %lf %15s%n", &a, &b, &hex, &x, word, &count);
  printf("%d fields: %d %d %u %g %s, %d characters\n", fields, a, b, hex, x, word, count);

  const char* texts[] = {"0x1F", "0755", "-123abc", "  +42", "zzz", "2147483647"};
  for (unsigned i = 0; i < sizeof texts / sizeof texts[0]; ++i) {
    char* end;
    long value = strtol(texts[i], &end, 0);
    printf("strtol(\"%s\") = %ld, %d used\n", texts[i], value, (int)(end - texts[i]));
  }
  printf("base 2: %lu, base 36: %ld\n", strtoul("1011", NULL, 2), strtol("zz", NULL, 36));

  const char* reals[] = {"3.14159", "-0.5e-3", "1e10", "6.02214076e23", "  12.5kg", ".75", "1e-300"};
  for (unsigned i = 0; i < sizeof reals / sizeof reals[0]; ++i) {
    char* end;
    double value = strtod(reals[i], &end);
    printf("strtod(\"%s\") = %.10g, rest \"%s\"\n", reals[i], value, end);
  }
  printf("atof %.3f, atoi %d\n", atof("2.71828"), atoi("  -99 bottles"));
  return 0;
}
