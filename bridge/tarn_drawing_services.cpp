// The index of Tarn's own drawing services and their group entry.
#include "bridge/tarn_drawing_rows.h"

const ServiceIndex& TarnDrawingServiceIndex() {
  static const ServiceIndex index = BuildServiceIndex(TarnDrawingServiceNumbers, {ShapeServiceRows(), BitmapServiceRows()});
  return index;
}

void TarnDrawingServices(CpuState& cpu, uint32_t serviceNumber) {
  if (const ServiceRow* row = FindServiceRow(TarnDrawingServiceIndex(), serviceNumber)) ServeRow(cpu, *row);
}
