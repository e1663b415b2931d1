/*
 * Pins down the triangulation's exact results on small outlines: triangle counts and indices, the
 * polygons reported to an exporter, the points added where segments cross, and the outcome of a
 * run that fails. Ordinary cases go through Fill and Triangulate. TriangulationProbe calls single
 * steps directly, on points that Fill must have loaded first, as its chains and BreakSegment name
 * them by index. TriangulationLog takes the place of Qt's message handler to count what a run
 * logs; its instances share one list, so only one should live at a time.
 */
#include "graphics/fill/TriangulationTestSupport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <set>

using namespace triangulation_test;

namespace {

// Reaches the steps of a run that ordinary outlines hardly ever lead to.
class TriangulationProbe : public GR_QDTriangulation
{
public:
    using GR_QDTriangulation::BreakSegment;
    using GR_QDTriangulation::GR_QDTriangulation;

    // Finishes a polygon with the given chain, as the sweep does when its two chains meet.
    void FinishPolygon(const std::deque<int>& chain, int winding)
    {
        // The chain holds indices into the filled points, so Fill has to come first. The last call
        // also gives the polygon back, so the pointer is not to be used after it.
        MonotonePolygon* polygon = ObtainPolygon();
        polygon->m_chain = chain;
        polygon->m_winding = winding;
        TriangulateAndReleasePolygon(polygon);
    }

    // Ends a run while a region of winding 1 is still open.
    void EndWithOpenRegion(const std::deque<int>& chain)
    {
        MonotonePolygon* polygon = ObtainPolygon();
        polygon->m_chain = chain;
        polygon->m_winding = 1;
        // The polygon has to be among the open ones before they are released, or it would not be
        // counted as a region left open; the outcome is reported last, once the count is there.
        InsertPolygonInSetAfter(polygon, -1);
        ReleaseOpenPolygons();
        ReportOutcome();
    }
};

// Collects the messages of the triangulation's logging category while it lives.
class TriangulationLog
{
public:
    // The handler is replaced for the whole process, so the old one is kept to be put back. The
    // list is static and outlives each instance, hence the clearing: without it a test would count
    // the messages of the one before.
    TriangulationLog() : m_previous(qInstallMessageHandler(&Handler)) { Messages().clear(); }
    ~TriangulationLog() { qInstallMessageHandler(m_previous); }
    TriangulationLog(const TriangulationLog&) = delete;
    TriangulationLog& operator=(const TriangulationLog&) = delete;

    static QStringList& Messages()
    {
        static QStringList messages;
        return messages;
    }

private:
    static void Handler(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        // The category can be null, and it is compared by content rather than by address. Messages
        // of other categories are dropped, not passed on to the previous handler.
        if (context.category && QByteArray(context.category) == "qd.graphics.fill.triangulation")
            Messages().push_back(message);
    }

