// Clips of more than one rectangle: lists of disjoint rectangles in
// surface pixels, and the keeper that holds drawing inside them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/state.h"

using RectList = std::vector<RECT>;

bool IsEmptyRect(const RECT& r);
// Empty results are {0, 0, 0, 0}.
RECT IntersectRects(const RECT& a, const RECT& b);
RECT BoundsOf(const RectList& pieces);
// The pieces without `cut`: each piece that meets it leaves up to four.
void SubtractRect(RectList& pieces, const RECT& cut);
void IntersectPieces(RectList& pieces, const RECT& with);
void OffsetPieces(RectList& pieces, int64_t dx, int64_t dy);
// Joins pieces that share a whole edge, so that a clip cut apart and put
// back together reads as one rectangle again.
void Coalesce(RectList& pieces);
// NULLREGION, SIMPLEREGION or COMPLEXREGION of coalesced pieces.
int KindOfPieces(const RectList& pieces);

// Whether a surface pixel lies inside the DC's clip.
bool InClip(const DeviceContext& dc, int64_t x, int64_t y);

// Drawing clips to the bounding box of the DC's clip. When the clip is
// more than one rectangle, the keeper saves the box's pixels that lie
// outside it before the drawing and puts them back after, so every
// drawing call honours the clip without knowing its shape.
struct ClipKeeper {
  ClipKeeper(const DeviceContext& dc, const Surface& surface);
  ~ClipKeeper();
  ClipKeeper(const ClipKeeper&) = delete;
  ClipKeeper& operator=(const ClipKeeper&) = delete;

  Surface surface;
  RectList outside;
  std::vector<uint32_t> saved;
};
