#include "loader/trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

uint32_t TraceKinds = 0;
int ProcedureDepth = 0;

namespace {

struct TraceWord {
  const char* word;
  uint32_t kinds;
};

// clang-format off
constexpr TraceWord TraceWords[] = {
    // word       what it traces
    {"services",  TraceServices},
    {"messages",  TraceMessages},
    {"loader",    TraceLoader},
    {"files",     TraceFiles},
    {"all",       TraceAll},
};
// clang-format on

bool SameWord(const char* a, const char* b, size_t length) {
  if (std::strlen(b) != length) return false;
  for (size_t i = 0; i < length; ++i) {
    const char c = (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] + 32) : a[i];
    if (c != b[i]) return false;
  }
  return true;
}

}  // namespace

bool ParseTraceKinds(const char* text, uint32_t& kinds, std::string& bad) {
  kinds = 0;
  bad.clear();
  if (text == nullptr) return true;
  for (const char* word = text; *word != 0;) {
    const char* end = word;
    while (*end != 0 && *end != ',') ++end;
    const size_t length = static_cast<size_t>(end - word);
    bool known = length == 0;  // "services,,files" is as good as "services,files"
    for (const TraceWord& row : TraceWords) {
      if (SameWord(word, row.word, length)) {
        kinds |= row.kinds;
        known = true;
      }
    }
    if (!known && bad.empty()) bad.assign(word, length);
    word = *end == ',' ? end + 1 : end;
  }
  return bad.empty();
}

void ReadTraceSetting() {
  const char* text = std::getenv("TARN_TRACE");
  std::string bad;
  if (!ParseTraceKinds(text, TraceKinds, bad)) {
    std::string line = "tarn: TARN_TRACE: \"" + bad +
                       "\" is not one of services, messages, loader, files, all; the others are traced\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
}

void TraceLine(const char* format, ...) {
  char line[1024] = "trace: ";
  constexpr size_t Prefix = 7;
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(line + Prefix, sizeof line - Prefix - 1, format, args);
  va_end(args);
  size_t size = Prefix + (length < 0 ? 0 : static_cast<size_t>(length));
  if (size > sizeof line - 2) size = sizeof line - 2;  // cut, but still one line
  line[size++] = '\n';
  std::fwrite(line, 1, size, stderr);
}

std::string TraceText(LPCWSTR text) {
  if (text == nullptr) return "(null)";
  char narrow[1024];
  if (WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr) == 0) return "(unreadable)";
  return narrow;
}

void TraceModuleMapped(const GuestModule& module) {
  TraceLine("module %s mapped at 0x%08X-0x%08X from %s", TraceText(module.name).c_str(), module.imageBase,
            module.imageBase + module.imageSize - 1, TraceText(module.path).c_str());
}

void TraceImportBound(const GuestModule& module, const char* dll, const char* name, uint32_t address) {
  if (address != 0) {
    TraceLine("import %s: %s!%s = 0x%08X", TraceText(module.name).c_str(), dll, name, address);
  } else {
    TraceLine("import %s: %s!%s not provided: a call stops the program", TraceText(module.name).c_str(), dll, name);
  }
}
