// The Windows CE API as the rest of Tarn sees it: Windows names, argument
// orders, return values and last-error codes. The platform layer behind it is
// our own implementation on Linux; nothing here comes from a Windows SDK.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

// A guest address is the host address of the same byte: only a 32-bit host
// process can hold that promise.
static_assert(sizeof(void*) == 4, "Tarn must be built as a 32-bit program (-m32)");

#define WINAPI

using BOOL = int32_t;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using UINT = uint32_t;
using INT = int32_t;
using SIZE_T = uint32_t;
using WCHAR = char16_t;  // UTF-16 as on CE; wchar_t is 4 bytes on Linux
using CHAR = char;
using LPVOID = void*;
using LPCVOID = const void*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;
using LPDWORD = DWORD*;
using PLONG = LONG*;
using LPBOOL = BOOL*;
using HANDLE = void*;
using HINSTANCE = void*;
using HMODULE = void*;
using HWND = void*;
using WPARAM = uint32_t;
using LPARAM = int32_t;
using LRESULT = int32_t;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;
constexpr uint32_t MAX_PATH = 260;

// ---- Last error -------------------------------------------------------------

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_WRITE_PROTECT = 19;
constexpr DWORD ERROR_GEN_FAILURE = 31;
constexpr DWORD ERROR_HANDLE_EOF = 38;
constexpr DWORD ERROR_NOT_SUPPORTED = 50;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_BAD_LENGTH = 24;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_DISK_FULL = 112;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_INVALID_NAME = 123;
constexpr DWORD ERROR_NEGATIVE_SEEK = 131;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_NO_MORE_ITEMS = 259;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
constexpr DWORD ERROR_INVALID_ADDRESS = 487;
constexpr DWORD ERROR_NOACCESS = 998;
constexpr DWORD ERROR_INVALID_FLAGS = 1004;
constexpr DWORD ERROR_NO_UNICODE_TRANSLATION = 1113;
constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;
constexpr DWORD ERROR_RESOURCE_LANG_NOT_FOUND = 1815;

DWORD GetLastError();
void SetLastError(DWORD error);

// ---- Virtual memory ---------------------------------------------------------

constexpr DWORD MEM_COMMIT = 0x00001000;
constexpr DWORD MEM_RESERVE = 0x00002000;
constexpr DWORD MEM_DECOMMIT = 0x00004000;
constexpr DWORD MEM_RELEASE = 0x00008000;

constexpr DWORD PAGE_NOACCESS = 0x01;
constexpr DWORD PAGE_READONLY = 0x02;
constexpr DWORD PAGE_READWRITE = 0x04;
constexpr DWORD PAGE_EXECUTE = 0x10;
constexpr DWORD PAGE_EXECUTE_READ = 0x20;
constexpr DWORD PAGE_EXECUTE_READWRITE = 0x40;

// Committed memory is zero-filled. With an address, the region is placed
// exactly there or the call fails (null, last error ERROR_INVALID_ADDRESS).
LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect);
BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType);

constexpr DWORD MEM_FREE = 0x00010000;
constexpr DWORD MEM_PRIVATE = 0x00020000;

struct MEMORY_BASIC_INFORMATION {
  LPVOID BaseAddress;
  LPVOID AllocationBase;
  DWORD AllocationProtect;
  SIZE_T RegionSize;
  DWORD State;  // MEM_COMMIT, MEM_RESERVE or MEM_FREE
  DWORD Protect;
  DWORD Type;  // MEM_PRIVATE: images are VirtualAlloc'd regions here too
};
static_assert(sizeof(MEMORY_BASIC_INFORMATION) == 28);

// The run of pages from `address` that share their state and protection,
// within the region VirtualAlloc made (or the free range around it).
SIZE_T VirtualQuery(LPCVOID address, MEMORY_BASIC_INFORMATION* info, SIZE_T length);
// Changes the protection of committed pages of one region; the old one is
// that of the first page.
BOOL VirtualProtect(LPVOID address, SIZE_T size, DWORD newProtect, LPDWORD oldProtect);

// ---- Heaps -----------------------------------------------------------------

using HLOCAL = HANDLE;

constexpr DWORD HEAP_NO_SERIALIZE = 0x00000001;
constexpr DWORD HEAP_GENERATE_EXCEPTIONS = 0x00000004;
constexpr DWORD HEAP_ZERO_MEMORY = 0x00000008;
constexpr DWORD HEAP_REALLOC_IN_PLACE_ONLY = 0x00000010;

