/* CloseHandle for every kind of handle: the one thread's events and
   semaphores are the guest's own, so they are given back here; every other
   handle (files, the pseudo handles) is the host's. */
#include "kernel_more.h"

BOOL WINAPI CloseHandle(HANDLE handle) {
  if (CloseEvent(handle) || CloseSemaphore(handle)) return TRUE;
  return TarnCloseHandle(handle);
}
