#pragma once
#include <cstdint>

namespace tessary {

class MergeWorkspace;

// size x percent / 100 in 64 bits, kept within 32 bits: the target's size on screen.
int32_t viewSize(int64_t size, int32_t percent);

// The viewing size "Fit": the largest whole percentage, at most 100 and at least 1, at which a
// target of imageWidth x imageHeight lies wholly inside an area of areaWidth x areaHeight.
int32_t fitViewPercent(int32_t imageWidth, int32_t imageHeight, int32_t areaWidth, int32_t areaHeight);

// Shows the target at `percent` without generating it again: the viewing percentages and the
// view size follow, and a zone, whose corners are view pixels of the old size, is dropped.
// False when the percentage was already that (nothing changes).
bool showTargetAtPercent(MergeWorkspace& workspace, int32_t percent);

} // namespace tessary
