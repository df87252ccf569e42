// Arguments from guest stack slots, read byte-wise: the slots need not be
// aligned for the host.
#include "platform/text/slot_args.h"

#include <cstring>

namespace {

template <typename T>
T Next(void* state) {
  auto& cursor = *static_cast<SlotCursor*>(state);
  T value;
  std::memcpy(&value, cursor.next, sizeof value);
  cursor.next += sizeof value;
  return value;
}

}  // namespace

FormatArgs SlotFormatArgs(SlotCursor& cursor) {
  static_assert(sizeof(double) == 8 && sizeof(uint64_t) == 8);
  return FormatArgs{&cursor, Next<uint32_t>, Next<uint64_t>, Next<double>};
}
