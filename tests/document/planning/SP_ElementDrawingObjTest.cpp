/*
 * Draws an element's selection box, its edge-on lines, its pivot and its rotation arm through
 * SP_ElementDrawingObj and compares the recorded primitives with corners worked out by hand. The
 * fixture exposes a real drawing level on a few frames, because the box and the edge-on lines
 * appear just within them. A box is normally an outline sent to the canvas in world units; during
 * a live edit it may go out as device pixel segments instead, which the canvas records in a
 * separate list.
 */
#include "document/planning/PlanningTestSupport.h"

#include "document/planning/SP_ElementDrawingObj.h"
#include "document/scene/AS_DrawingLevelObj.h"
#include "document/scene/CDopeSheetObj.h"
#include "graphics/canvas/VS_LiveEdit.h"
#include "graphics/context/GR_PickingColorTransform.h"

#include <gtest/gtest.h>

namespace {

// Uneven on purpose in both axes, so that a swapped corner or a flipped axis changes the expected
// points.
const GR_Rect2d kBox(GR_Point2d(-10, -5), GR_Point2d(20, 15));

// The scene's drawing level (2004), exposed on frames 3 to 6.
class ElementDrawing : public PlanningDrawing
{
protected:
    void SetUp() override
    {
        PlanningDrawing::SetUp();
        m_element = dynamic_cast<AS_DrawingLevelObj*>(m_project->GetCurrentDopeSheet()->GetLevelPtr(2004));
        ASSERT_NE(m_element, nullptr);
        // Four frames from frame 3 make 3 to 6; the checks below stop the test early if the level
        // reports another span.
        m_element->SetCellDrawingId(1002, 3, 4);
        ASSERT_EQ(m_element->FirstFrame(), 3);
        ASSERT_EQ(m_element->LastFrame(), 6);
    }

    AS_DrawingLevelObj* m_element = nullptr;
};

std::vector<VS_Vector> Corners(std::initializer_list<std::pair<double, double>> corners)
{
    std::vector<VS_Vector> points;
    for (auto [x, y] : corners)
        points.emplace_back(static_cast<float>(x), static_cast<float>(y), 0.0f);
    return points;
}

} // namespace

TEST_F(ElementDrawing, SelectionBoxIsAClosedOutlineInTheSelectionColourWithinTheElementFrames)
{
    struct Case
    {
        int frame;
        bool childOfSelection;
        bool drawn;
        VS_RGBA color;
    };
    // Frames 3 and 6 are the ends of the span and are drawn, 2 and 7 lie just outside and draw
    // nothing. A child of the selection gets grey in place of the blue of the selected element
    // itself.
    for (Case c : {Case{3, false, true, Rgb(0xDC4040)}, Case{6, true, true, Rgb(0xC8C8C8)}, Case{2, false, false, {}},
                   Case{7, true, false, {}}}) {
        m_canvas.Clear();
        SP_ElementDrawingObj(m_element, kBox).DrawSelectionBox(m_ops, c.frame, c.childOfSelection);
        ASSERT_EQ(m_canvas.m_drawn.size(), c.drawn ? 1u : 0u) << c.frame;
        // With nothing drawn there is no front element to look at.
        if (!c.drawn)
            continue;
        const RecordingCanvas::Drawn& box = m_canvas.m_drawn.front();
        EXPECT_EQ(box.kind, static_cast<unsigned>(VS_CanvasCode::Polyline));
        EXPECT_EQ(box.color, c.color);
        EXPECT_EQ(box.lineWidth, 2.0f);
        EXPECT_EQ(box.points, Corners({{-10, -5}, {20, -5}, {20, 15}, {-10, 15}, {-10, -5}}));
        EXPECT_EQ(m_canvas.m_lineWidth, 1.0f);
    }
}

