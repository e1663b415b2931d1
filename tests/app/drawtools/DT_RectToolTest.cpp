/*
 * Checks the rectangle tool at two levels: the corner arithmetic called directly, and whole
 * gestures sent as mouse and key events through the shared fixture. A gesture is judged by the
 * band path while the button is down, then by the layer, stroke and undo entry left after release.
 * Expected corners are written in device pixels and pass through Model before they are compared
 * with path points.
 */
#include "app/drawtools/DT_RectTool.h"

#include "app/drawtools/ShapeToolTestSupport.h"
#include "foundation/strings/UT_LoadString.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class DT_RectToolTest : public ShapeToolFixture
{
protected:
    DT_RectTool& Rect() { return Use<DT_RectTool>(ToolEnum::Rectangle); }
};

// The corners of a rectangle path in order, as the device corners give them.
std::vector<UT_Point> Corners(UT_Point first, UT_Point second)
{
    // The first point is repeated to close the outline, so five points make four segments. For
    // (60,50) and (20,20) the order is (60,50), (60,20), (20,20), (20,50), (60,50).
    return {first, UT_Point(first.x, second.y), second, UT_Point(second.x, first.y), first};
}

} // namespace

TEST_F(DT_RectToolTest, TheBoxFollowsShiftAndOption)
{
    struct Case
    {
        UT_Point press;
        UT_Point current;
        Qt::KeyboardModifiers held;
        UT_Point first;
        UT_Point second;
    };
    // In each row the first result holds the larger x and y. Shift takes the longer side for both:
    // from (10,10) to (5,40) the differences are -5 and 30, so the square spans x -20 to 10 and y
    // 10 to 40. Option makes the press point the centre.
    std::vector<Case> const cases{
        {{10, 10}, {30, 15}, Qt::NoModifier, {30, 15}, {10, 10}},
        {{10, 10}, {30, 15}, Qt::ShiftModifier, {30, 30}, {10, 10}},
        {{10, 10}, {5, 40}, Qt::ShiftModifier, {10, 40}, {-20, 10}},
        // A zero difference counts as negative.
        {{10, 10}, {10, 30}, Qt::ShiftModifier, {10, 30}, {-10, 10}},
        {{50, 50}, {60, 70}, Qt::AltModifier, {60, 70}, {40, 30}},
        {{50, 50}, {60, 55}, Qt::ShiftModifier | Qt::AltModifier, {60, 60}, {40, 40}},
    };
    DT_RectTool& tool = Rect();
    for (Case const& c : cases) {
        keys.held = c.held;
        // The call overwrites both arguments, so it gets copies and the table row stays intact.
        UT_Point first = c.press;
        UT_Point second = c.current;
        tool.FindTopLeftBottomRightPt(first, second);
        EXPECT_EQ(first, c.first) << c.current.x << "," << c.current.y;
        EXPECT_EQ(second, c.second) << c.current.x << "," << c.current.y;
    }
}

TEST_F(DT_RectToolTest, ADragAddsOneClosedRectangleOnTopAsOneUndoEntry)
{
    Rect();
    int const layersBefore = LayerCount();
    MouseDrag({{20, 20}, {40, 30}, {60, 50}});
    ASSERT_EQ(LayerCount(), layersBefore + 1);
    EXPECT_EQ(TopLayer()->GetLayerType(), GR_LayerType::RectangleLayer);
    GR_VectorStroke const* stroke = TopStroke();
    ASSERT_NE(stroke, nullptr);
    GR_BezierPath2d const& path = stroke->GetPath();
    // Fatal on a mismatch, because the loop below reads exactly five points by index.
    ASSERT_EQ(path.GetNumPoints(), 5u);
    EXPECT_EQ(path.GetNumBezier(), 4u);
    std::vector<UT_Point> const corners = Corners({60, 50}, {20, 20});
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_TRUE(SamePoint(path.GetPoint(i), Model(corners[i]))) << i;
    EXPECT_EQ(stroke->GetLineStyle().GetLineType(), GR_LineStyle::ThickLine);
    EXPECT_FLOAT_EQ(stroke->GetLineStyle().GetThickness(), 3.0f);
    EXPECT_EQ(stroke->GetLineStyle().GetColorID(), CM_ColorId_t(7));
    // Neither side has a fill colour; the rectangle is only an outline.
    EXPECT_FALSE(stroke->GetColor(GR_VectorStroke::Side0));
    EXPECT_FALSE(stroke->GetColor(GR_VectorStroke::Side1));

    EXPECT_EQ(UndoCount(), 1u);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_RECTANGLE_TOOL", "DT_Strings"));
    EXPECT_TRUE(CurrentDrawingIsSound());
    ASSERT_TRUE(Undo());
    EXPECT_EQ(LayerCount(), layersBefore);
}

TEST_F(DT_RectToolTest, HeldShiftDrawsASquare)
{
    Rect();
    keys.held = Qt::ShiftModifier;
    MouseDrag({{10, 10}, {30, 15}}, Qt::ShiftModifier);
    GR_VectorStroke const* stroke = TopStroke();
    ASSERT_NE(stroke, nullptr);
    std::vector<UT_Point> const corners = Corners({30, 30}, {10, 10});
    for (unsigned i = 0; i < 5; ++i)
        EXPECT_TRUE(SamePoint(stroke->GetPath().GetPoint(i), Model(corners[i]))) << i;
}

TEST_F(DT_RectToolTest, ShiftPressedAndReleasedMidDragReshapesTheBandAtOnce)
{
    DT_RectTool& tool = Rect();
    MousePress({10, 10});
    MouseMoveTo({30, 15});
    ASSERT_NE(tool.GetPath(), nullptr);
    EXPECT_TRUE(SamePoint(tool.GetPath()->GetPoint(0), Model(30, 15)));

    // The held state changes before the key event, and no mouse move follows, so the new corner
    // can only come from the key handling itself.
    keys.held = Qt::ShiftModifier;
    PressKey(Qt::Key_Shift);
    EXPECT_TRUE(SamePoint(tool.GetPath()->GetPoint(0), Model(30, 30)));
    keys.held = Qt::NoModifier;
    ReleaseKey(Qt::Key_Shift);
    EXPECT_TRUE(SamePoint(tool.GetPath()->GetPoint(0), Model(30, 15)));
    // Other keys are not the tool's.
    EXPECT_FALSE(Manager().OnKeyDown(PL_Keyboard::Key(Qt::Key_A), false, UT_String("a")));
    MouseRelease({30, 15});
    EXPECT_EQ(tool.GetPath(), nullptr);
}

TEST_F(DT_RectToolTest, AClickOrADegenerateBoxInsertsNothingAndResetsTheTool)
{
    DT_RectTool& tool = Rect();
    int const layersBefore = LayerCount();
    MouseDrag({{20, 20}, {20, 20}});
    // Back at the press point after moving away.
    MouseDrag({{20, 20}, {50, 40}, {20, 20}});
    EXPECT_EQ(LayerCount(), layersBefore);
    EXPECT_EQ(UndoCount(), 0u);
    EXPECT_EQ(tool.GetPath(), nullptr);
    // A finished stroke has a thick line, so this also shows that the tool's own style is back to
    // the boundary line.
    EXPECT_EQ(tool.GetLineStyle().GetLineType(), GR_LineStyle::BoundaryLine);
    // A release with no press before it.
    MouseRelease({80, 80});
    EXPECT_EQ(LayerCount(), layersBefore);
}
