/* msvcrt's own scanf family, as programs built against it get it: the
   common conversions, widths, suppressed fields, scan sets, %n, and
   fscanf reading a file back field by field. */
#include <stdio.h>

int main(void) {
  int a = 0, b = 0, c = 0, used = 0;
  unsigned hex = 0;
  long long big = 0;
  double x = 0;
  float y = 0;
  char word[16] = "", rest[16] = "";
  int fields = sscanf("  17 -0x1F 0755 ff 2.5e3 1.25 apples/pears", "%d %i %i %x %lf %f %15[a-z]/%15s%n", &a, &b, &c,
                      &hex, &x, &y, word, rest, &used);
  printf("%d fields: %d %d %d %u %.1f %.2f %s %s, %d characters\n", fields, a, b, c, hex, x, y, word, rest, used);
  fields = sscanf("123456789012 42abc", "%I64d %*d%3c", &big, word);
  word[3] = 0;
  printf("%d fields: %I64d [%s]\n", fields, big, word);
  fields = sscanf("2024-12-25", "%4d-%2d-%2d", &a, &b, &c);
  printf("%d fields: %d/%d/%d\n", fields, c, b, a);
  printf("no match: %d, empty input: %d\n", sscanf("abc", "%d", &a), sscanf("", "%d", &a));

  FILE* file = fopen("table.txt", "w");
  fprintf(file, "alpha 1 0.5\nbeta 2 1.5\ngamma 3 2.5\n");
  fclose(file);
  file = fopen("table.txt", "r");
  char name[16];
  int number;
  double value, sum = 0;
  while (fscanf(file, "%15s %d %lf", name, &number, &value) == 3) {
    printf("%s=%d ", name, number);
    sum += value;
  }
  printf("sum %.1f, at the end %d\n", sum, fscanf(file, "%d", &number));
  fclose(file);
  return 0;
}
