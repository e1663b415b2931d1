/*
 * Runs the centre-line extraction on small painted shapes and checks the strokes, selection, undo
 * history and messages it leaves. The tests tell input from result by paint and line style: a
 * bar's outline has a colour on a side, while a centre line has none and is a thick line. Each
 * test builds its layers, may select one or change the pen, extracts, and then gathers the strokes
 * again from the drawing.
 */
#include "app/drawtools/DT_CenterLineExtractor.h"

#include "app/drawtools/support/SelectionUtilFixture.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/strings/UT_String.h"
#include "graphics/context/CPenStyle.h"
#include "graphics/context/GR_LineStyle.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_StrokeData.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/support/DrawingTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Differs from the zone colours 21 and 22, so a line in this colour can only have taken it from
// the pen.
constexpr int64_t kCenterLinePen = 40;

class DT_CenterLineExtractorTest : public SelectionUtilFixture
{
protected:
    void SetUp() override
    {
        SelectionUtilFixture::SetUp();
        // Maximum size 7 and no smoothing, unless a test sets another pen before it extracts.
        SetPen(7, 0);
    }

    // Replaces the context's whole pen. The minimum stays 1, so with a larger maximum a line's
    // thickness shows which of the two was used.
    void SetPen(uint32_t maxSize, uint32_t smoothing)
    {
        CPenStyle pen;
        pen.SetMinSize(1);
        pen.SetMaxSize(maxSize);
        pen.SetSmoothing(smoothing);
        pen.SetColorID(CM_ColorId_t::FromValue(kCenterLinePen));
        Context().SetPenStyle(pen);
    }

    // A bar 60 long and 12 wide painted on the inside of its outline only, in a new layer on top.
    GR_Layer* AddBar(double y, int64_t colorId)
    {
        GR_Layer* layer = Access().CreateLayerAbove(GR_Layer::RectangleLayer, nullptr);
        // The insertion has to happen while the guard is open and be committed before the return,
        // so that the extraction finds a finished, painted zone.
        GR_DrawingAccess::EditGuard guard(Access(), GR_DrawingAccess::TopologicalResolution);
        Access().Insert(
            DrawingTestSupport::MakeStrokeData(DrawingTestSupport::MakeRectanglePath(0.0, y, 60.0, y + 12.0),
                                               DrawingTestSupport::MakeColor(colorId)),
            layer);
        guard.Commit(true);
        return layer;
    }

    // A hair line painting nothing, in a layer of its own.
    GR_Layer* AddLine()
    {
        // At y = 100 it lies clear of the bars, which the tests put at 0 to 12 and 40 to 52, so it
        // neither cuts nor bounds them.
        return DrawingTestSupport::AddLayerOfPaths(
            Access(), {DrawingTestSupport::MakePolylinePath({GR_Point2d(0.0, 100.0), GR_Point2d(60.0, 100.0)})});
    }

    // Gathers strokes from all layers; paint on one side is enough to count as painted. The
    // pointers lead into the drawing, so a list must be gathered again after an extraction or an
    // undo.
    std::vector<const GR_VectorStroke*> Strokes(bool painted)
    {
        std::vector<const GR_VectorStroke*> strokes;
        for (GR_Layer* layer : DrawingTestSupport::LayersOf(Drawing())) {
            for (const GR_VectorStroke* stroke : layer->GetStrokes()) {
                const bool hasPaint =
                    stroke->GetColor(GR_VectorStroke::Side0).Get() || stroke->GetColor(GR_VectorStroke::Side1).Get();
                if (hasPaint == painted)
                    strokes.push_back(stroke);
            }
        }
        return strokes;
    }

    // The centre-line strokes: thick lines that paint nothing.
    std::vector<const GR_VectorStroke*> CenterLines()
    {
        std::vector<const GR_VectorStroke*> lines;
        for (const GR_VectorStroke* stroke : Strokes(false)) {
            if (stroke->GetLineStyle().GetLineType() == GR_LineStyle::ThickLine)
                lines.push_back(stroke);
        }
        return lines;
    }

