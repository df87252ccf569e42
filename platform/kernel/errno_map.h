// Host errno values as the Windows last-error codes a guest expects.
#pragma once

#include "platform/winapi.h"

DWORD ErrorFromErrno(int error);