// Blocks live in VirtualAlloc'd memory the guest reads and writes directly
// and are 8-byte aligned; the heap's own records are kept outside them, so
// writing past a block cannot damage the heap. A maximum size of 0 makes a
// growable heap; otherwise the blocks together never take more than the
// maximum. Serialisation and exception flags are accepted and ignored: there
// is one thread and no exceptions cross to the guest.
HANDLE HeapCreate(DWORD options, SIZE_T initialSize, SIZE_T maximumSize);
BOOL HeapDestroy(HANDLE heap);  // the process heap cannot be destroyed
HANDLE GetProcessHeap();
LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes);
LPVOID HeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T bytes);
// (SIZE_T)-1 when `block` is not a live block of `heap`.
SIZE_T HeapSize(HANDLE heap, DWORD flags, LPCVOID block);
// An address that is not a live block of `heap` (never allocated, already
// freed, inside a block, or from another heap) gives FALSE with
// ERROR_INVALID_PARAMETER and changes nothing; a null block gives TRUE.
BOOL HeapFree(HANDLE heap, DWORD flags, LPVOID block);

constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_MOVEABLE = 0x0002;
constexpr UINT LMEM_NOCOMPACT = 0x0010;
constexpr UINT LMEM_NODISCARD = 0x0020;
constexpr UINT LMEM_ZEROINIT = 0x0040;
constexpr UINT LMEM_MODIFY = 0x0080;
constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;

// Local memory is fixed memory of the process heap, as on CE: LocalAlloc
// refuses LMEM_MOVEABLE, and LocalReAlloc moves a block only when given it.
HLOCAL LocalAlloc(UINT flags, UINT bytes);
HLOCAL LocalReAlloc(HLOCAL memory, UINT bytes, UINT flags);
HLOCAL LocalFree(HLOCAL memory);  // null on success, `memory` on failure
UINT LocalSize(HLOCAL memory);    // 0 on failure

// ---- Files ------------------------------------------------------------------

#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFF;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;

constexpr DWORD FILE_SHARE_READ = 0x00000001;
constexpr DWORD FILE_SHARE_WRITE = 0x00000002;

constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;

constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;

constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPVOID securityAttributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPVOID overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPVOID overlapped);
DWORD SetFilePointer(HANDLE file, LONG distanceToMove, PLONG distanceToMoveHigh, DWORD moveMethod);
DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh);
BOOL CloseHandle(HANDLE object);

constexpr DWORD STD_INPUT_HANDLE = static_cast<DWORD>(-10);
constexpr DWORD STD_OUTPUT_HANDLE = static_cast<DWORD>(-11);
constexpr DWORD STD_ERROR_HANDLE = static_cast<DWORD>(-12);

// The host's standard input, output and error as file handles (null when
// the host has no such stream); INVALID_HANDLE_VALUE for any other value.
HANDLE GetStdHandle(DWORD which);

BOOL DeleteFileW(LPCWSTR fileName);
// Never replaces a file that exists: ERROR_ALREADY_EXISTS.
BOOL MoveFileW(LPCWSTR existingName, LPCWSTR newName);

// The names of the plain files in a folder (an empty name: the current
// one), sorted, each terminated, the list ending with an empty name. The
// result is the characters the list takes; it is written only when `count`
// holds them all. 0 with ERROR_PATH_NOT_FOUND when the folder is not there.
DWORD ListFolderFilesW(LPCWSTR folder, LPWSTR buffer, DWORD count);

// ---- Text -------------------------------------------------------------------

constexpr UINT CP_ACP = 0;    // Windows-1252 on this platform
constexpr UINT CP_OEMCP = 1;  // the same code page as CP_ACP here
constexpr UINT CP_UTF8 = 65001;

constexpr DWORD MB_PRECOMPOSED = 0x00000001;
constexpr DWORD MB_COMPOSITE = 0x00000002;
constexpr DWORD MB_USEGLYPHCHARS = 0x00000004;
constexpr DWORD MB_ERR_INVALID_CHARS = 0x00000008;

constexpr DWORD WC_DISCARDNS = 0x00000010;
constexpr DWORD WC_SEPCHARS = 0x00000020;
constexpr DWORD WC_DEFAULTCHAR = 0x00000040;
constexpr DWORD WC_ERR_INVALID_CHARS = 0x00000080;
constexpr DWORD WC_COMPOSITECHECK = 0x00000200;
constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x00000400;

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteCount, LPWSTR wide, int wideCount);
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount, LPSTR multiByte, int multiByteCount,
                        LPCSTR defaultChar, LPBOOL usedDefaultChar);