    QtMessageHandler m_previous;
};

Path QDTriangulationSquare(double x0, double y0, double size)
{
    return {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
}

// Three points come back as they were given, even clockwise, where the reported polygon has the
// area -8, or in a line, where the triangle has none. The counter-clockwise order expected of the
// square's report below does not hold here.
TEST(GR_QDTriangulationTest, ThreePointsGiveOneTriangleAndOneReportInInputOrder)
{
    const Path cases[] = {
        {{0, 0}, {4, 0}, {0, 4}}, // counter-clockwise
        {{0, 0}, {0, 4}, {4, 0}}, // clockwise
        {{0, 0}, {1, 1}, {2, 2}}, // collinear
    };
    for (const Path& path : cases) {
        CollectingCallback exporter;
        GR_QDTriangulation triangulation(&exporter);
        Fill(triangulation, {path});
        EXPECT_TRUE(triangulation.Triangulate());
        ASSERT_EQ(triangulation.Triangles().size(), 1u);
        const GR_QDTriangulation::Triangle& t = triangulation.Triangles()[0];
        EXPECT_EQ(t.m_index[0], 0);
        EXPECT_EQ(t.m_index[1], 1);
        EXPECT_EQ(t.m_index[2], 2);
        ASSERT_EQ(exporter.m_polygons.size(), 1u);
        EXPECT_EQ(exporter.m_polygons[0], path);
    }
}

TEST(GR_QDTriangulationTest, TwoPointsOrFewerGiveNothing)
{
    CollectingCallback exporter;
    GR_QDTriangulation triangulation(&exporter);
    Fill(triangulation, {{{0, 0}, {4, 4}}});
    EXPECT_TRUE(triangulation.Triangulate());
    EXPECT_TRUE(triangulation.Triangles().empty());
    EXPECT_TRUE(exporter.m_polygons.empty());
}

TEST(GR_QDTriangulationTest, SquareOfEitherOrientationGivesTwoTrianglesAndOneCounterClockwiseReport)
{
    for (bool reversed : {false, true}) {
        Path square = QDTriangulationSquare(0, 0, 10);
        if (reversed)
            std::reverse(square.begin(), square.end());
        CollectingCallback exporter;
        GR_QDTriangulation triangulation(&exporter);
        Fill(triangulation, {square});
        EXPECT_TRUE(triangulation.Triangulate());
        // Four corners without a crossing make 4 - 2 = 2 triangles, and both input orders lead to
        // the area +100 in the report.
        EXPECT_EQ(triangulation.Triangles().size(), 2u);
        EXPECT_DOUBLE_EQ(CoveredArea(triangulation), 100.0);
        ASSERT_EQ(exporter.m_polygons.size(), 1u);
        EXPECT_DOUBLE_EQ(SignedArea(exporter.m_polygons[0]), 100.0);
    }
}

TEST(GR_QDTriangulationTest, SquaresSideBySideAreReportedOnceEach)
{
    CollectingCallback exporter;
    GR_QDTriangulation triangulation(&exporter);
    Fill(triangulation, {QDTriangulationSquare(0, 0, 4), QDTriangulationSquare(6, 0, 4)});
    EXPECT_TRUE(triangulation.Triangulate());
    ASSERT_EQ(exporter.m_polygons.size(), 2u);
    EXPECT_DOUBLE_EQ(SignedArea(exporter.m_polygons[0]), 16.0);
    EXPECT_DOUBLE_EQ(SignedArea(exporter.m_polygons[1]), 16.0);
}

TEST(GR_QDTriangulationTest, InnerSquareOfSameOrientationIsItsOwnRegionOfWindingTwo)
{
    CollectingCallback exporter;
    GR_QDTriangulation triangulation(&exporter);
    Fill(triangulation, {QDTriangulationSquare(0, 0, 10), QDTriangulationSquare(3, 3, 4)});
    EXPECT_TRUE(triangulation.Triangulate());
    EXPECT_DOUBLE_EQ(CoveredArea(triangulation), 100.0);
    // The inner square is one region; the ring around it is cut into monotone pieces.
    int innerReports = 0;
    for (const Path& polygon : exporter.m_polygons) {
        // The bounds on x keep out a piece of the ring that happens to have area 16. The exact
        // comparison works because the corners are small whole numbers.
        if (SignedArea(polygon) == 16.0 &&
            std::all_of(polygon.begin(), polygon.end(), [](const GR_Point2d& p) { return p.x >= 3 && p.x <= 7; }))
            ++innerReports;
    }
    EXPECT_EQ(innerReports, 1);
}

TEST(GR_QDTriangulationTest, UpwardSpikeIsCutOutAndLeavesNoTriangle)
{
    // The tip (2, 6) has both its neighbours at (2, 2), below it.
    GR_QDTriangulation triangulation;
    Fill(triangulation, {{{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 6}, {2, 2}, {0, 2}}});
    EXPECT_TRUE(triangulation.Triangulate());
    EXPECT_DOUBLE_EQ(CoveredArea(triangulation), 8.0);
    // A sliver along the spike would add no area and so pass the check for 4 * 2 = 8. The tip,
    // index 4, is therefore looked for in the triangles themselves.
    for (const GR_QDTriangulation::Triangle& t : triangulation.Triangles())
        for (int index : t.m_index)
            EXPECT_NE(index, 4);
}

TEST(GR_QDTriangulationTest, OverlappingSquaresAreBrokenOnceInEachSegmentAtEachCrossing)
{
    GR_QDTriangulation triangulation;
    Fill(triangulation, {QDTriangulationSquare(0, 0, 4), QDTriangulationSquare(2, 2, 4)});
    EXPECT_TRUE(triangulation.Triangulate());
    const GR_TriangulationPointCollection& points = triangulation.PointCollection();
    // Two crossings, (4, 2) and (2, 4), each breaking one segment of either square.
    ASSERT_EQ(points.Size(), 12);
    // Indices 0 to 7 are the corners, so the added points start at 8. They go into a multiset
    // because each position occurs twice and the test does not fix the order in which crossings
    // are found.
    std::multiset<std::pair<double, double>> added;
    for (int i = 8; i < 12; ++i) {
        added.insert({points[i].m_x, points[i].m_y});
        EXPECT_EQ(points[i].m_coincident, 1);
    }
    EXPECT_EQ(added, (std::multiset<std::pair<double, double>>{{2, 4}, {2, 4}, {4, 2}, {4, 2}}));
    EXPECT_DOUBLE_EQ(CoveredArea(triangulation), 28.0);
}

TEST(GR_QDTriangulationTest, FigureEightIsBrokenIntoTwoLoopsMeetingAtOnePosition)
{
    CollectingCallback exporter;
    GR_QDTriangulation triangulation(&exporter);
    Fill(triangulation, {{{0, 0}, {4, 4}, {4, 0}, {0, 4}}});
    EXPECT_TRUE(triangulation.Triangulate());
    const GR_TriangulationPointCollection& points = triangulation.PointCollection();
    ASSERT_EQ(points.Size(), 6);
    for (int i = 4; i < 6; ++i) {
        EXPECT_EQ(points[i].m_x, 2.0);
        EXPECT_EQ(points[i].m_y, 2.0);
    }
    // The left loop winds once counter-clockwise and the right one once clockwise; both count as
    // filled, with 4 each, since only winding 0 is empty.
    EXPECT_DOUBLE_EQ(CoveredArea(triangulation), 8.0);
    EXPECT_EQ(exporter.m_polygons.size(), 2u);
}

TEST(GR_QDTriangulationTest, ReusedTriangulatorGivesTheSameResultAsANewOne)
{
    const Outline first = {{{0, 0}, {4, 4}, {4, 0}, {0, 4}}, QDTriangulationSquare(1, 1, 6)};
    const Outline second = {QDTriangulationSquare(0, 0, 10), QDTriangulationSquare(2, 2, 3), {{6, 6}, {9, 6}, {6, 9}}};
    GR_QDTriangulation reused;
    Fill(reused, first);
    // The first outline crosses itself, so this run leaves added points and triangles behind, none
    // of which may show in the results for the second.
    reused.Triangulate();
    Fill(reused, second);
    EXPECT_TRUE(reused.Triangulate());
    GR_QDTriangulation fresh;
    Fill(fresh, second);
    EXPECT_TRUE(fresh.Triangulate());
    ASSERT_EQ(reused.Triangles().size(), fresh.Triangles().size());
    for (std::size_t i = 0; i < fresh.Triangles().size(); ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(reused.Triangles()[i].m_index[k], fresh.Triangles()[i].m_index[k]);
}

TEST(GR_QDTriangulationTest, BreakSegmentNeverReturnsAnIndexThatDoesNotExist)
{
    TriangulationProbe triangulation;
    Fill(triangulation, {QDTriangulationSquare(0, 0, 4)}); // ring 0 -> 1 -> 2 -> 3 -> 0
    struct Case
    {
        int a;
        int b;
        GR_Point2d point;
        int expected;
    };
    // The cases build on each other and cannot be reordered: the fourth makes point 4, which the
    // sixth needs, and splits the edge between 0 and 1 that the fifth then finds gone. New points
    // are numbered on from the corners 0 to 3, so the two successful breaks give 4 and 5.
    const Case cases[] = {
        {0, 2, {2, 2}, -1}, // not neighbours on a path
        {0, 1, {0, 0}, -1}, // at an end of the edge
        {0, 1, {4, 0}, -1}, // at the other end
        {0, 1, {2, 0}, 4},  // 0 -> 4 -> 1
        {1, 0, {1, 0}, -1}, // that edge is gone now
        {4, 0, {1, 0}, 5},  // 0 -> 5 -> 4, breaking towards the previous point
        {9, 0, {1, 0}, -1}, // no such point
        {0, -1, {1, 0}, -1},
    };
    for (const Case& c : cases) {
        const int sizeBefore = triangulation.PointCollection().Size();
        const int result = triangulation.BreakSegment(c.a, c.b, c.point);
        EXPECT_EQ(result, c.expected) << c.a << "-" << c.b;
        // A refused break must leave the collection as it was, without an unlinked point at its
        // end.
        EXPECT_EQ(triangulation.PointCollection().Size(), sizeBefore + (result >= 0 ? 1 : 0));
        if (result >= 0) {
            EXPECT_LT(result, triangulation.PointCollection().Size());
        }
    }
    const GR_TriangulationPointCollection& points = triangulation.PointCollection();
    std::vector<int> ring{0};
    // The limit of ten ends the walk if the links are wrong and never lead back to 0; a correct
    // ring has six points here.
    for (int i = points[0].m_nextOnPath; i != 0 && ring.size() < 10; i = points[i].m_nextOnPath)
        ring.push_back(i);
    EXPECT_EQ(ring, (std::vector<int>{0, 5, 4, 1, 2, 3}));
    for (int i : ring)
        EXPECT_EQ(points[points[i].m_nextOnPath].m_previousOnPath, i);
}

TEST(GR_QDTriangulationTest, PolygonThatCannotBeTriangulatedIsNeitherDrawnNorReported)
{
    CollectingCallback exporter;
    TriangulationProbe triangulation(&exporter);
    Fill(triangulation, {QDTriangulationSquare(0, 0, 4)});
    // Read back to front this chain runs clockwise: the outline turns the wrong way at its top.
    triangulation.FinishPolygon({0, 1, 2, 3}, 1);
    EXPECT_TRUE(triangulation.Triangles().empty());
    EXPECT_TRUE(exporter.m_polygons.empty());
    EXPECT_EQ(triangulation.GetOutcome().m_failedPolygons, 1);
    EXPECT_FALSE(triangulation.GetOutcome().IsComplete());

    // The same corners in the other order read 0, 1, 2, 3 from the back, counter-clockwise, and
    // succeed: the failure before must not spoil later polygons.
    triangulation.FinishPolygon({3, 2, 1, 0}, 1);
    EXPECT_EQ(triangulation.Triangles().size(), 2u);
    ASSERT_EQ(exporter.m_polygons.size(), 1u);
    EXPECT_DOUBLE_EQ(SignedArea(exporter.m_polygons[0]), 16.0);
}

TEST(GR_QDTriangulationTest, RegionLeftOpenIsCountedAndLogged)
{
    // Declared first, so that it is destroyed last and catches what is logged during the
    // triangulator's whole life.
    TriangulationLog log;
    TriangulationProbe triangulation;
    Fill(triangulation, {QDTriangulationSquare(0, 0, 4)});
    triangulation.EndWithOpenRegion({3, 2, 1});
    EXPECT_EQ(triangulation.GetOutcome().m_openRegions, 1);
    EXPECT_FALSE(triangulation.GetOutcome().IsComplete());
    ASSERT_EQ(TriangulationLog::Messages().size(), 1);
    EXPECT_TRUE(TriangulationLog::Messages()[0].contains(QStringLiteral("1 region(s) left open")))
        << TriangulationLog::Messages()[0].toStdString();

    // The next run starts afresh and a complete run logs nothing.
    EXPECT_TRUE(triangulation.Triangulate());
    EXPECT_TRUE(triangulation.GetOutcome().IsComplete());
    EXPECT_EQ(TriangulationLog::Messages().size(), 1);
}

TEST(GR_QDTriangulationTest, OutlineWithNonFiniteCoordinatesIsRefusedAsAWhole)
{
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    for (double value : bad) {
        TriangulationLog log;
        CollectingCallback exporter;
        GR_QDTriangulation triangulation(&exporter);
        // One bad point among seven is enough: the sound square beside it is refused too, so there
        // is neither a triangle nor a report.
        Fill(triangulation, {QDTriangulationSquare(0, 0, 4), {{1, 1}, {value, 2}, {2, 3}}});
        EXPECT_FALSE(triangulation.Triangulate());
        EXPECT_EQ(triangulation.GetOutcome().m_invalidPoints, 1);
        EXPECT_TRUE(triangulation.Triangles().empty());
        EXPECT_TRUE(exporter.m_polygons.empty());
        EXPECT_EQ(TriangulationLog::Messages().size(), 1);
    }
}

} // namespace
