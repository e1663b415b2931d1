/*
 * Checks the pencil from its fitting tolerance to the stroke it inserts. Press and move events
 * build up a recorded path inside the tool; the release turns it into one stroke in a new layer
 * under one undo entry and empties the path. A reset or a gesture that stays on one point must
 * leave the drawing and the undo stack untouched.
 */
#include "app/drawtools/DT_PenTool.h"

#include "app/drawtools/ShapeToolTestSupport.h"
#include "foundation/strings/UT_LoadString.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class DT_PenToolTest : public ShapeToolFixture
{
protected:
    DT_PenTool& Pencil() { return Use<DT_PenTool>(ToolEnum::Pencil); }
};

} // namespace

TEST_F(DT_PenToolTest, TheToleranceFollowsSmoothingAndZoomButNeverGoesBelowOne)
{
    struct Case
    {
        double smoothing;
        double scale;
        double tolerance;
    };
    // The values follow max(1, smoothing / scale): 4 at scale 2 gives 2 and 10 at scale 1 gives
    // 10, while 3 at scale 4 would give 0.75 and is raised to 1.
    for (Case const c : {Case{0, 1, 1.0}, Case{0, 8, 1.0}, Case{4, 2, 2.0}, Case{10, 1, 10.0}, Case{3, 4, 1.0}})
        EXPECT_DOUBLE_EQ(DT_PenTool::FittingTolerance(c.smoothing, c.scale), c.tolerance)
            << c.smoothing << " at " << c.scale;
}

TEST_F(DT_PenToolTest, AStrokeGoesIntoANewTopLayerAsOneUndoEntry)
{
    Pencil();
    int const layersBefore = LayerCount();
    MouseDrag({{10, 10}, {30, 20}, {50, 40}, {80, 45}});
    ASSERT_EQ(LayerCount(), layersBefore + 1);
    EXPECT_EQ(TopLayer()->GetLayerType(), GR_LayerType::PenLayer);
    GR_VectorStroke const* stroke = TopStroke();
    ASSERT_NE(stroke, nullptr);
    GR_BezierPath2d const& path = stroke->GetPath();
    // Fitting may move or drop the points in between, so only the ends are compared with the mouse
    // positions.
    EXPECT_TRUE(SamePoint(path.GetPoint(0), Model(10, 10), 1e-3));
    EXPECT_TRUE(SamePoint(path.GetPoint(path.GetNumPoints() - 1), Model(80, 45), 1e-3));
    EXPECT_EQ(stroke->GetLineStyle().GetLineType(), GR_LineStyle::ThickLine);
    EXPECT_FLOAT_EQ(stroke->GetLineStyle().GetThickness(), 3.0f);
    EXPECT_EQ(stroke->GetLineStyle().GetColorID(), CM_ColorId_t(7));
    EXPECT_FALSE(stroke->GetColor(GR_VectorStroke::Side0));
    EXPECT_FALSE(stroke->GetColor(GR_VectorStroke::Side1));
    EXPECT_EQ(UndoCount(), 1u);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_PENCIL_TOOL", "DT_Strings"));
    EXPECT_TRUE(CurrentDrawingIsSound());
    // The undo must take away the new layer too, not just the stroke in it.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(LayerCount(), layersBefore);
}

TEST_F(DT_PenToolTest, RepeatedPointsAreNotRecorded)
{
    DT_PenTool& tool = Pencil();
    MousePress({10, 10});
    MouseMoveTo({10, 10});
    EXPECT_EQ(tool.GetRecordedPath().GetNumPoints(), 1u);
    MouseMoveTo({20, 10});
    MouseMoveTo({20, 10});
    MouseMoveTo({25, 12});
    // Five events leave three points, (10, 10), (20, 10) and (25, 12), because a move to the point
    // recorded last adds nothing.
    ASSERT_EQ(tool.GetRecordedPath().GetNumPoints(), 3u);
    EXPECT_TRUE(SamePoint(tool.GetRecordedPath().GetPoint(2), Model(25, 12), 1e-3));
    // The raw path is all on-curve points; control points can only come from the later fitting.
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_TRUE(tool.GetRecordedPath().IsBoundary(i)) << i;
    MouseRelease({25, 12});
    EXPECT_TRUE(tool.GetRecordedPath().IsEmpty());
    EXPECT_EQ(tool.GetLineStyle().GetLineType(), GR_LineStyle::BoundaryLine);
}

TEST_F(DT_PenToolTest, AGestureOfOnePointInsertsNothing)
{
    Pencil();
    int const layersBefore = LayerCount();
    // Two or three events on one pixel both leave a path of a single point, which is too short for
    // a stroke.
    MouseDrag({{30, 30}, {30, 30}});
    MouseDrag({{30, 30}, {30, 30}, {30, 30}});
    EXPECT_EQ(LayerCount(), layersBefore);
    EXPECT_EQ(UndoCount(), 0u);
}

TEST_F(DT_PenToolTest, AToolResetDropsTheStrokeInProgress)
{
    DT_PenTool& tool = Pencil();
    int const layersBefore = LayerCount();
    MousePress({10, 10});
    MouseMoveTo({60, 30});
    // The reset falls between press and release. The release still arrives and must find nothing
    // to insert.
    Manager().ResetCurrentTool();
    EXPECT_TRUE(tool.GetRecordedPath().IsEmpty());
    MouseRelease({60, 30});
    EXPECT_EQ(LayerCount(), layersBefore);
    EXPECT_EQ(UndoCount(), 0u);
}

TEST_F(DT_PenToolTest, PressureIsIgnored)
{
    Pencil();
    // The pressure runs from 0.1 to 1.0, yet the stroke keeps the pen's constant thickness.
    PenStroke({{{10, 10}, 0.1}, {{40, 20}, 1.0}, {{70, 25}, 0.5}});
    GR_VectorStroke const* stroke = TopStroke();
    ASSERT_NE(stroke, nullptr);
    EXPECT_FLOAT_EQ(stroke->GetLineStyle().GetThickness(), 3.0f);
}
