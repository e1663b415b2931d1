#include "../support/DrawingInvariants.h"
#include "../support/DrawingTestSupport.h"
#include "../support/RegionMeasures.h"

#include "graphics/context/CGraphicOps.h"
#include "graphics/context/GR_Color.h"
#include "graphics/drawing/GR_Contour.h"
#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_StrokeSet.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/fill/GR_Paint.h"
#include "graphics/vector/VS_Matrix.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

using namespace DrawingTestSupport;

namespace {

// Gap settings of the three gap-closing modes at a zoom of one device pixel per model unit.
GR_Paint::GapSettings ModeSettings(int mode)
{
    GR_Paint::GapSettings settings;
    if (mode > 0) {
        settings.m_useLineThickness = true;
        settings.m_epsilon = mode == 1 ? 2.0 : mode == 2 ? 4.0 : 8.0;
    }
    return settings;
}

class PaintTest : public ::testing::Test
{
protected:
    PaintTest() { m_access.SetCurrentDrawing(&m_drawing); }

    GR_Contour* Fill(const GR_Point2d& click, GR_Layer* paintLayer = nullptr, int mode = 0)
    {
        const GR_Paint::GapSettings settings = ModeSettings(mode);
        GR_Paint paint(m_access, settings.m_useLineThickness, settings.m_epsilon, settings.m_minGapArea);
        GR_Contour* contour = paint.Paint(click, paintLayer);
        m_lastCrossingLimit = paint.GetMaxGapStrokeCrossings();
        // Whatever the outcome, the fill leaves a drawing at rest, without gap strokes.
        EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
        EXPECT_EQ(CountLayers(m_drawing, GR_Layer::GapClosingLayer), 0);
        return contour;
    }

