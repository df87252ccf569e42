// The formatter engine: parses each conversion (%, flags, width, precision,
// size, letter) and dispatches
// on the conversion table of its dialect. Numbers are rendered in
// wide_format_numbers.
#include "platform/text/wide_format.h"

#include <climits>
#include <iterator>
#include <span>
#include <string>

#include "platform/text/cp1252.h"
#include "platform/text/wide_format_spec.h"

namespace {

enum class Kind : uint8_t { Signed, Unsigned, Pointer, Char, String, Float, Count, Percent };

// Text width of %c and %s without a size prefix: wide in the wide family.
enum class Text : uint8_t { None, Wide, Narrow };

struct ConversionRow {
  char16_t letter;
  Kind kind;
  uint8_t base;
  bool upper;
  Text text;
};

// _vsnwprintf: the C library's conversions, %s and %c wide.
// clang-format off
constexpr ConversionRow WideCrtConversions[] = {
    /* d */ {u'd', Kind::Signed, 10, false, Text::None},
    /* i */ {u'i', Kind::Signed, 10, false, Text::None},
    /* u */ {u'u', Kind::Unsigned, 10, false, Text::None},
    /* o */ {u'o', Kind::Unsigned, 8, false, Text::None},
    /* x */ {u'x', Kind::Unsigned, 16, false, Text::None},
    /* X */ {u'X', Kind::Unsigned, 16, true, Text::None},
    /* p */ {u'p', Kind::Pointer, 16, true, Text::None},
    /* c */ {u'c', Kind::Char, 0, false, Text::Wide},
    /* C */ {u'C', Kind::Char, 0, false, Text::Narrow},
    /* s */ {u's', Kind::String, 0, false, Text::Wide},
    /* S */ {u'S', Kind::String, 0, false, Text::Narrow},
    /* e */ {u'e', Kind::Float, 0, false, Text::None},
    /* E */ {u'E', Kind::Float, 0, true, Text::None},
    /* f */ {u'f', Kind::Float, 0, false, Text::None},
    /* g */ {u'g', Kind::Float, 0, false, Text::None},
    /* G */ {u'G', Kind::Float, 0, true, Text::None},
    /* a */ {u'a', Kind::Float, 0, false, Text::None},
    /* A */ {u'A', Kind::Float, 0, true, Text::None},
    /* n */ {u'n', Kind::Count, 0, false, Text::None},
    /* % */ {u'%', Kind::Percent, 0, false, Text::None},
};
// clang-format on

// The 8-bit vsprintf: the same conversions with %s and %c 8-bit.
// clang-format off
constexpr ConversionRow NarrowCrtConversions[] = {
    /* d */ {u'd', Kind::Signed, 10, false, Text::None},
    /* i */ {u'i', Kind::Signed, 10, false, Text::None},
    /* u */ {u'u', Kind::Unsigned, 10, false, Text::None},
    /* o */ {u'o', Kind::Unsigned, 8, false, Text::None},
    /* x */ {u'x', Kind::Unsigned, 16, false, Text::None},
    /* X */ {u'X', Kind::Unsigned, 16, true, Text::None},
    /* p */ {u'p', Kind::Pointer, 16, true, Text::None},
    /* c */ {u'c', Kind::Char, 0, false, Text::Narrow},
    /* C */ {u'C', Kind::Char, 0, false, Text::Wide},
    /* s */ {u's', Kind::String, 0, false, Text::Narrow},
    /* S */ {u'S', Kind::String, 0, false, Text::Wide},
    /* e */ {u'e', Kind::Float, 0, false, Text::None},
    /* E */ {u'E', Kind::Float, 0, true, Text::None},
    /* f */ {u'f', Kind::Float, 0, false, Text::None},
    /* g */ {u'g', Kind::Float, 0, false, Text::None},
    /* G */ {u'G', Kind::Float, 0, true, Text::None},
    /* a */ {u'a', Kind::Float, 0, false, Text::None},
    /* A */ {u'A', Kind::Float, 0, true, Text::None},
    /* n */ {u'n', Kind::Count, 0, false, Text::None},
    /* % */ {u'%', Kind::Percent, 0, false, Text::None},
};
// clang-format on

// wsprintfW: integers, characters, strings and (from Windows 2000 on) %p.
// It has no floating point, no octal and no %n; their letters print as
// themselves and take no argument.
// clang-format off
constexpr ConversionRow WsprintfConversions[] = {
    /* d */ {u'd', Kind::Signed, 10, false, Text::None},
    /* i */ {u'i', Kind::Signed, 10, false, Text::None},
    /* u */ {u'u', Kind::Unsigned, 10, false, Text::None},
    /* x */ {u'x', Kind::Unsigned, 16, false, Text::None},
    /* X */ {u'X', Kind::Unsigned, 16, true, Text::None},
    /* p */ {u'p', Kind::Pointer, 16, true, Text::None},
    /* c */ {u'c', Kind::Char, 0, false, Text::Wide},
    /* C */ {u'C', Kind::Char, 0, false, Text::Narrow},
    /* s */ {u's', Kind::String, 0, false, Text::Wide},
    /* S */ {u'S', Kind::String, 0, false, Text::Narrow},
    /* % */ {u'%', Kind::Percent, 0, false, Text::None},
};
// clang-format on

// What else sets the dialects apart; one row per FormatDialect, in order.
struct DialectRules {
  std::span<const ConversionRow> conversions;
  bool signFlags;       // '+' and ' '
  bool starFields;      // '*' width and precision from the argument list
  bool crtSizes;        // hh ll I32 I z t j L besides h l w I64
  bool zeroCharStored;  // %c of 0 stores a NUL; wsprintf leaves it out
};

// clang-format off
constexpr DialectRules Dialects[] = {
    /* WideCrt */ {WideCrtConversions, true, true, true, true},
    /* NarrowCrt */ {NarrowCrtConversions, true, true, true, true},
    /* Wsprintf */ {WsprintfConversions, false, false, false, false},
};
// clang-format on

const ConversionRow* FindConversion(const DialectRules& rules, char16_t letter) {
  for (const ConversionRow& row : rules.conversions) {
    if (row.letter == letter) return &row;
  }
  return nullptr;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A decimal field, saturating instead of overflowing.
uint32_t ParseNumber(const char16_t*& p) {
  uint32_t value = 0;
  for (; IsDigit(*p); ++p) {
    const uint32_t digit = static_cast<uint32_t>(*p - u'0');
    value = value > (INT_MAX - digit) / 10 ? INT_MAX : value * 10 + digit;
  }
  return value;
}

// The size prefix; `p` ends past it.
void ParseSize(const char16_t*& p, const DialectRules& rules, FormatSpec& spec) {
  if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') {
    spec.size = ArgSize::Quad;
    p += 3;
  } else if (*p == u'h' && !(rules.crtSizes && p[1] == u'h')) {
    spec.size = ArgSize::Short;
    ++p;
  } else if ((*p == u'l' && !(rules.crtSizes && p[1] == u'l')) || *p == u'w') {
    spec.size = ArgSize::Long;
    ++p;
  } else if (!rules.crtSizes) {
    return;
  } else if (p[0] == u'I' && p[1] == u'3' && p[2] == u'2') {
    spec.size = ArgSize::Int32;
    p += 3;
  } else if (p[0] == u'l' && p[1] == u'l') {
    spec.size = ArgSize::Quad;
    p += 2;
  } else if (p[0] == u'h' && p[1] == u'h') {
    spec.size = ArgSize::Byte;
    p += 2;
  } else if (*p == u'I' || *p == u'z' || *p == u't') {
    spec.size = ArgSize::Int32;  // pointer-sized: 32 bits here
    ++p;
  } else if (*p == u'j') {
    spec.size = ArgSize::Quad;
    ++p;
  } else if (*p == u'L') {
    spec.size = ArgSize::LongDouble;  // long double is double on Windows
    ++p;
  }
}

// Flags, width, precision and size prefix; `p` ends on the conversion letter.
void ParseSpec(const char16_t*& p, const DialectRules& rules, FormatArgs& args, FormatSpec& spec) {
  for (;; ++p) {
    if (*p == u'-')
      spec.left = true;
    else if (*p == u'#')
      spec.alternate = true;
    else if (*p == u'0')
      spec.zero = true;
    else if (*p == u'+' && rules.signFlags)
      spec.plus = true;
    else if (*p == u' ' && rules.signFlags)
      spec.space = true;
    else
      break;
  }
  if (*p == u'*' && rules.starFields) {
    ++p;
    const int32_t width = static_cast<int32_t>(args.nextWord(args.state));
    // A negative width from the argument list means left alignment.
    if (width < 0) spec.left = true;
    spec.width = width < 0 ? (width == INT_MIN ? INT_MAX : -width) : width;
  } else {
    spec.width = ParseNumber(p);
  }
  if (*p == u'.') {
    ++p;
    if (*p == u'*' && rules.starFields) {
      ++p;
      const int32_t precision = static_cast<int32_t>(args.nextWord(args.state));
      spec.precision = precision < 0 ? -1 : precision;
    } else {
      spec.precision = static_cast<int32_t>(ParseNumber(p));
    }
  }
  ParseSize(p, rules, spec);
  spec.conversion = *p;
}

// %c/%s text width after the size prefix: h narrows, l and w widen.
Text TextWidth(const FormatSpec& spec, const ConversionRow& row) {
  if (spec.size == ArgSize::Short || spec.size == ArgSize::Byte) return Text::Narrow;
  if (spec.size == ArgSize::Long) return Text::Wide;
  return row.text;
}

void PutString(WideSink& out, const FormatSpec& spec, Text text, uint32_t pointer) {
  // The precision bounds what is read, so an unterminated buffer is safe.
  const uint32_t limit = spec.precision < 0 ? UINT32_MAX : static_cast<uint32_t>(spec.precision);
  std::u16string value;
  if (pointer == 0) {
    value = u"(null)";
    if (value.size() > limit) value.resize(limit);
  } else if (text == Text::Narrow) {
    const auto* s = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(pointer));
    for (uint32_t i = 0; i < limit && s[i] != 0; ++i) value.push_back(Cp1252ToUnicode(s[i]));
  } else {
    const auto* s = reinterpret_cast<const char16_t*>(static_cast<uintptr_t>(pointer));
    for (uint32_t i = 0; i < limit && s[i] != 0; ++i) value.push_back(s[i]);
  }
  PutPadded(out, spec, u"", value, true);
}

