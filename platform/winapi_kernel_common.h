// The everyday kernel32 calls beyond the first table that the host must
// serve: locale-aware compares and case maps, date and time pictures, the
// time zone, profile (INI) files and file types. platform/winapi.h
// includes it.
#pragma once

// ---- Compares and case maps ---------------------------------------------------

constexpr DWORD NORM_IGNORECASE = 0x00000001;
constexpr DWORD NORM_IGNORENONSPACE = 0x00000002;
constexpr DWORD NORM_IGNORESYMBOLS = 0x00000004;
constexpr DWORD LINGUISTIC_IGNORECASE = 0x00000010;
constexpr DWORD LINGUISTIC_IGNOREDIACRITIC = 0x00000020;
constexpr DWORD NORM_IGNOREKANATYPE = 0x00010000;
constexpr DWORD NORM_IGNOREWIDTH = 0x00020000;
constexpr DWORD NORM_LINGUISTIC_CASING = 0x08000000;
constexpr DWORD SORT_STRINGSORT = 0x00001000;

constexpr int CSTR_LESS_THAN = 1;
constexpr int CSTR_EQUAL = 2;
constexpr int CSTR_GREATER_THAN = 3;

constexpr DWORD LCMAP_LOWERCASE = 0x00000100;
constexpr DWORD LCMAP_UPPERCASE = 0x00000200;
constexpr DWORD LCMAP_SORTKEY = 0x00000400;

// The word sort of English: letters in alphabetical order whatever their
// case and accents, digits before letters, punctuation before digits; then
// accents, then case (lower first) break ties. Hyphen and apostrophe weigh
// nothing in a word sort and count only when all else is equal; with
// SORT_STRINGSORT they are punctuation like the rest. 0 on failure.
int CompareStringW(LCID locale, DWORD flags, LPCWSTR first, int firstCount, LPCWSTR second, int secondCount);

// LCMAP_LOWERCASE, LCMAP_UPPERCASE or LCMAP_SORTKEY (bytes whose memcmp
// order is CompareStringW's). A count of -1 includes the terminator;
// destinationCount 0 asks for the size.
int LCMapStringW(LCID locale, DWORD flags, LPCWSTR source, int sourceCount, LPWSTR destination, int destinationCount);

// The simple case map of Latin-1, Latin Extended-A, Greek and Cyrillic.
WCHAR UpperCaseWide(WCHAR c);
WCHAR LowerCaseWide(WCHAR c);

// ---- Dates and times as text --------------------------------------------------

constexpr DWORD DATE_SHORTDATE = 0x00000001;
constexpr DWORD DATE_LONGDATE = 0x00000002;
constexpr DWORD DATE_YEARMONTH = 0x00000008;
constexpr DWORD TIME_NOMINUTESORSECONDS = 0x00000001;
constexpr DWORD TIME_NOSECONDS = 0x00000002;
constexpr DWORD TIME_NOTIMEMARKER = 0x00000004;
constexpr DWORD TIME_FORCE24HOURFORMAT = 0x00000008;

// The user locale's pictures unless `format` gives one; a null date or time
// is the local time now. Counts include the terminator; count 0 asks.
int GetDateFormatW(LCID locale, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR out, int count);
int GetTimeFormatW(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR out, int count);

// ---- The time zone --------------------------------------------------------------

struct TIME_ZONE_INFORMATION {
  LONG Bias;  // minutes: UTC = local time + Bias
  WCHAR StandardName[32];
  SYSTEMTIME StandardDate;  // wYear 0: the wDay-th (5: last) wDayOfWeek of wMonth
  LONG StandardBias;
  WCHAR DaylightName[32];
  SYSTEMTIME DaylightDate;
  LONG DaylightBias;
};
static_assert(sizeof(TIME_ZONE_INFORMATION) == 172);
static_assert(offsetof(TIME_ZONE_INFORMATION, StandardDate) == 68);
static_assert(offsetof(TIME_ZONE_INFORMATION, DaylightName) == 88);
static_assert(offsetof(TIME_ZONE_INFORMATION, DaylightBias) == 168);

