#include "bridge/call_trace.h"

#include <cstdio>
#include <unordered_map>

#include "bridge/service_tables.h"
#include "generated/service_names.h"
#include "loader/trace.h"

namespace {

// Slots shown for a variadic export, whose own count the stub table does
// not give: its fixed arguments are the first ones.
constexpr int VariadicSlotsShown = 3;
// Slots shown for a number that no export carries.
constexpr int UnexportedSlotsShown = 4;

const ServiceName* FindServiceName(uint32_t number) {
  static const std::unordered_map<uint32_t, const ServiceName*> byNumber = [] {
    std::unordered_map<uint32_t, const ServiceName*> map;
    for (const ServiceName& row : ServiceNames) map.emplace(row.number, &row);  // the first export of a number wins
    return map;
  }();
  const auto found = byNumber.find(number);
  return found == byNumber.end() ? nullptr : found->second;
}

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

// A service call's name and arguments as "Name(0x1, 0x2)".
std::string DescribeCall(const CpuState& cpu, uint32_t number) {
  const ServiceName* row = FindServiceName(number);
  std::string text = ServiceTraceName(number) + "(";
  int slots = UnexportedSlotsShown;
  bool variadic = false;
  if (row != nullptr && row->argumentBytes >= 0) slots = row->argumentBytes / 4;
  if (row != nullptr && row->argumentBytes == -1) {
    slots = VariadicSlotsShown;
    variadic = true;
  }
  for (int k = 1; k <= slots; ++k) {
    if (k > 1) text += ", ";
    text += Hex(ServiceArgument(cpu, static_cast<uint32_t>(k)));
  }
  if (variadic) text += ", ...";
  return text + ")";
}

struct MessageName {
  uint32_t message;
  const char* name;
};

// clang-format off
constexpr MessageName MessageNames[] = {
    /* 0x0000 */ {0x0000, "WM_NULL"},            /* 0x0001 */ {0x0001, "WM_CREATE"},
    /* 0x0002 */ {0x0002, "WM_DESTROY"},         /* 0x0003 */ {0x0003, "WM_MOVE"},
    /* 0x0005 */ {0x0005, "WM_SIZE"},            /* 0x0006 */ {0x0006, "WM_ACTIVATE"},
    /* 0x0007 */ {0x0007, "WM_SETFOCUS"},        /* 0x0008 */ {0x0008, "WM_KILLFOCUS"},
    /* 0x000A */ {0x000A, "WM_ENABLE"},          /* 0x000B */ {0x000B, "WM_SETREDRAW"},
    /* 0x000C */ {0x000C, "WM_SETTEXT"},         /* 0x000D */ {0x000D, "WM_GETTEXT"},
    /* 0x000E */ {0x000E, "WM_GETTEXTLENGTH"},   /* 0x000F */ {0x000F, "WM_PAINT"},
    /* 0x0010 */ {0x0010, "WM_CLOSE"},           /* 0x0012 */ {0x0012, "WM_QUIT"},
    /* 0x0014 */ {0x0014, "WM_ERASEBKGND"},      /* 0x0015 */ {0x0015, "WM_SYSCOLORCHANGE"},
    /* 0x0018 */ {0x0018, "WM_SHOWWINDOW"},      /* 0x0020 */ {0x0020, "WM_SETCURSOR"},
    /* 0x0021 */ {0x0021, "WM_MOUSEACTIVATE"},   /* 0x0046 */ {0x0046, "WM_WINDOWPOSCHANGING"},
    /* 0x0047 */ {0x0047, "WM_WINDOWPOSCHANGED"},
    /* 0x0081 */ {0x0081, "WM_NCCREATE"},        /* 0x0082 */ {0x0082, "WM_NCDESTROY"},
    /* 0x0083 */ {0x0083, "WM_NCCALCSIZE"},      /* 0x0084 */ {0x0084, "WM_NCHITTEST"},
    /* 0x0085 */ {0x0085, "WM_NCPAINT"},         /* 0x0086 */ {0x0086, "WM_NCACTIVATE"},
    /* 0x0087 */ {0x0087, "WM_GETDLGCODE"},      /* 0x00A0 */ {0x00A0, "WM_NCMOUSEMOVE"},
    /* 0x00A1 */ {0x00A1, "WM_NCLBUTTONDOWN"},   /* 0x00A2 */ {0x00A2, "WM_NCLBUTTONUP"},
    /* 0x00B0 */ {0x00B0, "EM_GETSEL"},          /* 0x00B1 */ {0x00B1, "EM_SETSEL"},
    /* 0x00C5 */ {0x00C5, "EM_LIMITTEXT"},       /* 0x00CC */ {0x00CC, "EM_SETPASSWORDCHAR"},
    /* 0x00CF */ {0x00CF, "EM_SETREADONLY"},     /* 0x00D5 */ {0x00D5, "EM_GETLIMITTEXT"},
    /* 0x00F0 */ {0x00F0, "BM_GETCHECK"},        /* 0x00F1 */ {0x00F1, "BM_SETCHECK"},
    /* 0x00F2 */ {0x00F2, "BM_GETSTATE"},        /* 0x00F3 */ {0x00F3, "BM_SETSTATE"},
    /* 0x00F4 */ {0x00F4, "BM_SETSTYLE"},        /* 0x00F5 */ {0x00F5, "BM_CLICK"},
    /* 0x0100 */ {0x0100, "WM_KEYDOWN"},         /* 0x0101 */ {0x0101, "WM_KEYUP"},
    /* 0x0102 */ {0x0102, "WM_CHAR"},            /* 0x0103 */ {0x0103, "WM_DEADCHAR"},
    /* 0x0104 */ {0x0104, "WM_SYSKEYDOWN"},      /* 0x0105 */ {0x0105, "WM_SYSKEYUP"},
    /* 0x0106 */ {0x0106, "WM_SYSCHAR"},         /* 0x0110 */ {0x0110, "WM_INITDIALOG"},
    /* 0x0111 */ {0x0111, "WM_COMMAND"},         /* 0x0112 */ {0x0112, "WM_SYSCOMMAND"},
    /* 0x0113 */ {0x0113, "WM_TIMER"},           /* 0x0114 */ {0x0114, "WM_HSCROLL"},
    /* 0x0115 */ {0x0115, "WM_VSCROLL"},         /* 0x0132 */ {0x0132, "WM_CTLCOLORMSGBOX"},
    /* 0x0133 */ {0x0133, "WM_CTLCOLOREDIT"},    /* 0x0134 */ {0x0134, "WM_CTLCOLORLISTBOX"},
    /* 0x0135 */ {0x0135, "WM_CTLCOLORBTN"},     /* 0x0136 */ {0x0136, "WM_CTLCOLORDLG"},
    /* 0x0137 */ {0x0137, "WM_CTLCOLORSCROLLBAR"}, /* 0x0138 */ {0x0138, "WM_CTLCOLORSTATIC"},
    /* 0x0200 */ {0x0200, "WM_MOUSEMOVE"},       /* 0x0201 */ {0x0201, "WM_LBUTTONDOWN"},
    /* 0x0202 */ {0x0202, "WM_LBUTTONUP"},       /* 0x0203 */ {0x0203, "WM_LBUTTONDBLCLK"},
    /* 0x0204 */ {0x0204, "WM_RBUTTONDOWN"},     /* 0x0205 */ {0x0205, "WM_RBUTTONUP"},
    /* 0x0210 */ {0x0210, "WM_PARENTNOTIFY"},    /* 0x0215 */ {0x0215, "WM_CAPTURECHANGED"},
};
// clang-format on

constexpr uint32_t FirstUserMessage = 0x0400;  // WM_USER
constexpr uint32_t FirstAppMessage = 0x8000;   // WM_APP

}  // namespace

