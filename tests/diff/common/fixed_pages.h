// Pages at fixed addresses, where both runs of a case see the same bytes at
// the same guest addresses. Each suite keeps its own pages at 0x007xxxxx,
// which is free in a 32-bit test process (the differential tests map no
// guest image) and outside 0x20000000-0x3FFFFFFF, which AddressSanitizer
// keeps.
#pragma once

#include <cstdint>
#include <string>

// Maps size bytes at base with the given PROT_ bits. Returns an empty string
// on success, otherwise a message naming the address that could not be
// mapped.
std::string MapFixedPage(uint32_t base, uint32_t size, int protection);