    // Copies the paths, so they can still be compared after an undo has taken the strokes
    // themselves away.
    std::vector<GR_BezierPath2d> CenterLinePaths()
    {
        std::vector<GR_BezierPath2d> paths;
        for (const GR_VectorStroke* stroke : CenterLines())
            paths.push_back(stroke->GetPath());
        return paths;
    }
};

} // namespace

TEST_F(DT_CenterLineExtractorTest, WithoutSelectionEveryPaintedZoneBecomesACentreLineInOneUndoStep)
{
    AddBar(0.0, 21);
    AddBar(40.0, 22);
    AddLine();
    const std::string before = Stack();
    const int strokesBefore = DrawingTestSupport::CountStrokes(Drawing());

    DT_CenterLineExtractor::ExtractCenterLine(Context());
    EXPECT_TRUE(Strokes(true).empty());
    const std::vector<const GR_VectorStroke*> lines = CenterLines();
    // At least two, not exactly two: one bar may give more than one stroke.
    ASSERT_GE(lines.size(), 2u);
    // A centre line runs along the middle of each bar.
    bool first = false;
    bool second = false;
    for (const GR_VectorStroke* stroke : lines) {
        // The curve parameter runs from 0 to the number of Bézier pieces, so half of that number
        // is the middle of the path. The bars span 0 to 12 and 40 to 52 in y, which puts their
        // middles at 6 and 46.
        const GR_Point2d middle = stroke->GetPath().Evaluate(stroke->GetPath().GetNumBezier() * 0.5);
        first = first || std::abs(middle.y - 6.0) < 1.0;
        second = second || std::abs(middle.y - 46.0) < 1.0;
    }
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    // The unpainted line stays.
    EXPECT_EQ(Strokes(false).size(), lines.size() + 1);
    // Building the bars and the line left no entries of their own, so this one belongs to the
    // extraction and a single undo below brings both bars back.
    EXPECT_EQ(UndoCount(), 1u);
    EXPECT_EQ(LastUndoLabel(), UT_String("Extract Centre Line"));
    // The new layers are the selection.
    EXPECT_FALSE(Selection().IsEmpty());
    for (const auto& [layer, entry] : Selection().GetLayers())
        EXPECT_EQ(LayerFills(*layer), "");
    EXPECT_TRUE(CurrentDrawingIsSound());

    ASSERT_TRUE(History().Undo());
    EXPECT_EQ(Stack(), before);
    EXPECT_EQ(DrawingTestSupport::CountStrokes(Drawing()), strokesBefore);
    EXPECT_EQ(Strokes(true).size(), 2u);
}

TEST_F(DT_CenterLineExtractorTest, WithASelectionOnlyItsPaintedZonesAreTaken)
{
    GR_Layer* chosen = AddBar(0.0, 21);
    AddBar(40.0, 22);
    Selection().AddToSelection(*chosen);
    DT_CenterLineExtractor::ExtractCenterLine(Context());
    const std::vector<const GR_VectorStroke*> painted = Strokes(true);
    ASSERT_EQ(painted.size(), 1u);
    // The bar left over is the one that was not selected, known by its colour 22.
    EXPECT_EQ(painted[0]->GetColor(GR_VectorStroke::Side0)->GetColorID().Value(), 22);
    ASSERT_FALSE(CenterLines().empty());
    // A Bézier curve stays inside the box of its control points, so this bounds the whole line: up
    // to the chosen bar's edge at 12 with 1 to spare, far from the other bar at 40.
    for (const GR_VectorStroke* stroke : CenterLines())
        EXPECT_LT(stroke->GetPath().GetControlBox().GetMax().y, 13.0);
}

