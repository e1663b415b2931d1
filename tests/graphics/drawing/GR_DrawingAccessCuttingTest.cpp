#include "DrawingAccessFixture.h"

#include "graphics/drawing/GR_GeometricHashTable.h"
#include "graphics/drawing/GR_StrokeData.h"

#include <algorithm>
#include <numbers>
#include <string>
#include <vector>

using namespace DrawingTestSupport;

namespace {

class DrawingAccessCuttingTest : public DrawingAccessTest
{
protected:
    // Whether some stroke of the layer runs from a to b (either way).
    static bool HasStroke(const GR_Layer* layer, const GR_Point2d& a, const GR_Point2d& b)
    {
        for (const GR_VectorStroke* stroke : layer->GetStrokes()) {
            const GR_BezierPath2d& path = stroke->GetPath();
            const GR_Point2d first = path.GetBoundaryPoint(0);
            const GR_Point2d last = path.GetBoundaryPoint(path.GetNumBoundaries() - 1);
            if ((first == a && last == b) || (first == b && last == a))
                return true;
        }
        return false;
    }
    static int JointDegreeAt(const GR_Layer* layer, const GR_Point2d& point)
    {
        const GR_Joint* joint = layer->FindJoint(point);
        return joint ? joint->GetRepresentative().GetJointDegree() : 0;
    }
    // Plain copies run first and must give the expected counts; planar copies must then give the same.
    static void ExpectCountsOfPlainCopies(bool planar, const std::vector<int>& counts, const std::vector<int>& expected,
                                          std::vector<int>& plainCounts)
    {
        if (!planar) {
            EXPECT_EQ(counts, expected);
            plainCounts = counts;
        } else {
            EXPECT_EQ(counts, plainCounts);
        }
    }
    // Copies the stroke into the layer inside the open bracket, as a planar copy or a plain one.
    void CopyInto(GR_VectorStroke* stroke, GR_Layer* layer, bool planar)
    {
        if (planar)
            m_access.CopyPlanar(stroke, layer);
        else
            m_access.Copy(stroke, layer);
    }
    // A new layer holding the corner (0,0)-(10,0)-(10,10) as two hairlines, each inserted in a bracket of its own.
    GR_Layer* NewCornerLayer()
    {
        GR_Layer* layer = NewLayer();
        InsertInBracket(layer, Styled(Line({0, 0}, {10, 0}), GR_LineStyle::HairLine));
        InsertInBracket(layer, Styled(Line({10, 0}, {10, 10}), GR_LineStyle::HairLine));
        return layer;
    }
};

TEST_F(DrawingAccessCuttingTest, CrossingStrokesSplitIntoPiecesThatKeepTheirColoursAndStyles)
{
    GR_Layer* layer = NewLayer();
    InsertInBracket(layer, Styled(Line({0, 0}, {10, 0}, Color(10), Color(11)), GR_LineStyle::HairLine, 12),
                    GR_DrawingAccess::NoResolution);
    InsertInBracket(layer, Styled(Line({5, -5}, {5, 5}, Color(12), Color(13)), GR_LineStyle::ThickLine, 13),
                    GR_DrawingAccess::NoResolution);

    ASSERT_EQ(layer->GetStrokeCount(), 4);
    EXPECT_TRUE(HasStroke(layer, {0, 0}, {5, 0}));
    EXPECT_TRUE(HasStroke(layer, {5, 0}, {10, 0}));
    EXPECT_TRUE(HasStroke(layer, {5, -5}, {5, 0}));
    EXPECT_TRUE(HasStroke(layer, {5, 0}, {5, 5}));
    EXPECT_EQ(JointDegreeAt(layer, {5, 0}), 4);
    for (const GR_VectorStroke* stroke : layer->GetStrokes()) {
        const bool horizontal =
            stroke->GetPath().GetBoundaryPoint(0).y == 0.0 && stroke->GetPath().GetBoundaryPoint(1).y == 0.0;
        EXPECT_EQ(stroke->GetColor(GR_VectorStroke::Side0)->GetColorID().Value(), horizontal ? 10 : 12);
        EXPECT_EQ(stroke->GetColor(GR_VectorStroke::Side1)->GetColorID().Value(), horizontal ? 11 : 13);
        EXPECT_EQ(stroke->GetLineStyle().GetLineType(), horizontal ? GR_LineStyle::HairLine : GR_LineStyle::ThickLine);
    }
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

// Each case inserts a second line next to the line (0,0)-(10,0) and names the strokes the layer ends with.
struct MeetingCase
{
    const char* name;
    GR_Point2d from;
    GR_Point2d to;
    bool otherLayer;
    int strokes;
    int degreeAtMeeting;
    GR_Point2d meeting;
};

class DrawingAccessMeetingTest : public DrawingAccessCuttingTest, public ::testing::WithParamInterface<MeetingCase>
{
};

TEST_P(DrawingAccessMeetingTest, CutsOnlyWhereAStrokeIsCrossedInsideItsOwnLayer)
{
    const MeetingCase& c = GetParam();
    GR_Layer* layer = NewLayer();
    GR_Layer* other = c.otherLayer ? NewLayer() : layer;
    InsertInBracket(layer, Styled(Line({0, 0}, {10, 0}), GR_LineStyle::HairLine));
    InsertInBracket(other, Styled(Line(c.from, c.to), GR_LineStyle::HairLine));
    const int total = layer->GetStrokeCount() + (other == layer ? 0 : other->GetStrokeCount());
    EXPECT_EQ(total, c.strokes);
    EXPECT_EQ(JointDegreeAt(layer, c.meeting), c.degreeAtMeeting);
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

INSTANTIATE_TEST_SUITE_P(Meetings, DrawingAccessMeetingTest,
                         ::testing::Values(MeetingCase{"AcrossInAnotherLayer", {5, -5}, {5, 5}, true, 2, 0, {5, 0}},
                                           MeetingCase{"EndOnEnd", {10, 0}, {15, 5}, false, 2, 2, {10, 0}},
                                           MeetingCase{"EndOnMiddle", {4, 0}, {4, 5}, false, 3, 3, {4, 0}},
                                           MeetingCase{"Across", {3, -5}, {3, 5}, false, 4, 4, {3, 0}}),
                         [](const ::testing::TestParamInfo<MeetingCase>& info) { return info.param.name; });

TEST_F(DrawingAccessCuttingTest, FigureEightIsCutAtItsSelfCrossingButAClosedPathNotAtItsClosingPoint)
{
    GR_Layer* layer = NewLayer();
    // A bow tie: (0,0) (10,10) (10,0) (0,10) back to (0,0) crosses itself at (5,5).
    InsertInBracket(layer, Styled(MakeStrokeData(MakePolylinePath({{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}})),
                                  GR_LineStyle::HairLine));
    EXPECT_EQ(layer->GetStrokeCount(), 3);
    EXPECT_EQ(JointDegreeAt(layer, {5, 5}), 4);
    EXPECT_EQ(JointDegreeAt(layer, {0, 0}), 2);

    GR_Layer* circles = NewLayer();
    InsertInBracket(circles, Styled(MakeStrokeData(MakeCirclePath({50, 50}, 10)), GR_LineStyle::HairLine));
    EXPECT_EQ(circles->GetStrokeCount(), 1);
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

TEST_F(DrawingAccessCuttingTest, APathSharedByTwoLayersIsCutInBothWhenCrossedInOne)
{
    GR_Layer* a = NewLayer();
    GR_Layer* b = NewLayer();
    InsertInBracket(a, Styled(Line({0, 0}, {10, 0}), GR_LineStyle::HairLine));
    m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
    m_access.Copy(Strokes(a).front(), b);
    m_access.EndOperations(true);
    ASSERT_EQ(&Strokes(a).front()->GetPath(), &Strokes(b).front()->GetPath());

    InsertInBracket(a, Styled(Line({5, -5}, {5, 5}), GR_LineStyle::HairLine));
    EXPECT_EQ(a->GetStrokeCount(), 4);
    EXPECT_EQ(b->GetStrokeCount(), 2);
    EXPECT_TRUE(HasStroke(b, {0, 0}, {5, 0}));
    EXPECT_TRUE(HasStroke(b, {5, 0}, {10, 0}));
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

TEST_F(DrawingAccessCuttingTest, ANewStrokeCutsAStrokeCopiedElsewhereInTheSameBracket)
{
    GR_Layer* a = NewLayer();
    GR_Layer* b = NewLayer();
    InsertInBracket(a, Styled(Line({0, 0}, {10, 0}), GR_LineStyle::HairLine));
    GR_VectorStroke* existing = Strokes(a).front();

    // The new stroke leaves the shared path to the path's own turn, which must still search layer a.
    m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
    m_access.Insert(Styled(Line({5, -5}, {5, 5}), GR_LineStyle::HairLine), a);
    m_access.Copy(existing, b);
    m_access.EndOperations(true);

    EXPECT_EQ(a->GetStrokeCount(), 4);
    EXPECT_EQ(b->GetStrokeCount(), 2) << "the copy shares the path and is cut alike";
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

TEST_F(DrawingAccessCuttingTest, CopiesOfAPlanarLayerAreCutByANewStrokeAsPlainCopiesAre)
{
    for (const bool planar : {false, true}) {
        SCOPED_TRACE(planar ? "planar copies" : "plain copies");
        m_access.Clear();
        GR_Layer* a = NewCornerLayer();
        GR_Layer* b = NewLayer();
        ASSERT_EQ(a->GetStrokeCount(), 2);

        m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
        for (GR_VectorStroke* stroke : Strokes(a))
            CopyInto(stroke, b, planar);
        m_access.Insert(Styled(Line({5, -5}, {5, 5}), GR_LineStyle::HairLine), b);
        m_access.EndOperations(true);

        // The crossed copy shares its path with the stroke of a: both are cut; the other copy stays whole.
        EXPECT_EQ(a->GetStrokeCount(), 3);
        EXPECT_EQ(b->GetStrokeCount(), 5);
        EXPECT_TRUE(HasStroke(b, {0, 0}, {5, 0}));
        EXPECT_TRUE(HasStroke(b, {10, 0}, {10, 10}));
        EXPECT_EQ(JointDegreeAt(b, {5, 0}), 4);
        EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
    }
}

// Planar copies found in their bracket through the indexed stroke of their path: a later bracket, a query, and the
// erasure of the stroke they were found through must each still meet them as they meet plain copies.
TEST_F(DrawingAccessCuttingTest, PlanarCopiesAreFoundByLaterSearchesAsPlainCopiesAre)
{
    for (const bool eraseSources : {false, true}) {
        std::vector<int> plainCounts;
        for (const bool planar : {false, true}) {
            SCOPED_TRACE(std::string(planar ? "planar copies" : "plain copies") +
                         (eraseSources ? ", sources erased" : ", sources kept"));
            m_access.Clear();
            GR_Layer* a = NewCornerLayer();
            GR_Layer* b = NewLayer();

            m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
            std::vector<GR_VectorStroke*> copies;
            for (GR_VectorStroke* stroke : Strokes(a)) {
                copies.push_back(planar ? m_access.CopyPlanar(stroke, b) : m_access.Copy(stroke, b));
            }
            // Far from the copies, but a stroke that makes the bracket search.
            m_access.Insert(Styled(Line({50, 50}, {60, 50}), GR_LineStyle::HairLine), b);
            m_access.EndOperations(true);
            ASSERT_EQ(b->GetStrokeCount(), 3);
            if (eraseSources) {
                m_access.Erase(a);
            } else {
                const GR_GeometricHashTable* grid = m_access.GetGridIndex();
                ASSERT_NE(grid, nullptr);
                for (const GR_VectorStroke* copy : copies)
                    EXPECT_TRUE(grid->IsIndexed(copy));
            }

            InsertInBracket(b, Styled(Line({5, -5}, {5, 5}), GR_LineStyle::HairLine));
            const std::vector<int> counts{m_drawing.GetLayerCount(), b->GetStrokeCount(), JointDegreeAt(b, {5, 0})};
            ExpectCountsOfPlainCopies(planar, counts, {eraseSources ? 1 : 2, 6, 4}, plainCounts);
            EXPECT_TRUE(HasStroke(b, {0, 0}, {5, 0}));
            EXPECT_TRUE(HasStroke(b, {10, 0}, {10, 10}));
            EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
        }
    }
}

// Two planar copies of one stroke in one bracket take their turn together, with the path's other copy still in the
// journal; a lone planar copy's turn is shorter. Either way the copies must be cut exactly as plain copies are.
TEST_F(DrawingAccessCuttingTest, TwoPlanarCopiesOfOneStrokeAreCutAsTwoPlainCopiesAre)
{
    std::vector<int> plainCounts;
    for (const bool planar : {false, true}) {
        SCOPED_TRACE(planar ? "planar copies" : "plain copies");
        m_access.Clear();
        GR_Layer* a = NewCornerLayer();
        GR_Layer* b = NewLayer();
        GR_Layer* c = NewLayer();

        m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
        for (GR_VectorStroke* stroke : Strokes(a)) {
            CopyInto(stroke, b, planar);
            CopyInto(stroke, c, planar);
        }
        m_access.Insert(Styled(Line({5, -5}, {5, 5}), GR_LineStyle::HairLine), b);
        m_access.EndOperations(true);

        const std::vector<int> counts{a->GetStrokeCount(), b->GetStrokeCount(), c->GetStrokeCount(),
                                      JointDegreeAt(b, {5, 0}), JointDegreeAt(c, {5, 0})};
        // The crossed path is cut in every layer that holds it; the crossing stroke in its own.
        ExpectCountsOfPlainCopies(planar, counts, {3, 5, 3, 4, 2}, plainCounts);
        EXPECT_TRUE(HasStroke(c, {0, 0}, {5, 0}));
        EXPECT_TRUE(HasStroke(c, {10, 0}, {10, 10}));
        EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
    }
}

// Planar copies that leave the bracket before the crossing search: the search walks the planar copies, so one
// left behind would be read after it was deleted (caught by the address sanitizer).
TEST_F(DrawingAccessCuttingTest, PlanarCopiesThatLeaveTheBracketEarlyAreNotSearchedAfterwards)
{
    for (const bool eraseLayer : {false, true}) {
        SCOPED_TRACE(eraseLayer ? "the copies' layer erased" : "a copy erased");
        m_access.Clear();
        GR_Layer* a = NewCornerLayer();
        GR_Layer* b = NewLayer();

        m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
        std::vector<GR_VectorStroke*> copies;
        for (GR_VectorStroke* stroke : Strokes(a))
            copies.push_back(m_access.CopyPlanar(stroke, b));
        if (eraseLayer)
            m_access.LowLevelEraseNode(b->GetLayerNode());
        else
            m_access.Erase(copies.front());
        // A stroke that is not planar makes the bracket search, through the grid, for what crosses it.
        m_access.Insert(Styled(Line({5, -5}, {5, 5}), GR_LineStyle::HairLine), a);
        m_access.EndOperations(true);

        EXPECT_EQ(a->GetStrokeCount(), 5);
        EXPECT_EQ(m_drawing.GetLayerCount(), eraseLayer ? 1 : 2);
        if (!eraseLayer) {
            EXPECT_EQ(b->GetStrokeCount(), 1);
        }
        EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
    }
}

TEST_F(DrawingAccessCuttingTest, EndsCutByACuttingLineCarryTheCutFlag)
{
    GR_Layer* layer = NewLayer();
    InsertInBracket(layer, Styled(Line({0, 0}, {10, 0}, Color(10), Color(10)), GR_LineStyle::HairLine));
    InsertInBracket(layer, Styled(Line({5, -5}, {5, 5}, Color(10), Color(10)), GR_LineStyle::CuttingLine),
                    GR_DrawingAccess::NoResolution);
    InsertInBracket(layer, Styled(Line({2, -5}, {2, 5}, Color(10), Color(10)), GR_LineStyle::HairLine),
                    GR_DrawingAccess::NoResolution);
    for (const GR_VectorStroke* stroke : layer->GetStrokes()) {
        const GR_BezierPath2d& path = stroke->GetPath();
        if (path.GetBoundaryPoint(0).y != 0.0 || path.GetBoundaryPoint(1).y != 0.0)
            continue;
        for (const auto extremity : {GR_StrokeAccess::FirstEnd, GR_StrokeAccess::LastEnd}) {
            const double x = path.GetBoundaryPoint(extremity == GR_StrokeAccess::FirstEnd ? 0 : 1).x;
            EXPECT_EQ(stroke->GetEndFlag(extremity), x == 5.0) << "end at x = " << x;
        }
    }
}

TEST_F(DrawingAccessCuttingTest, ManyStrokesThroughOnePointMeetAtOneJoint)
{
    GR_Layer* layer = NewLayer();
    const int count = 7;
    for (int i = 0; i < count; ++i) {
        const double angle = std::numbers::pi * i / count;
        InsertInBracket(layer, Styled(Line({-20 * std::cos(angle), -20 * std::sin(angle)},
                                           {20 * std::cos(angle), 20 * std::sin(angle)}),
                                      GR_LineStyle::HairLine));
    }
    EXPECT_EQ(layer->GetStrokeCount(), 2 * count);
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

TEST_F(DrawingAccessCuttingTest, OverlappingCollinearStrokesLeaveOneStrokePerStretch)
{
    GR_Layer* layer = NewLayer();
    InsertInBracket(layer, Styled(Line({0, 0}, {10, 0}), GR_LineStyle::HairLine));
    InsertInBracket(layer, Styled(Line({15, 0}, {5, 0}), GR_LineStyle::HairLine));
    EXPECT_EQ(layer->GetStrokeCount(), 3);
    EXPECT_TRUE(HasStroke(layer, {0, 0}, {5, 0}));
    EXPECT_TRUE(HasStroke(layer, {5, 0}, {10, 0}));
    EXPECT_TRUE(HasStroke(layer, {10, 0}, {15, 0}));
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

// A layer made for its strokes over a layer of lines: its strokes are cut where they cross each other or themselves,
// never where they cross the layer below, even when that layer holds nothing but the crossed line.
struct NewLayerCase
{
    const char* name;
    std::vector<std::vector<GR_Point2d>> strokes;
    int newLayerStrokes;
    GR_Point2d crossing;
    int degreeAtCrossing;
};

class DrawingAccessNewLayerTest : public DrawingAccessCuttingTest, public ::testing::WithParamInterface<NewLayerCase>
{
};

TEST_P(DrawingAccessNewLayerTest, IsCutWhereItsOwnStrokesCrossAndNowhereElse)
{
    const NewLayerCase& c = GetParam();
    GR_Layer* below = NewLayer();
    InsertInBracket(below, Styled(Line({-10, 5}, {20, 5}), GR_LineStyle::HairLine));
    std::vector<GR_StrokeData*> data;
    for (const std::vector<GR_Point2d>& points : c.strokes) {
        GR_BezierPath2d path;
        for (const GR_Point2d& point : points)
            path.Append(point, true);
        data.push_back(new GR_StrokeData(Styled(MakeStrokeData(path), GR_LineStyle::HairLine)));
    }
    GR_Layer* created = m_access.CreateLayerAbove(data, GR_Layer::GeneralLayer, below);
    for (GR_StrokeData* left : data)
        delete left;
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetStrokeCount(), c.newLayerStrokes);
    EXPECT_EQ(JointDegreeAt(created, c.crossing), c.degreeAtCrossing);
    EXPECT_EQ(below->GetStrokeCount(), 1);
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

INSTANTIATE_TEST_SUITE_P(
    NewLayers, DrawingAccessNewLayerTest,
    ::testing::Values(NewLayerCase{"OneLineAcrossTheLineBelow", {{{5, 0}, {5, 10}}}, 1, {5, 5}, 0},
                      NewLayerCase{
                          "ABowTieAcrossTheLineBelow", {{{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}}}, 3, {5, 5}, 4},
                      NewLayerCase{"TwoLinesAcrossEachOther", {{{0, 0}, {10, 10}}, {{10, 0}, {0, 10}}}, 4, {5, 5}, 4}),
    [](const ::testing::TestParamInfo<NewLayerCase>& info) { return info.param.name; });

TEST_F(DrawingAccessCuttingTest, AOneStrokeLayerGivenACopyInALaterBracketIsSearchedAgain)
{
    GR_Layer* below = NewLayer();
    InsertInBracket(below, Styled(Line({0, 0}, {10, 0}), GR_LineStyle::HairLine));
    GR_Layer* above = NewLayer();
    InsertInBracket(above, Styled(Line({5, -5}, {5, 5}), GR_LineStyle::HairLine));
    ASSERT_EQ(above->GetStrokeCount(), 1);

    // The copy's turn searches both layers: below holds only its own path, above the crossing line as well.
    m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
    m_access.Copy(Strokes(below).front(), above);
    m_access.EndOperations(true);
    EXPECT_EQ(above->GetStrokeCount(), 4);
    EXPECT_EQ(JointDegreeAt(above, {5, 0}), 4);
    // The copy shares its path with the line below, which is cut with it.
    EXPECT_EQ(below->GetStrokeCount(), 2);
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

} // namespace

TEST_F(DrawingAccessCuttingTest, ACrowdedLayerIsCutAtEveryCrossingWhenTheGridGrowsInTheBracket)
{
    // Rows of one layer crossed by the columns of one bracket, one of which reaches far beyond the grid kept from the
    // brackets before: the grid grows within the bracket, and every crossing must still be found.
    constexpr int rows = 10;
    constexpr int columns = 70;
    // A stroke far off keeps the rows away from the grid's centre, whose cell alone keeps its number as the grid grows.
    InsertInBracket(NewLayer(), Styled(Line({3000, 3000}, {3010, 3000}), GR_LineStyle::HairLine));
    GR_Layer* layer = NewLayer();
    for (int row = 0; row < rows; ++row)
        InsertInBracket(layer, Styled(Line({0, double(row)}, {100, double(row)}), GR_LineStyle::HairLine));
    const GR_GeometricHashTable* grid = m_access.GetGridIndex();
    ASSERT_NE(grid, nullptr);
    const double gridWidthBefore = grid->GetCellWidth();
    m_access.BeginOperations(GR_DrawingAccess::TopologicalResolution);
    for (int column = 0; column < columns; ++column) {
        m_access.Insert(Styled(Line({column + 0.25, -1}, {column + 0.25, rows}), GR_LineStyle::HairLine), layer);
        if (column == columns / 2)
            m_access.Insert(Styled(Line({80.25, -1}, {80.25, 1e5}), GR_LineStyle::HairLine), layer);
    }
    m_access.EndOperations(true);
    ASSERT_EQ(m_access.GetGridIndex(), grid);
    EXPECT_GT(grid->GetCellWidth(), gridWidthBefore);
    // Each row cut by every column and the long line; each column and the long line cut by every row.
    EXPECT_EQ(layer->GetStrokeCount(), rows * (columns + 2) + (columns + 1) * (rows + 1));
    EXPECT_TRUE(HasStroke(layer, {80.25, double(rows - 1)}, {80.25, 1e5}));
    EXPECT_EQ(JointDegreeAt(layer, {80.25, 5}), 4);
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}