// The wide printf family, with the Windows meaning of the conversions: %s is
// a wide string and %S an 8-bit one. Writes at most `count` characters; when
// the output does not fit, the result is -1 and the text is not terminated.
int _vsnwprintf(LPWSTR buffer, size_t count, LPCWSTR format, va_list args);
int _snwprintf(LPWSTR buffer, size_t count, LPCWSTR format, ...);

// The formatters of the guest's variadic calls take their arguments from the
// guest's stack. `argumentSlots` is what a Windows x86 va_list is: the
// address of the first 32-bit stack slot after the fixed arguments. Each
// argument takes one slot in order, a 64-bit integer or a double two (low
// word first), and only the slots the format asks for are read. A null
// buffer or format writes nothing and gives -1.

// wsprintf's conversions: %d %i %u %x %X, %c and %s wide, %C, %hc, %S and
// %hs 8-bit (Windows-1252), %lc and %ls wide, %p (eight hex digits), sizes h,
// l (or w) and I64, flags '-', '#' (0x before %x) and '0', width and precision.
// No floating point, %o, %n, '*', '+' or ' ': their letters print as
// themselves and read nothing; a %c of 0 adds no character. At most 1024
// characters with the terminator are stored: longer output is cut to 1023
// characters and terminated. The result counts the characters stored,
// without the terminator.
int wvsprintfW(LPWSTR buffer, LPCWSTR format, const void* argumentSlots);
int wsprintfW(LPWSTR buffer, LPCWSTR format, ...);  // for host callers

// The platform's own 8-bit vsprintf, with the C library's conversions as the
// wide family has them (floats included, %s and %c 8-bit, %S and %C wide,
// which become Windows-1252 or '?'). The output is not bounded, as with
// vsprintf. The result is its length without the terminator.
int PlatformVsprintf(char* buffer, const char* format, const void* argumentSlots);

// _vsnwprintf over a guest's slots: at most `count` characters, -1 and no
// terminator when the text does not fit.
int PlatformVsnwprintf(LPWSTR buffer, size_t count, LPCWSTR format, const void* argumentSlots);

// ---- Locale and character types --------------------------------------------

using LCID = DWORD;
using LANGID = WORD;
using LCTYPE = DWORD;

// The one locale of this platform is English (United States); the two
// default locales name it too.
constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

constexpr LCTYPE LOCALE_NOUSEROVERRIDE = 0x80000000;  // no user overrides exist here
constexpr LCTYPE LOCALE_USE_CP_ACP = 0x40000000;      // only the 8-bit call cares
constexpr LCTYPE LOCALE_RETURN_NUMBER = 0x20000000;   // a DWORD instead of text

