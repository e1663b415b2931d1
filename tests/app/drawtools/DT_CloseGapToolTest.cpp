/*
 * Draws shapes in the view, drags the close-gap tool across them and checks the closing strokes,
 * undo entries and hint messages that result. The fixture installs the tool together with a
 * message handler that records what would be shown. Shapes are converted from device pixels with
 * the view's own transform, so they line up with the mouse gestures, which are given in the same
 * pixels. Most tests place shapes with Add, drag, then collect the result with ClosingStrokes and
 * check it with ExpectEndsOnJoints. One test skips the mouse and asks the tool directly where a
 * run of touched points breaks.
 */
#include "app/drawtools/DT_CloseGapTool.h"

#include "app/drawtools/ShapeToolTestSupport.h"
#include "foundation/commands/UT_UndoRedoManager.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"
#include "foundation/strings/UT_LoadString.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"

#include "graphics/support/DrawingTestSupport.h"

#include <cmath>
#include <numbers>
#include <vector>

using namespace DrawingTestSupport;

namespace {

constexpr int64_t kCloseGapInk = 1;
// Two strings in one array, split by the embedded zero: the message id, then the name of the
// string table. Code that treats it as a plain C string sees the id alone.
constexpr char kHint[] = "IDS_DT_ADDED_STROKE_NOT_VISIBLE_WITHOUT_SHOW_STROKE\0DT_Strings";

// Multiplying by 1024 only changes the exponent of a double, so the comparison is exact and needs
// no tolerance. 0.5 becomes 512 and passes; 0.0003 becomes 0.3072, whose floor is 0, and fails.
bool OnGrid(double v)
{
    return std::floor(v * 1024.0) == v * 1024.0;
}

} // namespace

// The close-gap tool driven through the drawing view; shapes are laid out in device pixels of the view.
class DT_CloseGapToolTest : public ShapeToolFixture
{
protected:
    void SetUp() override
    {
        ShapeToolFixture::SetUp();
        Use<DT_CloseGapTool>(ToolEnum::CloseGap);
        // Strokes are visible by default here, so a test that expects the hint has to hide them
        // itself before it drags.
        Manager().SetShowStroke(true);
        // The recorded answer keeps the hint enabled; a test that wants it silenced changes the
        // answer later.
        m_messages.SetDontShowAgainAnswer(false);
    }

    // The result depends on the view's transform at the time of the call and is not rounded to the
    // grid here.
    GR_Point2d Model(QPointF device)
    {
        GR_Point2d model;
        View().GetGrOps().DeviceToModel(GR_Point2d(device.x(), device.y()), model);
        return model;
    }
    GR_BezierPath2d Line(QPointF a, QPointF b) { return MakePolylinePath({Model(a), Model(b)}); }
    // An arc around a device centre, from one angle to another in degrees, counted as on screen (y down).
    GR_BezierPath2d Arc(QPointF centre, double radius, double from, double to)
    {
        const GR_Point2d c = Model(centre);
        // The radius is measured as a difference between two converted points, so it takes on the
        // view's scale and any scroll offset cancels out. This relies on x growing to the right in
        // the model too, or the radius would come out negative.
        const double r = Model(centre + QPointF(radius, 0)).x - c.x;
        return MakeArcPath(c, r, from * std::numbers::pi / 180.0, to * std::numbers::pi / 180.0);
    }

    // Dereferences the current drawing, so it may be used only on a cell that has one.
    GR_VectorDrawingObj& Current() { return *CurrentVectorDrawing(); }
    // Paths passed in one call share a layer. A test that must keep shapes from cutting each other
    // calls this once per shape.
    void Add(std::vector<GR_BezierPath2d> const& paths)
    {
        GR_DrawingAccess access(nullptr);
        access.SetCurrentDrawing(&Current());
        AddLayerOfPaths(access, paths, GR_Layer::PencilLayer, MakeHairLine(kCloseGapInk));
    }

