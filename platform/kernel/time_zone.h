// The local zone of the clock: the host's TZ, UTC when it is unset.
#pragma once

#include <cstdint>

// The zone's offset from UTC at `utc` (milliseconds since 1970), in
// milliseconds: local time = UTC + offset.
int64_t LocalOffsetAt(int64_t utc);
