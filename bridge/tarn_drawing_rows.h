// The rows of Tarn's own drawing services (0x32000 to 0x320FF): the gdi32
// calls beyond the numbered table and user32's drawing, icons and cursors.
#pragma once

#include <span>

#include "bridge/service_rows.h"

std::span<const ServiceRow> ShapeServiceRows();   // attributes, curves, brushes, pens, clip, saved states, text
std::span<const ServiceRow> BitmapServiceRows();  // bitmaps, DIB sections, StretchBlt, GetObject, icons

const ServiceIndex& TarnDrawingServiceIndex();
