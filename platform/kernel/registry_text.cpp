// The registry file's text, written and read.
#include "platform/kernel/registry_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/kernel/utf.h"
#include "platform/winapi_registry.h"

namespace {

// ---- Writing -----------------------------------------------------------------

void AppendHex(std::string& out, uint64_t value, int digits) {
  char text[17];
  std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
  out += text;
}

bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Appends `text` as UTF-8; `escape` writes the characters a line cannot
// hold as they are, and unpaired surrogates.
template <typename Escape>
void AppendText(std::string& out, std::u16string_view text, Escape escape) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      Utf16ToUtf8(text.substr(i, 2), out);
      ++i;
    } else if (!escape(out, c)) {
      Utf16ToUtf8(text.substr(i, 1), out);
    }
  }
}

void AppendQuoted(std::string& out, std::u16string_view text) {
  out += '"';
  AppendText(out, text, [](std::string& to, char16_t c) {
    switch (c) {
      case u'\\': to += "\\\\"; return true;
      case u'"': to += "\\\""; return true;
      case u'\n': to += "\\n"; return true;
      case u'\r': to += "\\r"; return true;
      case u'\t': to += "\\t"; return true;
      default: break;
    }
    if (c >= 0x20 && c != 0x7F && !IsSurrogate(c)) return false;
    to += "\\u";
    AppendHex(to, c, 4);
    return true;
  });
  out += '"';
}

void AppendKeyName(std::string& out, std::u16string_view name) {
  AppendText(out, name, [](std::string& to, char16_t c) {
    if (c == u'^') {
      to += "^^";
      return true;
    }
    if (c >= 0x20 && c != 0x7F && !IsSurrogate(c)) return false;
    to += '^';
    AppendHex(to, c, 4);
    return true;
  });
}

std::u16string_view AsWide(const std::vector<uint8_t>& data) {
  return {reinterpret_cast<const char16_t*>(data.data()), data.size() / 2};
}

// A string value with exactly one terminator, at its end.
bool IsWholeString(const std::vector<uint8_t>& data) {
  const std::u16string_view text = AsWide(data);
  return data.size() % 2 == 0 && !text.empty() && text.back() == 0;
}

// "a\0b\0\0": non-empty strings, each terminated, and one more terminator.
bool IsWholeList(const std::vector<uint8_t>& data) {
  const std::u16string_view text = AsWide(data);
  if (data.size() % 2 != 0 || text.size() < 3 || text[0] == 0) return false;
  if (text[text.size() - 1] != 0 || text[text.size() - 2] != 0) return false;
  return text.find(std::u16string_view(u"\0\0", 2)) == text.size() - 2;
}

void AppendData(std::string& out, const RegistryValue& value) {
  const std::vector<uint8_t>& data = value.data;
  if ((value.type == REG_SZ || value.type == REG_EXPAND_SZ) && IsWholeString(data)) {
    out += value.type == REG_SZ ? "sz:" : "expand_sz:";
    const std::u16string_view text = AsWide(data);
    AppendQuoted(out, text.substr(0, text.size() - 1));
    return;
  }
  if (value.type == REG_MULTI_SZ && IsWholeList(data)) {
    out += "multi_sz:";
    std::u16string_view rest = AsWide(data);
    rest.remove_suffix(1);
    for (bool first = true; !rest.empty(); first = false) {
      const size_t end = rest.find(u'\0');
      if (!first) out += ',';
      AppendQuoted(out, rest.substr(0, end));
      rest.remove_prefix(end + 1);
    }
    return;
  }
  if ((value.type == REG_DWORD && data.size() == 4) || (value.type == REG_QWORD && data.size() == 8)) {
    uint64_t number = 0;
    std::memcpy(&number, data.data(), data.size());
    out += data.size() == 4 ? "dword:" : "qword:";
    AppendHex(out, number, static_cast<int>(data.size() * 2));
    return;
  }
  if (value.type == REG_BINARY) {
    out += "hex:";
  } else {
    out += "hex(";
    AppendHex(out, value.type, 1);
    out += "):";
  }
  for (size_t i = 0; i < data.size(); ++i) {
    if (i > 0) out += ',';
    AppendHex(out, data[i], 2);
  }
}

