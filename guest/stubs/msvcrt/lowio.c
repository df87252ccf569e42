/* msvcrt's low-level files: small numbers over kernel32 file handles, with
   text mode (\n written as \r\n, \r\n read as \n, Ctrl-Z the end of the
   file). 0, 1 and 2 are the host's standard input, output and error, taken
   on first use; their lines end in \n on the host, so they start in binary
   mode. remove and rename work on names, with msvcrt's errno values. */
#include "crt_internal.h"

#define MAX_FILES 64
#define FOPEN 0x01
#define FEOFLAG 0x02
#define FAPPEND 0x20
#define FTEXT 0x80
#define NO_PENDING (-1)

typedef struct {
  HANDLE handle;
  unsigned char flags;
  int pending; /* a byte read ahead past a \r in text mode, or NO_PENDING */
} LowFile;

static LowFile Files[MAX_FILES];

int _fmode = _O_TEXT;

/* Win32 error codes to errno, as msvcrt maps the common ones. */
/* clang-format off */
static const struct { DWORD error; int errnoValue; } ErrnoOfError[] = {
    /* ERROR_FILE_NOT_FOUND     */ {2, ENOENT},
    /* ERROR_PATH_NOT_FOUND     */ {3, ENOENT},
    /* ERROR_TOO_MANY_OPEN_FILES*/ {4, EMFILE},
    /* ERROR_ACCESS_DENIED      */ {5, EACCES},
    /* ERROR_INVALID_HANDLE     */ {6, EBADF},
    /* ERROR_NOT_ENOUGH_MEMORY  */ {8, ENOMEM},
    /* ERROR_FILE_EXISTS        */ {80, EEXIST},
    /* ERROR_DISK_FULL          */ {112, ENOSPC},
    /* ERROR_NEGATIVE_SEEK      */ {131, EINVAL},
    /* ERROR_ALREADY_EXISTS     */ {183, EEXIST},
};
/* clang-format on */

void SetErrnoFromWin32(DWORD error) {
  for (unsigned i = 0; i < sizeof ErrnoOfError / sizeof ErrnoOfError[0]; ++i) {
    if (ErrnoOfError[i].error == error) {
      errno = ErrnoOfError[i].errnoValue;
      return;
    }
  }
  errno = EINVAL;
}

