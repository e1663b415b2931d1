#include "../support/DrawingInvariants.h"
#include "../support/DrawingTestSupport.h"

#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorStroke.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <tuple>

using namespace DrawingTestSupport;

namespace {

// Random insertions and erasures of strokes along the edges of a lattice: straight edges and edges bulging to
// either side of them, which never cross away from the lattice points. After every edit the layer must still
// satisfy every invariant, whatever the order of edits.
TEST(LayerRandomEditTest, InvariantsHoldAfterEveryEdit)
{
    constexpr int kSide = 4;
    constexpr double kUnit = 10.0;
    GR_VectorDrawingObj drawing;
    GR_Layer* layer = AddLayerOnTop(drawing);
    std::mt19937 random(20240611u);
    // (x, y, horizontal, shape): shape 0 straight, 1 bulging left of its direction, 2 right.
    using Slot = std::tuple<int, int, bool, int>;
    std::map<Slot, GR_VectorStroke*> present;

    for (int step = 0; step < 300; ++step) {
        const Slot slot{static_cast<int>(random() % kSide), static_cast<int>(random() % kSide), random() % 2 == 0,
                        static_cast<int>(random() % 3)};
        const auto [x, y, horizontal, shape] = slot;
        const auto found = present.find(slot);
        if (found != present.end()) {
            ASSERT_TRUE(layer->Erase(found->second));
            delete found->second;
            present.erase(found);
        } else {
            const GR_Point2d from(x * kUnit, y * kUnit);
            const GR_Point2d to = horizontal ? GR_Point2d(from.x + kUnit, from.y) : GR_Point2d(from.x, from.y + kUnit);
            GR_BezierPath2d path;
            path.Append(from, true);
            if (shape != 0) {
                const double bulge = (shape == 1 ? 3.0 : -3.0);
                const GR_Point2d offset = horizontal ? GR_Point2d(0, bulge) : GR_Point2d(-bulge, 0);
                path.Append(
                    GR_Point2d(from.x + (to.x - from.x) / 3 + offset.x, from.y + (to.y - from.y) / 3 + offset.y),
                    false);
                path.Append(GR_Point2d(from.x + 2 * (to.x - from.x) / 3 + offset.x,
                                       from.y + 2 * (to.y - from.y) / 3 + offset.y),
                            false);
            }
            path.Append(to, true);
            // Alternate colours on the sides, so that contours carry something to compare.
            GR_VectorStroke* stroke =
                AddStroke(*layer, MakeStrokeData(path, MakeColor(step % 5), step % 2 ? MakeColor(9) : nullptr));
            ASSERT_NE(stroke, nullptr);
            present.emplace(slot, stroke);
        }
        ASSERT_TRUE(DrawingInvariantsHold(drawing)) << "after step " << step;
    }
    EXPECT_FALSE(present.empty());
}

} // namespace