constexpr DWORD TIME_ZONE_ID_UNKNOWN = 0;
constexpr DWORD TIME_ZONE_ID_STANDARD = 1;
constexpr DWORD TIME_ZONE_ID_DAYLIGHT = 2;
constexpr DWORD TIME_ZONE_ID_INVALID = 0xFFFFFFFF;

// The zone of GetLocalTime (the host's TZ, UTC when unset), with the
// changes of the virtual clock's current year.
DWORD GetTimeZoneInformation(TIME_ZONE_INFORMATION* zone);

// ---- Profile files --------------------------------------------------------------

// A file name without a folder is kept in ProfileFolder(); any other name
// is a CE path. Sections and keys match without regard to case. A file is
// rewritten whole into a new file that is then renamed over the old one,
// so a crash leaves the old file or the new, never half of one.
DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR out, DWORD size,
                               LPCWSTR fileName);
BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName);
DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR out, DWORD size, LPCWSTR fileName);
BOOL WritePrivateProfileSectionW(LPCWSTR section, LPCWSTR lines, LPCWSTR fileName);

// ---- Handles ----------------------------------------------------------------------

constexpr DWORD FILE_TYPE_UNKNOWN = 0;
constexpr DWORD FILE_TYPE_DISK = 1;
constexpr DWORD FILE_TYPE_CHAR = 2;
constexpr DWORD FILE_TYPE_PIPE = 3;

// What the host's file behind a file or standard handle is.
DWORD GetFileType(HANDLE file);

// ---- Disks and folders ------------------------------------------------------------

constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_FIXED = 3;

// The file system holding a CE path (null: the current directory), as the
// host's statvfs reports it; the path must name a folder or file that exists.
BOOL GetDiskFreeSpaceExW(LPCWSTR path, uint64_t* freeToCaller, uint64_t* total, uint64_t* free);
// In 512-byte sectors of clusters of the file system's block size, the
// counts capped at 0xFFFFFFFF.
BOOL GetDiskFreeSpaceW(LPCWSTR root, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector, LPDWORD freeClusters,
                       LPDWORD totalClusters);
// DRIVE_FIXED for a folder that exists (null: the current one), else
// DRIVE_NO_ROOT_DIR: CE has one tree and no drive letters.
UINT GetDriveTypeW(LPCWSTR root);

// The per-user Windows folder, where profile files named without a folder
// live (ProfileFolder(), as a CE path), as Windows gives each user of a
// shared machine a private one; never \Windows, which holds the stub DLLs.
// The length without the terminator, or the size needed with it.
UINT GetWindowsDirectoryW(LPWSTR out, UINT size);

constexpr DWORD DUPLICATE_CLOSE_SOURCE = 0x00000001;
constexpr DWORD DUPLICATE_SAME_ACCESS = 0x00000002;

// Within this process only: a file handle gets a handle of its own to the
// same open file (a duplicate descriptor, sharing its position), and the
// process pseudo handle stays itself. The thread pseudo handle is refused:
// no other thread could use it.
BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, HANDLE* target, DWORD access,
                     BOOL inherit, DWORD options);

// ---- Numbers as text ----------------------------------------------------------------

struct NUMBERFMTW {
  UINT NumDigits;
  UINT LeadingZero;
  UINT Grouping;  // 3: groups of three; 32: three, then twos; 30: three, then no more
  LPWSTR lpDecimalSep;
  LPWSTR lpThousandSep;
  UINT NegativeOrder;  // 0 (1.1), 1 -1.1, 2 - 1.1, 3 1.1-, 4 1.1 -
};
static_assert(sizeof(NUMBERFMTW) == 24);

// `value` is digits with an optional leading '-' and one '.'; rounded half
// away from zero to the format's digits (the user locale's when null).
int GetNumberFormatW(LCID locale, DWORD flags, LPCWSTR value, const NUMBERFMTW* format, LPWSTR out, int count);
