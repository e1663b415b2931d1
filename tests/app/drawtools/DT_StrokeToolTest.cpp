/*
 * Simulated mouse drags run the stroke and cutter tools over a drawing view, and the tests check
 * the layers, strokes, zone colours and undo entries that result. Squares are painted straight
 * into the drawing through the fixture, not by a tool, and the counts to compare with are taken
 * afterwards, so what is measured is the tool's own effect. Points are written in device pixels
 * and pass through the view's transform before the drawing is asked about them. Messages go to a
 * recording handler, which lets a test count the hints about strokes that are not shown.
 */
#include "app/drawtools/DT_StrokeTool.h"

#include "app/drawtools/ShapeToolTestSupport.h"
#include "app/drawtools/support/PaintedZones.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/support/DrawingTestSupport.h"

#include <QPoint>

#include <vector>

namespace {

constexpr int64_t kStrokeToolRed = 21;
// Two strings share this array: the id, a NUL, then the name of the string table. Copied as an
// ordinary C string it would lose the table name, since such a copy ends at the first NUL.
constexpr char kStrokeToolHint[] = "IDS_DT_ADDED_STROKE_NOT_VISIBLE_WITHOUT_SHOW_STROKE\0DT_Strings";

// The stroke and cutter tools driven through the drawing view; shapes are laid out in device pixels of the view.
class DT_StrokeToolTest : public ShapeToolFixture
{
protected:
    void SetUp() override
    {
        ShapeToolFixture::SetUp();
        // Answers no to the offer to stop showing a message, so a repeated hint goes on being
        // recorded until a test changes the answer.
        m_messages.SetDontShowAgainAnswer(false);
    }

    // The real tool of the kind, on a new manager with show strokes as the test wants it.
    void Choose(ToolEnum tool, bool showStrokes = true)
    {
        Use<DT_StrokeTool>(tool);
        // The flag is set on the manager that Use has just put in place; set before that call it
        // would go to the earlier one.
        Manager().SetShowStroke(showStrokes);
    }

    // Loads the drawing of the current cell and then fetches it from the fixture. The pointer is
    // dereferenced without a check, so a cell that still has no vector drawing after the load must
    // not get here.
    GR_VectorDrawingObj& Drawing()
    {
        bool existed = false;
        Manager().LoadDrawingObj(&existed);
        return *CurrentVectorDrawing();
    }
    // A square filled with the colour and drawn with a hair line, in a layer of its own.
    void AddSquare(QPoint a, QPoint b, int64_t fill)
    {
        GR_DrawingAccess access(nullptr);
        access.SetCurrentDrawing(&Drawing());
        std::vector<GR_StrokeData*> data{new GR_StrokeData(DrawingTestSupport::MakeStrokeData(
            PaintedZones::ModelRectangle(View().GetGrOps(), a, b), DrawingTestSupport::MakeColor(fill), {},
            DrawingTestSupport::MakeHairLine(1)))};
        access.CreateLayerAbove(data, GR_Layer::RectangleLayer, nullptr);
        // Pointers still in the vector after the call belong to this function and are freed here.
        for (GR_StrokeData* left : data)
            delete left;
    }
    GR_Point2d ModelAt(QPoint device) { return PaintedZones::ModelPoint(View().GetGrOps(), device); }
    int64_t ColorAt(QPoint device) { return PaintedZones::ZoneColorAt(Drawing(), ModelAt(device)); }
    // The painted zone around the point, in whichever layer paints it.
    GR_Contour const* ZoneAt(QPoint device)
    {
        for (GR_Layer const* layer : DrawingTestSupport::LayersOf(Drawing())) {
            GR_Contour const* contour = layer->FindContainingContour(ModelAt(device));
            // A contour whose inside colour is 0 counts as unpainted: it is passed over and the
            // next layer is asked. The result points into the drawing, so two calls can be
            // compared by address to tell whether two points share a zone.
            if (contour && contour->GetInsideColor().Get())
                return contour;
        }
        return nullptr;
    }
    std::vector<GR_VectorStroke const*> StrokesOfType(GR_Layer::LayerType type)
    {
        // The strokes are not copied. The pointers refer to the drawing as it is now, so they have
        // to be gathered anew after an edit or an undo.
        std::vector<GR_VectorStroke const*> found;
        for (GR_Layer* layer : DrawingTestSupport::LayersOf(Drawing()))
            if (layer->GetLayerType() == type)
                for (GR_VectorStroke const* stroke : DrawingTestSupport::StrokesOf(*layer))
                    found.push_back(stroke);
        return found;
    }