std::string ServiceTraceName(uint32_t serviceNumber) {
  const ServiceName* row = FindServiceName(serviceNumber);
  if (row == nullptr || row->argumentBytes == -2) return "service " + Hex(serviceNumber);
  return row->name;
}

std::string MessageTraceName(uint32_t message) {
  for (const MessageName& row : MessageNames)
    if (row.message == message) return row.name;
  if (message >= FirstAppMessage && message < 0xC000) return "WM_APP+" + std::to_string(message - FirstAppMessage);
  if (message >= FirstUserMessage && message < FirstAppMessage)
    return "WM_USER+" + std::to_string(message - FirstUserMessage);
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", message);
  return text;
}

void TracedService(CpuState& cpu, uint32_t serviceNumber) {
  // Read before the call, which may end the program.
  const std::string call = DescribeCall(cpu, serviceNumber);
  if (serviceNumber == Service::ExitProcess || serviceNumber == UnboundImportNumber)
    TraceLine("service %s: ends the program", call.c_str());
  RouteService(cpu, serviceNumber, ServiceRanges);
  TraceLine("service %s = 0x%X", call.c_str(), cpu.Gpr[EAX]);
}

void TraceMessage(uint32_t window, uint32_t message, uint32_t wParam, uint32_t lParam, uint32_t result) {
  TraceLine("message 0x%08X %s wParam 0x%X lParam 0x%X = 0x%X depth %d", window, MessageTraceName(message).c_str(),
            wParam, lParam, result, ProcedureDepth);
}

void TraceFileOpen(LPCWSTR name, uint32_t access, uint32_t disposition, HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE) {
    TraceLine("file \"%s\" access 0x%X disposition %u: not opened, error %u", TraceText(name).c_str(), access,
              disposition, GetLastError());
  } else {
    TraceLine("file \"%s\" access 0x%X disposition %u = 0x%X", TraceText(name).c_str(), access, disposition,
              static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)));
  }
}