TEST_F(DT_CenterLineExtractorTest, TheLinesTakeThePensColourAndMaximumSizeWhateverTheZones)
{
    AddBar(0.0, 21);
    AddBar(40.0, 22);
    // Replaces the size 7 from SetUp; two zones of different colours must still give lines of one
    // colour and one thickness.
    SetPen(3, 0);
    DT_CenterLineExtractor::ExtractCenterLine(Context());
    const std::vector<const GR_VectorStroke*> lines = CenterLines();
    ASSERT_FALSE(lines.empty());
    for (const GR_VectorStroke* stroke : lines) {
        EXPECT_EQ(stroke->GetLineStyle().GetColorID().Value(), kCenterLinePen);
        EXPECT_FLOAT_EQ(stroke->GetLineStyle().GetThickness(), 3.0f);
    }
}

TEST_F(DT_CenterLineExtractorTest, SmoothingOfZeroAndOneGiveTheSameLines)
{
    AddBar(0.0, 21);
    SetPen(7, 0);
    DT_CenterLineExtractor::ExtractCenterLine(Context());
    const std::vector<GR_BezierPath2d> atZero = CenterLinePaths();
    ASSERT_FALSE(atZero.empty());
    // The second run must start like the first: the undo brings the bar back, and the clearing
    // drops what the first run left selected, as a selection would narrow what is extracted.
    ASSERT_TRUE(History().Undo());
    Holder().Clear();
    SetPen(7, 1);
    DT_CenterLineExtractor::ExtractCenterLine(Context());
    // Exact equality of the paths, with no tolerance: smoothing 1 must not shift a single point.
    EXPECT_EQ(CenterLinePaths(), atZero);
}

TEST_F(DT_CenterLineExtractorTest, NothingPaintedInScopeChangesNothing)
{
    AddLine();
    const std::string before = Stack();
    DT_CenterLineExtractor::ExtractCenterLine(Context());
    // An extraction that finds no zone to work on must not leave an empty undo entry either.
    EXPECT_EQ(UndoCount(), 0u);
    EXPECT_EQ(Stack(), before);
}

TEST_F(DT_CenterLineExtractorTest, WhenThePolylineLayersVanishTheDrawingStaysAsItWasAndTheUserIsTold)
{
    // A stroke with one colour on both sides separates nothing: its flat copies are cleaned away at once.
    GR_Layer* layer = Access().CreateLayerAbove(GR_Layer::GeneralLayer, nullptr);
    const UT_SharedPtr<GR_Color> color = DrawingTestSupport::MakeColor(21);
    {
        // Inserted without resolution and committed with false, unlike the bars, because this
        // stroke has to survive its own insertion; the assertion after the block checks that it
        // did. The block closes the guard before the extraction starts.
        GR_DrawingAccess::EditGuard guard(Access(), GR_DrawingAccess::NoResolution);
        Access().Insert(
            DrawingTestSupport::MakeStrokeData(
                DrawingTestSupport::MakePolylinePath({GR_Point2d(0.0, 0.0), GR_Point2d(60.0, 0.0)}), color, color),
            layer);
        guard.Commit(false);
    }
    ASSERT_EQ(Strokes(true).size(), 1u);
    const GR_BezierPath2d path = Strokes(true)[0]->GetPath();
    Selection().AddToSelection(*layer);

    // The handler is declared before the setter that points to it, so it is destroyed after it.
    // Both must be in place before the extraction for the message to be caught.
    UT_RecordingMessageHandler handler;
    UT_MsgHandlerSetter const setter(&handler);
    DT_CenterLineExtractor::ExtractCenterLine(Context());
    const std::vector<const GR_VectorStroke*> painted = Strokes(true);
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0]->GetPath(), path);
    EXPECT_EQ(DrawingTestSupport::CountLayers(Drawing()), 1);
    // The abandoned attempt leaves no undo entry, and the user gets exactly one message, of which
    // only a part of the wording is checked.
    EXPECT_EQ(UndoCount(), 0u);
    ASSERT_EQ(handler.GetMessages().size(), 1u);
    EXPECT_NE(handler.GetMessages()[0].text.utf8().find("No centre line"), std::string::npos);
}
