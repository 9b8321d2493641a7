#include "merge/view_fit.h"

#include "app/workspace.h"

#include <algorithm>
#include <climits>

namespace tessary {

int32_t viewSize(int64_t size, int32_t percent)
{
    return int32_t(std::clamp<int64_t>(size * percent / 100, INT32_MIN, INT32_MAX));
}

int32_t fitViewPercent(int32_t imageWidth, int32_t imageHeight, int32_t areaWidth, int32_t areaHeight)
{
    if (imageWidth <= 0 || imageHeight <= 0)
        return 100;
    // Rounded down, so that the view size (rounded down as well) never exceeds the area.
    const int64_t across = int64_t(std::max(areaWidth, 0)) * 100 / imageWidth;
    const int64_t down = int64_t(std::max(areaHeight, 0)) * 100 / imageHeight;
    return int32_t(std::clamp<int64_t>(std::min(across, down), 1, 100));
}

bool showTargetAtPercent(MergeWorkspace& workspace, int32_t percent)
{
    CDestdoc& target = workspace.targetDoc;
    if (target.viewPercentX == percent && target.viewPercentY == percent)
        return false;
    target.viewPercentX = percent;
    target.viewPercentY = percent;
    if (target.targetImage) {
        target.viewWidth = viewSize(target.targetImage->width(), percent);
        target.viewHeight = viewSize(target.targetImage->height(), percent);
    }
    target.zoneSelected = 0;
    workspace.targetView.zoneAnchor = ViewPoint {};
    workspace.targetView.zoneCorner = ViewPoint {};
    return true;
}

} // namespace tessary
