/*
 * Checks how the ellipse tool turns a device-pixel box into a closed path of four cubic arcs, and
 * how a finished drag lands in the drawing. Two tests drag with the mouse and read the result from
 * the top stroke; the third calls CalcBezierPath directly and reads the path the tool itself
 * holds, so it needs no gesture. Expected points are written in device pixels and pass through
 * Model before they are compared with path points.
 */
#include "app/drawtools/CEllipseTool.h"

#include "app/drawtools/ShapeToolTestSupport.h"
#include "foundation/strings/UT_LoadString.h"

#include <gtest/gtest.h>

namespace {

class CEllipseToolTest : public ShapeToolFixture
{
protected:
    CEllipseTool& Ellipse() { return Use<CEllipseTool>(ToolEnum::Ellipse); }
};

} // namespace

TEST_F(CEllipseToolTest, ADragAddsFourQuarterArcsThroughTheAxisPoints)
{
    Ellipse();
    int const layersBefore = LayerCount();
    MouseDrag({{20, 20}, {60, 40}});
    ASSERT_EQ(LayerCount(), layersBefore + 1);
    EXPECT_EQ(TopLayer()->GetLayerType(), GR_LayerType::EllipseLayer);
    GR_VectorStroke const* stroke = TopStroke();
    ASSERT_NE(stroke, nullptr);
    GR_BezierPath2d const& path = stroke->GetPath();
    // Neighbouring arcs share their joints, so four cubics need 4 * 3 + 1 = 13 points: ends at 0,
    // 3, 6, 9 and 12, handles in between. The assert stops the test before the fixed indices below
    // are read.
    ASSERT_EQ(path.GetNumPoints(), 13u);
    EXPECT_EQ(path.GetNumBezier(), 4u);
    // End points on the axes, first = last; the box is (60, 40)-(20, 20), centre (40, 30).
    EXPECT_TRUE(SamePoint(path.GetPoint(0), Model(40, 20)));
    EXPECT_TRUE(SamePoint(path.GetPoint(3), Model(60, 30)));
    EXPECT_TRUE(SamePoint(path.GetPoint(6), Model(40, 40)));
    EXPECT_TRUE(SamePoint(path.GetPoint(9), Model(20, 30)));
    EXPECT_TRUE(SamePoint(path.GetPoint(12), path.GetPoint(0)));
    for (unsigned end : {0u, 3u, 6u, 9u, 12u})
        EXPECT_TRUE(path.IsBoundary(end)) << end;
    // The first arc leaves along the x axis by 0.5523 of the half width.
    GR_Point2d const from = Model(40, 20);
    // This is the corner of the box, not a point of the ellipse; it only gives the half width in
    // model units.
    GR_Point2d const right = Model(60, 20);
    GR_Point2d const handle = path.GetPoint(1);
    // The half width is 60 - 40 = 20 device pixels, so the handle sits about 11 pixels to the
    // right of the top point.
    EXPECT_NEAR(handle.x - from.x, 0.5522847498308 * (right.x - from.x), 1e-3);
    EXPECT_NEAR(handle.y, from.y, 1e-3);
    // A point halfway along the arc lies on the ellipse.
    GR_Point2d const centre = Model(40, 30);
    GR_Point2d const mid = path.Evaluate(0.5);
    double const a = right.x - from.x;
    // The absolute value makes the half height independent of which way the model's y axis runs.
    double const b = std::abs(from.y - centre.y);
    double const onEllipse =
        (mid.x - centre.x) * (mid.x - centre.x) / (a * a) + (mid.y - centre.y) * (mid.y - centre.y) / (b * b);
    EXPECT_NEAR(onEllipse, 1.0, 1e-3);

    EXPECT_EQ(UndoCount(), 1u);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_ELLIPSE_TOOL", "DT_Strings"));
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(CEllipseToolTest, AnOddBoxPutsTheCentreOnThePixelNearerToZero)
{
    CEllipseTool& tool = Ellipse();
    tool.CalcBezierPath(UT_Point(31, 21), UT_Point(10, 10), 0.0f);
    ASSERT_NE(tool.GetPath(), nullptr);
    // (31 + 10) / 2 = 20 and (21 + 10) / 2 = 15; with negative coordinates the division rounds up toward zero.
    EXPECT_TRUE(SamePoint(tool.GetPath()->GetPoint(0), Model(20, 10)));
    EXPECT_TRUE(SamePoint(tool.GetPath()->GetPoint(3), Model(31, 15)));
    // Here (-10 - 31) / 2 = -20 and (0 - 21) / 2 = -10. Rounding down instead would give -21 and
    // -11 and shift both checked points.
    tool.CalcBezierPath(UT_Point(-10, 0), UT_Point(-31, -21), 0.0f);
    EXPECT_TRUE(SamePoint(tool.GetPath()->GetPoint(0), Model(-20, -21)));
    EXPECT_TRUE(SamePoint(tool.GetPath()->GetPoint(3), Model(-10, -10)));
}

TEST_F(CEllipseToolTest, OptionCentresTheEllipseOnThePress)
{
    Ellipse();
    keys.held = Qt::AltModifier;
    // The drag offset of (10, 20) is mirrored about the press, giving 50 - 10 to 50 + 10 across
    // and 50 - 20 to 50 + 20 down.
    MouseDrag({{50, 50}, {60, 70}}, Qt::AltModifier);
    GR_VectorStroke const* stroke = TopStroke();
    ASSERT_NE(stroke, nullptr);
    // The box (40, 30)-(60, 70) is centred on (50, 50).
    EXPECT_TRUE(SamePoint(stroke->GetPath().GetPoint(0), Model(50, 30)));
    EXPECT_TRUE(SamePoint(stroke->GetPath().GetPoint(3), Model(60, 50)));
    EXPECT_TRUE(SamePoint(stroke->GetPath().GetPoint(6), Model(50, 70)));
    EXPECT_TRUE(SamePoint(stroke->GetPath().GetPoint(9), Model(40, 50)));
}