void PutChar(WideSink& out, const FormatSpec& spec, const DialectRules& rules, Text text, uint32_t word) {
  const char16_t c = text == Text::Narrow ? Cp1252ToUnicode(static_cast<uint8_t>(word)) : static_cast<char16_t>(word);
  const bool stored = c != 0 || rules.zeroCharStored;
  PutPadded(out, spec, u"", std::u16string_view(&c, stored ? 1 : 0), true);
}

// Reads the integer argument at its size; `negative` only for signed ones.
uint64_t ReadInteger(FormatArgs& args, const FormatSpec& spec, bool isSigned, bool& negative) {
  int64_t value = 0;
  if (spec.size == ArgSize::Quad) {
    const uint64_t quad = args.nextQuad(args.state);
    if (!isSigned) return quad;
    value = static_cast<int64_t>(quad);
  } else {
    const uint32_t word = args.nextWord(args.state);
    switch (spec.size) {
      case ArgSize::Byte: value = isSigned ? static_cast<int8_t>(word) : static_cast<uint8_t>(word); break;
      case ArgSize::Short: value = isSigned ? static_cast<int16_t>(word) : static_cast<uint16_t>(word); break;
      default: value = isSigned ? static_cast<int32_t>(word) : static_cast<int64_t>(word); break;
    }
  }
  negative = value < 0;
  // Negating in unsigned arithmetic keeps INT64_MIN well defined.
  return negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

void PutConversion(WideSink& out, const FormatSpec& spec, const DialectRules& rules, const ConversionRow& row,
                   FormatArgs& args) {
  switch (row.kind) {
    case Kind::Signed:
    case Kind::Unsigned: {
      const bool isSigned = row.kind == Kind::Signed;
      bool negative = false;
      const uint64_t magnitude = ReadInteger(args, spec, isSigned, negative);
      PutInteger(out, spec, magnitude, negative, row.base, row.upper, isSigned);
      break;
    }
    case Kind::Pointer:
      PutPointer(out, spec, spec.size == ArgSize::Quad ? args.nextQuad(args.state) : args.nextWord(args.state));
      break;
    case Kind::Char: PutChar(out, spec, rules, TextWidth(spec, row), args.nextWord(args.state)); break;
    case Kind::String: PutString(out, spec, TextWidth(spec, row), args.nextWord(args.state)); break;
    case Kind::Float: {
      FormatSpec floatSpec = spec;
      floatSpec.conversion = row.letter;
      PutFloat(out, floatSpec, args.nextDouble(args.state));
      break;
    }
    case Kind::Count:
      // Writing the count through a pointer is how format strings attack a
      // program; the argument is consumed and nothing is written.
      args.nextWord(args.state);
      break;
    case Kind::Percent: out.Put(u'%'); break;
  }
}

}  // namespace

