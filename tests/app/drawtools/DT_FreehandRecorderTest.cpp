/*
 * Feeds device points and pressures to a freehand stroke and checks the primitives it sends to a
 * logging canvas. The points are recorded as a path plus pressure samples keyed by path length,
 * and come back as one triangle fan and one centre line per segment. Fans collects the fans and
 * checks that pairing; FanRadius or ExpectHullOfTwoDiscs then judges their shape. The fixture's
 * canvas keeps whatever was drawn since it was last cleared, so a test that draws several times
 * either clears it or reads the fans in drawing order.
 */
#include "app/drawtools/DT_FreehandRecorder.h"
#include "app/drawtools/DT_UtilTestView.h"
#include "foundation/units/UT_Point.h"
#include "graphics/canvas/LoggingCanvas.h"
#include "graphics/canvas/VS_CanvasCode.h"
#include "graphics/vector/GR_Vector2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr unsigned kTriangleFan = VS_CanvasCode::TriangleFan;
constexpr unsigned kLineList = VS_CanvasCode::LineList;
// Vertices in a full disc fan, one every 360 / 28, about 12.86 degrees. A hull fan has four more,
// 32 in all. The vertex counts and the directions tested in ExpectHullOfTwoDiscs hold only while
// this matches the table the recorder draws from.
constexpr std::size_t kCircleSteps = 28;

GR_Point2d At(const VS_Vector& v)
{
    return GR_Point2d(v.x, v.y);
}

