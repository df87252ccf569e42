// Part of every test program that runs guest code through the real
// services: the dispatcher goes behind the service trap before the first
// test, as WinMain puts it there in the tarn program.
#include "bridge/service_dispatcher.h"
#include "cpu/service_trap.h"

namespace {

[[maybe_unused]] const bool Installed = (InstallServiceHandler(ServiceDispatcher), true);

}  // namespace
