/*
 * Checks how the layers of a drawing are merged: constraints between layers form a graph, the
 * graph gives each layer a group, and each group ends up as one layer. Tests draw strokes straight
 * into layers, bind the drawing to the access, then either read the groups through GroupsOf, which
 * changes no layers, or run Merge, optionally with a StrokeMap that re-creates every stroke. Later
 * tests follow the cutting of strokes and the grid index across merges and edit brackets, and the
 * last one works on the graph alone.
 */
#include "graphics/fill/GR_Merge.h"

#include "../support/DrawingInvariants.h"
#include "../support/DrawingTestSupport.h"
#include "../support/PaletteListSupport.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/drawing/GR_GeometricHashTable.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace DrawingTestSupport;

namespace {

// A drawing edited through an interface whose context knows a few colours: 5 and 6 opaque, 7 translucent.
class MergeTest : public ::testing::Test
{
protected:
    // The access receives the address of the context, and the context that of the palettes, so the
    // declaration order of the members below matters: each is built before its user and destroyed
    // after it.
    MergeTest() : m_context(nullptr), m_access(&m_context)
    {
        AddSolidColor(m_palettes, 5, "Red");
        AddSolidColor(m_palettes, 6, "Blue");
        AddSolidColor(m_palettes, 7, "Glass", 128);
        m_context.AttachPalettes(&m_palettes);
    }

    // GroupsOf binds for itself, so a test that has called it can go on to Merge without another
    // Bind.
    void Bind() { m_access.SetCurrentDrawing(&m_drawing); }

    // The group index of each layer, bottom to top, after the three steps of a merge.
    std::vector<int> GroupsOf(const std::vector<GR_Layer*>& layers)
    {
        Bind();
        GR_Merge merge(m_access);
        merge.InitializeConstraintGraph();
        merge.BuildConstraintGraph();
        merge.FindMinimalGeometry();
        EXPECT_TRUE(merge.GetGraph().IsVisited());
        std::vector<int> groups;
        for (GR_Layer* layer : layers) {
            // Stays -1 for a layer found in no group. The search does not stop at the first hit,
            // so a layer in two groups would report the higher one.
            int found = -1;
            for (std::size_t k = 0; k < merge.GetGroups().size(); ++k) {
                if (merge.GetGroups()[k].count(layer))
                    found = static_cast<int>(k);
            }
            groups.push_back(found);
        }
        // Group numbers must run without gaps, as an empty group would stand for a layer with
        // nothing in it.
        for (const GR_DrawingAccess::LayerSet& group : merge.GetGroups())
            EXPECT_FALSE(group.empty());
        return groups;
    }

    // A filled square: counter-clockwise, so side 0 is its inside.
    static void Fill(GR_Layer& layer, double x, double y, double size, int color)
    {
        AddStroke(layer, MakeStrokeData(MakeRectanglePath(x, y, x + size, y + size), MakeColor(color)));
    }
    static void Line(GR_Layer& layer, GR_Point2d from, GR_Point2d to, int color)
    {
        // The empty second argument is where Fill passes its side 0 colour, so this stroke shows
        // by its line alone.
        AddStroke(layer, MakeStrokeData(MakePolylinePath({from, to}), {}, {}, MakeHairLine(color)));
    }