double Distance(const GR_Point2d& a, const GR_Point2d& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The fans of the drawn segments, each followed by its centre line.
std::vector<std::vector<VS_Vector>> Fans(const VertexCanvas& canvas)
{
    std::vector<std::vector<VS_Vector>> fans;
    for (std::size_t i = 0; i < canvas.m_primitives.size(); ++i) {
        const VertexCanvas::Primitive& p = canvas.m_primitives[i];
        if (p.kind != kTriangleFan)
            continue;
        // An EXPECT records the failure but lets the function run on, so the bounds check is
        // repeated as an if; otherwise a fan at the very end of the list would make the next
        // lookup read past it.
        EXPECT_LT(i + 1, canvas.m_primitives.size());
        if (i + 1 < canvas.m_primitives.size()) {
            EXPECT_EQ(canvas.m_primitives[i + 1].kind, kLineList) << "each fan gets its centre line";
        }
        fans.push_back(p.points);
    }
    return fans;
}

// The largest distance from the centre to a fan vertex: the radius of a disc fan.
double FanRadius(const std::vector<VS_Vector>& fan, const GR_Point2d& centre)
{
    // Being a maximum, this does not notice a vertex that lies too close to the centre, and an
    // empty fan gives 0.
    double radius = 0.0;
    for (const VS_Vector& v : fan)
        radius = std::max(radius, Distance(At(v), centre));
    return radius;
}

class DT_FreehandRecorderTest : public ::testing::Test
{
protected:
    void SetUp() override { m_ops.SetVisualCanvas(&m_canvas); }
    // Members are destroyed in reverse order of declaration, so m_canvas goes before m_ops.
    // Detaching it here keeps the context from holding a pointer to a destroyed canvas.
    void TearDown() override { m_ops.SetVisualCanvas(nullptr); }

    // Device points for model points of this view (one pixel per unit, origin at (100, 100), y up).
    static UT_Point Device(int x, int y) { return UT_Point(100 + x, 100 - y); }

    CGraphicOps m_ops = DT_UtilTestView::MakeView();
    VertexCanvas m_canvas;
};

// Every vertex lies on one of the two circles, the vertices turn one way round a convex outline, and in every table
// direction the outline reaches as far as the farther of the two discs.
void ExpectHullOfTwoDiscs(const std::vector<VS_Vector>& fan, const GR_Point2d& a, double ra, const GR_Point2d& b,
                          double rb)
{
    // Gives 28 + 4 = 32. An ASSERT inside a helper returns from the helper alone, so after a wrong
    // count the calling test still goes on to its next check.
    ASSERT_EQ(fan.size(), kCircleSteps + 4) << "the table plus the four tangent points";
    for (const VS_Vector& v : fan) {
        // The fan does not tell which disc a vertex belongs to, so the smaller of the two
        // deviations counts. That alone would accept points on the wrong side of a disc; the
        // turning and reach checks below rule those out.
        const double onA = std::abs(Distance(At(v), a) - ra);
        const double onB = std::abs(Distance(At(v), b) - rb);
        EXPECT_LT(std::min(onA, onB), 1e-3) << v.x << "," << v.y;
    }
    // Turning left at every vertex and once round in all: a convex outline walked once.
    std::vector<GR_Vector2d> edges;
    for (std::size_t i = 0; i < fan.size(); ++i) {
        // The modulo adds the closing edge from the last vertex to the first. Edges of almost no
        // length are left out because they have no direction to measure a turn by; they occur when
        // vertices coincide, for instance all those on a disc of radius 0.
        const GR_Vector2d e = At(fan[(i + 1) % fan.size()]) - At(fan[i]);
        if (std::hypot(e.x, e.y) > 1e-6)
            edges.push_back(e);
    }
    double turning = 0.0;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const GR_Vector2d& e = edges[i];
        const GR_Vector2d& f = edges[(i + 1) % edges.size()];
        // Signed angle from one edge to the next, positive to the left, with no need to normalise
        // the edges. For (1, 0) followed by (0, 2) the cross product is 2 and the dot product 0,
        // which gives a quarter turn.
        const double turn = std::atan2(Cross(e, f), Dot(e, f));
        EXPECT_GE(turn, -1e-4) << "turns the wrong way after edge " << i;
        turning += turn;
    }
    // The sum tells one round from several: an outline walked twice would also turn left at every
    // vertex, but would add up to 4 pi.
    EXPECT_NEAR(turning, 2.0 * std::numbers::pi, 1e-6);
    for (std::size_t k = 0; k < kCircleSteps; ++k) {
        // Only the table's own directions are tested, since a disc has a vertex exactly there.
        // Halfway between two of them a polygon of 28 corners falls short of its circle by about
        // 0.6 percent of the radius, 0.06 for a radius of 10, far more than the tolerance of 1e-3.
        const double angle = 2.0 * std::numbers::pi * static_cast<double>(k) / kCircleSteps;
        const GR_Vector2d dir(std::cos(angle), std::sin(angle));
        double reach = -1e300;
        for (const VS_Vector& v : fan)
            reach = std::max(reach, Dot(At(v) - GR_Point2d(), dir));
        // A disc reaches as far as its centre's projection plus its radius, and a hull as far as
        // the farther disc. For radii of 5 at (0, 0) and (30, 0), direction 0 gives max(0 + 5, 30
        // + 5) = 35.
        const double expected = std::max(Dot(a - GR_Point2d(), dir) + ra, Dot(b - GR_Point2d(), dir) + rb);
        EXPECT_NEAR(reach, expected, 1e-3) << k;
    }
}

