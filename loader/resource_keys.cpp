// Resource keys: integer ids, "#123" strings and names, and how they select
// a directory entry. Key strings are guest pointers, read character by
// character (they may be unaligned) and never further than a bound, so a
// missing terminator cannot run away.
#include "loader/resources.h"
#include "memory/guest_memory.h"

namespace {

constexpr uint32_t NamedEntry = 0x80000000;
constexpr uint32_t IdKeyLimit = 0x10000;      // keys below are integer ids
constexpr uint32_t NoId = 0xFFFFFFFF;         // a "#" number no 16-bit id equals
constexpr uint32_t MaxKeyCharacters = 65535;  // as long as a stored name can be

bool IsBlank(uint32_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// The number after '#', read like _wtol: blanks, an optional sign, digits up
// to the first non-digit. Values outside 0..0xFFFF, negative ones included,
// become NoId instead of wrapping onto some other id.
uint32_t ParseHashId(uint32_t text) {
  uint32_t i = 1;
  auto at = [&](uint32_t index) { return index < MaxKeyCharacters ? MemRead16(text + 2 * index) : 0u; };
  while (IsBlank(at(i))) ++i;
  bool negative = false;
  if (at(i) == u'+' || at(i) == u'-') negative = at(i++) == u'-';
  uint32_t value = 0;
  for (uint32_t c = at(i); c >= u'0' && c <= u'9'; c = at(++i))
    if (value < IdKeyLimit) value = value * 10 + (c - u'0');
  if (value >= IdKeyLimit || (negative && value != 0)) return NoId;
  return value;
}

}  // namespace

ResourceKey ClassifyResourceKey(uint32_t key) {
  if (key < IdKeyLimit) return ResourceKey{true, key, 0};
  if (MemRead16(key) == u'#') return ResourceKey{true, ParseHashId(key), 0};
  return ResourceKey{false, 0, key};
}

// Resource names are stored in capitals; a key matches a name in any case
// (ASCII and Latin-1 letters), and only when it ends where the name ends.
uint32_t UpperCase(uint32_t c) {
  if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  return c;
}

bool ResourceKeyMatches(const ResourceKey& key, uint32_t name, uint32_t nameText, uint32_t nameLength) {
  if ((name & NamedEntry) == 0) return key.isId && key.id == (name & 0xFFFF);
  if (key.isId) return false;
  for (uint32_t i = 0; i < nameLength; ++i) {
    uint32_t c = MemRead16(key.text + 2 * i);
    // The key ends inside the name: shorter keys do not match, and nothing
    // past the key's terminator is read.
    if (c == 0 || UpperCase(c) != UpperCase(MemRead16(nameText + 2 * i))) return false;
  }
  return MemRead16(key.text + 2 * nameLength) == 0;
}