    // The strokes of the closing layers, and whether every stroke there is a closing stroke.
    std::vector<GR_VectorStroke const*> ClosingStrokes()
    {
        // The checks run while collecting, so every test that asks for the closing strokes also
        // verifies them: kept line type, a straight segment of two points, and no colour on either
        // side. A failed check is reported but the stroke is still returned. The pointers lead
        // into the drawing, so collect them again after an edit or an undo.
        std::vector<GR_VectorStroke const*> result;
        for (GR_Layer* layer : LayersOf(Current())) {
            if (layer->GetLayerType() != GR_Layer::GapClosingLayer)
                continue;
            for (GR_VectorStroke const* stroke : StrokesOf(*layer)) {
                EXPECT_EQ(stroke->GetLineStyle().GetLineType(), GR_LineStyle::KeptLine);
                EXPECT_EQ(stroke->GetPath().GetNumPoints(), 2u);
                EXPECT_FALSE(stroke->GetColor(GR_VectorStroke::Side0).Get());
                EXPECT_FALSE(stroke->GetColor(GR_VectorStroke::Side1).Get());
                result.push_back(stroke);
            }
        }
        return result;
    }
    // How many joints of the drawn strokes (not the closing ones) lie exactly at the point.
    int JointsAt(GR_Point2d const& point)
    {
        // The comparison is exact, so an end that merely lies close to a joint does not count. The
        // seam of a closed path counts twice, because its first and last boundary points coincide;
        // that is why the caller asks for at least one.
        int joints = 0;
        for (GR_Layer* layer : LayersOf(Current())) {
            if (layer->GetLayerType() == GR_Layer::GapClosingLayer)
                continue;
            for (GR_VectorStroke const* stroke : StrokesOf(*layer)) {
                GR_BezierPath2d const& path = stroke->GetPath();
                for (unsigned b = 0; b < path.GetNumBoundaries(); ++b)
                    joints += path.GetBoundaryPoint(b) == point ? 1 : 0;
            }
        }
        return joints;
    }
    // Each end of each closing stroke sits on the 1/1024 grid and on a joint of a drawn stroke.
    void ExpectEndsOnJoints(std::vector<GR_VectorStroke const*> const& closing)
    {
        for (GR_VectorStroke const* stroke : closing) {
            // Indexes 0 and 1 are both ends of the stroke, since a closing stroke has exactly two
            // points.
            for (GR_Point2d const end :
                 {stroke->GetPath().GetBoundaryPoint(0), stroke->GetPath().GetBoundaryPoint(1)}) {
                EXPECT_TRUE(OnGrid(end.x) && OnGrid(end.y)) << end.x << ", " << end.y;
                EXPECT_GE(JointsAt(end), 1) << end.x << ", " << end.y;
            }
        }
    }
    // Zero gives the first boundary point and any other value the last one, however many joints
    // the path has in between.
    GR_Point2d End(GR_VectorStroke const* stroke, int which)
    {
        return stroke->GetPath().GetBoundaryPoint(which == 0 ? 0 : stroke->GetPath().GetNumBoundaries() - 1);
    }
    // The first point is in model units and the second in device pixels. Both are compared in the
    // model, and the length is then divided by the model width of one pixel. If a pixel were 4
    // units wide, a point 2 units away would give 0.5.
    double DeviceDistance(GR_Point2d const& a, QPointF b)
    {
        const GR_Point2d m = Model(b);
        const double scale = Model(QPointF(1, 0)).x - Model(QPointF(0, 0)).x;
        return std::hypot(a.x - m.x, a.y - m.y) / std::abs(scale);
    }

    UT_RecordingMessageHandler m_messages;
    UT_MsgHandlerSetter m_handler{&m_messages};
};