constexpr LCTYPE LOCALE_ILANGUAGE = 0x0001;
constexpr LCTYPE LOCALE_SLANGUAGE = 0x0002;
constexpr LCTYPE LOCALE_SABBREVLANGNAME = 0x0003;
constexpr LCTYPE LOCALE_SNATIVELANGNAME = 0x0004;
constexpr LCTYPE LOCALE_ICOUNTRY = 0x0005;
constexpr LCTYPE LOCALE_SCOUNTRY = 0x0006;
constexpr LCTYPE LOCALE_SABBREVCTRYNAME = 0x0007;
constexpr LCTYPE LOCALE_SNATIVECTRYNAME = 0x0008;
constexpr LCTYPE LOCALE_IDEFAULTLANGUAGE = 0x0009;
constexpr LCTYPE LOCALE_IDEFAULTCOUNTRY = 0x000A;
constexpr LCTYPE LOCALE_IDEFAULTCODEPAGE = 0x000B;
constexpr LCTYPE LOCALE_SLIST = 0x000C;
constexpr LCTYPE LOCALE_IMEASURE = 0x000D;
constexpr LCTYPE LOCALE_SDECIMAL = 0x000E;
constexpr LCTYPE LOCALE_STHOUSAND = 0x000F;
constexpr LCTYPE LOCALE_SGROUPING = 0x0010;
constexpr LCTYPE LOCALE_IDIGITS = 0x0011;
constexpr LCTYPE LOCALE_ILZERO = 0x0012;
constexpr LCTYPE LOCALE_SNATIVEDIGITS = 0x0013;
constexpr LCTYPE LOCALE_SCURRENCY = 0x0014;
constexpr LCTYPE LOCALE_SINTLSYMBOL = 0x0015;
constexpr LCTYPE LOCALE_SMONDECIMALSEP = 0x0016;
constexpr LCTYPE LOCALE_SMONTHOUSANDSEP = 0x0017;
constexpr LCTYPE LOCALE_SMONGROUPING = 0x0018;
constexpr LCTYPE LOCALE_ICURRDIGITS = 0x0019;
constexpr LCTYPE LOCALE_IINTLCURRDIGITS = 0x001A;
constexpr LCTYPE LOCALE_ICURRENCY = 0x001B;
constexpr LCTYPE LOCALE_INEGCURR = 0x001C;
constexpr LCTYPE LOCALE_SDATE = 0x001D;
constexpr LCTYPE LOCALE_STIME = 0x001E;
constexpr LCTYPE LOCALE_SSHORTDATE = 0x001F;
constexpr LCTYPE LOCALE_SLONGDATE = 0x0020;
constexpr LCTYPE LOCALE_IDATE = 0x0021;
constexpr LCTYPE LOCALE_ILDATE = 0x0022;
constexpr LCTYPE LOCALE_ITIME = 0x0023;
constexpr LCTYPE LOCALE_ICENTURY = 0x0024;
constexpr LCTYPE LOCALE_ITLZERO = 0x0025;
constexpr LCTYPE LOCALE_IDAYLZERO = 0x0026;
constexpr LCTYPE LOCALE_IMONLZERO = 0x0027;
constexpr LCTYPE LOCALE_S1159 = 0x0028;
constexpr LCTYPE LOCALE_S2359 = 0x0029;
constexpr LCTYPE LOCALE_SDAYNAME1 = 0x002A;  // Monday first
constexpr LCTYPE LOCALE_SDAYNAME2 = 0x002B;
constexpr LCTYPE LOCALE_SDAYNAME3 = 0x002C;
constexpr LCTYPE LOCALE_SDAYNAME4 = 0x002D;
constexpr LCTYPE LOCALE_SDAYNAME5 = 0x002E;
constexpr LCTYPE LOCALE_SDAYNAME6 = 0x002F;
constexpr LCTYPE LOCALE_SDAYNAME7 = 0x0030;
constexpr LCTYPE LOCALE_SABBREVDAYNAME1 = 0x0031;
constexpr LCTYPE LOCALE_SABBREVDAYNAME2 = 0x0032;
constexpr LCTYPE LOCALE_SABBREVDAYNAME3 = 0x0033;
constexpr LCTYPE LOCALE_SABBREVDAYNAME4 = 0x0034;
constexpr LCTYPE LOCALE_SABBREVDAYNAME5 = 0x0035;
constexpr LCTYPE LOCALE_SABBREVDAYNAME6 = 0x0036;
constexpr LCTYPE LOCALE_SABBREVDAYNAME7 = 0x0037;
constexpr LCTYPE LOCALE_SMONTHNAME1 = 0x0038;
constexpr LCTYPE LOCALE_SMONTHNAME2 = 0x0039;
constexpr LCTYPE LOCALE_SMONTHNAME3 = 0x003A;
constexpr LCTYPE LOCALE_SMONTHNAME4 = 0x003B;
constexpr LCTYPE LOCALE_SMONTHNAME5 = 0x003C;
constexpr LCTYPE LOCALE_SMONTHNAME6 = 0x003D;
constexpr LCTYPE LOCALE_SMONTHNAME7 = 0x003E;
constexpr LCTYPE LOCALE_SMONTHNAME8 = 0x003F;
constexpr LCTYPE LOCALE_SMONTHNAME9 = 0x0040;
constexpr LCTYPE LOCALE_SMONTHNAME10 = 0x0041;
constexpr LCTYPE LOCALE_SMONTHNAME11 = 0x0042;
constexpr LCTYPE LOCALE_SMONTHNAME12 = 0x0043;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME1 = 0x0044;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME2 = 0x0045;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME3 = 0x0046;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME4 = 0x0047;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME5 = 0x0048;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME6 = 0x0049;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME7 = 0x004A;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME8 = 0x004B;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME9 = 0x004C;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME10 = 0x004D;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME11 = 0x004E;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME12 = 0x004F;
constexpr LCTYPE LOCALE_SPOSITIVESIGN = 0x0050;
constexpr LCTYPE LOCALE_SNEGATIVESIGN = 0x0051;
constexpr LCTYPE LOCALE_IPOSSIGNPOSN = 0x0052;
constexpr LCTYPE LOCALE_INEGSIGNPOSN = 0x0053;
constexpr LCTYPE LOCALE_IPOSSYMPRECEDES = 0x0054;
constexpr LCTYPE LOCALE_IPOSSEPBYSPACE = 0x0055;
constexpr LCTYPE LOCALE_INEGSYMPRECEDES = 0x0056;
constexpr LCTYPE LOCALE_INEGSEPBYSPACE = 0x0057;
constexpr LCTYPE LOCALE_SISO639LANGNAME = 0x0059;
constexpr LCTYPE LOCALE_SISO3166CTRYNAME = 0x005A;
constexpr LCTYPE LOCALE_SENGLANGUAGE = 0x1001;
constexpr LCTYPE LOCALE_SENGCOUNTRY = 0x1002;
constexpr LCTYPE LOCALE_STIMEFORMAT = 0x1003;
constexpr LCTYPE LOCALE_IDEFAULTANSICODEPAGE = 0x1004;
constexpr LCTYPE LOCALE_ITIMEMARKPOSN = 0x1005;
constexpr LCTYPE LOCALE_ICALENDARTYPE = 0x1009;
constexpr LCTYPE LOCALE_IOPTIONALCALENDAR = 0x100B;
constexpr LCTYPE LOCALE_IFIRSTDAYOFWEEK = 0x100C;
constexpr LCTYPE LOCALE_IFIRSTWEEKOFYEAR = 0x100D;
constexpr LCTYPE LOCALE_SMONTHNAME13 = 0x100E;
constexpr LCTYPE LOCALE_SABBREVMONTHNAME13 = 0x100F;
constexpr LCTYPE LOCALE_INEGNUMBER = 0x1010;
constexpr LCTYPE LOCALE_IDEFAULTMACCODEPAGE = 0x1011;