static LowFile *Lookup(int fd) {
  if (fd < 0 || fd >= MAX_FILES) return NULL;
  LowFile *file = &Files[fd];
  if (!(file->flags & FOPEN) && fd <= 2) {
    static const DWORD Which[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    HANDLE handle = GetStdHandle(Which[fd]);
    if (handle != NULL && handle != INVALID_HANDLE_VALUE) {
      file->handle = handle;
      file->flags = FOPEN;
      file->pending = NO_PENDING;
    }
  }
  return (file->flags & FOPEN) ? file : NULL;
}

static LowFile *Open(int fd) {
  LowFile *file = Lookup(fd);
  if (file == NULL) errno = EBADF;
  return file;
}

int _open(const char *path, int flags, ...) {
  DWORD access = (flags & _O_RDWR) ? GENERIC_READ | GENERIC_WRITE : (flags & _O_WRONLY) ? GENERIC_WRITE : GENERIC_READ;
  DWORD disposition = OPEN_EXISTING;
  if ((flags & (_O_CREAT | _O_EXCL)) == (_O_CREAT | _O_EXCL)) {
    disposition = CREATE_NEW;
  } else if ((flags & (_O_CREAT | _O_TRUNC)) == (_O_CREAT | _O_TRUNC)) {
    disposition = CREATE_ALWAYS;
  } else if (flags & _O_CREAT) {
    disposition = OPEN_ALWAYS;
  } else if (flags & _O_TRUNC) {
    disposition = TRUNCATE_EXISTING;
  }
  int fd = 3;
  while (fd < MAX_FILES && (Files[fd].flags & FOPEN)) ++fd;
  if (fd == MAX_FILES) {
    errno = EMFILE;
    return -1;
  }
  HANDLE handle =
      CreateFileA(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, disposition, FILE_ATTRIBUTE_NORMAL, NULL);
  if (handle == INVALID_HANDLE_VALUE) {
    SetErrnoFromWin32(GetLastError());
    return -1;
  }
  BOOL text = (flags & _O_TEXT) || (!(flags & _O_BINARY) && !(_fmode & _O_BINARY));
  Files[fd].handle = handle;
  Files[fd].flags = FOPEN | (text ? FTEXT : 0) | ((flags & _O_APPEND) ? FAPPEND : 0);
  Files[fd].pending = NO_PENDING;
  return fd;
}

int _close(int fd) {
  LowFile *file = Open(fd);
  if (file == NULL) return -1;
  BOOL closed = CloseHandle(file->handle);
  file->flags = 0;
  file->handle = NULL;
  if (!closed) {
    SetErrnoFromWin32(GetLastError());
    return -1;
  }
  return 0;
}

static BOOL WriteAll(LowFile *file, const char *data, DWORD count) {
  DWORD written = 0;
  if (!WriteFile(file->handle, data, count, &written, NULL) || written != count) {
    SetErrnoFromWin32(GetLastError());
    return FALSE;
  }
  return TRUE;
}

int _write(int fd, const void *buffer, unsigned int count) {
  LowFile *file = Open(fd);
  if (file == NULL) return -1;
  if (file->flags & FAPPEND) SetFilePointer(file->handle, 0, NULL, FILE_END);
  const char *data = buffer;
  if (!(file->flags & FTEXT)) return WriteAll(file, data, count) ? (int)count : -1;
  char line[512];
  unsigned int used = 0;
  for (unsigned int i = 0; i < count; ++i) {
    if (used + 2 > sizeof line) {
      if (!WriteAll(file, line, used)) return -1;
      used = 0;
    }
    if (data[i] == '\n') line[used++] = '\r';
    line[used++] = data[i];
  }
  if (used != 0 && !WriteAll(file, line, used)) return -1;
  return (int)count;
}

/* One raw byte, or -1 at the end. */
static int ReadByte(LowFile *file) {
  unsigned char c;
  DWORD got = 0;
  if (!ReadFile(file->handle, &c, 1, &got, NULL) || got == 0) return -1;
  return c;
}

int _read(int fd, void *buffer, unsigned int count) {
  LowFile *file = Open(fd);
  if (file == NULL) return -1;
  char *out = buffer;
  if (count == 0 || (file->flags & FEOFLAG)) return 0;
  unsigned int have = 0;
  if (file->pending != NO_PENDING) {
    out[have++] = (char)file->pending;
    file->pending = NO_PENDING;
  }
  DWORD got = 0;
  if (have < count && !ReadFile(file->handle, out + have, count - have, &got, NULL)) {
    /* A pipe whose writer is gone is the end of the input, not an error. */
    if (GetLastError() == 109) return (int)have;
    SetErrnoFromWin32(GetLastError());
    return -1;
  }
  have += got;
  if (!(file->flags & FTEXT)) return (int)have;
  unsigned int kept = 0;
  for (unsigned int i = 0; i < have; ++i) {
    char c = out[i];
    if (c == 0x1A) {
      file->flags |= FEOFLAG;
      break;
    }
    if (c == '\r') {
      int next = i + 1 < have ? (unsigned char)out[i + 1] : ReadByte(file);
      if (next == '\n') {
        if (i + 1 < have) ++i;
        c = '\n';
      } else if (i + 1 >= have && next >= 0) {
        file->pending = next;
      }
    }
    out[kept++] = c;
  }
  return (int)kept;
}

long _lseek(int fd, long offset, int origin) {
  LowFile *file = Open(fd);
  if (file == NULL) return -1;
  if (origin < 0 || origin > 2) {
    errno = EINVAL;
    return -1;
  }
  /* A byte read ahead is not the caller's yet: the position is before it. */
  if (origin == 1 && file->pending != NO_PENDING) offset -= 1;
  file->pending = NO_PENDING;
  DWORD position = SetFilePointer(file->handle, offset, NULL, (DWORD)origin);
  if (position == INVALID_SET_FILE_POINTER && GetLastError() != 0) {
    SetErrnoFromWin32(GetLastError());
    return -1;
  }
  file->flags &= ~FEOFLAG;
  return (long)position;
}

int _setmode(int fd, int mode) {
  LowFile *file = Open(fd);
  if (file == NULL) return -1;
  if (mode != _O_TEXT && mode != _O_BINARY) {
    errno = EINVAL;
    return -1;
  }
  int previous = (file->flags & FTEXT) ? _O_TEXT : _O_BINARY;
  file->flags = (unsigned char)((file->flags & ~FTEXT) | (mode == _O_TEXT ? FTEXT : 0));
  return previous;
}

int LowFileIsOpen(int fd) { return Lookup(fd) != NULL; }

int LowFileIsText(int fd) {
  LowFile *file = Lookup(fd);
  return file != NULL && (file->flags & FTEXT) != 0;
}

intptr_t _get_osfhandle(int fd) {
  LowFile *file = Open(fd);
  return file == NULL ? (intptr_t)INVALID_HANDLE_VALUE : (intptr_t)file->handle;
}

int _isatty(int fd) {
  (void)fd;
  return 0;
}

int remove(const char *path) {
  if (!DeleteFileA(path)) {
    SetErrnoFromWin32(GetLastError());
    return -1;
  }
  return 0;
}

/* msvcrt's rename never replaces a file: EACCES when the new name exists. */
int rename(const char *from, const char *to) {
  if (!MoveFileA(from, to)) {
    DWORD error = GetLastError();
    if (error == 183) {
      errno = EACCES;
    } else {
      SetErrnoFromWin32(error);
    }
    return -1;
  }
  return 0;
}

int _unlink(const char *path) { return remove(path); }
