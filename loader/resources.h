// Resource lookup in a mapped guest image: the three-level tree of types,
// names and languages under the module's resourceDirectory, and strings of
// string-table blocks. Everything is read in place. The tree is untrusted
// input: a lookup that would read outside the image finds nothing.
#pragma once

#include <cstdint>

#include "loader/guest_module.h"
#include "platform/winapi.h"

// A resource key for the type or the name: below 0x10000 an integer id,
// otherwise the guest address of a wide string, where "#123" stands for the
// id 123.
struct ResourceKey {
  bool isId;
  uint32_t id;    // when isId; a "#" id that does not fit 16 bits matches no entry
  uint32_t text;  // otherwise the guest address of the NUL-terminated key string
};

ResourceKey ClassifyResourceKey(uint32_t key);

// True when `key` selects the directory entry whose Name field is `name`.
// For a named entry (bit 31 of `name` set) `nameText` is the address of its
// stored characters and `nameLength` their count: it matches a string key
// whose first nameLength characters equal them, with case, so a longer key
// that begins with the name matches too. An id entry matches an id key by
// its low 16 bits.
bool ResourceKeyMatches(const ResourceKey& key, uint32_t name, uint32_t nameText, uint32_t nameLength);

// The address of the data entry of the first language of resource `nameKey`
// of type `typeKey`, or 0. The address is the guest's resource handle.
uint32_t FindResourceEntry(const GuestModule* module, uint32_t nameKey, uint32_t typeKey);

// imageBase + the data entry's OffsetToData; 0 for a null entry, or for one
// whose entry or bytes are not inside the image.
uint32_t ResourceData(const GuestModule* module, uint32_t entry);

// Copies string `id` of the module's string table into `buffer` (at most
// size - 1 characters, always terminated when size > 0) and returns the
// string's full length; 0 when it is missing or empty.
int32_t LoadStringResource(const GuestModule* module, uint32_t id, WCHAR* buffer, int32_t size);