// While a drag redraws the views, a canvas that takes segments in device pixels gets the box as two one-pixel
// segments a side, half a pixel to either side across the side's longer axis: the two rows or columns its two-pixel
// outline covers. Other canvases get the outline as before.
TEST_F(ElementDrawing, ADragDrawsTheSelectionBoxAsPairsOfDevicePixelSegments)
{
    // The device pixel route needs both conditions: a canvas that takes such segments and a live
    // edit in progress.
    m_canvas.m_takesDeviceLines = true;
    {
        // The scope must be a named variable: it lasts to the closing brace and so covers the
        // drawing call, whereas a temporary would end at once.
        const VS_LiveEdit::Scope live;
        SP_ElementDrawingObj(m_element, kBox).DrawSelectionBox(m_ops, 4, false);
    }
    EXPECT_TRUE(m_canvas.m_drawn.empty());
    // The whole box goes out in a single call of 16 ends: four sides, two segments a side, two
    // ends a segment. For example, the bottom at y = -5 lies on device row 55 and becomes segments
    // at 54.5 and 55.5.
    ASSERT_EQ(m_canvas.m_deviceLines.size(), 1u);
    EXPECT_EQ(m_canvas.m_deviceLines[0].color, Rgb(0xDC4040));
    // World (x, y) lies at device (50 + x, 50 - y).
    const std::vector<VS_Vector> expected = {
        {40.0f, 54.5f, 0}, {70.0f, 54.5f, 0}, {40.0f, 55.5f, 0}, {70.0f, 55.5f, 0}, // bottom
        {69.5f, 55.0f, 0}, {69.5f, 35.0f, 0}, {70.5f, 55.0f, 0}, {70.5f, 35.0f, 0}, // right
        {70.0f, 34.5f, 0}, {40.0f, 34.5f, 0}, {70.0f, 35.5f, 0}, {40.0f, 35.5f, 0}, // top
        {39.5f, 35.0f, 0}, {39.5f, 55.0f, 0}, {40.5f, 35.0f, 0}, {40.5f, 55.0f, 0}, // left
    };
    const std::vector<VS_Vector>& ends = m_canvas.m_deviceLines[0].points;
    ASSERT_EQ(ends.size(), expected.size());
    for (size_t i = 0; i < ends.size(); ++i) {
        EXPECT_NEAR(ends[i].x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(ends[i].y, expected[i].y, 1e-3) << i;
    }

    m_canvas.Clear();
    // Still a live edit, but the canvas no longer takes device segments, so the ordinary two-pixel
    // outline must return.
    m_canvas.m_takesDeviceLines = false;
    {
        const VS_LiveEdit::Scope live;
        SP_ElementDrawingObj(m_element, kBox).DrawSelectionBox(m_ops, 4, false);
    }
    ASSERT_EQ(m_canvas.m_drawn.size(), 1u);
    EXPECT_EQ(m_canvas.m_drawn[0].lineWidth, 2.0f);
    EXPECT_TRUE(m_canvas.m_deviceLines.empty());
}

TEST_F(ElementDrawing, EdgeOnLineTakesTheColumnColourOrThePickingColour)
{
    SP_ElementDrawingObj(m_element, kBox).DrawOnSideView(m_project.get(), m_ops, 4);
    ASSERT_EQ(m_canvas.m_drawn.size(), 1u);
    // No column colour is kept for the level: black.
    EXPECT_EQ(m_canvas.m_drawn[0].color, Rgb(0));
    EXPECT_EQ(m_canvas.m_drawn[0].lineWidth, 3.0f);
    // The same closed rectangle as the selection box, but traced up the left side first, so the
    // order of corners differs.
    EXPECT_EQ(m_canvas.m_drawn[0].points, Corners({{-10, -5}, {-10, 15}, {20, 15}, {20, -5}, {-10, -5}}));

    GR_PickingColorTransform picking;
    // The context points at a local transform here, so it is reset to null before the test ends.
    m_ops.SetColorTransform(&picking);
    m_ops.SetPickingMode(CGraphicOps::ScenePicking);
    const GR_PickingColorTransform::Context context = picking.BeginPickableObj(new SP_PickableObject());
    m_canvas.Clear();
    SP_ElementDrawingObj element(m_element, kBox);
    element.SetPicking(true);
    element.DrawOnTopView(m_project.get(), m_ops, 4);
    // Frame 9 is past the element's last frame 6 and adds nothing, which is why a single primitive
    // is expected after two calls.
    element.DrawOnTopView(m_project.get(), m_ops, 9);
    ASSERT_EQ(m_canvas.m_drawn.size(), 1u);
    EXPECT_EQ(m_canvas.m_drawn[0].color, GR_PickingColorTransform::IndexColor(1));
    // Picking widens the line from 3 to 4 and replaces the column colour by the colour of the open
    // object's index.
    EXPECT_EQ(m_canvas.m_drawn[0].lineWidth, 4.0f);
    picking.EndPickableObj(context);
    m_ops.SetColorTransform(nullptr);
}

TEST_F(ElementDrawing, PivotAndRotationArmAreThirtyUnitSquaresJoinedByALine)
{
    m_element->SetRotationPivot(C3DPoint(5.0f, 6.0f, 7.0f));
    SP_ElementDrawingObj element(m_element, kBox);
    // A side of 30 reaches 15 from the pivot: x runs from 5 - 15 = -10 to 20, y from 6 - 15 = -9
    // to 21. The depth 7 is kept.
    element.DrawPivotPoint(m_ops);
    ASSERT_EQ(m_canvas.m_drawn.size(), 1u);
    EXPECT_EQ(m_canvas.m_drawn[0].color, Rgb(0x009600));
    EXPECT_EQ(m_canvas.m_drawn[0].kind, static_cast<unsigned>(VS_CanvasCode::TriangleStrip));
    EXPECT_EQ(m_canvas.m_drawn[0].points,
              (std::vector<VS_Vector>{{-10, -9, 7}, {-10, 21, 7}, {20, 21, 7}, {20, -9, 7}}));

    m_canvas.Clear();
    // The other end is given without a depth, so it takes the pivot's 7 and the arm lies flat in
    // that plane.
    element.DrawRotationArm(m_ops, C2DPoint(40.0, 50.0));
    ASSERT_EQ(m_canvas.m_drawn.size(), 3u);
    for (const RecordingCanvas::Drawn& d : m_canvas.m_drawn)
        EXPECT_EQ(d.color, Rgb(0xC0C0C0));
    // The second square is centred on (40, 50), so its first corner is (40 - 15, 50 - 15). The
    // joining line comes last and runs from centre to centre.
    EXPECT_EQ(m_canvas.m_drawn[1].points[0], VS_Vector(25, 35, 7));
    EXPECT_EQ(m_canvas.m_drawn[2].points, (std::vector<VS_Vector>{{5, 6, 7}, {40, 50, 7}}));
}
