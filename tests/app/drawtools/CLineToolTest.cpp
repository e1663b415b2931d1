/*
 * Drives the line tool with mouse and key events and checks the two-point strokes it adds,
 * together with the modifiers that change them: Shift snaps the angle and Option starts a line
 * where the previous one ended. Finished lines are read back from the drawing, while a line still
 * being dragged is read through GetEndPoint. Chaining depends on what the tool remembers between
 * drags, so the order of the drags within a test matters.
 */
#include "app/drawtools/CLineTool.h"

#include "app/drawtools/ShapeToolTestSupport.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/support/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

class CLineToolTest : public ShapeToolFixture
{
protected:
    CLineTool& Line() { return Use<CLineTool>(ToolEnum::Line); }

    // The ends of every line stroke of the drawing, bottom layer first.
    std::vector<std::pair<GR_Point2d, GR_Point2d>> LineEnds() const
    {
        std::vector<std::pair<GR_Point2d, GR_Point2d>> ends;
        for (GR_Layer* layer : DrawingTestSupport::LayersOf(*CurrentVectorDrawing())) {
            // Layers of other types are passed over, so the result holds just what lies on line
            // layers and its size can be compared with the number of lines drawn.
            if (layer->GetLayerType() != GR_LayerType::LineLayer)
                continue;
            for (GR_VectorStroke const* stroke : DrawingTestSupport::StrokesOf(*layer)) {
                GR_BezierPath2d const& path = stroke->GetPath();
                ends.emplace_back(path.GetPoint(0), path.GetPoint(path.GetNumPoints() - 1));
            }
        }
        return ends;
    }
};

} // namespace

TEST_F(CLineToolTest, ADragAddsOneStraightStrokeOnTopAsOneUndoEntry)
{
    Line();
    int const layersBefore = LayerCount();
    // The middle position (40, 30) lies off the straight line from (10, 10) to (90, 60), yet it
    // leaves no trace: the stroke ends up with the press and the release as its two points.
    MouseDrag({{10, 10}, {40, 30}, {90, 60}});
    ASSERT_EQ(LayerCount(), layersBefore + 1);
    EXPECT_EQ(TopLayer()->GetLayerType(), GR_LayerType::LineLayer);
    GR_VectorStroke const* stroke = TopStroke();
    ASSERT_NE(stroke, nullptr);
    ASSERT_EQ(stroke->GetPath().GetNumPoints(), 2u);
    EXPECT_TRUE(SamePoint(stroke->GetPath().GetPoint(0), Model(10, 10)));
    EXPECT_TRUE(SamePoint(stroke->GetPath().GetPoint(1), Model(90, 60)));
    EXPECT_EQ(stroke->GetLineStyle().GetLineType(), GR_LineStyle::ThickLine);
    EXPECT_FALSE(stroke->GetColor(GR_VectorStroke::Side0));
    EXPECT_EQ(UndoCount(), 1u);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_LINE_TOOL", "DT_Strings"));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(LayerCount(), layersBefore);
}

TEST_F(CLineToolTest, ShiftSnapsToTheNearestFifteenDegreesAtTheSameDistance)
{
    struct Case
    {
        UT_Point to;
        double degrees;
    };
    // From (20, 20); device y grows downwards.
    for (Case const c : {Case{{120, 40}, 15.0}, Case{{120, 20}, 0.0}, Case{{30, 90}, 75.0}, Case{{70, 72}, 45.0}}) {
        // All cases draw into the same drawing; each reads the top stroke, which is the line just
        // added.
        Line();
        MouseDrag({QPoint(20, 20), QPoint(c.to.x, c.to.y)}, Qt::ShiftModifier);
        GR_VectorStroke const* stroke = TopStroke();
        ASSERT_NE(stroke, nullptr);
        double const dx = c.to.x - 20;
        double const dy = c.to.y - 20;
        // For (120, 40) the offset is (100, 20), about 11.3 degrees and 101.98 long. Snapped to 15
        // degrees it becomes (98.5, 26.4), and with the fractions dropped the line ends at (118,
        // 46). The case (30, 90) lies at about 81.9 degrees, nearer to 75 than to 90.
        double const length = std::hypot(dx, dy);
        double const angle = c.degrees * std::numbers::pi / 180.0;
        UT_Point const end(20 + static_cast<int>(length * std::cos(angle)),
                           20 + static_cast<int>(length * std::sin(angle)));
        EXPECT_TRUE(SamePoint(stroke->GetPath().GetPoint(1), Model(end))) << c.degrees;
        EXPECT_TRUE(SamePoint(stroke->GetPath().GetPoint(0), Model(20, 20)));
    }
}

