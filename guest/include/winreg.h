/* Our own declarations of the registry calls advapi32.dll exports. */
#ifndef TARN_GUEST_WINREG_H
#define TARN_GUEST_WINREG_H

#include <windows.h>

/* advapi32.dll's own C defines this empty. */
#ifndef WINADVAPI
#define WINADVAPI __declspec(dllimport)
#endif

typedef void *HKEY;
typedef HKEY *PHKEY;
typedef DWORD REGSAM;
typedef BYTE *LPBYTE;
typedef const BYTE *LPCBYTE;

typedef struct {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FILETIME, *PFILETIME;

#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)0x80000000)
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001)
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)0x80000002)
#define HKEY_USERS ((HKEY)(ULONG_PTR)0x80000003)
#define HKEY_CURRENT_CONFIG ((HKEY)(ULONG_PTR)0x80000005)

#define ERROR_MORE_DATA 234
#define ERROR_NO_MORE_ITEMS 259

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_MULTI_SZ 7
#define REG_QWORD 11

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F
#define MAXIMUM_ALLOWED 0x02000000

#define REG_OPTION_NON_VOLATILE 0
#define REG_OPTION_VOLATILE 1
#define REG_CREATED_NEW_KEY 1
#define REG_OPENED_EXISTING_KEY 2

WINADVAPI LONG WINAPI RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD options, REGSAM access, PHKEY result);
WINADVAPI LONG WINAPI RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
WINADVAPI LONG WINAPI RegOpenKeyW(HKEY key, LPCWSTR subKey, PHKEY result);
WINADVAPI LONG WINAPI RegOpenKeyA(HKEY key, LPCSTR subKey, PHKEY result);
WINADVAPI LONG WINAPI RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options,
                                      REGSAM access, void *security, PHKEY result, LPDWORD disposition);
WINADVAPI LONG WINAPI RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options,
                                      REGSAM access, void *security, PHKEY result, LPDWORD disposition);
WINADVAPI LONG WINAPI RegCreateKeyW(HKEY key, LPCWSTR subKey, PHKEY result);
WINADVAPI LONG WINAPI RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result);
WINADVAPI LONG WINAPI RegCloseKey(HKEY key);
WINADVAPI LONG WINAPI RegFlushKey(HKEY key);
WINADVAPI LONG WINAPI RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                                       LPDWORD size);
WINADVAPI LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                                       LPDWORD size);
WINADVAPI LONG WINAPI RegQueryValueW(HKEY key, LPCWSTR subKey, LPWSTR data, LONG *size);
WINADVAPI LONG WINAPI RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR data, LONG *size);
WINADVAPI LONG WINAPI RegSetValueExW(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, LPCBYTE data, DWORD size);
WINADVAPI LONG WINAPI RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type, LPCBYTE data, DWORD size);
WINADVAPI LONG WINAPI RegSetValueW(HKEY key, LPCWSTR subKey, DWORD type, LPCWSTR data, DWORD size);
WINADVAPI LONG WINAPI RegSetValueA(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD size);
WINADVAPI LONG WINAPI RegDeleteValueW(HKEY key, LPCWSTR name);
WINADVAPI LONG WINAPI RegDeleteValueA(HKEY key, LPCSTR name);
WINADVAPI LONG WINAPI RegDeleteKeyW(HKEY key, LPCWSTR subKey);
WINADVAPI LONG WINAPI RegDeleteKeyA(HKEY key, LPCSTR subKey);
WINADVAPI LONG WINAPI RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved,
                                    LPWSTR keyClass, LPDWORD classLength, PFILETIME lastWrite);
WINADVAPI LONG WINAPI RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD reserved,
                                    LPSTR keyClass, LPDWORD classLength, PFILETIME lastWrite);
WINADVAPI LONG WINAPI RegEnumKeyW(HKEY key, DWORD index, LPWSTR name, DWORD nameLength);
WINADVAPI LONG WINAPI RegEnumKeyA(HKEY key, DWORD index, LPSTR name, DWORD nameLength);
WINADVAPI LONG WINAPI RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD nameLength, LPDWORD reserved,
                                    LPDWORD type, LPBYTE data, LPDWORD size);
WINADVAPI LONG WINAPI RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameLength, LPDWORD reserved,
                                    LPDWORD type, LPBYTE data, LPDWORD size);
WINADVAPI LONG WINAPI RegQueryInfoKeyW(HKEY key, LPWSTR keyClass, LPDWORD classLength, LPDWORD reserved,
                                       LPDWORD subKeys, LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values,
                                       LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                                       LPDWORD securityDescriptorSize, PFILETIME lastWrite);
WINADVAPI LONG WINAPI RegQueryInfoKeyA(HKEY key, LPSTR keyClass, LPDWORD classLength, LPDWORD reserved, LPDWORD subKeys,
                                       LPDWORD maxSubKeyLength, LPDWORD maxClassLength, LPDWORD values,
                                       LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                                       LPDWORD securityDescriptorSize, PFILETIME lastWrite);

WINADVAPI BOOL WINAPI GetUserNameW(LPWSTR buffer, LPDWORD size);

#endif
