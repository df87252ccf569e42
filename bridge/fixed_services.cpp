// The numbers that make no host call: a fixed EAX, or nothing at all.
#include "bridge/service_rows.h"

namespace {

// clang-format off
constexpr ServiceRow SystemRows[] = {
    {Service::SetErrorMode, nullptr, Eax::Fixed, 0x8004},
    {Service::GetCurrentProcess, nullptr, Eax::Fixed, 0x42},  // the current-process pseudo handle
    {Service::GetCurrentThread, nullptr, Eax::Fixed, 0x41},  // the current-thread pseudo handle
    {Service::IsDebuggerPresent, nullptr, Eax::Fixed, 0},
    {Service::Unexported1001F, nullptr, Eax::Fixed, 0xFFFFFFFF},
    {Service::Unexported10023, nullptr, Eax::Fixed, 1},  // once FreeEnvironmentStrings
    {Service::Unexported10031, nullptr, Eax::Fixed, 0},
    {Service::Unexported10032, nullptr, Eax::Fixed, 0},
    {Service::Unexported10033, nullptr, Eax::Unchanged},
    {Service::Unexported10035, nullptr, Eax::Unchanged},
    {Service::Unexported10036, nullptr, Eax::Unchanged},
    {Service::Unexported10037, nullptr, Eax::Unchanged},
    {Service::Unexported1003A, nullptr, Eax::Unchanged},
};
// clang-format on

// clang-format off
constexpr ServiceRow WindowRows[] = {
    {Service::Unexported15, nullptr, Eax::Fixed, 0},
    {Service::Unexported24, nullptr, Eax::Unchanged},
    {Service::Unexported26, nullptr, Eax::Fixed, 0},
    {Service::Unexported28, nullptr, Eax::Fixed, 0},
    {Service::Unexported30, nullptr, Eax::Fixed, 0},
    {Service::Unexported32, nullptr, Eax::Fixed, 0},
    {Service::Unexported37, nullptr, Eax::Fixed, 0},
    {Service::Unexported38, nullptr, Eax::Fixed, 0},
    {Service::Unexported39, nullptr, Eax::Fixed, 0},
    {Service::Unexported40, nullptr, Eax::Fixed, 0},
    {Service::Unexported43, nullptr, Eax::Fixed, 0},
    {Service::Unexported49, nullptr, Eax::Unchanged},
    {Service::Unexported52, nullptr, Eax::Unchanged},
    {Service::Unexported53, nullptr, Eax::Unchanged},
    {Service::Unexported57, nullptr, Eax::Fixed, 0},
    {Service::Unexported58, nullptr, Eax::Fixed, 0},
    {Service::Unexported59, nullptr, Eax::Fixed, 0},
    {Service::Unexported72, nullptr, Eax::Fixed, 1},
    {Service::Unexported73, nullptr, Eax::Fixed, 1},
    {Service::Unexported77, nullptr, Eax::Fixed, 0},
    {Service::Unexported78, nullptr, Eax::Fixed, 0},
    {Service::Unexported79, nullptr, Eax::Fixed, 0},
};
// clang-format on

}  // namespace

std::span<const ServiceRow> FixedSystemServiceRows() { return SystemRows; }
std::span<const ServiceRow> FixedWindowServiceRows() { return WindowRows; }
