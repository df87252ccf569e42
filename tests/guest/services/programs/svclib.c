/* svclib.dll: a DLL for modules.exe to load, look into and free. */
int __stdcall Triple(int value) { return 3 * value; }

const char *__cdecl Greeting(void) { return "hello from svclib"; }