TEST_F(CLineToolTest, OptionChainsLinesEndToEnd)
{
    CLineTool& tool = Line();
    // Before any line the Option press starts where it is.
    MouseDrag({{10, 10}, {50, 20}}, Qt::AltModifier);
    // The press at (90, 90) is ignored as a start; this line runs from (50, 20), the end of the
    // first one, to (80, 60).
    MouseDrag({{90, 90}, {80, 60}}, Qt::AltModifier);
    MouseDrag({{5, 5}, {120, 30}}, Qt::AltModifier);
    // Without Option a line starts at its press again.
    MouseDrag({{150, 80}, {160, 90}});
    // New lines go on top, so the bottom-first order of the list is also the order in which they
    // were drawn.
    auto const ends = LineEnds();
    ASSERT_EQ(ends.size(), 4u);
    EXPECT_TRUE(SamePoint(ends[0].first, Model(10, 10)));
    // Compared exactly rather than with SamePoint: the chained start has to be the very model
    // point where the previous line ended.
    EXPECT_EQ(ends[1].first, ends[0].second);
    EXPECT_EQ(ends[2].first, ends[1].second);
    EXPECT_TRUE(SamePoint(ends[2].second, Model(120, 30)));
    EXPECT_TRUE(SamePoint(ends[3].first, Model(150, 80)));
    EXPECT_EQ(UndoCount(), 4u);

    // A tool reset forgets the previous line.
    Manager().ResetCurrentTool();
    // Without the reset this line would start at (160, 90), the end of the fourth line.
    MouseDrag({{30, 30}, {60, 60}}, Qt::AltModifier);
    EXPECT_TRUE(SamePoint(LineEnds().back().first, Model(30, 30)));
    EXPECT_FALSE(tool.IsDragging());
}

TEST_F(CLineToolTest, ReleasingShiftLeavesTheBandSnappedUntilTheMouseMoves)
{
    CLineTool& tool = Line();
    MousePress({20, 20});
    MouseMoveTo({120, 40}, Qt::ShiftModifier);
    UT_Point const snapped = tool.GetEndPoint();
    EXPECT_NE(snapped, UT_Point(120, 40));
    // The held state changes before the key event is sent, so a query made while the event is
    // handled already sees Shift released.
    keys.held = Qt::NoModifier;
    EXPECT_TRUE(Manager().OnKeyUp(PL_Keyboard::Key(Qt::Key_Shift)));
    // The tool takes the key event but does not recompute the end; the next mouse move does that.
    EXPECT_EQ(tool.GetEndPoint(), snapped);
    MouseMoveTo({120, 40});
    EXPECT_EQ(tool.GetEndPoint(), UT_Point(120, 40));
    // Pressing Shift again snaps at once.
    keys.held = Qt::ShiftModifier;
    EXPECT_TRUE(Manager().OnKeyDown(PL_Keyboard::Key(Qt::Key_Shift), false, UT_String()));
    EXPECT_EQ(tool.GetEndPoint(), snapped);
    MouseRelease({120, 40});
    EXPECT_FALSE(tool.IsDragging());
    // With no drag in progress the tool has nothing to snap, so the same key press is no longer
    // taken.
    EXPECT_FALSE(Manager().OnKeyDown(PL_Keyboard::Key(Qt::Key_Shift), false, UT_String()));
}

TEST_F(CLineToolTest, AZeroLengthLineIsNotInsertedButMovesTheRememberedEnd)
{
    CLineTool& tool = Line();
    int const layersBefore = LayerCount();
    MouseDrag({{40, 40}, {40, 40}});
    EXPECT_EQ(LayerCount(), layersBefore);
    EXPECT_EQ(UndoCount(), 0u);
    EXPECT_EQ(tool.GetEndPoint(), UT_Point(40, 40));
    // No line was drawn yet, so Option still starts at the press.
    MouseDrag({{10, 10}, {20, 10}}, Qt::AltModifier);
    // The end point (40, 40) left by the empty drag is not used for chaining; otherwise this line
    // would start there instead of at (10, 10).
    EXPECT_TRUE(SamePoint(LineEnds().back().first, Model(10, 10)));
}
