/* An ordinary C program: the heap, sorting, doubles compared and selected
   (FCOMI and FCMOV at i686), formatting into a buffer. It shows the result
   and exits with a checksum of what it computed. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

static int CompareInts(const void* a, const void* b) {
  const int x = *(const int*)a, y = *(const int*)b;
  return (x > y) - (x < y);
}

static double Largest(const double* values, int count) {
  double best = values[0];
  for (int i = 1; i < count; ++i) best = values[i] > best ? values[i] : best;
  return best;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)instance;
  (void)previous;
  (void)commandLine;
  (void)show;
  enum { Count = 64 };
  int* numbers = malloc(Count * sizeof *numbers);
  double* halves = calloc(Count, sizeof *halves);
  if (numbers == NULL || halves == NULL) return 1;
  unsigned seed = 12345;
  for (int i = 0; i < Count; ++i) {
    seed = seed * 1103515245u + 12345u;
    numbers[i] = (int)(seed >> 16) % 1000;
    halves[i] = numbers[i] / 2.0;
  }
  qsort(numbers, Count, sizeof *numbers, CompareInts);
  char text[128];
  snprintf(text, sizeof text, "smallest %d, largest %d, largest half %.1f", numbers[0], numbers[Count - 1],
           Largest(halves, Count));
  MessageBoxA(NULL, text, "Numbers", MB_OK);
  unsigned sum = (unsigned)strlen(text);
  for (int i = 0; i < Count; ++i) sum = sum * 31 + (unsigned)numbers[i];
  free(numbers);
  free(halves);
  return (int)(sum % 200) + 10;
}