    // Declared before the setter, which holds its address: members are destroyed in reverse order,
    // so the setter goes first.
    UT_RecordingMessageHandler m_messages;
    UT_MsgHandlerSetter m_handler{&m_messages};
};

} // namespace

TEST_F(DT_StrokeToolTest, AStrokeIsAnInvisibleLineInALayerOfItsOwnOnTopThatSplitsThePaintedZone)
{
    AddSquare({40, 20}, {100, 80}, kStrokeToolRed);
    Choose(ToolEnum::Stroke);
    const std::size_t before = UndoCount();
    // The line runs at x 70 from y 10 to y 90, through a square spanning x 40 to 100 and y 20 to
    // 80. The points at x 55 and x 85 therefore lie on either side of it.
    MouseDrag({{70, 10}, {70, 30}, {70, 50}, {70, 70}, {70, 90}});

    ASSERT_NE(TopLayer(), nullptr);
    EXPECT_EQ(TopLayer()->GetLayerType(), GR_Layer::StrokeToolLayer);
    // No exact count is expected here, just at least one stroke, and each one found must have the
    // kept line type.
    const std::vector<GR_VectorStroke const*> added = StrokesOfType(GR_Layer::StrokeToolLayer);
    ASSERT_FALSE(added.empty());
    for (GR_VectorStroke const* stroke : added)
        EXPECT_EQ(stroke->GetLineStyle().GetLineType(), GR_LineStyle::KeptLine);
    // Red on both sides, the line stays, and the square is painted on both sides of it.
    EXPECT_EQ(ColorAt({55, 50}), kStrokeToolRed);
    EXPECT_EQ(ColorAt({85, 50}), kStrokeToolRed);
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_STROKE_TOOL", "DT_Strings"));
    EXPECT_TRUE(CurrentDrawingIsSound());
    EXPECT_TRUE(m_messages.GetAnnoyingMessages().empty());

    ASSERT_TRUE(Undo());
    EXPECT_TRUE(StrokesOfType(GR_Layer::StrokeToolLayer).empty());
    // This point lay on the drawn line, so it is asked for its colour once the undo has taken the
    // line away.
    EXPECT_EQ(ColorAt({70, 50}), kStrokeToolRed);
}

TEST_F(DT_StrokeToolTest, WithShowStrokesOffEachStrokeTellsWhereToSeeItUntilTheUserSaysNoMore)
{
    Choose(ToolEnum::Stroke, false);
    MouseDrag({{20, 20}, {60, 30}, {100, 20}});
    ASSERT_EQ(m_messages.GetAnnoyingMessages().size(), 1u);
    EXPECT_EQ(m_messages.GetAnnoyingMessages()[0].text, UT_LoadString(kStrokeToolHint));
    // The answer is given when a hint appears, so the second stroke still shows one and the third
    // is the first to stay silent: two messages for three strokes.
    m_messages.SetDontShowAgainAnswer(true);
    MouseDrag({{20, 60}, {60, 70}, {100, 60}});
    MouseDrag({{20, 80}, {60, 90}, {100, 80}});
    EXPECT_EQ(m_messages.GetAnnoyingMessages().size(), 2u);
    EXPECT_EQ(StrokesOfType(GR_Layer::StrokeToolLayer).size(), 3u);
}

