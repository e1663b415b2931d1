/*
 * Checks what the editing interface answers and does on small drawings whose results can be worked
 * out by hand: searches by point, lasso and line style, layers kept outside the tree, and pasting,
 * merging and cutting of whole layers. Most tests put strokes in through a bracket, which cuts
 * crossings when it ends, and then read the layer, the grid index or the recorded events. Expected
 * stroke counts follow from the crossings: two lines meeting in their middles make four pieces.
 * Lists of strokes taken from a layer are in the order of insertion, which the tests use to name a
 * stroke by its index.
 */
#include "DrawingAccessFixture.h"

#include "graphics/drawing/GR_GeometricHashTable.h"
#include "graphics/drawing/GR_StrokeData.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <vector>

using namespace DrawingTestSupport;

namespace {

class DrawingAccessQueriesTest : public DrawingAccessTest
{
protected:
    GR_StrokeData Hair(const GR_Point2d& a, const GR_Point2d& b) { return Styled(Line(a, b), GR_LineStyle::HairLine); }
};

TEST_F(DrawingAccessQueriesTest, ClosestPointPrefersTheNewerOfTwoStrokesAtTheSameDistance)
{
    // Both lines lie at distance 1 from (5, 0), one above and one below, so only their age can
    // decide between them.
    GR_Layer* layer = NewLayer();
    InsertInBracket(layer, Hair({0, 1}, {10, 1}));
    InsertInBracket(layer, Hair({0, -1}, {10, -1}));
    const GR_VectorStroke* newer = Strokes(layer).back();

    std::pair<GR_VectorStroke*, double> result{nullptr, 0.0};
    ASSERT_TRUE(m_access.GetClosestPoint({5, 0}, 4.0, result));
    EXPECT_EQ(result.first, newer);
    // The second value is not the distance, which is 1 here, but the place along the stroke: x = 5
    // on a line from 0 to 10 gives 0.5.
    EXPECT_DOUBLE_EQ(result.second, 0.5);
    EXPECT_FALSE(m_access.GetClosestPoint({5, 0}, 1.0, result)) << "the limit is strict";
    // The point lies on the older line, at distance 0, yet a limit of 0 finds nothing because 0 is
    // not less than 0.
    EXPECT_FALSE(m_access.GetClosestPoint({5, 1}, 0.0, result));
}

TEST_F(DrawingAccessQueriesTest, ClosestPointNamesTheFirstStrokeOfASharedPath)
{
    // The copy in the second layer shares its path with the original, so both are equally near.
    // Here the first stroke on the path is expected, unlike two separate paths at one distance,
    // where the newer stroke wins.
    GR_Layer* a = NewLayer();
    GR_Layer* b = NewLayer();
    InsertInBracket(a, Hair({0, 0}, {10, 0}));
    GR_VectorStroke* original = Strokes(a).front();
    m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
    m_access.Copy(original, b);
    m_access.EndOperations(true);

    std::pair<GR_VectorStroke*, double> result{nullptr, 0.0};
    ASSERT_TRUE(m_access.GetClosestPoint({2, 0.5}, 1.0, result));
    EXPECT_EQ(result.first, original);
}

TEST_F(DrawingAccessQueriesTest, LassoFindsEnclosedCrossedAndTouchedStrokes)
{
    GR_Layer* layer = NewLayer();
    InsertInBracket(layer, Hair({2, 2}, {4, 4}));     // enclosed
    InsertInBracket(layer, Hair({8, 5}, {15, 5}));    // crossed
    InsertInBracket(layer, Hair({10, 10}, {14, 14})); // touches the corner with its end
    InsertInBracket(layer, Hair({20, 20}, {30, 20})); // far away
    InsertInBracket(layer, Styled(MakeStrokeData(MakeCirclePath({50, 50}, 5)), GR_LineStyle::HairLine));
    // None of the five strokes meets another, so nothing is cut and each index is the place in the
    // order of insertion: 0 is the enclosed line, 4 the circle.
    const std::vector<GR_VectorStroke*> strokes = Strokes(layer);
    // The last point repeats the first to close the square.
    const GR_BezierPath2d lasso = MakePolylinePath({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});

    GR_StrokeSet found;
    m_access.GetIntersectingVectorStroke(lasso, found, false);
    EXPECT_EQ(found, (GR_StrokeSet{strokes[0], strokes[1], strokes[2]}));

    // A small lasso inside the circle is found only through the containment flag.
    const GR_BezierPath2d inner = MakePolylinePath({{49, 49}, {51, 49}, {51, 51}, {49, 49}});
    GR_StrokeSet around;
    // The corners of the small lasso are at most about 1.41 from the centre of a circle of radius
    // 5, so it neither touches nor encloses any outline.
    m_access.GetIntersectingVectorStroke(inner, around, false);
    EXPECT_TRUE(around.empty());
    m_access.GetIntersectingVectorStroke(inner, around, true);
    EXPECT_EQ(around, (GR_StrokeSet{strokes[4]}));
}

TEST_F(DrawingAccessQueriesTest, ConnectedLineStylesStopAtEndsCutByACuttingLine)
{
    // The walk goes on through shared ends, but only to strokes of the same style: the three hair
    // lines of the star and the one that goes on from (10, 0) make four, and the thick line is
    // left out.
    GR_Layer* layer = NewLayer();
    // A star of three equal lines at (0,0), a fourth of another style, and a chain going on to the right.
    InsertInBracket(layer, Hair({0, 0}, {10, 0}));
    InsertInBracket(layer, Hair({0, 0}, {0, 10}));
    InsertInBracket(layer, Hair({0, 0}, {-10, -10}));
    InsertInBracket(layer, Styled(Line({0, 0}, {0, -10}), GR_LineStyle::ThickLine));
    InsertInBracket(layer, Hair({10, 0}, {20, 0}));
    GR_VectorStroke* start = Strokes(layer).front();

    GR_StrokeSet chain;
    GR_DrawingAccess::FindConnectedLineStyles(start, chain);
    EXPECT_EQ(chain.size(), 4u);

    // A cutting line across the chain cuts it, and the cut ends stop the walk.
    InsertInBracket(layer, Styled(Line({15, -5}, {15, 5}, Color(10), Color(10)), GR_LineStyle::CuttingLine));
    // The set is emptied so that the second count holds the second walk alone. The line from 10 to
    // 20 is now two pieces meeting at x = 15; reaching both would give five strokes, and the far
    // one would end at 20, beyond the bound tested below.
    chain.clear();
    GR_DrawingAccess::FindConnectedLineStyles(Strokes(layer).front(), chain);
    EXPECT_EQ(chain.size(), 4u);
    for (const GR_VectorStroke* stroke : chain)
        EXPECT_LE(stroke->GetPath().GetBoundaryPoint(1).x, 15.0);
}

TEST_F(DrawingAccessQueriesTest, LayerTypeOfASetIsSharedTypeOrGeneral)
{
    // A set of layers has a type of its own only if all its members agree; mixed types and the
    // empty set both give the general type. The merge of chosen layers further down keeps its type
    // by the same rule.
    GR_Layer* pencilA = NewLayer();
    GR_Layer* pencilB = NewLayer();
    GR_Layer* pen = NewLayer();
    m_access.SetLayerType(pencilA, GR_Layer::PencilLayer);
    m_access.SetLayerType(pencilB, GR_Layer::PencilLayer);
    m_access.SetLayerType(pen, GR_Layer::PenLayer);
    EXPECT_EQ(m_access.GetLayerType({pencilA, pencilB}), GR_Layer::PencilLayer);
    EXPECT_EQ(m_access.GetLayerType({pencilA, pen}), GR_Layer::GeneralLayer);
    EXPECT_EQ(m_access.GetLayerType({}), GR_Layer::GeneralLayer);
}

// The strokes the grid index names around the box, each once.
std::vector<GR_VectorStroke*> IndexedAround(GR_DrawingAccess& access, const GR_Box2d& box)
{
    std::vector<GR_VectorStroke*> strokes;
    if (const GR_GeometricHashTable* grid = access.GetGridIndex())
        grid->RangeQuery(box, strokes);
    // std::unique drops only neighbouring duplicates, so the list must be sorted first. The order
    // is that of addresses, not of insertion: compare the result with a list of one stroke, or
    // loop over it, but do not expect a fixed order of several.
    std::sort(strokes.begin(), strokes.end());
    strokes.erase(std::unique(strokes.begin(), strokes.end()), strokes.end());
    return strokes;
}

// A layer outside the tree: its stroke is indexed where a search looks, while the tree, the modification stamp and the
// listeners know nothing of it; deleting it takes the stroke out of the index again.
TEST_F(DrawingAccessQueriesTest, DetachedLayerStrokeIsIndexedWithoutChangingTheDrawing)
{
    GR_Layer* walls = NewLayer();
    InsertInBracket(walls, Hair({50, 0}, {50, 100}));
    // The index and the stamp are read, and the listener added, only after the wall is in, so that
    // whatever differs later comes from the detached layer.
    const GR_GeometricHashTable* grid = m_access.GetGridIndex();
    const uint64_t stamp = m_drawing.GetModificationStamp().GetValue();
    m_access.AddListener(&m_listener);

    GR_Layer* detached = m_access.CreateDetachedLayer(Styled(Line({0, 50}, {100, 50}), GR_LineStyle::KeptLine),
                                                      GR_Layer::GapClosingLayer);
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(detached->GetLayerNode(), nullptr);
    EXPECT_EQ(detached->GetDrawing(), &m_drawing);
    // The line crosses the wall at (50, 50), but no bracket has run over it, so it stays in one
    // piece.
    ASSERT_EQ(detached->GetStrokeCount(), 1);
    GR_VectorStroke* stroke = Strokes(detached).front();
    EXPECT_EQ(stroke->GetCurrentLayer(), detached);
    EXPECT_FALSE(stroke->HasFlag(GR_VectorStroke::NewMark));
    // The same index object must still be in use: the stroke was added to it in place, and the
    // pointer taken above can still be asked.
    EXPECT_EQ(m_access.GetGridIndex(), grid);
    EXPECT_TRUE(grid->IsIndexed(stroke));
    // The box holds a part of the detached line near its left end, well away from the wall at x =
    // 50, so a query there can name that line only.
    const GR_Box2d nearEnd = MakeClosedBox({5, 45}, {10, 55});
    EXPECT_EQ(IndexedAround(m_access, nearEnd), std::vector<GR_VectorStroke*>{stroke});
    EXPECT_EQ(m_drawing.GetModificationStamp().GetValue(), stamp);
    EXPECT_EQ(CountLayers(m_drawing), 1);
    EXPECT_TRUE(m_listener.m_events.empty());

    m_access.DeleteDetachedLayer(detached);
    EXPECT_TRUE(IndexedAround(m_access, nearEnd).empty());
    // Around the former crossing the wall must still be indexed: deleting the detached layer takes
    // out its own stroke and no other.
    EXPECT_EQ(IndexedAround(m_access, MakeClosedBox({45, 45}, {55, 55})), Strokes(walls));
    EXPECT_TRUE(m_listener.m_events.empty());
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

// A bracket copies a detached stroke like any other: copied into a layer it crosses, the copy and the detached stroke,
// which share the path, are both cut. The detached layer then holds the pieces, and deleting it leaves the copies.
TEST_F(DrawingAccessQueriesTest, DetachedStrokeCutByABracketLeavesItsPiecesInItsLayer)
{
    GR_Layer* walls = NewLayer();
    InsertInBracket(walls, Hair({50, 0}, {50, 100}));
    GR_Layer* detached = m_access.CreateDetachedLayer(Styled(Line({0, 50}, {100, 50}), GR_LineStyle::KeptLine),
                                                      GR_Layer::GapClosingLayer);
    ASSERT_NE(detached, nullptr);
    m_access.AddListener(&m_listener);

    GR_DrawingAccess::EditGuard copying(m_access, GR_DrawingAccess::TopologicalResolution);
    m_access.Copy(Strokes(detached).front(), walls);
    // The cutting happens here. The copy and the wall cross at (50, 50) and fall into two pieces
    // each, which makes four in the walls' layer; the detached stroke is cut at the same point and
    // makes two.
    copying.Commit();
    EXPECT_EQ(detached->GetStrokeCount(), 2);
    EXPECT_EQ(walls->GetStrokeCount(), 4);
    // The walls' layer changed; nothing was heard of the detached one.
    EXPECT_EQ(m_listener.Count(RecordingListener::Event::LayerChanged), 1);
    EXPECT_EQ(m_listener.m_nodes.front(), walls->GetLayerNode());

    m_access.DeleteDetachedLayer(detached);
    EXPECT_EQ(walls->GetStrokeCount(), 4);
    // The box covers the whole drawing, so a piece of the deleted layer left in the index would
    // turn up here.
    for (GR_VectorStroke* indexed : IndexedAround(m_access, MakeClosedBox({0, 0}, {100, 100})))
        EXPECT_EQ(indexed->GetCurrentLayer(), walls);
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

TEST_F(DrawingAccessQueriesTest, DetachedLayersRefuseABracketAndADegenerateStroke)
{
    GR_Layer* walls = NewLayer();
    InsertInBracket(walls, Hair({50, 0}, {50, 100}));
    const GR_StrokeData line = Styled(Line({0, 50}, {100, 50}), GR_LineStyle::KeptLine);
    GR_Layer* detached = m_access.CreateDetachedLayer(line, GR_Layer::GapClosingLayer);
    ASSERT_NE(detached, nullptr);
    {
        // The bracket is open until the end of this block and is never committed. Both calls must
        // refuse with an exception while it is open, and leave the detached layer as it was.
        GR_DrawingAccess::EditGuard open(m_access, GR_DrawingAccess::TopologicalResolution);
        EXPECT_THROW(m_access.CreateDetachedLayer(line, GR_Layer::GapClosingLayer), std::logic_error);
        EXPECT_THROW(m_access.DeleteDetachedLayer(detached), std::logic_error);
    }
    EXPECT_EQ(detached->GetStrokeCount(), 1);
    // With the bracket closed, the same call that threw above goes through.
    m_access.DeleteDetachedLayer(detached);

    // A line of no length gives no layer at all, so callers must test for null; nothing of it may
    // stay in the index either.
    EXPECT_EQ(m_access.CreateDetachedLayer(Line({20, 20}, {20, 20}), GR_Layer::GapClosingLayer), nullptr);
    EXPECT_EQ(IndexedAround(m_access, MakeClosedBox({0, 0}, {100, 100})), Strokes(walls));
}

class DrawingAccessPasteTest : public DrawingAccessQueriesTest
{
protected:
    // A clipboard drawing whose one layer holds two crossing lines that were never cut, sharing one colour.
    void FillSource()
    {
        GR_Layer* layer = AddLayerOnTop(m_source, GR_Layer::PenLayer);
        // One colour reference stands on three sides: both of the first line and side 0 of the
        // second, whose side 1 has none. The member keeps it so that tests can tell it from the
        // references of a pasted copy.
        m_shared = Color(10);
        AddStroke(*layer, Styled(Line({0, 0}, {10, 10}, m_shared, m_shared), GR_LineStyle::HairLine));
        AddStroke(*layer, Styled(Line({0, 10}, {10, 0}, m_shared), GR_LineStyle::HairLine));
    }

    GR_VectorDrawingObj m_source;
    UT_SharedPtr<GR_Color> m_shared;
};

// Pasted strokes may not hold on to the source: colours get new references with the same ID, and
// paths belong to the receiving drawing. What was shared in the source stays shared in the copy,
// so the three coloured sides again have a single reference.
TEST_F(DrawingAccessPasteTest, PasteIntoAnEmptyDrawingKeepsTheLayersAsTheyAreWithColourReferencesOfItsOwn)
{
    FillSource();
    RecordingListener listener;
    m_access.AddListener(&listener);
    m_access.Paste(&m_source);
    // The listener is a local object; it is taken off once the paste is done, and its counts are
    // read afterwards.
    m_access.RemoveListener(&listener);

    ASSERT_EQ(m_drawing.GetLayerCount(), 1);
    const GR_Layer* pasted = m_drawing.GetBottomLayer();
    EXPECT_EQ(pasted->GetLayerType(), GR_Layer::PenLayer);
    EXPECT_EQ(pasted->GetStrokeCount(), 2) << "no cutting on an empty drawing";
    EXPECT_EQ(listener.Count(RecordingListener::Event::NodeCreated), 1);
    const std::vector<GR_VectorStroke*> strokes = Strokes(pasted);
    const UT_SharedPtr<GR_Color>& first = strokes[0]->GetColor(GR_VectorStroke::Side0);
    EXPECT_NE(first, m_shared);
    EXPECT_EQ(first->GetColorID().Value(), 10);
    EXPECT_TRUE(first->IsMatrixInitialized());
    EXPECT_EQ(strokes[0]->GetColor(GR_VectorStroke::Side1), first);
    EXPECT_EQ(strokes[1]->GetColor(GR_VectorStroke::Side0), first);
    EXPECT_FALSE(strokes[1]->GetColor(GR_VectorStroke::Side1));
    EXPECT_EQ(strokes[0]->GetPathOwner(), &m_drawing);
    // The source is untouched.
    EXPECT_EQ(m_source.GetBottomLayer()->GetStrokeCount(), 2);
}

TEST_F(DrawingAccessPasteTest, PasteOntoADrawingWithLayersCutsThePastedStrokes)
{
    // The line already there ends at (-1, -1) and does not touch the pasted ones. What matters is
    // that the drawing has a layer: the two pasted lines are now cut at (5, 5) into four, while
    // those in the source stay two.
    GR_Layer* existing = NewLayer();
    InsertInBracket(existing, Hair({-5, -5}, {-1, -1}));
    FillSource();
    m_access.Paste(&m_source);

    ASSERT_EQ(m_drawing.GetLayerCount(), 2);
    EXPECT_EQ(m_drawing.GetBottomLayer(), existing);
    EXPECT_EQ(m_drawing.GetTopLayer()->GetStrokeCount(), 4);
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
    EXPECT_EQ(m_source.GetBottomLayer()->GetStrokeCount(), 2);
}

TEST_F(DrawingAccessPasteTest, PastingADrawingIntoItselfPastesItOnce)
{
    // Source and target are one drawing, so the layers added by the paste must not be read as
    // source layers in turn: one layer becomes two, no more.
    GR_Layer* existing = NewLayer();
    InsertInBracket(existing, Hair({0, 0}, {10, 0}));
    m_access.Paste(&m_drawing);
    EXPECT_EQ(m_drawing.GetLayerCount(), 2);
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

TEST_F(DrawingAccessPasteTest, BindingADrawingMarkedForSelfMergeCutsItAndClearsTheMark)
{
    FillSource();
    // The mark is set before the drawing is bound, as the binding itself does the cutting: two
    // crossing lines become four pieces and the mark goes back to 0.
    m_source.SetSelfMergeMark(1);
    GR_DrawingAccess access(&m_context);
    access.SetCurrentDrawing(&m_source);
    EXPECT_EQ(m_source.GetSelfMergeMark(), 0);
    EXPECT_EQ(m_source.GetBottomLayer()->GetStrokeCount(), 4);
    EXPECT_TRUE(DrawingInvariantsHold(m_source));
}

TEST_F(DrawingAccessPasteTest, MergeOfChosenLayersKeepsTheirSharedTypeAndLeavesTheOthers)
{
    GR_Layer* a = NewLayer();
    GR_Layer* b = NewLayer();
    GR_Layer* c = NewLayer();
    for (GR_Layer* layer : {a, b, c})
        m_access.SetLayerType(layer, GR_Layer::PencilLayer);
    InsertInBracket(a, Hair({0, 0}, {10, 10}));
    InsertInBracket(b, Hair({0, 10}, {10, 0}));
    // This line also passes through (5, 5), where the other two cross. It stays whole because its
    // layer is not among those merged.
    InsertInBracket(c, Hair({0, 5}, {10, 5}));
    m_access.Merge(GR_DrawingAccess::LayerSet{a, b});

    ASSERT_EQ(m_drawing.GetLayerCount(), 2);
    EXPECT_EQ(m_drawing.GetBottomLayer(), c);
    const GR_Layer* merged = m_drawing.GetTopLayer();
    EXPECT_EQ(merged->GetLayerType(), GR_Layer::PencilLayer);
    EXPECT_EQ(merged->GetStrokeCount(), 4);
    EXPECT_EQ(c->GetStrokeCount(), 1);
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

TEST_F(DrawingAccessPasteTest, CuttingAlongAPathCutsEveryLayerItCrossesAndLeavesNoLayerOfItsOwn)
{
    GR_Layer* lower = NewLayer();
    GR_Layer* upper = NewLayer();
    InsertInBracket(lower, Styled(MakeStrokeData(MakeCirclePath({0, 0}, 10), Color(12)), GR_LineStyle::ThickLine));
    InsertInBracket(upper, Hair({-20, 5}, {20, 5}));
    // The cutter is a local object passed by address, so it stays with the caller. It crosses the
    // circle twice and the line of the upper layer at (3, 5).
    GR_StrokeData cutter = Styled(Line({3, -20}, {3, 20}), GR_LineStyle::CuttingLine);
    m_access.EraseStrokes({&cutter});

    ASSERT_EQ(m_drawing.GetLayerCount(), 2);
    // The circle's two halves stay filled and are parted by the cut, whose piece inside the fill stays.
    EXPECT_EQ(RegionColorAt(lower, {-5, 0}), 12);
    EXPECT_EQ(RegionColorAt(lower, {6, 0}), 12);
    // Three arcs (the circle keeps its own joint) and the cut inside, in two pieces: the copies of the cutting line
    // share one path, which the upper layer's line cut at y = 5.
    EXPECT_EQ(lower->GetStrokeCount(), 5);
    // The three arcs have six ends. Two of them meet at the circle's own joint and carry no flag;
    // the other four lie on the cut. The pieces of the cutting line must add nothing to the sum.
    int cutEnds = 0;
    for (const GR_VectorStroke* stroke : lower->GetStrokes())
        cutEnds += stroke->GetEndFlag(GR_StrokeAccess::FirstEnd) + stroke->GetEndFlag(GR_StrokeAccess::LastEnd);
    EXPECT_EQ(cutEnds, 4) << "both arcs end where the cutting line crossed them";
    // The uncoloured line of the upper layer is cut, and nothing of the cutting line stays there.
    EXPECT_EQ(upper->GetStrokeCount(), 2);
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

} // namespace
