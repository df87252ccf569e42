// Services 0x31000 to 0x310FF: the user32 calls beyond the first table.
// Each group's rows live in its own file.
#include "bridge/user_rows.h"

const ServiceIndex& UserServiceIndex() {
  // clang-format off
  static const ServiceIndex index = BuildServiceIndex(UserServiceNumbers, {
      WindowInputServiceRows(),
      DialogTemplateServiceRows(),
      MenuServiceRows(),
  });
  // clang-format on
  return index;
}

void UserServices(CpuState& cpu, uint32_t serviceNumber) {
  if (const ServiceRow* row = FindServiceRow(UserServiceIndex(), serviceNumber)) ServeRow(cpu, *row);
}