LCID GetUserDefaultLCID();    // 0x0409
LCID GetSystemDefaultLCID();  // 0x0409
LANGID GetUserDefaultLangID();
LANGID GetSystemDefaultLangID();

// The result counts the terminator. With `count` 0 it is the size needed
// and nothing is written; a buffer too small gives 0 with
// ERROR_INSUFFICIENT_BUFFER and is left untouched. With
// LOCALE_RETURN_NUMBER a numeric item is stored as a DWORD (two WCHARs).
// Another locale: ERROR_INVALID_PARAMETER; an unknown item or flag:
// ERROR_INVALID_FLAGS.
int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int count);

constexpr DWORD CT_CTYPE1 = 0x0001;
constexpr DWORD CT_CTYPE2 = 0x0002;
constexpr DWORD CT_CTYPE3 = 0x0004;

constexpr WORD C1_UPPER = 0x0001;
constexpr WORD C1_LOWER = 0x0002;
constexpr WORD C1_DIGIT = 0x0004;
constexpr WORD C1_SPACE = 0x0008;
constexpr WORD C1_PUNCT = 0x0010;
constexpr WORD C1_CNTRL = 0x0020;
constexpr WORD C1_BLANK = 0x0040;
constexpr WORD C1_XDIGIT = 0x0080;
constexpr WORD C1_ALPHA = 0x0100;
constexpr WORD C1_DEFINED = 0x0200;

constexpr WORD C2_NOTAPPLICABLE = 0;
constexpr WORD C2_LEFTTORIGHT = 1;
constexpr WORD C2_RIGHTTOLEFT = 2;
constexpr WORD C2_EUROPENUMBER = 3;
constexpr WORD C2_EUROPESEPARATOR = 4;
constexpr WORD C2_EUROPETERMINATOR = 5;
constexpr WORD C2_ARABICNUMBER = 6;
constexpr WORD C2_COMMONSEPARATOR = 7;
constexpr WORD C2_BLOCKSEPARATOR = 8;
constexpr WORD C2_SEGMENTSEPARATOR = 9;
constexpr WORD C2_WHITESPACE = 10;
constexpr WORD C2_OTHERNEUTRAL = 11;

