// What comdlg32.dll's own C needs of the host: the files of a folder for
// its file dialogs (0x36000 to 0x360FF).
#include "bridge/service_rows.h"
#include "platform/winapi.h"

namespace {

uint32_t ServeListFolder(CpuState& cpu) {
  return ListFolderFilesW(ArgPointer<const WCHAR>(cpu, 1), ArgPointer<WCHAR>(cpu, 2), Arg(cpu, 3));
}

// clang-format off
constexpr ServiceRow CommonDialogRows[] = {
    /* 0x36000 */ {Service::TarnListFolder, ServeListFolder, Eax::Result},
};
// clang-format on

}  // namespace

const ServiceIndex& CommonDialogServiceIndex() {
  static const ServiceIndex index = BuildServiceIndex(CommonDialogServiceNumbers, {CommonDialogRows});
  return index;
}

void CommonDialogServices(CpuState& cpu, uint32_t serviceNumber) {
  if (const ServiceRow* row = FindServiceRow(CommonDialogServiceIndex(), serviceNumber)) ServeRow(cpu, *row);
}
