// The process's end as the rooms above the kernel see it.
#pragma once

// What TerminateProcess runs first, before it closes the files: the start-up
// code sets the device's end-of-run screenshot here, so the kernel ends the
// process without knowing the screen. Null runs nothing.
void SetProcessEndHook(void (*hook)());
