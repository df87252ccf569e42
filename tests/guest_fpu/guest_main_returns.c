/* The same WinMain, returning to its caller instead of ending the process. */
#define FP_GUEST_RETURNS
#include "guest_main.c"
