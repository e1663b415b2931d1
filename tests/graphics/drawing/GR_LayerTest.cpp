/*
 * Checks how a layer links the ends of its strokes into joints, and what it refuses, frees and
 * computes from its strokes. Small cases run in a fixture that owns one drawing with one layer;
 * they add strokes and then walk a joint's ring of ends by right turns to compare it with a ring
 * written out by hand. Larger cases build two layers from the same polylines, change one stroke by
 * stroke and the other in a single call, and compare text descriptions of their joints and rings.
 * A stroke that went into a layer stays with it until it is erased; after that the test holds it
 * again and has to delete it or put it back.
 */
#include "../support/DrawingInvariants.h"
#include "../support/DrawingTestSupport.h"

#include "graphics/drawing/GR_Joint.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace DrawingTestSupport;

namespace {

class LayerTest : public ::testing::Test
{
protected:
    GR_VectorStroke* Add(std::initializer_list<GR_Point2d> points)
    {
        return AddStroke(*m_layer, MakeStrokeData(MakePolylinePath(points)));
    }

    // The ends of the ring of the joint at the point, from its representative by right turns.
    std::vector<GR_StrokeAccess> Ring(const GR_Point2d& point) const
    {
        // A point without a joint gives an empty ring, so a comparison with an expected ring fails
        // cleanly instead of dereferencing null.
        std::vector<GR_StrokeAccess> ring;
        const GR_Joint* joint = m_layer->FindJoint(point);
        if (!joint || joint->IsEmpty())
            return ring;
        GR_StrokeAccess end = joint->GetRepresentative();
        // The walk stops when a right turn leads back to the representative. The limit of 64 ends
        // keeps a wrongly linked ring that never returns there from looping forever; such a ring
        // comes out too long and fails its comparison.
        do {
            ring.push_back(end);
            end = end.GetRightTurn();
        } while (end != joint->GetRepresentative() && ring.size() < 64);
        return ring;
    }

