/* msvcrt's buffered streams over the low-level files. _iob holds every
   stream, standard input, output and error first; a program indexes it
   directly. A stream gets its 4096-byte buffer on first use; standard error
   is unbuffered, the others are written out when the buffer fills, at
   fflush and fclose, and at exit. As in msvcrt, fflush also drops what an
   input stream had read ahead. */
#include "crt_internal.h"

FILE _iob[MAX_STREAMS] = {
    /* stdin  */ {NULL, 0, NULL, _IOREAD, 0, 0, 0, NULL},
    /* stdout */ {NULL, 0, NULL, _IOWRT, 1, 0, 0, NULL},
    /* stderr */ {NULL, 0, NULL, _IOWRT | _IONBF, 2, 0, 0, NULL},
};

FILE *__iob_func(void) { return _iob; }

#define IN_USE (_IOREAD | _IOWRT | _IORW)
/* Which way the buffer of an _IORW stream holds bytes at the moment. */
#define READING 0x10000
#define WRITING 0x20000

static void GiveBuffer(FILE *stream) {
  if (stream->_base != NULL) return;
  if (!(stream->_flag & _IONBF)) {
    stream->_base = malloc(STREAM_BUFFER);
    if (stream->_base != NULL) {
      stream->_flag |= _IOMYBUF;
      stream->_bufsiz = STREAM_BUFFER;
    }
  }
  if (stream->_base == NULL) {
    stream->_flag |= _IONBF;
    stream->_base = (char *)&stream->_charbuf;
    stream->_bufsiz = 1;
  }
  stream->_ptr = stream->_base;
  stream->_cnt = 0;
}

/* Writes out what the buffer holds; 0, or EOF on an error. */
static int WriteOut(FILE *stream) {
  int result = 0;
  if ((stream->_flag & WRITING) && stream->_base != NULL) {
    int count = (int)(stream->_ptr - stream->_base);
    if (count > 0 && _write(stream->_file, stream->_base, (unsigned)count) != count) {
      stream->_flag |= _IOERR;
      result = EOF;
    }
  }
  stream->_ptr = stream->_base;
  stream->_cnt = 0;
  stream->_flag &= ~(READING | WRITING);
  return result;
}

int fflush(FILE *stream) {
  if (stream == NULL) return _flushall() < 0 ? EOF : 0;
  return WriteOut(stream);
}

int _flushall(void) {
  int result = 0;
  for (int i = 0; i < MAX_STREAMS; ++i) {
    if ((_iob[i]._flag & IN_USE) && WriteOut(&_iob[i]) != 0) result = -1;
  }
  return result;
}

/* Readies the stream for writing; false when it cannot be written. */
static BOOL StartWriting(FILE *stream) {
  if (!(stream->_flag & (_IOWRT | _IORW))) {
    stream->_flag |= _IOERR;
    errno = EBADF;
    return FALSE;
  }
  if (stream->_flag & READING) {
    /* What was read ahead goes back to the file before writing there. */
    long unread = stream->_cnt;
    WriteOut(stream);
    if (unread != 0) _lseek(stream->_file, -unread, 1);
  }
  GiveBuffer(stream);
  stream->_flag |= WRITING;
  return TRUE;
}

size_t fwrite(const void *data, size_t size, size_t count, FILE *stream) {
  size_t total = size * count;
  if (total == 0 || !StartWriting(stream)) return 0;
  const char *bytes = data;
  if (stream->_flag & _IONBF) {
    int written = _write(stream->_file, bytes, (unsigned)total);
    if (written < 0 || (size_t)written != total) {
      stream->_flag |= _IOERR;
      return written < 0 ? 0 : (size_t)written / size;
    }
    return count;
  }
  size_t done = 0;
  while (done < total) {
    int room = stream->_bufsiz - (int)(stream->_ptr - stream->_base);
    if (room == 0) {
      if (WriteOut(stream) != 0) return done / size;
      stream->_flag |= WRITING;
      continue;
    }
    size_t piece = total - done < (size_t)room ? total - done : (size_t)room;
    memcpy(stream->_ptr, bytes + done, piece);
    stream->_ptr += piece;
    done += piece;
  }
  return count;
}

int fputc(int c, FILE *stream) {
  unsigned char byte = (unsigned char)c;
  return fwrite(&byte, 1, 1, stream) == 1 ? byte : EOF;
}

int putc(int c, FILE *stream) { return fputc(c, stream); }
int _fputchar(int c) { return fputc(c, &_iob[1]); }
int putchar(int c) { return fputc(c, &_iob[1]); }

int fputs(const char *text, FILE *stream) {
  size_t length = strlen(text);
  return fwrite(text, 1, length, stream) == length ? 0 : EOF;
}

int puts(const char *text) {
  if (fputs(text, &_iob[1]) != 0) return EOF;
  return fputc('\n', &_iob[1]) == EOF ? EOF : 0;
}

