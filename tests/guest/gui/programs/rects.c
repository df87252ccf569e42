/* rects.exe: user32's rectangle arithmetic on a table of cases, one line each. */
#include <stdio.h>
#include <windows.h>

typedef struct {
  const char *name;
  RECT a, b;
} Case;

static const Case Cases[] = {
    {"overlap", {0, 0, 10, 10}, {5, 5, 20, 20}},    {"apart", {0, 0, 10, 10}, {20, 20, 30, 30}},
    {"touching", {0, 0, 10, 10}, {10, 0, 20, 10}},  {"empty b", {0, 0, 10, 10}, {5, 5, 5, 9}},
    {"top strip", {0, 0, 10, 10}, {-5, -5, 15, 4}}, {"left strip", {0, 0, 10, 10}, {-1, -1, 3, 11}},
    {"middle", {0, 0, 10, 10}, {2, 2, 8, 8}},       {"all", {0, 0, 10, 10}, {0, 0, 10, 10}},
};

static void Print(const char *what, BOOL result, const RECT *r) {
  printf(" %s %d (%ld,%ld,%ld,%ld)", what, result, r->left, r->top, r->right, r->bottom);
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
  (void)instance, (void)previous, (void)commandLine, (void)show;
  for (unsigned i = 0; i < sizeof Cases / sizeof Cases[0]; ++i) {
    const Case *c = &Cases[i];
    RECT r = {99, 99, 99, 99};
    printf("%s:", c->name);
    Print("and", IntersectRect(&r, &c->a, &c->b), &r);
    Print("or", UnionRect(&r, &c->a, &c->b), &r);
    Print("minus", SubtractRect(&r, &c->a, &c->b), &r);
    printf(" equal %d\n", EqualRect(&c->a, &c->b));
  }
  RECT r = {1, 2, 3, 4}, copy;
  printf("copy %d", CopyRect(&copy, &r));
  printf(" empty %d", IsRectEmpty(&copy));
  printf(" cleared %d", SetRectEmpty(&copy));
  printf(" empty %d null %d\n", IsRectEmpty(&copy), IsRectEmpty(NULL));
  return 0;
}