    GR_VectorDrawingObj m_drawing;
    GR_DrawingAccess m_access{nullptr};
    int m_lastCrossingLimit = 0;
};

TEST_F(PaintTest, FillsTheInsideOfAClosedShape)
{
    AddLayerOfPaths(m_access, {MakeRectanglePath(0, 0, 100, 100)});
    GR_Contour* contour = Fill({50, 50});
    ASSERT_NE(contour, nullptr);
    EXPECT_NEAR(RegionArea(*contour), 10000.0, 1.0);
    // Without a paint layer the region goes into a new bottom layer, coloured for the caller to recolour.
    const GR_Layer* layer = contour->GetStartAccess().GetStroke()->GetCurrentLayer();
    EXPECT_EQ(layer->GetLayerType(), GR_Layer::PaintFillLayer);
    EXPECT_EQ(m_drawing.GetBottomLayer(), layer);
    ASSERT_NE(contour->GetInsideColor().Get(), nullptr);
    EXPECT_EQ(contour->GetInsideColor()->GetColorID(), CM_ColorId_t(CM_kNoColorId));
}

TEST_F(PaintTest, ClickOutsideEveryShapeLeavesTheDrawingUnchanged)
{
    AddLayerOfPaths(m_access, {MakeRectanglePath(0, 0, 100, 100), MakeCirclePath({300, 50}, 40)});
    const int layers = CountLayers(m_drawing);
    const int strokes = CountStrokes(m_drawing);
    for (const GR_Point2d click : {GR_Point2d(-50, 50), GR_Point2d(200, 50), GR_Point2d(50, 500)}) {
        EXPECT_EQ(Fill(click), nullptr);
        EXPECT_EQ(CountLayers(m_drawing), layers);
        EXPECT_EQ(CountLayers(m_drawing, GR_Layer::PaintFillLayer), 0);
        EXPECT_EQ(CountStrokes(m_drawing), strokes);
    }
}

TEST_F(PaintTest, AnEmptyDrawingHasNothingToFill)
{
    EXPECT_EQ(Fill({0, 0}), nullptr);
    EXPECT_EQ(CountLayers(m_drawing), 0);
}

// An island inside the region becomes a hole of it, whether the ray meets it or only the island search does.
TEST_F(PaintTest, IslandsBecomeHoles)
{
    struct Case
    {
        const char* name;
        GR_Point2d click;
    };
    const Case cases[] = {{"island on the ray", {30, 100}}, {"island off the ray", {30, 30}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_access.Clear();
        AddLayerOfPaths(m_access, {MakeRectanglePath(0, 0, 200, 200), MakeCirclePath({100, 100}, 20)});
        GR_Contour* contour = Fill(c.click);
        ASSERT_NE(contour, nullptr);
        ASSERT_EQ(contour->GetChildren().size(), 1u);
        EXPECT_NEAR(RegionArea(*contour), 40000.0 - 3.14159265 * 400.0, 40.0);
    }
}

TEST_F(PaintTest, ClickInsideAnIslandFillsTheIsland)
{
    AddLayerOfPaths(m_access, {MakeRectanglePath(0, 0, 200, 200), MakeCirclePath({100, 100}, 20)});
    GR_Contour* contour = Fill({100, 100});
    ASSERT_NE(contour, nullptr);
    EXPECT_TRUE(contour->GetChildren().empty());
    EXPECT_NEAR(RegionArea(*contour), 3.14159265 * 400.0, 10.0);
}

// Strokes of layers below the paint layer bound nothing; strokes of different layers crossing without a joint do.
TEST_F(PaintTest, OnlyLayersFromThePaintLayerUpBoundTheRegion)
{
    GR_Layer* lower = AddLayerOfPaths(m_access, {MakeRectanglePath(0, 0, 100, 100)});
    GR_Layer* upper = AddLayerOfPaths(m_access, {MakeRectanglePath(50, 50, 150, 150)});
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    struct Case
    {
        const char* name;
        GR_Layer* paintLayer;
        double area;
    };
    const Case cases[] = {
        {"no paint layer: every layer bounds", nullptr, 2500.0},
        {"paint layer at the bottom: both bound", lower, 2500.0},
        {"paint layer on top: the lower square is ignored", upper, 10000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GR_Contour* contour = Fill({75, 75}, c.paintLayer);
        ASSERT_NE(contour, nullptr);
        EXPECT_NEAR(RegionArea(*contour), c.area, 1.0);
        if (c.paintLayer) {
            EXPECT_EQ(contour->GetStartAccess().GetStroke()->GetCurrentLayer(), c.paintLayer);
        }
        // Take the fill out again so that the next case starts from the two squares.
        GR_Layer* filled = contour->GetStartAccess().GetStroke()->GetCurrentLayer();
        if (filled != lower && filled != upper)
            m_access.Erase(filled);
    }
}

// The same outline drawn in two layers is one boundary: it is followed once, through its first eligible stroke.
TEST_F(PaintTest, OutlineSharedByTwoLayersIsFollowedOnce)
{
    GR_Layer* lower = AddLayerOfPaths(m_access, {MakeRectanglePath(0, 0, 100, 100)});
    GR_Layer* upper = AddLayerOfPaths(m_access, {MakeRectanglePath(0, 0, 100, 100)});
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    for (GR_Layer* paintLayer : {static_cast<GR_Layer*>(nullptr), upper}) {
        GR_Contour* contour = Fill({50, 50}, paintLayer);
        ASSERT_NE(contour, nullptr);
        EXPECT_NEAR(RegionArea(*contour), 10000.0, 1.0);
        const GR_Layer* filled = contour->GetStartAccess().GetStroke()->GetCurrentLayer();
        EXPECT_EQ(filled->GetStrokeCount(), 1);
        if (!paintLayer)
            m_access.Erase(const_cast<GR_Layer*>(filled));
    }
}

// Each mode bridges gaps up to its own size and no larger.
TEST_F(PaintTest, GapsAreBridgedUpToTheModeSize)
{
    struct Case
    {
        int mode;
        double gap;
        bool filled;
    };
    const Case cases[] = {
        {0, 1.0, false}, {1, 1.5, true}, {1, 3.0, false},  {2, 3.0, true},
        {2, 6.0, false}, {3, 6.0, true}, {3, 12.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", gap " << c.gap);
        m_access.Clear();
        AddLayerOfPaths(m_access, {MakeRectangleWithTopGap(0, 0, 100, 100, c.gap)});
        const int layers = CountLayers(m_drawing);
        GR_Contour* contour = Fill({50, 50}, nullptr, c.mode);
        if (!c.filled) {
            EXPECT_EQ(contour, nullptr);
            EXPECT_EQ(CountLayers(m_drawing), layers);
            continue;
        }
        ASSERT_NE(contour, nullptr);
        EXPECT_NEAR(RegionArea(*contour), 10000.0, 10.0);
        // The gap strokes are gone again; only the bridge copied into the filled region remains.
        EXPECT_EQ(CountLayers(m_drawing, GR_Layer::GapClosingLayer), 0);
    }
}

// A large room behind a gap in a wall stays a room of its own: the fill stops at the gap, and the limit on the gap
// strokes a far-side walk may cross is back where it was.
TEST_F(PaintTest, LargeRegionBeyondAGapDoesNotJoinAndTheCrossingLimitIsRestored)
{
    // Two 100 x 100 rooms side by side; the wall between them has a gap of 4 at mid height.
    AddLayerOfPaths(m_access, {MakePolylinePath({{100, 0}, {0, 0}, {0, 100}, {100, 100}}),
                               MakePolylinePath({{100, 0}, {200, 0}, {200, 100}, {100, 100}}),
                               MakePolylinePath({{100, 0}, {100, 48}}), MakePolylinePath({{100, 52}, {100, 100}})});
    GR_Contour* contour = Fill({50, 50}, nullptr, 2);
    ASSERT_NE(contour, nullptr);
    EXPECT_NEAR(RegionArea(*contour), 10000.0, 50.0);
    EXPECT_EQ(m_lastCrossingLimit, 1);
}

// A small pocket behind a gap joins the fill.
TEST_F(PaintTest, SmallPocketBeyondAGapJoinsTheFill)
{
    // A 100 x 100 room; a wall at x = 94 leaves a 6 x 100 strip, entered through a gap of 3 at mid height.
    AddLayerOfPaths(m_access, {MakePolylinePath({{94, 0}, {0, 0}, {0, 100}, {94, 100}}),
                               MakePolylinePath({{94, 0}, {100, 0}, {100, 100}, {94, 100}}),
                               MakePolylinePath({{94, 0}, {94, 48.5}}), MakePolylinePath({{94, 51.5}, {94, 100}})});
    GR_Contour* contour = Fill({50, 50}, nullptr, 2);
    ASSERT_NE(contour, nullptr);
    EXPECT_NEAR(RegionArea(*contour), 10000.0, 50.0);
}

TEST(PaintGapSettingsTest, ModesCloseTwoFourAndEightPixelsAtMostOneHundredUnits)
{
    struct Case
    {
        float zoom; // device pixels per model unit
        double epsilon[4];
    };
    const Case cases[] = {{2.0f, {0.0, 1.0, 2.0, 4.0}}, {0.04f, {0.0, 50.0, 100.0, 100.0}}};
    for (const Case& c : cases) {
        CGraphicOps context(nullptr);
        VS_Matrix projection;
        // The default window maps normalised device space onto 100 pixels per unit.
        projection.Scale(c.zoom / 100.0f, c.zoom / 100.0f, 1.0f);
        context.SetProjectionMatrix(projection);
        for (int mode = 0; mode <= 3; ++mode) {
            SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", mode " << mode);
            const GR_Paint::GapSettings settings = GR_Paint::GetGapSettings(mode, context);
            EXPECT_EQ(settings.m_useLineThickness, mode != 0);
            EXPECT_NEAR(settings.m_epsilon, c.epsilon[mode], 1e-4 * c.epsilon[mode]);
            EXPECT_EQ(settings.m_minGapArea, 100.0);
        }
    }
}

TEST_F(PaintTest, RegionWithoutAContainingContourLeavesNoLayerBehind)
{
    GR_Layer* layer = AddLayerOfPaths(m_access, {MakeRectanglePath(0, 0, 100, 100)});
    ASSERT_NE(layer, nullptr);
    // An outline whose strokes enclose nothing around the click point (the origin, never set by a paint request).
    std::vector<GR_Paint::PaintOutline> outlines(1);
    outlines[0].m_strokes.push_back(const_cast<GR_VectorStroke*>(*layer->GetStrokes().begin()));
    GR_Paint paint(m_access, false, 0.0, 100.0);
    const int layers = CountLayers(m_drawing);
    const int strokes = CountStrokes(m_drawing);
    EXPECT_EQ(paint.CreatePaintContour(outlines), nullptr);
    EXPECT_EQ(CountLayers(m_drawing), layers);
    EXPECT_EQ(CountStrokes(m_drawing), strokes);
}

TEST_F(PaintTest, HitsAtTheSamePlaceAreOrderedByCreation)
{
    GR_Layer* layer =
        AddLayerOfPaths(m_access, {MakePolylinePath({{0, 0}, {10, 0}}), MakePolylinePath({{0, 5}, {10, 5}})});
    ASSERT_NE(layer, nullptr);
    const std::vector<GR_VectorStroke*> strokes = layer->GetStrokeSnapshot();
    ASSERT_EQ(strokes.size(), 2u);
    GR_VectorStroke* older = strokes[0]->GetSerial() < strokes[1]->GetSerial() ? strokes[0] : strokes[1];
    GR_VectorStroke* newer = older == strokes[0] ? strokes[1] : strokes[0];
    const GR_Segment2d::Intersection place;
    const GR_Paint::StrokeHit first(place, GR_StrokeAccess(older, 0));
    const GR_Paint::StrokeHit second(place, GR_StrokeAccess(newer, 0));
    const GR_Paint::StrokeIntersectionLess less;
    EXPECT_TRUE(less(first, second));
    EXPECT_FALSE(less(second, first));
}

TEST_F(PaintTest, ClickPointIsSnappedToTheFineGrid)
{
    AddLayerOfPaths(m_access, {MakeRectanglePath(0, 0, 100, 100)});
    GR_Paint paint(m_access, false, 0.0, 100.0);
    paint.Paint({10.0 + 1.0 / 4096.0, 10.0 + 0.99 / 4096.0}, nullptr);
    EXPECT_EQ(paint.GetPoint(), GR_Point2d(10.0 + 1.0 / 2048.0, 10.0));
}

// The gap test keeps one meeting per parameter of the second path, the last one found there, with the point's
// record worked out at that parameter where it is not smooth: the same records, in the same order, as the ordered map
// by parameter it was first written with (kept here as the reference).
std::vector<GR_Segment2d::Intersection> MeetingsByParameterMap(const GR_BezierPath2d& p, const GR_BezierPath2d& q,
                                                               std::size_t& found)
{
    std::vector<GR_Segment2d::Intersection> all;
    p.GetIntersections(q, true, all);
    found = all.size();
    std::map<double, const GR_Segment2d::Intersection*> byParameter;
    for (const GR_Segment2d::Intersection& meeting : all)
        byParameter[meeting.m_second.m_t] = &meeting;
    std::vector<GR_Segment2d::Intersection> sorted;
    for (const auto& [parameter, meeting] : byParameter) {
        sorted.push_back(*meeting);
        GR_Segment2d::PointInfo& second = sorted.back().m_second;
        const bool smooth =
            Cross(second.m_backward, second.m_forward) == 0.0 && Dot(second.m_backward, second.m_forward) < 0.0;
        if (!smooth)
            q.EvaluateAndRound(parameter, second);
    }
    return sorted;
}

void ExpectSamePoint(const GR_Segment2d::PointInfo& a, const GR_Segment2d::PointInfo& b)
{
    EXPECT_EQ(a.m_point, b.m_point);
    EXPECT_EQ(a.m_backward, b.m_backward);
    EXPECT_EQ(a.m_forward, b.m_forward);
    EXPECT_EQ(a.m_t, b.m_t);
}

TEST_F(PaintTest, GapTestKeepsOneMeetingPerParameterAsTheOrderedMapDid)
{
    const GR_BezierPath2d square = MakeRectanglePath(0, 0, 40, 40);
    const GR_BezierPath2d circle = MakeCirclePath({20, 20}, 20);
    GR_BezierPath2d bowed;
    for (const auto& [point, boundary] : std::vector<std::pair<GR_Point2d, bool>>{
             {{40, 0}, true}, {{46, 13.3}, false}, {{46, 26.7}, false}, {{40, 40}, true}, {{20, 40}, true}})
        bowed.Append(point, boundary);
    GR_BezierPath2d zigzag;
    for (const GR_Point2d& point : {GR_Point2d(0, 0), GR_Point2d(10, 10), GR_Point2d(20, 0), GR_Point2d(30, 10),
                                    GR_Point2d(20, 0), GR_Point2d(10, 10)})
        zigzag.Append(point, true);
    const auto segment = [](GR_Point2d a, GR_Point2d b) {
        GR_BezierPath2d path;
        path.Append(a, true);
        path.Append(b, true);
        return path;
    };
    // Across sides, through corners where two curves meet, along a side, touching at an end, missing, through a
    // path that runs back over itself, across a bowed wall at and between its joints.
    const std::vector<std::pair<GR_BezierPath2d, GR_BezierPath2d>> cases = {
        {segment({-5, 20}, {45, 20}), square}, {segment({-5, -5}, {45, 45}), square},
        {segment({-5, 45}, {45, -5}), square}, {segment({-5, 0}, {50, 0}), square},
        {segment({10, 0}, {30, 0}), square},   {segment({40, 40}, {60, 60}), square},
        {segment({50, 50}, {60, 60}), square}, {segment({-5, 20}, {45, 20}), circle},
        {segment({20, -5}, {20, 45}), circle}, {segment({-5, 5}, {35, 5}), zigzag},
        {segment({20, -5}, {20, 5}), zigzag},  {segment({10, 10}, {30, 10}), zigzag},
        {segment({35, 20}, {50, 20}), bowed},  {segment({35, 0}, {50, 0}), bowed},
        {segment({30, 45}, {50, 35}), bowed},  {segment({40, -5}, {40, 45}), bowed},
    };
    GR_Paint paint(m_access, true, 4.0, 100.0);
    std::size_t merged = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        const auto& [p, q] = cases[i];
        const GR_Paint::PaintGapTest test(&paint, &paint.GetWalkedRanges(), nullptr, &p, &q);
        std::size_t found = 0;
        const std::vector<GR_Segment2d::Intersection> expected = MeetingsByParameterMap(p, q, found);
        merged += found - expected.size();
        ASSERT_EQ(test.GetIntersections(p, q), static_cast<int>(expected.size()));
        const std::vector<GR_Segment2d::Intersection>& meetings = test.GetMeetings();
        ASSERT_EQ(meetings.size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) {
            ExpectSamePoint(meetings[k].m_first, expected[k].m_first);
            ExpectSamePoint(meetings[k].m_second, expected[k].m_second);
            EXPECT_EQ(meetings[k].m_gapSq, expected[k].m_gapSq);
            EXPECT_EQ(meetings[k].m_gapVector, expected[k].m_gapVector);
        }
    }
    // Meetings at a joint come from both curves there: the table must hold such cases.
    EXPECT_GT(merged, 0u);
}

// The bounding strokes of an outline are kept as a list put in creation order once, where a set ordered by serial was
// filled stroke by stroke: the same strokes in the same order, a stroke listed again dropped, below and above the
// length at which the sort changes its method.
TEST_F(PaintTest, OutlineStrokesComeInCreationOrderOnceEach)
{
    std::vector<GR_BezierPath2d> paths;
    for (int i = 0; i < 40; ++i)
        paths.push_back(MakePolylinePath({{0.0, 2.0 * i}, {10.0, 2.0 * i}}));
    GR_Layer* layer = AddLayerOfPaths(m_access, paths);
    ASSERT_NE(layer, nullptr);
    const std::vector<GR_VectorStroke*> strokes = layer->GetStrokeSnapshot();
    ASSERT_EQ(strokes.size(), 40u);
    struct Case
    {
        const char* name;
        std::size_t count;
        std::size_t step; // walks the strokes in a scrambled order
        std::size_t repeats;
    };
    const Case cases[] = {
        {"empty", 0, 1, 0},           {"one", 1, 1, 0},
        {"a few, repeated", 7, 3, 4}, {"at the bound", 16, 7, 0},
        {"past the bound", 17, 7, 3}, {"many, repeated", 40, 11, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GR_VectorStroke*> listed;
        for (std::size_t i = 0; i < c.count; ++i)
            listed.push_back(strokes[(i * c.step + 5) % strokes.size()]);
        for (std::size_t i = 0; i < c.repeats; ++i)
            listed.push_back(listed[(i * 5) % listed.size()]);
        const GR_StrokeSet expected(listed.begin(), listed.end());
        GR_Paint::SortByCreation(listed);
        EXPECT_EQ(listed, std::vector<GR_VectorStroke*>(expected.begin(), expected.end()));
    }
}

// A walk step passes over its own stroke as a gap candidate when the stroke is one curve, since the path search tells
// parts of a path apart by whole curves: it must find no gap there, even on a curve that loops across itself or
// turns back close beside itself.
TEST(PaintWalkSearchTest, APathOfOneCurveFindsNoGapWithItself)
{
    const auto curve = [](std::initializer_list<GR_Point2d> points) {
        GR_BezierPath2d path;
        std::size_t i = 0;
        for (const GR_Point2d& point : points)
            path.Append(point, i++ == 0 || i == points.size());
        return path;
    };
    const GR_BezierPath2d cases[] = {
        curve({{0, 0}, {10, 0}}),
        curve({{0, 0}, {30, 30}, {-20, 30}, {10, 0}}),
        curve({{0, 0}, {20, 0}, {20, 1}, {0, 1}}),
    };
    const GR_Bezier2d::GapTest plainTest;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        const GR_BezierPath2d& path = cases[i];
        ASSERT_EQ(path.GetNumBezier(), 1u);
        GR_Segment2d::Intersection from;
        GR_Segment2d::Intersection result;
        from.m_first.m_t = 0.0;
        result.m_first.m_t = 1.0;
        EXPECT_FALSE(path.GetMinGap(path, from, 4.0, plainTest, result));
        from.m_first.m_t = 1.0;
        result.m_first.m_t = 0.0;
        EXPECT_FALSE(path.GetMaxGap(path, from, 4.0, plainTest, result));
    }
}

// A path made of curves of the given degrees (1 to 3) through the points, in order.
GR_BezierPath2d CurvesThrough(const std::vector<GR_Point2d>& points, const std::vector<unsigned>& degrees)
{
    GR_BezierPath2d path;
    path.Append(points[0], true);
    std::size_t next = 1;
    for (const unsigned degree : degrees) {
        for (unsigned i = 1; i <= degree; ++i)
            path.Append(points[next++], i == degree);
    }
    return path;
}

// Whether a whole-path search finds a crossing (distance 0) or a gap up to the distance anywhere, from either end.
bool SearchFindsAnything(const GR_BezierPath2d& a, const GR_BezierPath2d& b, double distance)
{
    const GR_Bezier2d::GapTest plainTest;
    const double last = static_cast<double>(a.GetNumBoundaries() - 1);
    GR_Segment2d::Intersection from;
    GR_Segment2d::Intersection result;
    from.m_first.m_t = 0.0;
    result.m_first.m_t = last;
    const bool forward =
        distance > 0.0 ? a.GetMinGap(b, from, distance, plainTest, result) : a.GetMinIntersection(b, from, result);
    from.m_first.m_t = last;
    result.m_first.m_t = 0.0;
    const bool backward =
        distance > 0.0 ? a.GetMaxGap(b, from, distance, plainTest, result) : a.GetMaxIntersection(b, from, result);
    return forward || backward;
}

bool ReachableBoxesMeet(const GR_BezierPath2d& a, const GR_BezierPath2d& b, double distance)
{
    GR_Box2d grown = GR_Paint::GetReachableBox(a);
    grown.Inflate(distance);
    return grown.IsIntersecting(GR_Paint::GetReachableBox(b));
}

// The walks and shots leave out, without a search, every stroke whose reachable box the walked path's box grown by the
// gap distance does not meet: that must never leave out a stroke the search would find. A bowed wall (the hall's right
// walls bulge 4.5 units, their control points 6) faces walls 10 and 8 units off: the first is beyond a gap of 4 though
// the control boxes grown by 4 touch, the second within it.
TEST(PaintReachableBoxTest, ABowedWallReachesOnlyAsFarAsItsBulge)
{
    const GR_BezierPath2d bowed = CurvesThrough({{0, 0}, {6, 13.3}, {6, 26.7}, {0, 40}}, {3});
    const GR_Box2d box = GR_Paint::GetReachableBox(bowed);
    EXPECT_LT(box.GetMax().x, 4.6);
    EXPECT_GE(box.GetMax().x, 4.5);
    for (int i = 0; i <= 256; ++i) {
        const GR_Point2d point =
            bowed.GetRangeBezier(0, GR_Constants::Closed, GR_Constants::Closed).Evaluate(i / 256.0);
        EXPECT_TRUE(box.IsContaining(point)) << i;
    }
    const struct
    {
        double wallX;
        bool found;
    } cases[] = {{10.0, false}, {8.0, true}, {8.8, false}, {8.4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "wall at " << c.wallX);
        const GR_BezierPath2d wall = CurvesThrough({{c.wallX, 0}, {c.wallX, 40}}, {1});
        EXPECT_EQ(SearchFindsAnything(bowed, wall, 4.0), c.found);
        EXPECT_EQ(SearchFindsAnything(wall, bowed, 4.0), c.found);
        EXPECT_EQ(ReachableBoxesMeet(bowed, wall, 4.0), c.found);
        EXPECT_EQ(ReachableBoxesMeet(wall, bowed, 4.0), c.found);
    }
}

// Over random paths of lines, quadratics and cubics (bowed, looping, tiny, far from the origin), whenever the boxes do
// not meet, neither a crossing search nor a gap search between the two paths finds anything.
TEST(PaintReachableBoxTest, PathsWhoseBoxesDoNotMeetHaveNothingToFind)
{
    std::mt19937 random(2026);
    std::uniform_real_distribution<double> coordinate(0.0, 60.0);
    std::uniform_int_distribution<unsigned> degree(1, 3);
    std::uniform_int_distribution<int> curveCount(1, 3);
    const double offsets[] = {0.0, 1.0e6};
    const double scales[] = {1.0, 0.01};
    int apart = 0;
    int apartOnlyByTheTighterBox = 0;
    for (int pair = 0; pair < 600; ++pair) {
        const double offset = offsets[pair % 2];
        const double scale = scales[(pair / 2) % 2];
        const auto randomPath = [&] {
            std::vector<unsigned> degrees(static_cast<std::size_t>(curveCount(random)));
            std::vector<GR_Point2d> points{GR_Point2d(offset + scale * coordinate(random), scale * coordinate(random))};
            for (unsigned& d : degrees) {
                d = degree(random);
                for (unsigned i = 0; i < d; ++i)
                    points.emplace_back(offset + scale * coordinate(random), scale * coordinate(random));
            }
            return CurvesThrough(points, degrees);
        };
        const GR_BezierPath2d a = randomPath();
        const GR_BezierPath2d b = randomPath();
        for (const double distance : {0.0, 0.5 * scale, 4.0 * scale}) {
            if (ReachableBoxesMeet(a, b, distance))
                continue;
            ++apart;
            GR_Box2d controlBox = a.GetControlBox();
            controlBox.Inflate(distance);
            apartOnlyByTheTighterBox += controlBox.IsIntersecting(b.GetControlBox()) ? 1 : 0;
            SCOPED_TRACE(testing::Message() << "pair " << pair << ", distance " << distance);
            EXPECT_FALSE(SearchFindsAnything(a, b, distance));
            EXPECT_FALSE(SearchFindsAnything(b, a, distance));
        }
    }
    // The draw must reach the cases the tighter box decides, or it shows nothing.
    EXPECT_GT(apartOnlyByTheTighterBox, 20);
    EXPECT_GT(apart, apartOnlyByTheTighterBox);
}

} // namespace
