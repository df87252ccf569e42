#include "loader/load_error.h"

#include <cstdarg>
#include <cstdio>

bool Refuse(LoadError& error, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(error.text, sizeof error.text, format, args);
  va_end(args);
  return false;
}
