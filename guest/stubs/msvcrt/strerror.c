/* msvcrt's texts of the errno values. */
#include "crt_internal.h"

/* clang-format off */
static const char *const Messages[] = {
    /*  0 */ "No error",
    /*  1 */ "Operation not permitted",
    /*  2 */ "No such file or directory",
    /*  3 */ "No such process",
    /*  4 */ "Interrupted function call",
    /*  5 */ "Input/output error",
    /*  6 */ "No such device or address",
    /*  7 */ "Arg list too long",
    /*  8 */ "Exec format error",
    /*  9 */ "Bad file descriptor",
    /* 10 */ "No child processes",
    /* 11 */ "Resource temporarily unavailable",
    /* 12 */ "Not enough space",
    /* 13 */ "Permission denied",
    /* 14 */ "Bad address",
    /* 15 */ "Unknown error",
    /* 16 */ "Resource device",
    /* 17 */ "File exists",
    /* 18 */ "Improper link",
    /* 19 */ "No such device",
    /* 20 */ "Not a directory",
    /* 21 */ "Is a directory",
    /* 22 */ "Invalid argument",
    /* 23 */ "Too many open files in system",
    /* 24 */ "Too many open files",
    /* 25 */ "Inappropriate I/O control operation",
    /* 26 */ "Unknown error",
    /* 27 */ "File too large",
    /* 28 */ "No space left on device",
    /* 29 */ "Invalid seek",
    /* 30 */ "Read-only file system",
    /* 31 */ "Too many links",
    /* 32 */ "Broken pipe",
    /* 33 */ "Domain error",
    /* 34 */ "Result too large",
    /* 35 */ "Unknown error",
    /* 36 */ "Resource deadlock avoided",
    /* 37 */ "Unknown error",
    /* 38 */ "Filename too long",
    /* 39 */ "No locks available",
    /* 40 */ "Function not implemented",
    /* 41 */ "Directory not empty",
    /* 42 */ "Illegal byte sequence",
};
/* clang-format on */

#define MESSAGE_COUNT (int)(sizeof Messages / sizeof Messages[0])

/* The bounds test comes first, so a negative number or one past the table never indexes it: 42
   gives "Illegal byte sequence", 43 and -1 give "Unknown error". The result is never NULL. The
   cast only drops const: the text is a shared constant, which a caller must neither change nor
   free. */
char *strerror(int number) {
  return (char *)(number >= 0 && number < MESSAGE_COUNT ? Messages[number] : "Unknown error");
}

/* "text: message\n" on standard error, or the message alone. */
void perror(const char *text) {
  /* Standard output is buffered, so what the program printed earlier goes out first; otherwise it
     could appear after the message. */
  fflush(&_iob[1]);
  /* NULL and an empty text both leave out the prefix and its colon. With errno 2, perror("open")
     writes "open: No such file or directory" and a newline. */
  if (text != NULL && *text != 0) {
    WriteStandardError(text);
    WriteStandardError(": ");
  }
  WriteStandardError(strerror(errno));
  WriteStandardError("\n");
}