/* Fills the buffer; false at the end of the file or on an error. */
static BOOL Refill(FILE *stream) {
  if (!(stream->_flag & (_IOREAD | _IORW))) {
    stream->_flag |= _IOERR;
    errno = EBADF;
    return FALSE;
  }
  if (stream->_flag & WRITING) WriteOut(stream);
  /* Reading standard input writes out standard output first, as msvcrt
     does, so that a prompt shows before the program waits. */
  if (stream == &_iob[0]) WriteOut(&_iob[1]);
  GiveBuffer(stream);
  int got = _read(stream->_file, stream->_base, (unsigned)stream->_bufsiz);
  stream->_ptr = stream->_base;
  stream->_cnt = 0;
  if (got <= 0) {
    stream->_flag |= got == 0 ? _IOEOF : _IOERR;
    return FALSE;
  }
  stream->_cnt = got;
  stream->_flag |= READING;
  return TRUE;
}

int fgetc(FILE *stream) {
  if (stream->_cnt <= 0 && !Refill(stream)) return EOF;
  stream->_cnt -= 1;
  return (unsigned char)*stream->_ptr++;
}

int getc(FILE *stream) { return fgetc(stream); }
int _fgetchar(void) { return fgetc(&_iob[0]); }
int getchar(void) { return fgetc(&_iob[0]); }

int ungetc(int c, FILE *stream) {
  if (c == EOF || !(stream->_flag & (_IOREAD | _IORW))) return EOF;
  if (stream->_flag & WRITING) return EOF;
  GiveBuffer(stream);
  if (stream->_ptr > stream->_base) {
    stream->_ptr -= 1;
  } else if (stream->_cnt == 0) {
    stream->_ptr = stream->_base;
  } else {
    return EOF;
  }
  *stream->_ptr = (char)c;
  stream->_cnt += 1;
  stream->_flag = (stream->_flag & ~_IOEOF) | READING;
  return (unsigned char)c;
}

size_t fread(void *data, size_t size, size_t count, FILE *stream) {
  size_t total = size * count;
  char *bytes = data;
  size_t done = 0;
  while (done < total) {
    if (stream->_cnt <= 0 && !Refill(stream)) break;
    size_t piece = total - done < (size_t)stream->_cnt ? total - done : (size_t)stream->_cnt;
    memcpy(bytes + done, stream->_ptr, piece);
    stream->_ptr += piece;
    stream->_cnt -= (int)piece;
    done += piece;
  }
  return size == 0 ? 0 : done / size;
}

char *fgets(char *buffer, int size, FILE *stream) {
  if (size <= 0) return NULL;
  int used = 0;
  while (used < size - 1) {
    int c = fgetc(stream);
    if (c == EOF) break;
    buffer[used++] = (char)c;
    if (c == '\n') break;
  }
  if (used == 0) return NULL;
  buffer[used] = 0;
  return buffer;
}

int feof(FILE *stream) { return stream->_flag & _IOEOF; }
int ferror(FILE *stream) { return stream->_flag & _IOERR; }
void clearerr(FILE *stream) { stream->_flag &= ~(_IOEOF | _IOERR); }
int _fileno(FILE *stream) { return stream->_file; }

/* Counts the \n in [from, to): each stands for \r\n in a text file. */
static long Newlines(const char *from, const char *to) {
  long n = 0;
  for (; from < to; ++from) n += *from == '\n';
  return n;
}

long ftell(FILE *stream) {
  long position = _lseek(stream->_file, 0, 1);
  if (position < 0) return -1;
  BOOL text = LowFileIsText(stream->_file);
  if (stream->_flag & READING) {
    position -= stream->_cnt;
    if (text) position -= Newlines(stream->_ptr, stream->_ptr + stream->_cnt);
  } else if (stream->_flag & WRITING) {
    position += (long)(stream->_ptr - stream->_base);
    if (text) position += Newlines(stream->_base, stream->_ptr);
  }
  return position;
}

int fseek(FILE *stream, long offset, int origin) {
  if (origin < 0 || origin > 2) {
    errno = EINVAL;
    return -1;
  }
  if (origin == 1) {
    long here = ftell(stream);
    if (here < 0) return -1;
    offset += here;
    origin = 0;
  }
  if (WriteOut(stream) != 0) return -1;
  stream->_flag &= ~_IOEOF;
  return _lseek(stream->_file, offset, origin) < 0 ? -1 : 0;
}

void rewind(FILE *stream) {
  fseek(stream, 0, 0);
  stream->_flag &= ~_IOERR;
}

typedef long long fpos_t;
int fgetpos(FILE *stream, fpos_t *position) {
  long here = ftell(stream);
  if (here < 0) return -1;
  *position = here;
  return 0;
}
int fsetpos(FILE *stream, const fpos_t *position) { return fseek(stream, (long)*position, 0); }

#define _IOFBF_MODE 0x0000
#define _IONBF_MODE 0x0004

