/* Files written and read back through stdio: formatted and raw writes,
   append, line reads, positions, ungetc, binary blocks and the end of the
   file. */
#include <stdio.h>
#include <string.h>

int main(void) {
  FILE* out = fopen("notes.txt", "w");
  if (out == NULL) return 1;
  fprintf(out, "line %d of %s\n", 1, "notes");
  fputs("second line\n", out);
  fputc('3', out);
  fputc('\n', out);
  fclose(out);

  out = fopen("notes.txt", "a");
  fwrite("appended\n", 1, 9, out);
  fclose(out);

  FILE* in = fopen("notes.txt", "r");
  char line[64];
  int number = 0;
  while (fgets(line, sizeof line, in) != NULL) printf("%d: %s", ++number, line);
  printf("at the end: %s\n", feof(in) ? "yes" : "no");
  rewind(in);
  fgets(line, sizeof line, in);
  long second = ftell(in);
  int c = fgetc(in);
  ungetc(c, in);
  fgets(line, sizeof line, in);
  printf("second line starts with '%c': %s", c, line);
  fseek(in, second, SEEK_SET);
  fgets(line, sizeof line, in);
  printf("again: %s", line);
  fclose(in);

  FILE* data = fopen("block.bin", "wb+");
  unsigned values[16];
  for (unsigned i = 0; i < 16; ++i) values[i] = i * i * 2654435761u;
  fwrite(values, sizeof values[0], 16, data);
  fseek(data, 4 * sizeof values[0], SEEK_SET);
  unsigned back[4] = {0};
  size_t got = fread(back, sizeof back[0], 4, data);
  printf("read %u values, %s, file of %ld bytes\n", (unsigned)got,
         memcmp(back, values + 4, sizeof back) == 0 ? "the same" : "different",
         (fseek(data, 0, SEEK_END), ftell(data)));
  fclose(data);
  printf("missing file: %s\n", fopen("no such file.txt", "r") == NULL ? "not opened" : "opened");
  return 0;
}