    GR_VectorDrawingObj m_drawing;
    // Initialised from m_drawing, so it has to stay declared after it: members are initialised in
    // order of declaration.
    GR_Layer* m_layer = AddLayerOnTop(m_drawing);
};

using End = GR_StrokeAccess;

TEST_F(LayerTest, RingRunsCounterClockwiseFromTheSmallestAngle)
{
    GR_VectorStroke* east = Add({{0, 0}, {10, 0}});
    GR_VectorStroke* west = Add({{0, 0}, {-10, 0}});
    GR_VectorStroke* north = Add({{0, 0}, {0, 10}});

    // The ends leave at angles 0, pi/2 and pi, while the strokes were added as east, west, north,
    // so plain insertion order would give another ring.
    const std::vector<End> expected{End(east, 0), End(north, 0), End(west, 0)};
    EXPECT_EQ(Ring({0, 0}), expected);
    // Left turns run the ring the other way: from the smallest angle the step wraps round to the
    // largest, which is west.
    EXPECT_EQ(End(east, 0).GetLeftTurn(), End(west, 0));
    EXPECT_EQ(End(north, 0).GetJointDegree(), 3);
    EXPECT_TRUE(LayerInvariantsHold(*m_layer));
}

TEST_F(LayerTest, RingOrderDoesNotDependOnInsertionOrder)
{
    // Every insertion order of four ends around one joint gives the same ring and representative.
    const std::vector<GR_Point2d> tips{{10, 0}, {0, 10}, {-10, 0}, {0, -10}};
    // Has to start sorted: std::next_permutation returns false once it wraps round to the sorted
    // order, so only from there does the loop see all 24 orders.
    std::vector<int> order{0, 1, 2, 3};
    do {
        GR_VectorDrawingObj drawing;
        GR_Layer* layer = AddLayerOnTop(drawing);
        // Filled by tip and not by order of insertion, so strokes[3] is the southern stroke in
        // each pass and the expectations below can stay fixed.
        std::vector<GR_VectorStroke*> strokes(4);
        for (int i : order)
            strokes[static_cast<std::size_t>(i)] =
                AddStroke(*layer, MakeStrokeData(MakePolylinePath({{0, 0}, tips[static_cast<std::size_t>(i)]})));
        const GR_Joint* joint = layer->FindJoint({0, 0});
        ASSERT_NE(joint, nullptr);
        // South (-pi/2) is the smallest signed angle, then east, north, west.
        EXPECT_EQ(joint->GetRepresentative(), End(strokes[3], 0));
        EXPECT_EQ(End(strokes[3], 0).GetRightTurn(), End(strokes[0], 0));
        EXPECT_EQ(End(strokes[0], 0).GetRightTurn(), End(strokes[1], 0));
        EXPECT_EQ(End(strokes[1], 0).GetRightTurn(), End(strokes[2], 0));
        EXPECT_EQ(End(strokes[2], 0).GetRightTurn(), End(strokes[3], 0));
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(LayerTest, EndsLeavingInOneDirectionAreOrderedByKindThenCreation)
{
    // Two first ends and two last ends, all leaving (0, 0) eastwards.
    GR_VectorStroke* firstA = Add({{0, 0}, {10, 0}});
    // Only the way an end leaves the joint counts here: this first piece is 5 long and turns off
    // later, yet it ties with the straight stroke of length 10.
    GR_VectorStroke* firstB = Add({{0, 0}, {5, 0}, {5, 5}});
    GR_VectorStroke* lastA = Add({{20, 0}, {0, 0}});
    // Drawn towards the joint, the last piece runs from (5, 0) to (0, 0). Seen from the joint its
    // last end therefore leaves eastwards, like the first ends above.
    GR_VectorStroke* lastB = Add({{5, -5}, {5, 0}, {0, 0}});

    // First ends before last ends; first ends by ascending creation, last ends by descending creation.
    const std::vector<End> expected{End(firstA, 0), End(firstB, 0), End(lastB, 1), End(lastA, 1)};
    EXPECT_EQ(Ring({0, 0}), expected);
}

TEST_F(LayerTest, TieBreakFollowsCreationNotHeapAddress)
{
    // The first stroke is built at the higher address of a buffer, the second at the lower one, so an order by
    // address would reverse the ring.
    struct Slot
    {
        // Raw storage with the stroke's alignment lets the test choose the addresses: array
        // elements lie at ascending addresses, so storage[1] is above storage[0].
        alignas(GR_VectorStroke) unsigned char bytes[sizeof(GR_VectorStroke)];
    };
    Slot storage[2];
    const GR_StrokeData data = MakeStrokeData(MakePolylinePath({{0, 0}, {10, 0}}));
    const GR_StrokeData longer = MakeStrokeData(MakePolylinePath({{0, 0}, {10, 0}, {10, 10}}));
    auto* made1 = new (storage[1].bytes) GR_VectorStroke(data, m_layer);
    auto* made2 = new (storage[0].bytes) GR_VectorStroke(longer, m_layer);
    ASSERT_LT(static_cast<void*>(made2), static_cast<void*>(made1));
    // The stroke created second goes in first, so order of insertion would also give the wrong
    // ring; only order of creation puts made1 in front.
    ASSERT_TRUE(m_layer->Insert(made2));
    ASSERT_TRUE(m_layer->Insert(made1));

    EXPECT_EQ(m_layer->FindJoint({0, 0})->GetRepresentative(), End(made1, 0));
    EXPECT_EQ(End(made1, 0).GetRightTurn(), End(made2, 0));

    // Strokes built by placement new must not be deleted. They leave the layer first, so that it
    // holds no pointers into the buffer, and then their destructors are called by hand.
    EXPECT_TRUE(m_layer->Erase(made1));
    EXPECT_TRUE(m_layer->Erase(made2));
    made1->~GR_VectorStroke();
    made2->~GR_VectorStroke();
}

TEST_F(LayerTest, RemovingTheRepresentativeHandsItToTheSmallerNeighbour)
{
    GR_VectorStroke* east = Add({{0, 0}, {10, 0}});
    GR_VectorStroke* north = Add({{0, 0}, {0, 10}});
    GR_VectorStroke* west = Add({{0, 0}, {-10, 0}});

    // East at angle 0 represents the joint. Once it is gone, north at pi/2 is the smallest angle
    // left, ahead of west at pi.
    ASSERT_TRUE(m_layer->Erase(east));
    EXPECT_EQ(m_layer->FindJoint({0, 0})->GetRepresentative(), End(north, 0));
    EXPECT_EQ(Ring({0, 0}), (std::vector<End>{End(north, 0), End(west, 0)}));
    // Erasing unlinks the stroke but does not free it: its ends can still be asked and have no
    // neighbours, and the delete is up to the test.
    EXPECT_TRUE(End(east, 0).GetRightTurn().IsNull());
    delete east;

    ASSERT_TRUE(m_layer->Erase(north));
    ASSERT_TRUE(m_layer->Erase(west));
    // A joint goes with its last end, so the shared joint and those at the far tips have all
    // disappeared by now.
    EXPECT_EQ(m_layer->FindJoint({0, 0}), nullptr);
    EXPECT_TRUE(m_layer->GetJoints().empty());
    delete north;
    delete west;
}

TEST_F(LayerTest, DegenerateStrokesAreRefused)
{
    // The third path shows why the test for degeneracy has to look at snapped points: 3.0001 is
    // 3072.1 steps of 1/1024, which snaps to 3072 steps, exactly 3.
    const std::vector<GR_BezierPath2d> paths{
        MakePolylinePath({{3, 3}}),
        MakePolylinePath({{3, 3}, {3, 3}}),
        MakePolylinePath({{3, 3}, {3.0001, 3}}), // one point once on the grid
        GR_BezierPath2d(),
    };
    for (const GR_BezierPath2d& path : paths) {
        GR_StrokeData data = MakeStrokeData(path);
        EXPECT_FALSE(m_layer->Insert(data));
    }
    EXPECT_EQ(m_layer->GetStrokeCount(), 0);
    // A refusal must leave no trace in the drawing either: no path of a refused stroke may stay in
    // the shared store.
    EXPECT_TRUE(m_drawing.GetPathStore().empty());
}

TEST_F(LayerTest, PathsWithCoordinatesThatAreNotFiniteAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The bad point is the middle one of three, so both ends are finite and a check of the end
    // points alone would let the path through. The values cover a bad x, a bad y and both at once.
    for (const GR_Point2d bad : {GR_Point2d(nan, 0), GR_Point2d(0, inf), GR_Point2d(-inf, nan)}) {
        GR_StrokeData data = MakeStrokeData(MakePolylinePath({{0, 0}, bad, {5, 5}}));
        EXPECT_FALSE(m_layer->Insert(data));
    }
    EXPECT_TRUE(m_drawing.GetPathStore().empty());
    EXPECT_TRUE(LayerInvariantsHold(*m_layer));
}

// Two x coordinates for the starts of two strokes, and whether snapping brings them together. In
// steps of 1/1024, 0.6 and 1.1 both go to 1, while 0.25 goes to 0 and 0.75 to 1. The last pair is
// 1024 and 1024.5, where the half step must not fall back to 1024.
struct SnapCase
{
    double x1;
    double x2;
    bool oneJoint;
};

// GoogleTest finds this by argument lookup and uses it to name the parameter in messages. Values
// are printed in grid steps, since the raw fractions would be hard to read.
void PrintTo(const SnapCase& c, std::ostream* out)
{
    *out << c.x1 * 1024 << "/1024 and " << c.x2 * 1024 << "/1024";
}

class JointSnapTest : public ::testing::TestWithParam<SnapCase>
{
};

TEST_P(JointSnapTest, EndsMeetWhenTheyLandOnOneGridPoint)
{
    const SnapCase c = GetParam();
    GR_VectorDrawingObj drawing;
    GR_Layer* layer = AddLayerOnTop(drawing);
    ASSERT_NE(AddStroke(*layer, MakeStrokeData(MakePolylinePath({{c.x1, 0}, {c.x1, 10}}))), nullptr);
    // The far ends lie at y = 10 and y = -10 and can never meet, so the number of joints depends
    // on the starts alone.
    ASSERT_NE(AddStroke(*layer, MakeStrokeData(MakePolylinePath({{c.x2, 0}, {c.x2 + 10, -10}}))), nullptr);
    // Two strokes have four ends: a shared start leaves three joints, separate starts leave four.
    EXPECT_EQ(layer->GetJoints().size(), c.oneJoint ? 3u : 4u);
    EXPECT_TRUE(LayerInvariantsHold(*layer));
}

// Each pair lies 1/2048 apart before snapping.
INSTANTIATE_TEST_SUITE_P(HalfStepApart, JointSnapTest,
                         ::testing::Values(SnapCase{0.6 / 1024, 1.1 / 1024, true},
                                           SnapCase{0.25 / 1024, 0.75 / 1024, false},
                                           SnapCase{1.0, 1.0 + 1.0 / 2048, false}));

TEST_F(LayerTest, ClosedStrokeMakesOneJointHoldingBothEnds)
{
    GR_VectorStroke* loop = Add({{0, 0}, {10, 0}, {10, 10}, {0, 0}});
    ASSERT_NE(loop, nullptr);
    ASSERT_EQ(m_layer->GetJoints().size(), 1u);
    // The degree counts ends and not strokes, so a single closed stroke gives 2. Its corners at
    // (10, 0) and (10, 10) are inner points of the path and make no joints.
    EXPECT_EQ(End(loop, 0).GetJointDegree(), 2);
    EXPECT_TRUE(m_layer->FindJoint({0, 0})->Holds(End(loop, 1)));
    EXPECT_TRUE(LayerInvariantsHold(*m_layer));

    ASSERT_TRUE(m_layer->Erase(loop));
    EXPECT_TRUE(m_layer->GetJoints().empty());
    delete loop;
}

// Any colour object on a side counts, the no-colour one too: only a layer without any may skip colour work.
TEST_F(LayerTest, SideColorIsFoundOnEitherSideOfAnyStroke)
{
    EXPECT_FALSE(m_layer->HasSideColor());
    Add({{0, 0}, {10, 0}});
    EXPECT_FALSE(m_layer->HasSideColor());
    for (const auto side : {GR_VectorStroke::Side0, GR_VectorStroke::Side1}) {
        for (const int64_t id : {5, -1}) {
            // The ids 5 and -1 place the strokes at y = 80 and y = 20, away from the uncoloured
            // one at y = 0.
            GR_VectorStroke* stroke = Add({{0, 10.0 * (id + 3)}, {10, 10.0 * (id + 3)}});
            stroke->SetColor(side, MakeColor(id));
            EXPECT_TRUE(m_layer->HasSideColor()) << "side " << side << ", colour " << id;
            // Taking the colour off again is needed for the next pass: a colour left behind would
            // make its check succeed whatever side or id it tries.
            stroke->SetColor(side, {});
            EXPECT_FALSE(m_layer->HasSideColor());
        }
    }
}

TEST_F(LayerTest, ErasingAStrokeOfAnotherLayerIsRefused)
{
    GR_VectorStroke* mine = Add({{0, 0}, {10, 0}});
    GR_Layer* other = AddLayerOnTop(m_drawing);
    // Same end points as a stroke of this layer, so only ring membership tells them apart.
    GR_VectorStroke* theirs = AddStroke(*other, MakeStrokeData(MakePolylinePath({{0, 0}, {10, 0}})));
    // Built for this layer but never inserted. Naming the right layer is not enough for an erase;
    // the stroke's ends have to be linked into its joints.
    GR_VectorStroke loose(MakeStrokeData(MakePolylinePath({{0, 0}, {10, 0}})), m_layer);

    EXPECT_FALSE(m_layer->Erase(theirs));
    EXPECT_FALSE(m_layer->Erase(&loose));
    EXPECT_FALSE(m_layer->Erase(nullptr));

    EXPECT_EQ(m_layer->GetStrokeCount(), 1);
    EXPECT_EQ(other->GetStrokeCount(), 1);
    // The ring still holds just the layer's own end, so the refused calls changed no links on
    // their way out.
    EXPECT_EQ(Ring({0, 0}), std::vector<End>{End(mine, 0)});
    EXPECT_TRUE(DrawingInvariantsHold(m_drawing));
}

TEST_F(LayerTest, InsertingAStrokeTwiceIsRefused)
{
    GR_VectorStroke* stroke = Add({{0, 0}, {10, 0}});
    EXPECT_FALSE(m_layer->Insert(stroke));
    EXPECT_EQ(m_layer->GetStrokeCount(), 1);
    EXPECT_TRUE(LayerInvariantsHold(*m_layer));
}

TEST_F(LayerTest, FindStrokeMatchesByPathContent)
{
    GR_VectorStroke* stroke = Add({{0, 0}, {10, 0}, {10, 10}});
    // Starts at the same point as the stroke looked for, so the start point alone cannot decide
    // the match.
    Add({{0, 0}, {0, 10}});
    GR_VectorDrawingObj elsewhere;
    GR_Layer* otherLayer = AddLayerOnTop(elsewhere);
    // Made for a layer of another drawing, so it does not have the stored path object of the
    // stroke it should find: a match by the address of the path would fail.
    GR_VectorStroke probe(MakeStrokeData(MakePolylinePath({{0, 0}, {10, 0}, {10, 10}})), otherLayer);
    // Differs from the stored stroke in one coordinate of the last point, 11 for 10.
    GR_VectorStroke miss(MakeStrokeData(MakePolylinePath({{0, 0}, {10, 0}, {10, 11}})), otherLayer);

    EXPECT_EQ(m_layer->FindStroke(&probe), stroke);
    EXPECT_EQ(m_layer->FindStroke(&miss), nullptr);
    EXPECT_EQ(m_layer->FindStroke(nullptr), nullptr);
}

// How a layer links its strokes, each stroke named by its place in the list: per joint in the order of the set, its
// position (the sign of a zero included) and its ring from the representative by right turns.
std::vector<std::string> LinkingOf(const GR_Layer& layer)
{
    // Addresses differ between two layers holding equal strokes, whereas places in the list agree,
    // so places make the descriptions comparable. The size before each insertion numbers the
    // strokes 0, 1, 2 and so on.
    std::map<const GR_VectorStroke*, std::size_t> places;
    for (const GR_VectorStroke* stroke : layer.GetStrokes())
        places.emplace(stroke, places.size());
    const auto name = [&places](const GR_StrokeAccess& end) {
        // at() throws for a stroke that is not in the layer's list, so a ring still leading to an
        // erased stroke fails the test instead of getting a made-up name.
        return std::to_string(places.at(end.GetStroke())) +
               (end.GetExtremity() == GR_StrokeAccess::FirstEnd ? "a" : "b");
    };
    std::vector<std::string> joints;
    for (const auto& [position, joint] : layer.GetJoints()) {
        std::ostringstream text;
        // The sign is written apart from the size because 0 and -0 compare equal as numbers; here
        // they read "0" and "-0", and a joint that kept the other zero shows up as a difference.
        text << (std::signbit(position.x) ? "-" : "") << std::abs(position.x) << ' '
             << (std::signbit(position.y) ? "-" : "") << std::abs(position.y) << ':';
        // A turn that leads nowhere shows as such rather than ending the ring.
        GR_StrokeAccess end = joint.GetRepresentative();
        // At most 64 ends are written, so a ring that never comes back to its representative still
        // gives a finite text.
        for (std::size_t steps = 0; steps < 64 && !end.IsNull(); ++steps) {
            text << ' ' << name(end);
            end = end.GetRightTurn();
            if (end == joint.GetRepresentative())
                break;
        }
        if (end.IsNull())
            text << " none";
        // A triangle closed at the origin, alone in its layer, reads "0 0: 0a 0b": its first end
        // leaves at angle 0 and its last end at pi/4.
        joints.push_back(text.str());
    }
    return joints;
}

// Polylines whose ends meet in many ways: points of a small grid around the origin, joints of many ends, closed
// strokes and strokes that leave a joint the same way; some come out degenerate. They cross each other: only the
// linking of the ends is compared, not planarity.
std::vector<std::vector<GR_Point2d>> WebOfPolylines(int count)
{
    std::vector<std::vector<GR_Point2d>> polylines;
    // A fixed start value makes repeated calls give the same web, so a failing case can be run
    // again. The unsigned arithmetic wraps round by definition.
    uint32_t state = 12345;
    const auto next = [&state](int range) {
        state = state * 1103515245u + 12345u;
        // Takes the upper half of the state, because the low bits of such a generator repeat after
        // very few steps.
        return static_cast<int>((state >> 16) % static_cast<uint32_t>(range));
    };
    // Seven values each way, x from -7.5 to 7.5 and y from -3.75 to 3.75, give only 49 points, so
    // a few hundred strokes are bound to share joints.
    const auto point = [&next] { return GR_Point2d((next(7) - 3) * 2.5, (next(7) - 3) * 1.25); };
    for (int i = 0; i < count; ++i) {
        const GR_Point2d from = point();
        // About one polyline in eight is closed on purpose; two separate draws may also happen to
        // give the same point.
        const GR_Point2d to = next(8) == 0 ? from : point();
        // The middle point is at most 2 away from the start in x and in y. Few directions are
        // possible, so ends often leave a joint the same way, and an offset of (0, 0) on a closed
        // polyline gives a degenerate one.
        polylines.push_back({from, GR_Point2d(from.x + next(5) - 2, from.y + next(5) - 2), to});
    }
    return polylines;
}

TEST(LayerInsertMany, GivesTheListJointsAndRingsOfInsertsOneByOne)
{
    const double negativeZero = -0.0;
    // Each case aims at something a bulk insert could order differently from single ones: ties in
    // direction, both ends at one joint, equal zeros of unlike sign, the sorting of positions, and
    // strokes that must be left out.
    const std::vector<std::pair<const char*, std::vector<std::vector<GR_Point2d>>>> cases = {
        {"a star with ends leaving one way",
         {{{0, 0}, {10, 0}},
          {{0, 0}, {0, 10}},
          {{20, 0}, {0, 0}},
          {{0, 0}, {5, 0}, {5, 5}},
          {{0, 0}, {-10, 0}},
          {{5, -5}, {5, 0}, {0, 0}},
          {{0, -10}, {0, 0}}}},
        {"a closed stroke and strokes at its joint",
         {{{0, 0}, {10, 0}, {10, 10}, {0, 0}}, {{0, 0}, {-5, -5}}, {{-5, 5}, {0, 0}}}},
        {"zeros of either sign, the negative one first",
         {{{negativeZero, 3}, {4, 4}},
          {{0, 3}, {-4, 4}},
          {{3, negativeZero}, {negativeZero, negativeZero}},
          {{0, 0}, {3, 0}, {2, -2}}}},
        {"coordinates of both signs and many sizes",
         {{{-1.0e6, -2.5}, {-2.5, 1.0e6}},
          {{-2.5, 1.0e6}, {1.0 / 1024, -1.0 / 1024}},
          {{1.0 / 1024, -1.0 / 1024}, {-1.0 / 1024, 1.0 / 1024}},
          {{-1.0 / 1024, 1.0 / 1024}, {2.5, -1.0e6}},
          {{2.5, -1.0e6}, {1.0e6, 2.5}},
          {{1.0e6, 2.5}, {-1.0e6, -2.5}}}},
        {"degenerate strokes among them", {{{1, 1}, {1, 1}}, {{1, 1}, {2, 2}}, {{7, 7}}, {{2, 2}, {3, 1}}}},
        {"a web of many ends", WebOfPolylines(400)},
    };
    for (const auto& [name, polylines] : cases) {
        for (const bool holdsAStroke : {false, true}) {
            SCOPED_TRACE(std::string(name) + (holdsAStroke ? ", into a layer holding a stroke" : ""));
            GR_VectorDrawingObj drawing;
            GR_Layer* oneByOne = AddLayerOnTop(drawing);
            GR_Layer* many = AddLayerOnTop(drawing);
            std::vector<std::unique_ptr<GR_VectorStroke>> strokes;
            for (GR_Layer* layer : {oneByOne, many}) {
                if (holdsAStroke) {
                    // Its ends touch joints of the cases: (0, 3) occurs in the one about zeros and
                    // (2.5, -1.25) is a point of the web. The bulk insert then has to link into
                    // joints that exist already, not just build new ones.
                    ASSERT_NE(AddStroke(*layer, MakeStrokeData(MakePolylinePath({{0, 3}, {2.5, -1.25}}))), nullptr);
                }
            }
            std::size_t refusedOneByOne = 0;
            for (const std::vector<GR_Point2d>& points : polylines) {
                GR_BezierPath2d path;
                for (const GR_Point2d& point : points)
                    path.Append(point, true);
                const GR_StrokeData data = MakeStrokeData(path);
                // The pointer owns the stroke until the layer accepts it. Without the release an
                // accepted stroke would be destroyed while still linked; a refused one is meant to
                // be destroyed here.
                auto stroke = std::make_unique<GR_VectorStroke>(data, oneByOne);
                if (oneByOne->Insert(stroke.get()))
                    stroke.release();
                else
                    ++refusedOneByOne;
                strokes.push_back(std::make_unique<GR_VectorStroke>(data, many));
            }
            // Collected before the list is moved into the layer, since afterwards the test can no
            // longer reach the strokes through it.
            std::vector<const GR_VectorStroke*> degenerate;
            for (const auto& stroke : strokes) {
                if (stroke->IsDegenerate())
                    degenerate.push_back(stroke.get());
            }

            // Refused strokes come back to the caller in the order they were given. In the case
            // with degenerate strokes these are two of four: the one from (1, 1) to itself and the
            // single point (7, 7).
            const std::vector<std::unique_ptr<GR_VectorStroke>> refused = many->Insert(std::move(strokes));
            ASSERT_EQ(refused.size(), refusedOneByOne);
            for (std::size_t i = 0; i < refused.size(); ++i)
                EXPECT_EQ(refused[i].get(), degenerate[i]);
            EXPECT_EQ(many->GetStrokeCount(), oneByOne->GetStrokeCount());
            EXPECT_EQ(LinkingOf(*many), LinkingOf(*oneByOne));
        }
    }
}

// Which strokes of a layer a case erases, by place in the list.
struct EraseCase
{
    const char* name;
    // A plain function pointer, so the lambdas of the table must not capture anything; what they
    // need is passed in as place and count.
    bool (*erased)(std::size_t place, std::size_t count);
};

TEST(LayerEraseEach, LeavesTheLayerAsErasingOneByOneDoes)
{
    const std::vector<EraseCase> cases = {
        {"every stroke (the layer emptied)", [](std::size_t, std::size_t) { return true; }},
        {"every stroke but the last", [](std::size_t place, std::size_t count) { return place + 1 < count; }},
        {"every third stroke", [](std::size_t place, std::size_t) { return place % 3 == 0; }},
        {"none", [](std::size_t, std::size_t) { return false; }},
    };
    for (const EraseCase& erase : cases) {
        // Each choice runs with and without a topology beforehand, as erasing has to deal with
        // contours and components only when they have been built.
        for (const bool topologyBuilt : {false, true}) {
            SCOPED_TRACE(std::string(erase.name) + (topologyBuilt ? ", topology built before" : ""));
            GR_VectorDrawingObj drawing;
            GR_Layer* oneByOne = AddLayerOnTop(drawing);
            GR_Layer* batch = AddLayerOnTop(drawing);
            for (const std::vector<GR_Point2d>& points : WebOfPolylines(200)) {
                GR_BezierPath2d path;
                for (const GR_Point2d& point : points)
                    path.Append(point, true);
                for (GR_Layer* layer : {oneByOne, batch})
                    AddStroke(*layer, MakeStrokeData(path));
            }
            std::vector<GR_VectorStroke*> erasedOneByOne;
            std::vector<GR_VectorStroke*> erasedInBatch;
            const std::vector<GR_VectorStroke*> strokesOneByOne = oneByOne->GetStrokeSnapshot();
            const std::vector<GR_VectorStroke*> strokesInBatch = batch->GetStrokeSnapshot();
            ASSERT_EQ(strokesOneByOne.size(), strokesInBatch.size());
            for (std::size_t i = 0; i < strokesOneByOne.size(); ++i) {
                // Strokes at equal places are equal in both layers, so one decision picks a
                // matching pair: "every third stroke" takes places 0, 3, 6 and so on from each.
                if (erase.erased(i, strokesOneByOne.size())) {
                    erasedOneByOne.push_back(strokesOneByOne[i]);
                    erasedInBatch.push_back(strokesInBatch[i]);
                }
            }
            if (topologyBuilt) {
                oneByOne->UpdateTopology();
                batch->UpdateTopology();
            }

            for (GR_VectorStroke* stroke : erasedOneByOne)
                ASSERT_TRUE(oneByOne->Erase(stroke));
            batch->EraseEach(erasedInBatch);

            EXPECT_EQ(batch->GetStrokeCount(), oneByOne->GetStrokeCount());
            EXPECT_EQ(LinkingOf(*batch), LinkingOf(*oneByOne));
            // Read before the contours and components are asked for, since asking can build the
            // topology and hide what state the erases left behind.
            EXPECT_EQ(batch->IsTopologyBuilt(), oneByOne->IsTopologyBuilt());
            EXPECT_EQ(batch->GetContours().size(), oneByOne->GetContours().size());
            EXPECT_EQ(batch->GetComponents().size(), oneByOne->GetComponents().size());
            for (GR_VectorStroke* stroke : erasedInBatch) {
                EXPECT_FALSE(stroke->IsLinked());
                for (const auto extremity : {GR_StrokeAccess::FirstEnd, GR_StrokeAccess::LastEnd})
                    EXPECT_TRUE(GR_StrokeAccess(stroke, extremity).GetRightTurn().IsNull());
            }
            // Erased strokes are free to go into a layer again.
            if (!erasedInBatch.empty()) {
                // Linking works only if the batch erase cleared the stroke's old links completely,
                // as a stroke that still counts as inserted is refused.
                EXPECT_TRUE(batch->Insert(erasedInBatch.front()));
                // The layer has this stroke again, so it must leave the list of strokes to delete;
                // the loop below would otherwise free it under the layer.
                erasedInBatch.erase(erasedInBatch.begin());
            }
            for (GR_VectorStroke* stroke : erasedOneByOne)
                delete stroke;
            for (GR_VectorStroke* stroke : erasedInBatch)
                delete stroke;
        }
    }
}

TEST_F(LayerTest, FreeStrokesLeavesNoJointBehind)
{
    Add({{0, 0}, {10, 0}});
    Add({{0, 0}, {0, 10}});
    // Unlike Erase, this also destroys the strokes, so there is nothing to delete afterwards and
    // the pointers returned by Add must not be used again.
    m_layer->FreeStrokes();
    EXPECT_EQ(m_layer->GetStrokeCount(), 0);
    EXPECT_TRUE(m_layer->GetJoints().empty());
    EXPECT_TRUE(m_drawing.GetPathStore().empty());
}

GR_StrokeData LineData(std::initializer_list<GR_Point2d> points, GR_LineStyle::LineType type, int colour,
                       float thickness)
{
    GR_StrokeData data = MakeStrokeData(MakePolylinePath(points));
    data.m_lineStyle = GR_LineStyle(type, CM_ColorId_t(colour), thickness);
    return data;
}

TEST_F(LayerTest, LineStyleBoxGrowsThickLinesByTheirWholeThickness)
{
    // The line from (0, 0) to (10, 0) is 2 thick and grows by 2 on each side, not by half of it,
    // giving (-2, -2) to (12, 2).
    AddStroke(*m_layer, LineData({{0, 0}, {10, 0}}, GR_LineStyle::ThickLine, 3, 2.0f));
    // A boundary line adds nothing to the box, otherwise the maximum would reach at least (60,
    // 60).
    AddStroke(*m_layer, LineData({{50, 50}, {60, 60}}, GR_LineStyle::BoundaryLine, 3, 1.0f));
    const GR_Box2d box = m_layer->GetLineStyleBox();
    EXPECT_EQ(box.GetMin(), GR_Point2d(-2, -2));
    EXPECT_EQ(box.GetMax(), GR_Point2d(12, 2));
}

TEST_F(LayerTest, LineStyleColorIsTheOneColourOfAllVisibleLines)
{
    // The value -1 stands for "no single colour": it is the answer for an empty layer, for
    // boundary lines alone, and later for visible lines of colours 5 and 6 together.
    EXPECT_EQ(m_layer->GetLineStyleColor(), CM_ColorId_t(-1));
    AddStroke(*m_layer, LineData({{0, 0}, {10, 0}}, GR_LineStyle::BoundaryLine, 9, 1.0f));
    EXPECT_EQ(m_layer->GetLineStyleColor(), CM_ColorId_t(-1));
    AddStroke(*m_layer, LineData({{0, 0}, {0, 10}}, GR_LineStyle::HairLine, 5, 0.0f));
    AddStroke(*m_layer, LineData({{0, 0}, {-10, 0}}, GR_LineStyle::ThickLine, 5, 3.0f));
    EXPECT_EQ(m_layer->GetLineStyleColor(), CM_ColorId_t(5));
    AddStroke(*m_layer, LineData({{0, 0}, {0, -10}}, GR_LineStyle::ThickLine, 6, 3.0f));
    EXPECT_EQ(m_layer->GetLineStyleColor(), CM_ColorId_t(-1));
}

TEST_F(LayerTest, StrokeTangentsPointAwayFromTheirJoints)
{
    GR_VectorStroke* stroke = Add({{0, 0}, {10, 0}, {10, 20}});
    // Tangents keep the length of their piece and are not unit vectors. The end tangent points
    // back into the stroke: (10, 0) minus (10, 20) is (0, -20).
    EXPECT_EQ(stroke->GetStartTangent(), GR_Vector2d(10, 0));
    EXPECT_EQ(stroke->GetEndTangent(), GR_Vector2d(0, -20));
    EXPECT_TRUE(stroke->HasFlag(GR_VectorStroke::NewMark));
}

// A polyline's tangents come from its first and last pieces of some length.
TEST_F(LayerTest, PolylineTangentsSkipPiecesWithoutLength)
{
    struct Case
    {
        const char* name;
        std::vector<GR_Point2d> points;
        GR_Vector2d start;
        GR_Vector2d end;
    };
    // Expected ends are the previous distinct point minus the last one. For the second case that
    // is (3, 4) - (5, 5) = (-2, -1), for the last one (10, 20) - (-5, 20) = (15, 0).
    const std::vector<Case> cases = {
        {"one line", {{0, 0}, {3, 4}}, {3, 4}, {-3, -4}},
        {"no length at the start", {{0, 0}, {0, 0}, {3, 4}, {5, 5}}, {3, 4}, {-2, -1}},
        {"no length at either end", {{1, 1}, {1, 1}, {1, 1}, {4, 5}, {4, 5}}, {3, 4}, {-3, -4}},
        {"two turns", {{0, 0}, {10, 0}, {10, 20}, {-5, 20}}, {10, 0}, {15, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GR_BezierPath2d polyline;
        for (const GR_Point2d& point : c.points)
            polyline.Append(point, true);
        GR_VectorStroke* stroke = AddStroke(*m_layer, MakeStrokeData(polyline));
        ASSERT_NE(stroke, nullptr);
        // Makes sure the path is stored as straight pieces throughout, so that the tangents
        // checked below are those of a polyline.
        ASSERT_EQ(stroke->GetPath().GetUniformDegree(), 1);
        EXPECT_EQ(stroke->GetStartTangent(), c.start);
        EXPECT_EQ(stroke->GetEndTangent(), c.end);
    }
}

// A copy sharing its source's stored path takes the source's tangents; one whose drawing stores the path anew works
// them out. Both must be the tangents of the path, also where its last piece has no length.
TEST_F(LayerTest, CopiesHaveTheTangentsOfTheirPath)
{
    const GR_VectorStroke* source = Add({{0, 0}, {10, 0}, {10, 20}, {10, 20}});
    ASSERT_EQ(source->GetEndTangent(), GR_Vector2d(0, -20));
    const GR_VectorStroke sameDrawing(*source);
    GR_VectorDrawingObj otherDrawing;
    GR_Layer* otherLayer = AddLayerOnTop(otherDrawing);
    // The empty path in the data is not what the copy ends up with: it has the source's path,
    // stored in the other drawing, as the tangents below show.
    const GR_VectorStroke storedAnew(MakeStrokeData(GR_BezierPath2d()), *source, otherLayer);
    for (const GR_VectorStroke* copy : {&sameDrawing, &storedAnew}) {
        EXPECT_EQ(copy->GetStartTangent(), GR_Vector2d(10, 0));
        EXPECT_EQ(copy->GetEndTangent(), GR_Vector2d(0, -20));
    }
    // Compares addresses and not contents: one copy must use the very same stored path, the other
    // must have its own, so both ways of getting the tangents are really tested.
    EXPECT_EQ(&sameDrawing.GetPath(), &source->GetPath());
    EXPECT_NE(&storedAnew.GetPath(), &source->GetPath());
}

} // namespace
