// The viewing size "Fit": the percentage that shows the whole target, and showing the target at
// another percentage without generating it again.
#include "merge/view_fit.h"

#include "app/workspace.h"
#include "image/masked_dib.h"

#include <gtest/gtest.h>

namespace tessary {
namespace {

TEST(FitViewPercent, TheWholeTargetFitsTheArea)
{
    struct Case {
        int32_t w, h, areaW, areaH, percent;
    } cases[] = {
        { 4000, 3000, 800, 560, 18 }, // the height decides: 560 / 3000 = 18.7 %
        { 4000, 3000, 600, 900, 15 }, // the width decides
        { 4000, 3000, 1000, 750, 25 }, // exactly a quarter
        { 300, 200, 800, 600, 100 }, // a small target is not enlarged
        { 100000, 10, 500, 500, 1 }, // never below 1 %
        { 4000, 3000, 0, 0, 1 }, // a window with no room yet
    };
    for (const Case& c : cases) {
        const int32_t percent = fitViewPercent(c.w, c.h, c.areaW, c.areaH);
        EXPECT_EQ(percent, c.percent) << c.w << " x " << c.h << " in " << c.areaW << " x " << c.areaH;
        if (percent > 1) {
            EXPECT_LE(viewSize(c.w, percent), c.areaW);
            EXPECT_LE(viewSize(c.h, percent), c.areaH);
        }
    }
}

TEST(ShowTargetAtPercent, ResizesTheViewAndDropsTheZone)
{
    MergeWorkspace ws;
    MaskedDib image;
    ASSERT_FALSE(allocateMaskedDib(300, 400, image, 24));
    ws.targetDoc.targetImage = std::move(image.dib);
    ws.targetDoc.zoneSelected = 1;
    ws.targetView.zoneAnchor = { 10, 10 };
    ws.targetView.zoneCorner = { 200, 150 };
    EXPECT_TRUE(showTargetAtPercent(ws, 18));
    EXPECT_EQ(ws.targetDoc.viewPercentX, 18);
    EXPECT_EQ(ws.targetDoc.viewPercentY, 18);
    EXPECT_EQ(ws.targetDoc.viewWidth, 72);
    EXPECT_EQ(ws.targetDoc.viewHeight, 54);
    EXPECT_EQ(ws.targetDoc.zoneSelected, 0);
    EXPECT_EQ(ws.targetView.zoneCorner, (ViewPoint {}));
    // The same percentage again changes nothing, a zone drawn meanwhile included.
    ws.targetDoc.zoneSelected = 1;
    EXPECT_FALSE(showTargetAtPercent(ws, 18));
    EXPECT_EQ(ws.targetDoc.zoneSelected, 1);
}

} // namespace
} // namespace tessary
