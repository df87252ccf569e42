// The numbers that make no host call: a fixed EAX, or nothing at all.
#include "bridge/service_rows.h"

namespace {

constexpr ServiceRow SystemRows[] = {
    /* 0x10001 */ {0x10001, nullptr, Eax::Fixed, 0x8004},
    /* 0x1000B */ {0x1000B, nullptr, Eax::Fixed, 0x42},  // the current-process pseudo handle
    /* 0x1000C */ {0x1000C, nullptr, Eax::Fixed, 0x41},  // the current-thread pseudo handle
    /* 0x1001E */ {0x1001E, nullptr, Eax::Fixed, 0},
    /* 0x1001F */ {0x1001F, nullptr, Eax::Fixed, 0xFFFFFFFF},
    /* 0x10023 */ {0x10023, nullptr, Eax::Fixed, 1},
    /* 0x10031 */ {0x10031, nullptr, Eax::Fixed, 0},
    /* 0x10032 */ {0x10032, nullptr, Eax::Fixed, 0},
    /* 0x10033 */ {0x10033, nullptr, Eax::Unchanged},
    /* 0x10035 */ {0x10035, nullptr, Eax::Unchanged},
    /* 0x10036 */ {0x10036, nullptr, Eax::Unchanged},
    /* 0x10037 */ {0x10037, nullptr, Eax::Unchanged},
    /* 0x1003A */ {0x1003A, nullptr, Eax::Unchanged},
};

constexpr ServiceRow WindowRows[] = {
    /* 15 */ {15, nullptr, Eax::Fixed, 0},
    /* 24 */ {24, nullptr, Eax::Unchanged},
    /* 26 */ {26, nullptr, Eax::Fixed, 0},
    /* 28 */ {28, nullptr, Eax::Fixed, 0},
    /* 30 */ {30, nullptr, Eax::Fixed, 0},
    /* 32 */ {32, nullptr, Eax::Fixed, 0},
    /* 37 */ {37, nullptr, Eax::Fixed, 0},
    /* 38 */ {38, nullptr, Eax::Fixed, 0},
    /* 39 */ {39, nullptr, Eax::Fixed, 0},
    /* 40 */ {40, nullptr, Eax::Fixed, 0},
    /* 43 */ {43, nullptr, Eax::Fixed, 0},
    /* 49 */ {49, nullptr, Eax::Unchanged},
    /* 52 */ {52, nullptr, Eax::Unchanged},
    /* 53 */ {53, nullptr, Eax::Unchanged},
    /* 57 */ {57, nullptr, Eax::Fixed, 0},
    /* 58 */ {58, nullptr, Eax::Fixed, 0},
    /* 59 */ {59, nullptr, Eax::Fixed, 0},
    /* 72 */ {72, nullptr, Eax::Fixed, 1},
    /* 73 */ {73, nullptr, Eax::Fixed, 1},
    /* 77 */ {77, nullptr, Eax::Fixed, 0},
    /* 78 */ {78, nullptr, Eax::Fixed, 0},
    /* 79 */ {79, nullptr, Eax::Fixed, 0},
};

}  // namespace

std::span<const ServiceRow> FixedSystemServiceRows() { return SystemRows; }
std::span<const ServiceRow> FixedWindowServiceRows() { return WindowRows; }
