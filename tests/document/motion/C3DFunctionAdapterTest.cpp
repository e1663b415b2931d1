/*
 * Checks that C3DFunctionAdapter presents one coordinate of a 3D path as a 2D function of the
 * frame, and that edits made through it reach the path. The tests put a path in a C3DFunctionBox,
 * build an adapter on the box's address, act through the adapter, and then compare both the
 * adapter's view and the path's own 3D keys. The last tests cover the adapted points and the
 * discretized curve that the adapter fills for display.
 */
#include "Path3DTestSupport.h"

#include "document/motion/C3DFunctionAdapter.h"
#include "document/motion/C3DFunctionBox.h"
#include "document/motion/C3DInterpolation.h"
#include "document/motion/CAdapted3DPoint.h"
#include "document/motion/CCatmullCurve.h"
#include "document/motion/CDiscretized3DCurveAdapter.h"

#include <gtest/gtest.h>

using PathTest::KeyFrames;
using PathTest::SetKeys;

namespace {

// The three coordinates end at different values, 10, 20 and 30, so a mix-up of axes shows in the
// results. Path dereferences what the box holds and must not be called once the box is empty.
struct LinearPath
{
    LinearPath() : box(std::make_unique<C3DInterpolation>(0, C3DPoint(0, 0, 0), 12, C3DPoint(10, 20, 30), false)) {}

    C3DFunction& Path() { return *box.Get(); }

    C3DFunctionBox box;
};

// Turns the adapter's points into (frame, value) pairs, the frame being the EW coordinate and the
// value the NS one, so whole lists can be compared at once.
std::vector<std::pair<double, double>> Points(C3DFunctionAdapter& adapter)
{
    std::vector<std::pair<double, double>> points;
    for (const auto& point : adapter.GetPointList())
        points.emplace_back(point->GetEW(), point->GetNS());
    return points;
}

} // namespace

TEST(C3DFunctionAdapterTest, ListsTheKeysOnTheAdaptedAxis)
{
    LinearPath fixture;
    using Axis = C3DFunctionAdapter::eAxis;
    struct Case
    {
        Axis axis;
        double last;
    };
    for (Case c : {Case{C3DFunctionAdapter::eAxisX, 10}, Case{C3DFunctionAdapter::eAxisY, 20},
                   Case{C3DFunctionAdapter::eAxisZ, 30}}) {
        C3DFunctionAdapter adapter(&fixture.box, false, c.axis);
        EXPECT_EQ(Points(adapter), (std::vector<std::pair<double, double>>{{0, 0}, {12, c.last}}));
        // Frame 6 is halfway between the keys at 0 and 12, so a straight path gives half the last
        // value: 5, 10 or 15.
        EXPECT_DOUBLE_EQ(adapter.ValueAt(6), c.last / 2);
        EXPECT_TRUE(adapter.IsKeyPoint(12));
        EXPECT_EQ(adapter.GetKeyPointNumber(12), 1);
    }
}

TEST(C3DFunctionAdapterTest, EditsChangeOnlyTheAdaptedCoordinate)
{
    LinearPath fixture;
    C3DFunctionAdapter x(&fixture.box, false, C3DFunctionAdapter::eAxisX);
    double value = 4.0;
    double frame = 0.0;
    // The frame is passed by reference and comes back as 12, the key's own frame: the 0 handed in
    // does not move the key.
    x.MovePoint(1, value, frame);
    EXPECT_EQ(frame, 12.0);
    EXPECT_EQ(static_cast<C3DPoint>(*fixture.Path().GetPointList()[1]), C3DPoint(4, 20, 30));
    EXPECT_EQ(Points(x).back(), (std::pair<double, double>{12, 4}));

    C3DFunctionAdapter z(&fixture.box, false, C3DFunctionAdapter::eAxisZ);
    z.OffsetFunction(5);
    EXPECT_EQ(static_cast<C3DPoint>(*fixture.Path().GetPointList()[0]), C3DPoint(0, 0, 5));
    EXPECT_EQ(static_cast<C3DPoint>(*fixture.Path().GetPointList()[1]), C3DPoint(4, 20, 35));

    C3DFunctionAdapter y(&fixture.box, false, C3DFunctionAdapter::eAxisY);
    y.AddPoint(false, false, 6, -1, false);
    // The new key takes y from the caller and the other coordinates from the path at frame 6, as
    // the earlier edits left it: x = (0 + 4) / 2 = 2 and z = (5 + 35) / 2 = 20.
    EXPECT_EQ(static_cast<C3DPoint>(*fixture.Path().GetPointList()[1]), C3DPoint(2, -1, 20));
    y.RemovePoint(1);
    EXPECT_EQ(fixture.Path().GetPointList().size(), 2u);
}