TEST_F(DT_CloseGapToolTest, TwoNearlyTouchingEndsGetOneBridgeBetweenThem)
{
    Add({Line({20, 50}, {95, 50}), Line({105, 50}, {180, 50})});
    // Counted after the shapes are in place, so the comparison below covers the gesture alone.
    std::size_t const undos = UndoCount();
    // The drag runs from upper left to lower right through (100, 50), the middle of the ten-pixel
    // gap.
    MouseDrag({{90, 35}, {95, 42}, {100, 50}, {105, 58}, {110, 65}});

    std::vector<GR_VectorStroke const*> const closing = ClosingStrokes();
    // An assertion rather than an expectation, because the lines below index the first element.
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_EQ(CountLayers(Current(), GR_Layer::GapClosingLayer), 1);
    ExpectEndsOnJoints(closing);
    // Between the two ends, across the gap.
    std::vector<double> xs = {DeviceDistance(End(closing[0], 0), {95, 50}),
                              DeviceDistance(End(closing[0], 1), {105, 50})};
    // The direction of the bridge is not part of the contract. If its first end is more than a
    // pixel from the left line, the ends are paired the other way round; a bridge in the wrong
    // place fails in both pairings.
    if (xs[0] > 1.0) // the other way round
        xs = {DeviceDistance(End(closing[0], 1), {95, 50}), DeviceDistance(End(closing[0], 0), {105, 50})};
    EXPECT_LT(xs[0], 1.0);
    EXPECT_LT(xs[1], 1.0);

    EXPECT_EQ(UndoCount(), undos + 1);
    EXPECT_EQ(LastUndoLabel(), UT_LoadString("IDS_DT_CLOSE_GAP_TOOL", "DT_Strings"));
    EXPECT_TRUE(CurrentDrawingIsSound());
    // A single undo has to take back the whole gesture, the bridge and whatever it did to the two
    // lines.
    ASSERT_TRUE(Project().GetUndoRedoManager()->Undo());
    EXPECT_TRUE(ClosingStrokes().empty());
    EXPECT_EQ(CountStrokes(Current()), 2);
}

TEST_F(DT_CloseGapToolTest, AStrokeMetTwiceAroundAnotherGetsTwoBridgesAndTwoNewJoints)
{
    // A long line A and, above it, the end of a short line B: the gesture meets A, then B, then A again.
    Add({Line({20, 50}, {180, 50}), Line({100, 10}, {100, 42})});
    // The gesture stays between the two strokes: it starts 5 pixels above A, passes 1 pixel below
    // B's end at y 42, and moves back towards A.
    MouseDrag({{70, 45}, {85, 44}, {95, 43}, {100, 43}, {105, 43}, {115, 44}, {130, 45}});

    std::vector<GR_VectorStroke const*> const closing = ClosingStrokes();
    ASSERT_EQ(closing.size(), 2u);
    ExpectEndsOnJoints(closing);
    // Both bridges start or end at B's free end, and reach A on either side of it.
    GR_Point2d const bEnd = Model({100, 42});
    std::vector<double> aSides;
    for (GR_VectorStroke const* stroke : closing) {
        GR_Point2d const a = End(stroke, 0), b = End(stroke, 1);
        // Either end of the bridge may be the one at B, so the ends are told apart by distance,
        // within half a pixel.
        bool const firstIsB = DeviceDistance(a, {100, 42}) < 0.5;
        EXPECT_TRUE(firstIsB || DeviceDistance(b, {100, 42}) < 0.5);
        GR_Point2d const onA = firstIsB ? b : a;
        EXPECT_NEAR(onA.y, Model({0, 50}).y, 1e-3);
        // The sign of the offset tells the side: negative when the bridge reaches A left of B,
        // positive when right of it.
        aSides.push_back(onA.x - bEnd.x);
    }
    // The product is negative only when the signs differ. Offsets of -5 and 5 give -25, while two
    // bridges on the same side give a positive number.
    EXPECT_LT(aSides[0] * aSides[1], 0.0) << "one bridge on each side of B";
    // A got both joints: its path now runs through four.
    int jointsOfA = 0;
    // A is recognised as the drawn stroke whose two ends share the same y; B is vertical and drops
    // out. Two original ends and two new joints make four boundaries on a single path, whereas A
    // cut into three separate pieces would count six.
    for (GR_Layer* layer : LayersOf(Current()))
        for (GR_VectorStroke const* stroke : StrokesOf(*layer))
            if (layer->GetLayerType() != GR_Layer::GapClosingLayer && End(stroke, 0).y == End(stroke, 1).y)
                jointsOfA += static_cast<int>(stroke->GetPath().GetNumBoundaries());
    EXPECT_EQ(jointsOfA, 4);
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_CloseGapToolTest, TheGapOfACShapedStrokeCloses)
{
    // Open on the right, between 30 degrees above and below the horizontal.
    Add({Arc({100, 50}, 35, 30, 330)});
    // The arc ends at about x 130, at y 32.5 and y 67.5. The drag goes straight down at x 138, so
    // it passes both ends some 8 pixels to their right.
    MouseDrag({{138, 28}, {138, 38}, {138, 50}, {138, 62}, {138, 72}});
    std::vector<GR_VectorStroke const*> const closing = ClosingStrokes();
    ASSERT_EQ(closing.size(), 1u);
    ExpectEndsOnJoints(closing);
    // Across the gap: one end above the centre, one below.
    EXPECT_LT((End(closing[0], 0).y - Model({0, 50}).y) * (End(closing[0], 1).y - Model({0, 50}).y), 0.0);
    EXPECT_TRUE(CurrentDrawingIsSound());
}