TEST_F(DT_FreehandRecorderTest, SegmentIsTheHullOfItsTwoDiscs)
{
    struct Case
    {
        GR_Point2d a;
        GR_Point2d b;
        double ra;
        double rb;
    };
    // In each case the centres are farther apart than the radii differ, so neither disc holds the
    // other. The second pair is 25 apart with a difference of 5; the last two are about 10.05
    // apart with a difference of 10, only just enough for a hull, and differ in which end is the
    // small one.
    const Case cases[] = {
        {GR_Point2d(0, 0), GR_Point2d(30, 0), 5, 5},
        {GR_Point2d(0, 0), GR_Point2d(20, 15), 3, 8},
        {GR_Point2d(10, -4), GR_Point2d(-7, 2), 9, 1},
        // One disc nearly inside the other: the small disc's arc, about 11 degrees wide between two directions of
        // the table, holds none of them, and both tangents fall into one step of the walk.
        {GR_Point2d(0, 0), GR_Point2d(9.987, 1.1255), 20, 10},
        {GR_Point2d(0, 0), GR_Point2d(-9.987, -1.1255), 10, 20},
    };
    for (const Case& c : cases) {
        // Without this the fixed indices 0 and 1 below would keep reading the first case's
        // primitives.
        m_canvas.m_primitives.clear();
        DT_FreehandRecorder::DrawOneSegment(&m_canvas, c.a, c.b, c.ra, c.rb);
        ASSERT_EQ(m_canvas.m_primitives.size(), 2u);
        EXPECT_EQ(m_canvas.m_primitives[0].kind, kTriangleFan);
        ExpectHullOfTwoDiscs(m_canvas.m_primitives[0].points, c.a, c.ra, c.b, c.rb);
        const std::vector<VS_Vector>& line = m_canvas.m_primitives[1].points;
        EXPECT_EQ(m_canvas.m_primitives[1].kind, kLineList);
        ASSERT_EQ(line.size(), 2u);
        // The line must run from a to b in that order, whichever disc is the larger.
        EXPECT_LT(Distance(At(line[0]), c.a), 1e-5);
        EXPECT_LT(Distance(At(line[1]), c.b), 1e-5);
    }
}

TEST_F(DT_FreehandRecorderTest, SegmentWhoseDiscHoldsTheOtherDrawsOnlyTheLargerDisc)
{
    struct Case
    {
        GR_Point2d a;
        GR_Point2d b;
        double ra;
        double rb;
        GR_Point2d centre;
        double radius;
    };
    // All three cases sit exactly on the border between holding and not holding: the centres are 5
    // apart and the radii differ by 5, so the discs touch from inside, or both distance and
    // difference are 0. Equality therefore has to count as held.
    const Case cases[] = {
        {GR_Point2d(0, 0), GR_Point2d(3, 4), 10, 5, GR_Point2d(0, 0), 10},
        {GR_Point2d(0, 0), GR_Point2d(3, 4), 2, 7, GR_Point2d(3, 4), 7},
        {GR_Point2d(1, 1), GR_Point2d(1, 1), 4, 4, GR_Point2d(1, 1), 4},
    };
    for (const Case& c : cases) {
        m_canvas.m_primitives.clear();
        DT_FreehandRecorder::DrawOneSegment(&m_canvas, c.a, c.b, c.ra, c.rb);
        ASSERT_EQ(m_canvas.m_primitives.size(), 2u);
        const std::vector<VS_Vector>& fan = m_canvas.m_primitives[0].points;
        ASSERT_EQ(fan.size(), kCircleSteps);
        for (const VS_Vector& v : fan)
            EXPECT_NEAR(Distance(At(v), c.centre), c.radius, 1e-4);
        EXPECT_EQ(m_canvas.m_primitives[1].kind, kLineList) << "the centre line is still drawn";
    }
}

TEST_F(DT_FreehandRecorderTest, ClickDrawsOneDiscOfTheWidthAtTheStart)
{
    DT_FreehandRecorder recorder;
    recorder.SetLineWidth(2, 10);
    // Device(5, 5) is the pixel (105, 95), which the view maps back to the model point (5, 5). The
    // line widths act as radii at pressure 0 and 1, so pressure 0.5 gives 2 + 0.5 * (10 - 2) = 6.
    recorder.AddPoint(m_ops, Device(5, 5), 0.5f);
    recorder.Draw(m_ops);
    const auto fans = Fans(m_canvas);
    ASSERT_EQ(fans.size(), 1u);
    ASSERT_EQ(fans[0].size(), kCircleSteps);
    EXPECT_NEAR(FanRadius(fans[0], GR_Point2d(5, 5)), 6.0, 1e-4);
}

