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
// of the same characters in any letter case, as Windows compares resource
// names. An id entry matches an id key by its low 16 bits.
bool ResourceKeyMatches(const ResourceKey& key, uint32_t name, uint32_t nameText, uint32_t nameLength);

// Where a lookup found nothing: no resources at all, no such type, no such
// name of the type, or no usable language entry under the name.
enum class ResourceMiss { None, NoResources, Type, Name, Language };

// The address of the data entry of the first language of resource `nameKey`
// of type `typeKey`, or 0 (and why, into *miss when given). The address is
// the guest's resource handle.
uint32_t FindResourceEntry(const GuestModule* module, uint32_t nameKey, uint32_t typeKey,
                           ResourceMiss* miss = nullptr);

// imageBase + the data entry's OffsetToData; 0 for a null entry, or for one
// whose entry or bytes are not inside the image.
uint32_t ResourceData(const GuestModule* module, uint32_t entry);

// The data entry's Size: the resource's length in bytes; 0 where
// ResourceData gives 0.
uint32_t ResourceSize(const GuestModule* module, uint32_t entry);

// Copies string `id` of the module's string table into `buffer` (at most
// size - 1 characters, always terminated when size > 0) and returns the
// string's full length; 0 when it is missing or empty.
int32_t LoadStringResource(const GuestModule* module, uint32_t id, WCHAR* buffer, int32_t size);