TEST(C3DFunctionAdapterTest, DuplicatePointKeysSourceAndTarget)
{
    LinearPath fixture;
    C3DFunctionAdapter y(&fixture.box, false, C3DFunctionAdapter::eAxisY);
    int index = -1;
    y.DuplicatePoint(3, 8, true, index);
    EXPECT_EQ(KeyFrames(fixture.Path()), (std::vector<double>{0, 3, 8, 12}));
    // With keys at 0, 3, 8 and 12, the reported index is that of the target key at frame 8, not of
    // the source key at 3.
    EXPECT_EQ(index, 2);
    const C3DFunctionPoint& target = *fixture.Path().GetPointList()[2];
    EXPECT_TRUE(target.GetLockedInTime());
    EXPECT_TRUE(fixture.Path().GetPointList()[1]->GetLockedInTime());
    // y from frame 3, x and z the path's own at frame 8.
    PathTest::ExpectNear(target, C3DPoint(10.0f * 8 / 12, 5, 30.0f * 8 / 12), 1e-5);
}

TEST(C3DFunctionAdapterTest, FollowsThePathThroughItsHolder)
{
    LinearPath fixture;
    C3DFunctionAdapter adapter(&fixture.box, false, C3DFunctionAdapter::eAxisX);
    // The adapter was built before this replacement and still shows the new keys, so it has to
    // look the path up through the box rather than keep a pointer to the first one.
    fixture.box.Set(std::make_unique<C3DInterpolation>(0, C3DPoint(1, 0, 0), 4, C3DPoint(2, 0, 0), false));
    EXPECT_EQ(Points(adapter), (std::vector<std::pair<double, double>>{{0, 1}, {4, 2}}));
    // With no path in the box, the adapter answers with an empty list, 0 and false.
    fixture.box.Set(nullptr);
    EXPECT_TRUE(adapter.GetPointList().empty());
    EXPECT_EQ(adapter.ValueAt(2), 0.0);
    EXPECT_FALSE(adapter.GetLockedInTime(0));
}

TEST(C3DFunctionAdapterTest, AdaptedPointsHaveNoHandles)
{
    CAdapted3DPoint point;
    point.SetPoint(3, 4);
    EXPECT_EQ(point.GetLeftControlPointID(), -1);
    EXPECT_EQ(point.GetRightControlPointID(), -1);
    EXPECT_EQ(point.GetUIControlPoints(), nullptr);
    EXPECT_EQ(point.GetLeftControlPoint(), point.GetRightControlPoint());
    // The requested position (9, 9) is ignored and the point's own (3, 4) comes back.
    C2DPoint const moved = point.ValidateControlPointMove(point.GetLeftControlPoint(), 9, 9);
    EXPECT_EQ(moved.GetEW(), 3.0);
    EXPECT_EQ(moved.GetNS(), 4.0);
}

TEST(C3DFunctionAdapterTest, CurveShowsConstantSegmentsAsSteps)
{
    C3DFunctionBox box(std::make_unique<CCatmullCurve>());
    // The cast relies on the box holding the CCatmullCurve made on the line above.
    auto& path = static_cast<CCatmullCurve&>(*box.Get());
    // The second flag on the key at frame 10 makes its segment constant: y stays 2 until frame 20
    // and then jumps to 3.
    SetKeys(path, {{0, C3DPoint(0, 1, 0)}, {10, C3DPoint(0, 2, 0), true, true}, {20, C3DPoint(0, 3, 0)}});
    C3DFunctionAdapter adapter(&box, false, C3DFunctionAdapter::eAxisY);
    CDiscretized3DCurveAdapter curve;
    adapter.DiscretizeCurve(curve, 0);
    ASSERT_GT(curve.GetCurveLength(), 3);
    CCurvePoint held;
    CCurvePoint step;
    // The jump is drawn by two final points on the same frame, (20, 2) and (20, 3). Without the
    // first of them the line would slope towards the last key.
    curve.GetCurvePoint(curve.GetCurveLength() - 2, held);
    curve.GetCurvePoint(curve.GetCurveLength() - 1, step);
    EXPECT_EQ(held.GetEW(), 20.0);
    EXPECT_EQ(held.GetNS(), 2.0);
    EXPECT_EQ(step.GetEW(), 20.0);
    EXPECT_EQ(step.GetNS(), 3.0);
    EXPECT_EQ(curve.GetMin(), 1.0);
    EXPECT_EQ(curve.GetMax(), 3.0);
    EXPECT_EQ(curve.Duplicate(), nullptr);

    // Clearing the adapter curve reaches back to the path: the path is marked dirty and its own
    // discretized curve is emptied too.
    curve.ClearAll();
    EXPECT_EQ(curve.GetCurveLength(), 0);
    EXPECT_TRUE(path.IsDirty());
    EXPECT_EQ(path.GetDiscretizedCurve().GetCurveLength(), 0);
    // A curve that no adapter has filled reports 0 as its minimum.
    CDiscretized3DCurveAdapter unused;
    EXPECT_EQ(unused.GetMin(), 0.0);
}