    CM_PaletteList m_palettes{false};
    CGraphicOps m_context;
    GR_DrawingAccess m_access;
    GR_VectorDrawingObj m_drawing;
};

TEST_F(MergeTest, OneLayerMovesIntoANewLayerOfItsType)
{
    GR_Layer* layer = AddLayerOnTop(m_drawing, GR_Layer::PencilLayer);
    Line(*layer, {0, 0}, {10, 0}, 5);
    Line(*layer, {0, 5}, {10, 5}, 5);
    Bind();
    GR_Merge(m_access).Merge(nullptr);
    const std::vector<GR_Layer*> layers = LayersOf(m_drawing);
    ASSERT_EQ(layers.size(), 1u);
    // The result is another layer object, so a layer pointer taken before a merge does not lead to
    // the merged strokes.
    EXPECT_NE(layers[0], layer);
    EXPECT_EQ(layers[0]->GetLayerType(), GR_Layer::PencilLayer);
    EXPECT_EQ(layers[0]->GetStrokeCount(), 2);
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

TEST_F(MergeTest, LayersThatDoNotMeetShareTheBottomGroup)
{
    GR_Layer* a = AddLayerOnTop(m_drawing);
    GR_Layer* b = AddLayerOnTop(m_drawing);
    Fill(*a, 0, 0, 10, 5);
    Fill(*b, 100, 0, 10, 6);
    // The squares span x 0 to 10 and 100 to 110, so no constraint holds the upper one above the
    // lower.
    EXPECT_EQ(GroupsOf({a, b}), (std::vector<int>{0, 0}));
    GR_Merge(m_access).Merge(nullptr);
    ASSERT_EQ(m_drawing.GetLayerCount(), 1);
    EXPECT_EQ(m_drawing.GetLayerAt(0u)->GetStrokeCount(), 2);
}

TEST_F(MergeTest, FillOverTheLinesBelowStaysAboveThem)
{
    GR_Layer* lines = AddLayerOnTop(m_drawing, GR_Layer::PenLayer);
    GR_Layer* fill = AddLayerOnTop(m_drawing, GR_Layer::PaintFillLayer);
    // The line runs from x -5 to 15 through the square at half its height, so the fill covers its
    // middle part. In one group that order would be lost.
    Line(*lines, {-5, 5}, {15, 5}, 6);
    Fill(*fill, 0, 0, 10, 5);
    EXPECT_EQ(GroupsOf({lines, fill}), (std::vector<int>{0, 1}));
    GR_Merge(m_access).Merge(nullptr);
    const std::vector<GR_Layer*> layers = LayersOf(m_drawing);
    ASSERT_EQ(layers.size(), 2u);
    // A group whose layers share a type keeps that type.
    EXPECT_EQ(layers[0]->GetLayerType(), GR_Layer::PenLayer);
    EXPECT_EQ(layers[1]->GetLayerType(), GR_Layer::PaintFillLayer);
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

TEST_F(MergeTest, TranslucentFillKeepsTheFillBelowApartButAnOpaqueOneDoesNot)
{
    struct Case
    {
        int upperColor;
        std::vector<int> groups;
    };
    // The squares overlap from 5 to 10 on both axes. With the translucent 7 on top the lower fill
    // shows through there, so the layers get groups 0 and 1; with the opaque 6 both get group 0.
    for (const Case& c : {Case{7, {0, 1}}, Case{6, {0, 0}}}) {
        // Clearing the drawing makes the next two layers the bottom ones again; the layer pointers
        // of the previous case are not used after this.
        m_drawing.ClearContent();
        GR_Layer* lower = AddLayerOnTop(m_drawing);
        GR_Layer* upper = AddLayerOnTop(m_drawing);
        Fill(*lower, 0, 0, 10, 5);
        Fill(*upper, 5, 5, 10, c.upperColor);
        EXPECT_EQ(GroupsOf({lower, upper}), c.groups) << c.upperColor;
    }
}

TEST_F(MergeTest, OverlappingLinesShareAGroupOnlyWhenAllAreOfOneColour)
{
    struct Case
    {
        const char* name;
        std::vector<int> lowerColors;
        std::vector<int> upperColors;
        std::vector<int> groups;
    };
    // The decision is made for whole layers: in "upper mixed" one upper line does match the lower
    // colour, yet the other colour beside it is enough to part the groups. "lower mixed" is the
    // same from below.
    const Case cases[] = {
        {"one colour", {5}, {5, 5}, {0, 0}},
        {"upper mixed", {5}, {5, 6}, {0, 1}},
        {"colours differ", {5}, {6}, {0, 1}},
        {"lower mixed", {5, 6}, {5}, {0, 1}},
    };
    for (const Case& c : cases) {
        m_drawing.ClearContent();
        GR_Layer* lower = AddLayerOnTop(m_drawing);
        GR_Layer* upper = AddLayerOnTop(m_drawing);
        // Lower lines lie flat at y 2 and 3 and upper ones stand at x 4 and 5 from y -5 to 15, so
        // every upper line crosses every lower one.
        for (std::size_t i = 0; i < c.lowerColors.size(); ++i)
            Line(*lower, {0, 2.0 + i}, {10, 2.0 + i}, c.lowerColors[i]);
        for (std::size_t i = 0; i < c.upperColors.size(); ++i)
            Line(*upper, {4.0 + i, -5}, {4.0 + i, 15}, c.upperColors[i]);
        EXPECT_EQ(GroupsOf({lower, upper}), c.groups) << c.name;
    }
}

TEST_F(MergeTest, LayerOfInvisibleLinesLandsInTheBottomGroup)
{
    GR_Layer* fill = AddLayerOnTop(m_drawing);
    GR_Layer* boundaries = AddLayerOnTop(m_drawing);
    Fill(*fill, 0, 0, 10, 5);
    // With neither a side colour nor a line style this stroke paints nothing, so its order over
    // the fill it crosses cannot be seen and sets no strong constraint.
    AddStroke(*boundaries, MakeStrokeData(MakePolylinePath({{-5, 5}, {15, 5}})));
    EXPECT_EQ(GroupsOf({fill, boundaries}), (std::vector<int>{0, 0}));
}

TEST_F(MergeTest, LayersOfDifferentTypesMergeIntoAGeneralLayer)
{
    GR_Layer* a = AddLayerOnTop(m_drawing, GR_Layer::PencilLayer);
    GR_Layer* b = AddLayerOnTop(m_drawing, GR_Layer::PenLayer);
    // The lines are 20 apart, so the layers share a group and only their types differ.
    Line(*a, {0, 0}, {10, 0}, 5);
    Line(*b, {0, 20}, {10, 20}, 5);
    Bind();
    GR_Merge(m_access).Merge(nullptr);
    ASSERT_EQ(m_drawing.GetLayerCount(), 1);
    EXPECT_EQ(m_drawing.GetLayerAt(0u)->GetLayerType(), GR_Layer::GeneralLayer);
}

TEST_F(MergeTest, GroupIsTheLongestChainOfStrongEdgesBelow)
{
    // Three lines of different colours crossing one another's boxes: each strongly over the one below.
    GR_Layer* first = AddLayerOnTop(m_drawing);
    GR_Layer* second = AddLayerOnTop(m_drawing);
    GR_Layer* third = AddLayerOnTop(m_drawing);
    // A line of the third's colour across the third's line and clear of the others: only weakly over it.
    GR_Layer* fourth = AddLayerOnTop(m_drawing);
    Line(*first, {0, 0}, {10, 10}, 5);
    Line(*second, {0, 10}, {10, 0}, 6);
    Line(*third, {5, -5}, {5, 15}, 7);
    Line(*fourth, {4, 14}, {6, 14}, 7);
    // The first three cross near (5,5) in different colours, so each strong edge adds one: 0, 1,
    // 2. The fourth crosses only the third, at (5,14), in the same colour. Its weak edge adds
    // nothing but still keeps it from dropping below the third, so it gets 2 and not 0.
    EXPECT_EQ(GroupsOf({first, second, third, fourth}), (std::vector<int>{0, 1, 2, 2}));
    GR_Merge(m_access).Merge(nullptr);
    // One layer for each of the groups 0, 1 and 2.
    EXPECT_EQ(m_drawing.GetLayerCount(), 3);
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

TEST_F(MergeTest, StrokeMapReplacesEveryStroke)
{
    class Thicken : public GR_Merge::StrokeMap
    {
    public:
        GR_StrokeData Convert(GR_VectorStroke* stroke) override
        {
            ++m_calls;
            // Only the path and line style are filled in; whatever else the data holds stays at
            // its default.
            GR_StrokeData data;
            data.m_path = stroke->GetPath();
            data.m_lineStyle = MakeThickLine(6, 3.0f);
            return data;
        }
        int m_calls = 0;
    };
    GR_Layer* a = AddLayerOnTop(m_drawing);
    GR_Layer* b = AddLayerOnTop(m_drawing);
    Line(*a, {0, 0}, {10, 0}, 5);
    Line(*b, {0, 20}, {10, 20}, 5);
    Line(*b, {0, 30}, {10, 30}, 5);
    Bind();
    // The map belongs to the test and must outlive the call to Merge; its count is read
    // afterwards.
    Thicken map;
    GR_Merge(m_access).Merge(&map);
    // One stroke from the lower layer and two from the upper. None of them meet, so none is cut
    // and three strokes also come out.
    EXPECT_EQ(map.m_calls, 3);
    ASSERT_EQ(m_drawing.GetLayerCount(), 1);
    const auto strokes = StrokesOf(*m_drawing.GetLayerAt(0u));
    ASSERT_EQ(strokes.size(), 3u);
    for (const GR_VectorStroke* stroke : strokes)
        EXPECT_EQ(stroke->GetLineStyle(), MakeThickLine(6, 3.0f));
}

// Strokes that keep their geometry are not searched against each other, but a stroke the map moves must still be
// cut where it now crosses them, whether its turn in the search comes before theirs or after.
TEST_F(MergeTest, StrokeMapMovingAStrokeAcrossTheOthersCutsThem)
{
    class Lower : public GR_Merge::StrokeMap
    {
    public:
        GR_StrokeData Convert(GR_VectorStroke* stroke) override
        {
            // Uprights start at y 0, so only the line drawn at y 20 matches. The exact comparison
            // works because that value comes from the same literal.
            const bool lowered = stroke->GetPath().GetPoint(0).y == 20.0;
            // At y 5 the moved line passes through the middle of every upright, which spans y 0 to
            // 10, whereas at y 20 it touched none.
            return MakeStrokeData(lowered ? MakePolylinePath({{-5, 5}, {25, 5}}) : stroke->GetPath(), {}, {},
                                  stroke->GetLineStyle());
        }
    };
    for (const bool movedFirst : {true, false}) {
        SCOPED_TRACE(movedFirst ? "moved stroke first" : "moved stroke last");
        GR_VectorDrawingObj drawing;
        GR_Layer* layer = AddLayerOnTop(drawing);
        // Adding the line before or after the uprights changes its place in the layer, and with it
        // its turn in the search.
        if (movedFirst)
            Line(*layer, {-5, 20}, {25, 20}, 5);
        for (const double x : {0.0, 10.0, 20.0})
            Line(*layer, {x, 0}, {x, 10}, 5);
        if (!movedFirst)
            Line(*layer, {-5, 20}, {25, 20}, 5);
        m_access.SetCurrentDrawing(&drawing);
        Lower map;
        GR_Merge(m_access).Merge(&map);
        // The drawing ends with this pass of the loop while the access lives on in the fixture, so
        // it is unbound here, before an assertion can leave the test early.
        m_access.SetCurrentDrawing(nullptr);
        ASSERT_EQ(drawing.GetLayerCount(), 1);
        // Three uprights cut in two, the lowered line in four.
        EXPECT_EQ(drawing.GetLayerAt(0u)->GetStrokeCount(), 10);
        EXPECT_TRUE(DrawingInvariantsHold(drawing));
    }
}

// Re-creating strokes with their own geometry searches nothing, and the grid is rebuilt rather than kept: queries
// and the next edit must still find the re-created strokes.
TEST_F(MergeTest, StrokesKeptAsTheyWereAreFoundAfterTheMerge)
{
    class Same : public GR_Merge::StrokeMap
    {
    public:
        GR_StrokeData Convert(GR_VectorStroke* stroke) override
        {
            return MakeStrokeData(stroke->GetPath(), {}, {}, stroke->GetLineStyle());
        }
    };
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    for (const double x : {0.0, 10.0, 20.0})
        Line(*layer, {x, 0}, {x, 10}, 5);
    Bind();
    // Asking for the grid has it built before the merge, so the merge starts with a grid that
    // holds strokes it is about to replace.
    ASSERT_NE(m_access.GetGridIndex(), nullptr);
    Same map;
    GR_Merge(m_access).Merge(&map);
    ASSERT_EQ(m_drawing.GetLayerCount(), 1);
    GR_Layer* const merged = m_drawing.GetLayerAt(0u);
    EXPECT_EQ(merged->GetStrokeCount(), 3);
    std::pair<GR_VectorStroke*, double> nearest{nullptr, 0.0};
    // The upright at x 10 is 0.5 away and within the reach of 1.0; those at 0 and 20 are 10.5 and
    // 9.5 away.
    ASSERT_TRUE(m_access.GetClosestPoint(GR_Point2d(10.5, 5), 1.0, nearest));
    EXPECT_EQ(nearest.first->GetPath().GetPoint(0).x, 10.0);
    {
        // Crossings are cut when the bracket is committed, so the strokes are counted only after
        // this block.
        GR_DrawingAccess::EditGuard edit(m_access, GR_DrawingAccess::TopologicalResolution);
        m_access.Insert(MakeStrokeData(MakePolylinePath({{-5, 5}, {25, 5}}), {}, {}, MakeHairLine(5)), merged);
        edit.Commit(true);
    }
    // Three uprights cut in two, the new line in four.
    EXPECT_EQ(merged->GetStrokeCount(), 10);
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

// The grid is built by the first search that needs it. One asked for inside a bracket, before it is applied, still
// holds the strokes the journal erases, and the bracket's search finds every crossing through it.
TEST_F(MergeTest, GridAskedForInsideABracketHoldsWhatTheLayersHold)
{
    GR_Layer* layer = AddLayerOnTop(m_drawing);
    for (const double x : {0.0, 10.0, 20.0})
        Line(*layer, {x, 0}, {x, 10}, 5);
    Bind();
    // A copy of the list, so the uprights can still be named after the erase. Its pointers are
    // used only before the commit.
    const std::vector<GR_VectorStroke*> uprights = layer->GetStrokeSnapshot();
    {
        GR_DrawingAccess::EditGuard edit(m_access, GR_DrawingAccess::TopologicalResolution);
        m_access.Erase(uprights[0]);
        m_access.Insert(MakeStrokeData(MakePolylinePath({{-5, 5}, {25, 5}}), {}, {}, MakeHairLine(5)), layer);
        const GR_GeometricHashTable* grid = m_access.GetGridIndex();
        ASSERT_NE(grid, nullptr);
        // This includes the upright just erased: the erase is only recorded in the journal until
        // the bracket is applied.
        for (const GR_VectorStroke* upright : uprights)
            EXPECT_TRUE(grid->IsIndexed(upright));
        edit.Commit(true);
    }
    // Two uprights cut in two, the new line in three.
    EXPECT_EQ(layer->GetStrokeCount(), 7);
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

TEST_F(MergeTest, MergerCanMergeAgainAndLeavesNoBracketOpen)
{
    GR_Layer* a = AddLayerOnTop(m_drawing);
    Line(*a, {0, 0}, {10, 0}, 5);
    Bind();
    GR_Merge merge(m_access);
    merge.Merge(nullptr);
    // A merge leaves its graph and groups empty, so the second run below does not meet nodes of
    // layers that the first one replaced.
    EXPECT_TRUE(merge.GetGraph().GetNodes().empty());
    EXPECT_TRUE(merge.GetGroups().empty());
    AddLayerOnTop(m_drawing);
    Line(*m_drawing.GetTopLayer(), {0, 5}, {10, 5}, 5);
    // The access is still bound to the same drawing, so the new layer is seen without another
    // Bind. Its line is 5 away from the merged one, and both end up in one layer.
    merge.Merge(nullptr);
    EXPECT_EQ(m_drawing.GetLayerCount(), 1);
    EXPECT_FALSE(m_access.IsBracketOpen());
}

TEST(GR_MergeGraph, StrongEdgeStaysStrongWhenConnectedAgainWeakly)
{
    GR_VectorDrawingObj drawing;
    GR_Layer* lower = AddLayerOnTop(drawing);
    GR_Layer* upper = AddLayerOnTop(drawing);
    GR_Merge::Graph graph;
    graph.Insert(lower);
    graph.Insert(upper);
    GR_Merge::Node* first = graph.GetNode(lower);
    // Inserting a layer again keeps its node, so node pointers and the edges on them stay valid.
    graph.Insert(lower);
    EXPECT_EQ(graph.GetNode(lower), first);
    graph.Connect(upper, lower, 1);
    // Weight 1 is a strong edge and 0 a weak one. The stronger weight wins whatever comes later;
    // otherwise one harmless overlap could cancel a constraint found earlier between the same
    // layers.
    graph.Connect(upper, lower, 0);
    GR_Merge::Node* above = graph.GetNode(upper);
    // The edge is kept at both ends, among the targets of the upper node and the sources of the
    // lower, and the two weights must agree.
    EXPECT_EQ(above->GetTargets().at(first), 1);
    EXPECT_EQ(first->GetSources().at(above), 1);
    // An edge made by Connect does not by itself make IsConnected true; the nodes have not been
    // visited at this point.
    EXPECT_FALSE(above->IsConnected(first));
    EXPECT_FALSE(graph.IsVisited());
    EXPECT_THROW(graph.Connect(upper, nullptr, 0), std::invalid_argument);
    graph.Clear();
    EXPECT_TRUE(graph.GetNodes().empty());
    // With no nodes left there is none unvisited, so an empty graph counts as visited.
    EXPECT_TRUE(graph.IsVisited());
}

} // namespace
