// Device contexts, GDI objects, drawing and text output.
#pragma once

#include "platform/winapi_gui_types.h"