int setvbuf(FILE *stream, char *buffer, int mode, size_t size) {
  if (mode != _IOFBF_MODE && mode != 0x0040 && mode != _IONBF_MODE) return -1;
  if (mode != _IONBF_MODE && (size < 2 || size > 0x7FFFFFFF)) return -1;
  WriteOut(stream);
  if (stream->_flag & _IOMYBUF) free(stream->_base);
  stream->_flag &= ~(_IOMYBUF | _IONBF);
  stream->_base = NULL;
  if (mode == _IONBF_MODE) {
    stream->_flag |= _IONBF;
  } else if (buffer != NULL) {
    stream->_base = buffer;
    stream->_bufsiz = (int)size;
  } else if ((stream->_base = malloc(size)) != NULL) {
    stream->_flag |= _IOMYBUF;
    stream->_bufsiz = (int)size;
  }
  GiveBuffer(stream);
  return 0;
}

void setbuf(FILE *stream, char *buffer) { setvbuf(stream, buffer, buffer ? _IOFBF_MODE : _IONBF_MODE, BUFSIZ); }

/* The open flags and stream flags of an fopen mode; false for a bad mode. */
static BOOL ParseMode(const char *mode, int *open, int *stream) {
  switch (*mode++) {
    case 'r':
      *open = _O_RDONLY;
      *stream = _IOREAD;
      break;
    case 'w':
      *open = _O_WRONLY | _O_CREAT | _O_TRUNC;
      *stream = _IOWRT;
      break;
    case 'a':
      *open = _O_WRONLY | _O_CREAT | _O_APPEND;
      *stream = _IOWRT;
      break;
    default: return FALSE;
  }
  for (; *mode != 0; ++mode) {
    switch (*mode) {
      case '+':
        *open = (*open & ~(_O_WRONLY | _O_RDONLY)) | _O_RDWR;
        *stream = _IORW;
        break;
      case 'b': *open |= _O_BINARY; break;
      case 't': *open |= _O_TEXT; break;
      default: break; /* msvcrt's c, n, S, R, T, D ask for nothing we do */
    }
  }
  return TRUE;
}

static FILE *FreeStream(void) {
  for (int i = 3; i < MAX_STREAMS; ++i)
    if (!(_iob[i]._flag & IN_USE)) return &_iob[i];
  return NULL;
}

static FILE *StreamOn(FILE *stream, int fd, int flags) {
  stream->_ptr = stream->_base = NULL;
  stream->_cnt = stream->_bufsiz = stream->_charbuf = 0;
  stream->_tmpfname = NULL;
  stream->_file = fd;
  stream->_flag = flags;
  return stream;
}

/* A free stream for `mode`, whose open and stream flags go to *open and
 *flags; NULL with errno set for a bad mode or when every stream is taken. */
static FILE *TakeStream(const char *mode, int *open, int *flags) {
  if (mode == NULL || !ParseMode(mode, open, flags)) {
    errno = EINVAL;
    return NULL;
  }
  FILE *stream = FreeStream();
  if (stream == NULL) errno = EMFILE;
  return stream;
}

FILE *fopen(const char *path, const char *mode) {
  int open = 0;
  int flags = 0;
  FILE *stream = path == NULL ? NULL : TakeStream(mode, &open, &flags);
  if (stream == NULL) {
    if (path == NULL) errno = EINVAL;
    return NULL;
  }
  int fd = _open(path, open, 0666);
  if (fd < 0) return NULL;
  return StreamOn(stream, fd, flags);
}

FILE *_fdopen(int fd, const char *mode) {
  int open = 0;
  int flags = 0;
  if (!LowFileIsOpen(fd)) {
    errno = EBADF;
    return NULL;
  }
  FILE *stream = TakeStream(mode, &open, &flags);
  return stream == NULL ? NULL : StreamOn(stream, fd, flags);
}

int remove(const char *path);

int fclose(FILE *stream) {
  if (!(stream->_flag & IN_USE)) {
    errno = EINVAL;
    return EOF;
  }
  int result = WriteOut(stream);
  if (_close(stream->_file) != 0) result = EOF;
  if (stream->_flag & _IOMYBUF) free(stream->_base);
  /* A file of tmpfile goes when it is closed. */
  if (stream->_tmpfname != NULL) {
    remove(stream->_tmpfname);
    free(stream->_tmpfname);
  }
  StreamOn(stream, -1, 0);
  return result;
}

/* A new file for reading and writing, in the current folder as msvcrt
   puts it in the root of the current drive, removed at fclose. */
FILE *tmpfile(void) {
  static unsigned next;
  for (unsigned tries = 0; tries < 1000; ++tries) {
    char *name = malloc(32);
    if (name == NULL) return NULL;
    unsigned n = ++next;
    strcpy(name, "tmp00000.tmp");
    for (int i = 7; i >= 3; --i, n /= 10) name[i] = (char)('0' + n % 10);
    int fd = _open(name, _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY, 0600);
    if (fd < 0) {
      free(name);
      if (errno == EEXIST) continue;
      return NULL;
    }
    FILE *stream = FreeStream();
    if (stream == NULL) {
      _close(fd);
      remove(name);
      free(name);
      errno = EMFILE;
      return NULL;
    }
    StreamOn(stream, fd, _IORW);
    stream->_tmpfname = name;
    return stream;
  }
  return NULL;
}