// A key's line is written when it has values to write or nothing below it:
// the keys above a written one are made again when it is read. What is
// built in is made again at the start.
void AppendKey(std::string& out, const RegistryKey& key, const std::string& path) {
  if (key.isVolatile) return;
  const bool hasValues =
      std::any_of(key.values.begin(), key.values.end(), [](const RegistryValue& value) { return !value.builtIn; });
  if (hasValues || (key.subkeys.empty() && !key.builtIn)) {
    out += '[' + path + "]\n";
    for (const RegistryValue& value : key.values) {
      if (value.builtIn) continue;
      if (value.name.empty()) {
        out += '@';
      } else {
        AppendQuoted(out, value.name);
      }
      out += " = ";
      AppendData(out, value);
      out += '\n';
    }
    out += '\n';
  }
  for (const auto& subkey : key.subkeys) {
    std::string below = path + '\\';
    AppendKeyName(below, subkey->name);
    AppendKey(out, *subkey, below);
  }
}

// ---- Reading -----------------------------------------------------------------

struct Reader {
  std::string_view rest;
  std::string reason;

  bool Fail(std::string why) {
    if (reason.empty()) reason = std::move(why);
    return false;
  }
  void SkipBlanks() {
    while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest.remove_prefix(1);
  }
  bool Take(char c) {
    if (rest.empty() || rest[0] != c) return false;
    rest.remove_prefix(1);
    return true;
  }
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Exactly `digits` hex digits.
bool ReadHex(std::string_view text, size_t digits, uint64_t& value) {
  if (text.size() < digits) return false;
  value = 0;
  for (size_t i = 0; i < digits; ++i) {
    const int digit = HexDigit(text[i]);
    if (digit < 0) return false;
    value = value * 16 + static_cast<unsigned>(digit);
  }
  return true;
}

// UTF-8 up to the next escape character, then the escape.
bool ReadQuoted(Reader& in, std::u16string& out) {
  if (!in.Take('"')) return in.Fail("a string must start with a quote");
  while (true) {
    const size_t stop = in.rest.find_first_of("\"\\");
    if (stop == std::string_view::npos) return in.Fail("a string has no closing quote");
    if (!Utf8ToUtf16(in.rest.substr(0, stop), out, true)) return in.Fail("a string is not UTF-8");
    const char c = in.rest[stop];
    in.rest.remove_prefix(stop + 1);
    if (c == '"') return true;
    if (in.rest.empty()) return in.Fail("a string ends in a backslash");
    const char escaped = in.rest[0];
    in.rest.remove_prefix(1);
    switch (escaped) {
      case '\\': out += u'\\'; break;
      case '"': out += u'"'; break;
      case 'n': out += u'\n'; break;
      case 'r': out += u'\r'; break;
      case 't': out += u'\t'; break;
      case 'u': {
        uint64_t code = 0;
        if (!ReadHex(in.rest, 4, code)) return in.Fail("\\u must be followed by four hex digits");
        out += static_cast<char16_t>(code);
        in.rest.remove_prefix(4);
        break;
      }
      default: return in.Fail(std::string("unknown escape \\") + escaped);
    }
  }
}

bool ReadKeyName(std::string_view text, std::u16string& out) {
  while (!text.empty()) {
    const size_t stop = text.find('^');
    if (!Utf8ToUtf16(text.substr(0, stop), out, true)) return false;
    if (stop == std::string_view::npos) return true;
    text.remove_prefix(stop + 1);
    if (!text.empty() && text[0] == '^') {
      out += u'^';
      text.remove_prefix(1);
      continue;
    }
    uint64_t code = 0;
    if (!ReadHex(text, 4, code)) return false;
    out += static_cast<char16_t>(code);
    text.remove_prefix(4);
  }
  return true;
}

// "[ROOT\a\b]": the key, made with the keys above it.
bool ReadKeyLine(Reader& in, std::span<const RegistryRoot> roots, uint64_t now, RegistryKey*& key) {
  const size_t close = in.rest.rfind(']');
  if (close == std::string_view::npos) return in.Fail("a key line must end with ]");
  for (char c : in.rest.substr(close + 1))
    if (c != ' ' && c != '\t') return in.Fail("text after the ] of a key line");
  const std::string_view path = in.rest.substr(1, close - 1);
  const std::string_view rootName = path.substr(0, path.find('\\'));
  key = nullptr;
  for (const RegistryRoot& root : roots)
    if (rootName == root.name) key = root.key;
  if (key == nullptr) return in.Fail("unknown root key " + std::string(rootName));
  std::string_view rest = path.substr(rootName.size());
  while (!rest.empty()) {
    rest.remove_prefix(1);  // the backslash
    const std::string_view part = rest.substr(0, rest.find('\\'));
    std::u16string name;
    if (!ReadKeyName(part, name)) return in.Fail("a key name is not UTF-8 or has a bad ^ escape");
    if (name.empty() || name.size() > MaxRegistryKeyName) return in.Fail("an empty or too long key name");
    key = &AddSubkey(*key, name, now);
    rest.remove_prefix(part.size());
  }
  return true;
}

bool ReadHexBytes(Reader& in, std::vector<uint8_t>& data) {
  for (bool first = true; !in.rest.empty(); first = false) {
    if (!first && !in.Take(',')) return in.Fail("hex bytes must be separated by commas");
    uint64_t byte = 0;
    if (!ReadHex(in.rest, 2, byte)) return in.Fail("hex data must be pairs of hex digits");
    data.push_back(static_cast<uint8_t>(byte));
    in.rest.remove_prefix(2);
  }
  return true;
}

void AppendWide(std::vector<uint8_t>& data, std::u16string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  data.insert(data.end(), bytes, bytes + text.size() * 2);
  data.push_back(0);
  data.push_back(0);
}

bool ReadData(Reader& in, uint32_t& type, std::vector<uint8_t>& data) {
  const size_t colon = in.rest.find(':');
  if (colon == std::string_view::npos) return in.Fail("a value's data must be type:data");
  const std::string_view word = in.rest.substr(0, colon);
  in.rest.remove_prefix(colon + 1);
  if (word == "sz" || word == "expand_sz") {
    type = word == "sz" ? REG_SZ : REG_EXPAND_SZ;
    std::u16string text;
    if (!ReadQuoted(in, text)) return false;
    AppendWide(data, text);
  } else if (word == "multi_sz") {
    type = REG_MULTI_SZ;
    for (bool first = true; !in.rest.empty(); first = false) {
      if (!first && !in.Take(',')) return in.Fail("the strings of a multi_sz must be separated by commas");
      std::u16string text;
      if (!ReadQuoted(in, text)) return false;
      AppendWide(data, text);
    }
    if (data.empty()) return in.Fail("a multi_sz without strings");
    data.push_back(0);
    data.push_back(0);
  } else if (word == "dword" || word == "qword") {
    const size_t digits = word == "dword" ? 8 : 16;
    type = word == "dword" ? REG_DWORD : REG_QWORD;
    uint64_t number = 0;
    if (in.rest.size() != digits || !ReadHex(in.rest, digits, number))
      return in.Fail(std::string(word) + " must be " + std::to_string(digits) + " hex digits");
    data.resize(digits / 2);
    std::memcpy(data.data(), &number, data.size());
    in.rest = {};
  } else if (word == "hex") {
    type = REG_BINARY;
    if (!ReadHexBytes(in, data)) return false;
  } else if (word.starts_with("hex(") && word.ends_with(")") && word.size() > 5 && word.size() <= 13) {
    uint64_t number = 0;
    if (!ReadHex(word.substr(4), word.size() - 5, number)) return in.Fail("hex(T) must give T in hex digits");
    type = static_cast<uint32_t>(number);
    if (!ReadHexBytes(in, data)) return false;
  } else {
    return in.Fail("unknown value type " + std::string(word));
  }
  if (!in.rest.empty()) return in.Fail("text after a value's data");
  return true;
}

bool ReadValueLine(Reader& in, RegistryKey* key, uint64_t now) {
  if (key == nullptr) return in.Fail("a value before the first [key] line");
  std::u16string name;
  if (!in.Take('@') && !ReadQuoted(in, name)) return false;
  if (name.size() > MaxRegistryValueName) return in.Fail("a value name longer than 16383 characters");
  in.SkipBlanks();
  if (!in.Take('=')) return in.Fail("a value's name must be followed by =");
  in.SkipBlanks();
  uint32_t type = 0;
  std::vector<uint8_t> data;
  if (!ReadData(in, type, data)) return false;
  SetValue(*key, name, type, std::move(data), now);
  return true;
}

}  // namespace

std::string FormatRegistry(std::span<const RegistryRoot> roots) {
  std::string out =
      "# Tarn's registry, written by tarn. One [key] line per key, its values below it:\n"
      "# \"name\" = type:data, @ for the default value.\n\n";
  for (const RegistryRoot& root : roots) AppendKey(out, *root.key, root.name);
  return out;
}

bool ParseRegistry(std::string_view text, std::span<const RegistryRoot> roots, uint64_t now, RegistryTextError& error) {
  RegistryKey* key = nullptr;
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Reader in{line, {}};
    in.SkipBlanks();
    if (in.rest.empty() || in.rest[0] == '#' || in.rest[0] == ';') continue;
    const bool sound = in.rest[0] == '[' ? ReadKeyLine(in, roots, now, key) : ReadValueLine(in, key, now);
    if (!sound) {
      error = {number, in.reason};
      return false;
    }
  }
  return true;
}
