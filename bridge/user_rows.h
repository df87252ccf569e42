// The rows of services 0x31000 to 0x310FF, the user32 calls beyond the
// first table, by group.
#pragma once

#include "bridge/window_rows.h"

std::span<const ServiceRow> WindowInputServiceRows();     // windows, focus, capture, keys, geometry, classes
std::span<const ServiceRow> DialogTemplateServiceRows();  // dialogs from templates and the dialog manager
std::span<const ServiceRow> MenuServiceRows();            // menus, the menu bar, popups

const ServiceIndex& UserServiceIndex();