TEST_F(DT_StrokeToolTest, ACutterLineSplitsAPaintedZoneInTwoOfOneColourAndLeavesNothingInEmptySpace)
{
    AddSquare({40, 20}, {100, 80}, kStrokeToolRed);
    const int strokes = DrawingTestSupport::CountStrokes(Drawing());
    const int layers = LayerCount();
    Choose(ToolEnum::Cutter);
    const std::size_t before = UndoCount();
    // From empty space above, down through the square, out into empty space below.
    MouseDrag({{70, 5}, {70, 30}, {70, 50}, {70, 70}, {70, 95}});

    EXPECT_EQ(ColorAt({55, 50}), kStrokeToolRed);
    EXPECT_EQ(ColorAt({85, 50}), kStrokeToolRed);
    ASSERT_NE(ZoneAt({55, 50}), nullptr);
    // Both halves are red, so colour cannot show the cut. The contours are compared by address
    // instead: different after the cut, the same again after the undo.
    EXPECT_NE(ZoneAt({55, 50}), ZoneAt({85, 50}));
    EXPECT_EQ(UndoCount(), before + 1);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_CUTTER_TOOL", "DT_Strings"));
    // Unlike the stroke tool, the cutter must leave no layer of its own behind.
    EXPECT_EQ(LayerCount(), layers);
    EXPECT_TRUE(CurrentDrawingIsSound());

    ASSERT_TRUE(Undo());
    EXPECT_EQ(ZoneAt({55, 50}), ZoneAt({85, 50}));
    EXPECT_EQ(DrawingTestSupport::CountStrokes(Drawing()), strokes);

    // Across empty space alone, nothing stays.
    MouseDrag({{120, 10}, {140, 50}, {160, 90}});
    EXPECT_EQ(DrawingTestSupport::CountStrokes(Drawing()), strokes);
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_StrokeToolTest, APressAndAReleaseAloneAddNothing)
{
    for (const ToolEnum tool : {ToolEnum::Stroke, ToolEnum::Cutter}) {
        SCOPED_TRACE(static_cast<int>(tool));
        // Runs in both passes, so the second tool works over two squares; that is why the counts
        // are taken again below.
        AddSquare({40, 20}, {100, 80}, kStrokeToolRed);
        const int strokes = DrawingTestSupport::CountStrokes(Drawing());
        Choose(tool);
        const std::size_t before = UndoCount();
        // The release point is not part of the line: a press, then a release elsewhere, is one point.
        MousePress({70, 10});
        MouseRelease({70, 90});
        // A drag of a single point is a press and release on one spot, here inside the square,
        // where a line would have something to split.
        MouseDrag({{70, 50}});
        EXPECT_EQ(UndoCount(), before);
        EXPECT_EQ(DrawingTestSupport::CountStrokes(Drawing()), strokes);
    }
}

TEST_F(DT_StrokeToolTest, OnAnEmptyCellAStrokeMakesADrawingAsOneEntryAndTheCutterDoesNothing)
{
    GoTo(Ink(), 3);
    ASSERT_EQ(CurrentVectorDrawing(), nullptr);
    // The cutter goes first because the stroke tool gives the cell a drawing, after which the cell
    // would no longer be empty.
    Choose(ToolEnum::Cutter);
    const std::size_t before = UndoCount();
    MouseDrag({{20, 20}, {60, 30}, {100, 20}});
    EXPECT_EQ(CurrentVectorDrawing(), nullptr);
    EXPECT_EQ(UndoCount(), before);

    Choose(ToolEnum::Stroke);
    MouseDrag({{20, 20}, {60, 30}, {100, 20}});
    ASSERT_NE(CurrentVectorDrawing(), nullptr);
    EXPECT_EQ(StrokesOfType(GR_Layer::StrokeToolLayer).size(), 1u);
    EXPECT_EQ(UndoCount(), before + 1);
    // The new drawing and its first stroke share one entry, so a single undo must empty the cell
    // again.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(CurrentVectorDrawing(), nullptr);
}