TEST_F(DT_FreehandRecorderTest, RepeatedPointKeepsTheLengthAndTheLargerPressure)
{
    DT_FreehandRecorder recorder;
    recorder.AddPoint(m_ops, Device(0, 0), 0.2f);
    recorder.AddPoint(m_ops, Device(3, 4), 0.3f);
    // A point on top of the previous one adds neither a path point nor length, so its pressure
    // falls on the sample already at position 5. That sample rises from 0.3 to 0.9 here and is not
    // lowered by the 0.4 that follows.
    recorder.AddPoint(m_ops, Device(3, 4), 0.9f);
    recorder.AddPoint(m_ops, Device(3, 4), 0.4f);
    EXPECT_EQ(recorder.GetPath().GetNumPoints(), 2u);
    EXPECT_EQ(recorder.GetPathLength(), 5.0);
    const auto& samples = recorder.GetPressureMap().GetElements();
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_FLOAT_EQ(samples[1].m_position, 5.0f);
    EXPECT_FLOAT_EQ(samples[1].m_pressure, 0.9f);
}

TEST_F(DT_FreehandRecorderTest, NewestSegmentUsesThePressuresAtItsEnds)
{
    DT_FreehandRecorder recorder;
    recorder.SetLineWidth(0, 10);
    recorder.AddPoint(m_ops, Device(0, 0), 0.2f);
    // Called after every point, as while a stroke is being drawn, so each call adds just the
    // newest segment. The canvas is not cleared in between, which is why three calls leave three
    // fans.
    recorder.DrawLastSegment(m_ops);
    recorder.AddPoint(m_ops, Device(40, 0), 1.0f);
    recorder.DrawLastSegment(m_ops);
    recorder.AddPoint(m_ops, Device(40, 30), 0.5f);
    recorder.DrawLastSegment(m_ops);

    const auto fans = Fans(m_canvas);
    ASSERT_EQ(fans.size(), 3u);
    EXPECT_NEAR(FanRadius(fans[0], GR_Point2d(0, 0)), 2.0, 1e-4) << "the first point alone: a disc";
    // The radii are pressure times 10: 2, 10 and 5. Both segments that meet at (40, 0) must use
    // the same 10 there, or the stroke would show a step at the joint.
    ExpectHullOfTwoDiscs(fans[1], GR_Point2d(0, 0), 2.0, GR_Point2d(40, 0), 10.0);
    ExpectHullOfTwoDiscs(fans[2], GR_Point2d(40, 0), 10.0, GR_Point2d(40, 30), 5.0);
}

TEST_F(DT_FreehandRecorderTest, WholeStrokeDrawsOneSegmentPerStepWithInterpolatedWidths)
{
    DT_FreehandRecorder recorder;
    recorder.SetLineWidth(2, 12);
    recorder.AddPoint(m_ops, Device(0, 0), 0.0f);
    recorder.AddPoint(m_ops, Device(20, 0), 0.5f);
    recorder.AddPoint(m_ops, Device(20, 20), 1.0f);
    recorder.Draw(m_ops);
    const auto fans = Fans(m_canvas);
    ASSERT_EQ(fans.size(), 2u);
    // Three points make two segments. The middle radius is 2 + 0.5 * (12 - 2) = 7, and the ends
    // take the limits 2 and 12.
    ExpectHullOfTwoDiscs(fans[0], GR_Point2d(0, 0), 2.0, GR_Point2d(20, 0), 7.0);
    ExpectHullOfTwoDiscs(fans[1], GR_Point2d(20, 0), 7.0, GR_Point2d(20, 20), 12.0);
}

