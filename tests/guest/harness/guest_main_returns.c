/* The same WinMain, returning to its caller instead of ending the process. */
#define TARN_GUEST_RETURNS
#include "guest_main.c"
