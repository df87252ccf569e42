/* LoadLibraryEx and GetModuleHandleEx over the plain module calls. */
#include "common_calls.h"

#define ERROR_MOD_NOT_FOUND_CODE 126
#define LOAD_WITH_ALTERED_SEARCH_PATH_FLAG 0x00000008
#define GET_MODULE_HANDLE_EX_FLAG_PIN_VALUE 0x1
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT_VALUE 0x2
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS_VALUE 0x4

BOOL WINAPI IsBadReadPtr(const void *p, ULONG_PTR size);

/* A data file would have to be mapped without starting it, which the
   loader does not do: refused rather than started as code. */
static BOOL LoadFlagsAllowed(DWORD flags) {
  if ((flags & ~LOAD_WITH_ALTERED_SEARCH_PATH_FLAG) == 0) return TRUE;
  SetLastError(ERROR_INVALID_PARAMETER_CODE);
  return FALSE;
}

HMODULE WINAPI LoadLibraryExA(LPCSTR name, HANDLE file, DWORD flags) {
  if (file != NULL) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return NULL;
  }
  return LoadFlagsAllowed(flags) ? LoadLibraryA(name) : NULL;
}

HMODULE WINAPI LoadLibraryExW(LPCWSTR name, HANDLE file, DWORD flags) {
  if (file != NULL) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return NULL;
  }
  return LoadFlagsAllowed(flags) ? LoadLibraryW(name) : NULL;
}

/* The image whose allocation holds `address`, when it starts with "MZ". */
static HMODULE ModuleAt(const void *address) {
  RegionInfo region;
  if (VirtualQuery(address, &region, sizeof region) == 0 || region.AllocationBase == NULL) return NULL;
  const BYTE *base = region.AllocationBase;
  if (IsBadReadPtr(base, 2) || base[0] != 'M' || base[1] != 'Z') return NULL;
  return (HMODULE)base;
}

/* A counted handle is taken by loading the module again by its own name. */
static BOOL ModuleHandleEx(DWORD flags, HMODULE module, HMODULE *out) {
  if (out == NULL) {
    SetLastError(ERROR_INVALID_PARAMETER_CODE);
    return FALSE;
  }
  *out = module;
  if (module == NULL) {
    SetLastError(ERROR_MOD_NOT_FOUND_CODE);
    return FALSE;
  }
  if (!(flags & (GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT_VALUE | GET_MODULE_HANDLE_EX_FLAG_PIN_VALUE))) {
    WCHAR path[260];
    GetModuleFileNameW(module, path, 260);
    LoadLibraryW(path);
  }
  return TRUE;
}

BOOL WINAPI GetModuleHandleExW(DWORD flags, LPCWSTR name, HMODULE *out) {
  HMODULE module = (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS_VALUE) ? ModuleAt(name) : GetModuleHandleW(name);
  return ModuleHandleEx(flags, module, out);
}

BOOL WINAPI GetModuleHandleExA(DWORD flags, LPCSTR name, HMODULE *out) {
  HMODULE module = (flags & GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS_VALUE) ? ModuleAt(name) : GetModuleHandleA(name);
  return ModuleHandleEx(flags, module, out);
}