TEST_F(DT_FreehandRecorderTest, SmoothingSpreadsAPressureSpikeIntoTheDrawnWidths)
{
    DT_FreehandRecorder recorder;
    recorder.SetLineWidth(0, 30);
    const float pressures[] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    for (int i = 0; i < 5; ++i)
        recorder.AddPoint(m_ops, Device(20 * i, 0), pressures[i]);
    // Each inner sample becomes the mean of itself and its two neighbours: (0 + 0 + 1) / 3 for the
    // second, (0 + 1 + 0) / 3 for the third. The end samples have no spike next to them and stay
    // 0.
    recorder.SmoothPressureMap(1, 1);
    const auto& samples = recorder.GetPressureMap().GetElements();
    ASSERT_EQ(samples.size(), 5u);
    const float expected[] = {0.0f, 1.0f / 3, 1.0f / 3, 1.0f / 3, 0.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(samples[static_cast<std::size_t>(i)].m_pressure, expected[i], 1e-6f) << i;

    recorder.Draw(m_ops);
    const auto fans = Fans(m_canvas);
    ASSERT_EQ(fans.size(), 4u);
    // A smoothed pressure of 1/3 gives a radius of 30 / 3 = 10, so Draw must read the smoothed
    // samples; the raw ones would give 0 at (20, 0).
    ExpectHullOfTwoDiscs(fans[0], GR_Point2d(0, 0), 0.0, GR_Point2d(20, 0), 10.0);
    ExpectHullOfTwoDiscs(fans[3], GR_Point2d(60, 0), 10.0, GR_Point2d(80, 0), 0.0);
}

TEST_F(DT_FreehandRecorderTest, FittingAStraightStrokeGivesOneCurveAlongIt)
{
    DT_FreehandRecorder recorder;
    // The integer division drops the fraction, so points with odd x lie half a unit off the line:
    // x = 5 gives y = 2 instead of 2.5. The recorded stroke is a staircase that the fit has to
    // smooth out, and the later tolerance of 1.0 leaves room for it.
    for (int x = -60; x <= 60; ++x)
        recorder.AddPoint(m_ops, Device(x, x / 2), 1.0f);
    recorder.FitBezierPath(m_ops, 1.0);
    const GR_BezierPath2d& path = recorder.GetPath();
    ASSERT_GE(path.GetNumBezier(), 1u);
    EXPECT_LE(path.GetNumBezier(), 2u);
    EXPECT_EQ(path.GetBoundaryPoint(0), GR_Point2d(-60, -30));
    EXPECT_EQ(path.GetBoundaryPoint(path.GetNumBoundaries() - 1), GR_Point2d(60, 30));
    // The path parameter spans one unit per curve, so the loop samples every curve and not only
    // the first.
    for (double t = 0.0; t <= path.GetNumBezier(); t += 0.1) {
        const GR_Point2d p = path.Evaluate(t);
        EXPECT_NEAR(p.y, p.x / 2, 1.0) << t;
    }
}

TEST_F(DT_FreehandRecorderTest, FittedCircleStaysWithinTheToleranceAndDrawsAlongTheCurve)
{
    DT_FreehandRecorder recorder;
    recorder.SetLineWidth(1, 1);
    constexpr double kRadius = 50.0;
    // Running to 360 inclusive brings the stroke back to its starting pixel. The count is read
    // from the path afterwards, since points that round to the same pixel as their predecessor
    // would be merged.
    for (int i = 0; i <= 360; ++i) {
        const double a = std::numbers::pi * i / 180.0;
        recorder.AddPoint(m_ops,
                          Device(static_cast<int>(std::lround(kRadius * std::cos(a))),
                                 static_cast<int>(std::lround(kRadius * std::sin(a)))),
                          1.0f);
    }
    const unsigned recorded = recorder.GetPath().GetNumPoints();
    recorder.FitBezierPath(m_ops, 2.0);
    const GR_BezierPath2d& path = recorder.GetPath();
    EXPECT_LT(path.GetNumPoints(), recorded / 4);
    EXPECT_GT(path.GetNumPoints(), path.GetNumBoundaries()) << "a fitted path has control points";
    for (double t = 0.0; t <= path.GetNumBezier(); t += 0.02) {
        const GR_Point2d p = path.Evaluate(t);
        // The fit may stray by 2.0; the extra half unit is for the input points, which were
        // already rounded to whole pixels.
        EXPECT_NEAR(std::hypot(p.x, p.y), kRadius, 2.5) << t;
    }

    recorder.Draw(m_ops);
    const auto fans = Fans(m_canvas);
    EXPECT_GT(fans.size(), path.GetNumBezier()) << "the curves are flattened before drawing";
    for (const auto& fan : fans) {
        // This is a vertex on the rim of a disc, not a point of the curve. With both line widths
        // set to 1 it lies about 1 from a segment end, hence the wider tolerance of 4.0.
        const GR_Point2d centre = At(fan.front());
        EXPECT_NEAR(std::hypot(centre.x, centre.y), kRadius, 4.0);
    }
}

TEST_F(DT_FreehandRecorderTest, FittingFewerThanTwoPointsChangesNothing)
{
    DT_FreehandRecorder recorder;
    recorder.FitBezierPath(m_ops, 1.0);
    EXPECT_TRUE(recorder.GetPath().IsEmpty());
    recorder.AddPoint(m_ops, Device(3, 3));
    // A single point has no direction to fit a curve to, so it must come through unchanged rather
    // than be dropped.
    recorder.FitBezierPath(m_ops, 1.0);
    ASSERT_EQ(recorder.GetPath().GetNumPoints(), 1u);
    EXPECT_EQ(recorder.GetPath().GetPoint(0), GR_Point2d(3, 3));
}

TEST_F(DT_FreehandRecorderTest, DeviceBoxHoldsTheWidestDiscAndTwoPixels)
{
    DT_FreehandRecorder recorder;
    EXPECT_EQ(recorder.GetDeviceBBox(m_ops), UT_Rect(0, 0, 0, 0)) << "an empty stroke gets no margin";

    const CGraphicOps zoomed = DT_UtilTestView::MakeView(2.0f);
    recorder.SetLineWidth(1, 4);
    recorder.AddPoint(zoomed, UT_Point(100, 100), 1.0f);
    recorder.AddPoint(zoomed, UT_Point(130, 90), 1.0f);
    // Four model units are eight pixels, then two more; the pixel rectangle may round outwards by one.
    const UT_Rect box = recorder.GetDeviceBBox(zoomed);
    // The points span (100, 90) to (130, 100) in pixels. A radius of 4 units at zoom 2 is 8
    // pixels, plus 2 makes a margin of 10, so the box runs from (90, 80) to (140, 110).
    EXPECT_TRUE(box.Left() == 90 || box.Left() == 89) << box.Left();
    EXPECT_TRUE(box.Top() == 80 || box.Top() == 79) << box.Top();
    EXPECT_TRUE(box.Right() == 140 || box.Right() == 141) << box.Right();
    EXPECT_TRUE(box.Bottom() == 110 || box.Bottom() == 111) << box.Bottom();
}

TEST_F(DT_FreehandRecorderTest, StrokeStopsGrowingWhenThePathIsFull)
{
    DT_FreehandRecorder recorder;
    const unsigned most = GR_BezierPath2d::s_maxPoints + 1;
    // Offers one point more than the path can take. Neighbouring points always differ, wrapping to
    // a new row after 400, because a repeated point would be merged and the path would not fill
    // up.
    for (unsigned i = 0; i <= most; ++i)
        recorder.AddPoint(m_ops, UT_Point(static_cast<int>(i % 400), static_cast<int>(i / 400)), 0.5f);
    EXPECT_EQ(recorder.GetPath().GetNumPoints(), most);
    const double length = recorder.GetPathLength();
    // A point refused by the full path must not add its distance either, or the length would no
    // longer match the path. Its pressure goes to the sample at the unchanged end, which rises
    // from 0.5 to 1.0.
    recorder.AddPoint(m_ops, UT_Point(-50, -50), 1.0f);
    EXPECT_EQ(recorder.GetPathLength(), length);
    EXPECT_FLOAT_EQ(recorder.GetPressureMap().GetElements().back().m_pressure, 1.0f)
        << "the pressure is still sampled at the end";
}

} // namespace
