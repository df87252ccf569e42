/* What msvcrt does with files that the C library of this host does
   differently: text mode (\r\n on disk, \n in the program, Ctrl-Z the end),
   rename that never replaces, and its errno values and texts. */
#include <errno.h>
#include <stdio.h>
#include <string.h>

static void Show(const char* what, int result) {
  printf("%s: %d, errno %d (%s)\n", what, result, result == 0 ? 0 : errno, result == 0 ? "-" : strerror(errno));
}

int main(void) {
  FILE* raw = fopen("mixed.txt", "wb");
  fputs(
      "one\r\ntwo\nthree\r\n\x1A"
      "after the end\r\n",
      raw);
  fclose(raw);
  FILE* text = fopen("mixed.txt", "r");
  char line[32];
  while (fgets(line, sizeof line, text) != NULL)
    printf("[%.*s] %d bytes\n", (int)strcspn(line, "\n"), line, (int)strlen(line));
  fclose(text);
  FILE* binary = fopen("mixed.txt", "rb");
  int bytes = 0;
  while (fgetc(binary) != EOF) ++bytes;
  fclose(binary);
  printf("binary: %d bytes\n", bytes);

  fclose(fopen("other.txt", "w"));
  Show("rename onto a file that exists", rename("mixed.txt", "other.txt"));
  Show("rename to a new name", rename("mixed.txt", "moved.txt"));
  Show("rename a missing file", rename("mixed.txt", "again.txt"));
  Show("remove", remove("moved.txt"));
  Show("remove it again", remove("moved.txt"));
  printf("open a removed file: %s, errno %d\n", fopen("moved.txt", "r") == NULL ? "fails" : "opens", errno);
  return 0;
}