constexpr WORD C3_NOTAPPLICABLE = 0x0000;
constexpr WORD C3_NONSPACING = 0x0001;
constexpr WORD C3_DIACRITIC = 0x0002;
constexpr WORD C3_VOWELMARK = 0x0004;
constexpr WORD C3_SYMBOL = 0x0008;
constexpr WORD C3_KATAKANA = 0x0010;
constexpr WORD C3_HIRAGANA = 0x0020;
constexpr WORD C3_HALFWIDTH = 0x0040;
constexpr WORD C3_FULLWIDTH = 0x0080;
constexpr WORD C3_IDEOGRAPH = 0x0100;
constexpr WORD C3_KASHIDA = 0x0200;
constexpr WORD C3_LEXICAL = 0x0400;
constexpr WORD C3_HIGHSURROGATE = 0x0800;
constexpr WORD C3_LOWSURROGATE = 0x1000;
constexpr WORD C3_ALPHA = 0x8000;

// One WORD of `infoType` bits per character of `text`. A negative `length`
// means NUL-terminated, and the terminator is classified too. The locale
// does not change how wide characters are classified.
BOOL GetStringTypeExW(LCID locale, DWORD infoType, LPCWSTR text, int length, WORD* charTypes);

// ---- Time -------------------------------------------------------------------

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;      // 1 = January
  WORD wDayOfWeek;  // 0 = Sunday
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};
static_assert(sizeof(SYSTEMTIME) == 16);
static_assert(offsetof(SYSTEMTIME, wDayOfWeek) == 4 && offsetof(SYSTEMTIME, wDay) == 6);
static_assert(offsetof(SYSTEMTIME, wSecond) == 12 && offsetof(SYSTEMTIME, wMilliseconds) == 14);

constexpr DWORD INFINITE = 0xFFFFFFFF;

// All three read one virtual clock (platform/kernel/virtual_clock.h): it
// starts at TARN_CLOCK or the current time, runs with real time unless
// TARN_CLOCK_FROZEN=1, and jumps when the guest waits. Local time is UTC
// unless the host's TZ variable names a zone, so headless runs do not
// depend on the machine's own zone.
void GetSystemTime(SYSTEMTIME* time);
void GetLocalTime(SYSTEMTIME* time);
DWORD GetTickCount();  // milliseconds since the platform started, wrapping at 2^32

// Moves the virtual clock on at once instead of waiting; INFINITE moves it
// by 0xFFFFFFFF ms and returns, since no event can wake this one thread.
void Sleep(DWORD milliseconds);

// number * numerator / denominator with a 64-bit product, rounded half away
// from zero; -1 when the denominator is 0 or the result does not fit.
int MulDiv(int number, int numerator, int denominator);

// ---- Debug output, message boxes, process -----------------------------------

// Goes to standard error as UTF-8, one write per call.
void OutputDebugStringW(LPCWSTR text);

constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_CANCELTRYCONTINUE = 0x00000006;
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONWARNING = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Headless: prints "[MessageBox] caption: text" on standard error and
// returns at once: the input script's answer when it gave one, else the
// first button of the set (IDOK for MB_OK).
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

HANDLE GetCurrentProcess();  // the pseudo handle 0x42
BOOL TerminateProcess(HANDLE process, UINT exitCode);

// ---- The program ------------------------------------------------------------

// Called by the platform's start-up code with the CE command line: the
// program's arguments joined by blanks, with '\' as path separator.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand);

// ---- Windows and drawing ----------------------------------------------------

// 100-nanosecond intervals since 1601, in two halves.
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};
static_assert(sizeof(FILETIME) == 8);

#include "platform/winapi_gui_types.h"
#include "platform/winapi_user.h"
#include "platform/winapi_gdi.h"
#include "platform/winapi_dialog.h"
#include "platform/winapi_menu.h"
#include "platform/winapi_lists.h"
#include "platform/winapi_registry.h"

// ---- Multimedia timers and the shell ---------------------------------------

#include "platform/winapi_shell.h"

// ---- More of kernel32 ------------------------------------------------------

#include "platform/winapi_kernel.h"

// ---- Rectangles -------------------------------------------------------------

// A null rectangle gives FALSE. Coordinates wrap at 32 bits instead of
// overflowing; the edges are stored as given, never normalised.
BOOL SetRect(RECT* rect, int left, int top, int right, int bottom);
BOOL OffsetRect(RECT* rect, int dx, int dy);
BOOL InflateRect(RECT* rect, int dx, int dy);  // left and right move out by dx, top and bottom by dy
BOOL PtInRect(const RECT* rect, POINT point);  // left <= x < right and top <= y < bottom

// ---- Everyday kernel32 calls: compares, date pictures, zone, profiles -------
#include "platform/winapi_kernel_common.h"