TEST_F(DT_CloseGapToolTest, GesturesThatMeetOneRunAddNothing)
{
    struct Case
    {
        char const* name;
        GR_BezierPath2d shape;
        std::vector<QPoint> gesture;
        // Whether the hint is expected although nothing is added: it is when the gesture ran along
        // a stroke, and not when it met none.
        bool hint;
    };
    // The circle's seam lies on its right, where the gesture crosses it.
    Case const cases[] = {
        {"along a closed stroke across its seam",
         MakeCirclePath(Model({100, 50}), Model({135, 50}).x - Model({100, 50}).x),
         {{139, 38}, {140, 44}, {140, 50}, {140, 56}, {139, 62}},
         true},
        {"no stroke near", Line({20, 90}, {60, 90}), {{150, 10}, {170, 20}, {190, 30}}, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an emptied drawing, otherwise the circle of the first case would
        // still be there for the second.
        GR_DrawingAccess clear(nullptr);
        clear.SetCurrentDrawing(&Current());
        clear.Clear();
        Add({c.shape});
        int const strokes = CountStrokes(Current());
        std::size_t const undos = UndoCount();
        // The handler lives as long as the fixture and keeps collecting over the cases, so each
        // case compares against its own starting count.
        std::size_t const hints = m_messages.GetAnnoyingMessages().size();
        // The hint can appear only while strokes are hidden.
        Manager().SetShowStroke(false);
        MouseDrag(c.gesture);
        EXPECT_TRUE(ClosingStrokes().empty());
        EXPECT_EQ(CountStrokes(Current()), strokes);
        EXPECT_EQ(UndoCount(), undos);
        EXPECT_EQ(m_messages.GetAnnoyingMessages().size(), hints + (c.hint ? 1 : 0));
    }
}

TEST_F(DT_CloseGapToolTest, TheHintComesOnlyWithStrokesHidden)
{
    Add({Line({20, 50}, {95, 50}), Line({105, 50}, {180, 50})});
    std::vector<QPoint> const gesture = {{90, 35}, {95, 42}, {100, 50}, {105, 58}, {110, 65}};
    Manager().SetShowStroke(true);
    MouseDrag(gesture);
    EXPECT_TRUE(m_messages.GetAnnoyingMessages().empty());

    // Undo opens the gap again, so the same gesture has something to close the second time.
    ASSERT_TRUE(Project().GetUndoRedoManager()->Undo());
    Manager().SetShowStroke(false);
    MouseDrag(gesture);
    ASSERT_EQ(m_messages.GetAnnoyingMessages().size(), 1u);
    EXPECT_EQ(m_messages.GetAnnoyingMessages()[0].text, UT_LoadString(kHint));
    EXPECT_EQ(ClosingStrokes().size(), 1u) << "the hint comes after the edit";

    // Once the user asked not to see it again, it stays away.
    ASSERT_TRUE(Project().GetUndoRedoManager()->Undo());
    m_messages.SetDontShowAgainAnswer(true);
    MouseDrag(gesture);
    // The drag before this still shows the hint, and it is that message which gets the new answer.
    // The drag after it must stay silent, so the total stops at two: one message from the first
    // hidden drag and one from the second.
    ASSERT_TRUE(Project().GetUndoRedoManager()->Undo());
    MouseDrag(gesture);
    EXPECT_EQ(m_messages.GetAnnoyingMessages().size(), 2u);
}

TEST_F(DT_CloseGapToolTest, RunsBreakBetweenStrokesAndAcrossTheGapOfAnOpenStroke)
{
    // Each in a layer of its own, so that none cuts another.
    for (GR_BezierPath2d const& shape : {Line({20, 20}, {180, 20}), Line({20, 80}, {180, 80}),
                                         Arc({100, 50}, 35, 30, 330), MakeCirclePath(Model({40, 50}), 10.0)})
        Add({shape});
    // The cast to a reference throws if another tool is installed, so the test cannot go on with
    // the wrong one.
    auto& tool = dynamic_cast<DT_CloseGapTool&>(*Manager().GetDrawingTool());
    // The names given below rely on the layers coming back in the order they were added, with one
    // stroke in each.
    std::vector<GR_VectorStroke*> strokes;
    for (GR_Layer* layer : LayersOf(Current()))
        for (GR_VectorStroke* stroke : layer->GetStrokeSnapshot())
            strokes.push_back(stroke);
    ASSERT_EQ(strokes.size(), 4u);
    GR_VectorStroke* line = strokes[0];
    GR_VectorStroke* other = strokes[1];
    GR_VectorStroke* arc = strokes[2];
    GR_VectorStroke* circle = strokes[3];
    // Five boundaries mean four curves, so positions on the circle run from 0 to 4 and both of
    // these values are the seam. The cases below depend on it.
    ASSERT_EQ(circle->GetPath().GetNumBoundaries(), 5u);
    struct Case
    {
        // A stroke and a position along it, counted in curves: 1.4 lies on the second curve.
        DT_CloseGapTool::NearPoint a, b;
        bool isBreak;
    };
    // Points on different strokes break. On one stroke the rows fit a limit of one curve: on the
    // arc 0.5 and 1.4 are 0.9 apart and stay together, while 0.5 and 1.5 break. On the closed
    // circle the shorter way round counts, so 0.1 and 3.9 are only 0.2 apart across the seam, but
    // 1.0 and 4.0 are a full curve apart.
    const Case cases[] = {
        {{line, 0.2}, {other, 0.2}, true},     {{line, 0.2}, {line, 0.9}, false},
        {{arc, 0.5}, {arc, 1.4}, false},       {{arc, 0.5}, {arc, 1.5}, true},
        {{circle, 0.1}, {circle, 3.9}, false}, {{circle, 3.95}, {circle, 0.0}, false},
        {{circle, 0.5}, {circle, 2.5}, true},  {{circle, 1.0}, {circle, 4.0}, true},
    };
    for (Case const& c : cases)
        EXPECT_EQ(tool.IsABreak(c.a, c.b), c.isBreak) << c.a.second << " " << c.b.second;
}

TEST_F(DT_CloseGapToolTest, AGestureOverAnEmptyCellLeavesItEmpty)
{
    GoTo(Ink(), 3);
    std::size_t const undos = UndoCount();
    MouseDrag({{90, 35}, {100, 50}, {110, 65}});
    // The manager is asked directly because Current would dereference the drawing that must not
    // exist here.
    EXPECT_EQ(Manager().GetDrawingObj(), nullptr);
    EXPECT_EQ(UndoCount(), undos);
    EXPECT_TRUE(m_messages.GetAnnoyingMessages().empty());
}