char NarrowChar(char16_t c) {
  uint8_t byte = 0;
  return UnicodeToCp1252(c, byte) ? static_cast<char>(byte) : '?';
}

void FormatInto(WideSink& out, FormatDialect dialect, const char16_t* format, FormatArgs& args) {
  const DialectRules& rules = Dialects[static_cast<size_t>(dialect)];
  for (const char16_t* p = format; *p != 0; ++p) {
    if (*p != u'%') {
      out.Put(*p);
      continue;
    }
    ++p;
    FormatSpec spec;
    ParseSpec(p, rules, args, spec);
    if (*p == 0) break;  // a lone '%' at the end prints nothing
    if (const ConversionRow* row = FindConversion(rules, *p)) {
      PutConversion(out, spec, rules, *row, args);
    } else {
      out.Put(*p);  // an unknown letter stands for itself
    }
  }
}

int FormatWide(char16_t* buffer, size_t count, const char16_t* format, FormatArgs& args) {
  if (format == nullptr || (buffer == nullptr && count != 0)) return -1;
  WideSink out{buffer, count, 0};
  FormatInto(out, FormatDialect::WideCrt, format, args);
  if (out.length > INT_MAX) return -1;
  if (out.length < out.capacity) buffer[out.length] = 0;
  if (out.length > out.capacity && buffer != nullptr) return -1;
  return static_cast<int>(out.length);
}
