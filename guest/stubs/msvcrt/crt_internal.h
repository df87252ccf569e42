/* What the C files of msvcrt.dll share: the FILE record with msvcrt's
   layout (programs index _iob and read these fields), the low-level file
   numbers under it, errno and the exit path. The DLL has no entry point:
   everything starts on its first use. */
#ifndef TARN_MSVCRT_INTERNAL_H
#define TARN_MSVCRT_INTERNAL_H

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h> /* the guest runtime's heap functions */
#include <string.h> /* and its memory and string functions */
#include <windows.h>

typedef unsigned short wchar_t;
typedef unsigned short wint_t;

typedef struct {
  char *_ptr;   /* next byte to read or write */
  int _cnt;     /* bytes left to read, or room left to write */
  char *_base;  /* the buffer */
  int _flag;    /* the _IO bits below */
  int _file;    /* the low-level file number */
  int _charbuf; /* the one-byte buffer of an unbuffered stream */
  int _bufsiz;
  char *_tmpfname;
} FILE;

/* msvcrt's stream flags. */
#define _IOREAD 0x0001
#define _IOWRT 0x0002
#define _IONBF 0x0004
#define _IOMYBUF 0x0008
#define _IOEOF 0x0010
#define _IOERR 0x0020
#define _IOSTRG 0x0040
#define _IORW 0x0080

#define EOF (-1)
#define BUFSIZ 512
#define STREAM_BUFFER 4096
#define MAX_STREAMS 64

extern FILE _iob[MAX_STREAMS];

/* errno values msvcrt uses. */
#define EPERM 1
#define ENOENT 2
#define EINTR 4
#define EIO 5
#define EBADF 9
#define ENOMEM 12
#define EACCES 13
#define EEXIST 17
#define EINVAL 22
#define EMFILE 24
#define ENOSPC 28
#define ESPIPE 29
#define EDOM 33
#define ERANGE 34

int *_errno(void);
#define errno (*_errno())
/* errno from a Win32 error code, as msvcrt maps them. */
void SetErrnoFromWin32(DWORD error);

/* Low-level files (lowio.c). */
#define _O_RDONLY 0x0000
#define _O_WRONLY 0x0001
#define _O_RDWR 0x0002
#define _O_APPEND 0x0008
#define _O_CREAT 0x0100
#define _O_TRUNC 0x0200
#define _O_EXCL 0x0400
#define _O_TEXT 0x4000
#define _O_BINARY 0x8000

int _open(const char *path, int flags, ...);
int _read(int fd, void *buffer, unsigned int count);
int _write(int fd, const void *buffer, unsigned int count);
int _close(int fd);
long _lseek(int fd, long offset, int origin);
int _setmode(int fd, int mode);
/* Whether fd is open (the standard ones are taken on first use), and
   whether it is in text mode. */
int LowFileIsOpen(int fd);
int LowFileIsText(int fd);
extern int _fmode;

/* Streams (stdio_stream.c). */
int fflush(FILE *stream);
int _flushall(void);
size_t fwrite(const void *data, size_t size, size_t count, FILE *stream);
int fputc(int c, FILE *stream);
int fgetc(FILE *stream);
int ungetc(int c, FILE *stream);

/* The formatted text of one printf call in a heap block (stdio_print.c). */
char *FormatToBlock(const char *format, va_list args, int *length);

/* Ends the process the way exit does without running anything (_exit). */
__attribute__((noreturn)) void _exit(int code);
/* Writes a line to standard error, unbuffered. */
void WriteStandardError(const char *text);

#endif
