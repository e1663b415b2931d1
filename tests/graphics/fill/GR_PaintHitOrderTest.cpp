// The order of the hits of a shot path, which keys the fill's set of hits, must be a strict weak order on every
// record of the path: irreflexive, asymmetric, transitive, and with "neither before the other" transitive too.
// Otherwise the set may drop or misplace a hit, and which one depends on the order the hits arrive in. The records
// here are those of real searches across a small hall of rooms with gaps: every meeting of a shot with every wall
// (touches of wall ends from either side included), the first meetings in turn, the nearest gap to each wall, and
// the hits the fill itself keeps.

#include "../support/DrawingTestSupport.h"

#include "graphics/drawing/GR_DrawingAccess.h"
#include "graphics/drawing/GR_Layer.h"
#include "graphics/drawing/GR_VectorDrawingObj.h"
#include "graphics/drawing/GR_VectorStroke.h"
#include "graphics/fill/GR_Paint.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace DrawingTestSupport;
using Intersection = GR_Segment2d::Intersection;
using StrokeHit = GR_Paint::StrokeHit;

namespace {

constexpr double kGapDistance = 4.0;

std::ostream& operator<<(std::ostream& out, const GR_Vector2d& v)
{
    return out << "(" << v.x << ", " << v.y << ")";
}

// A hit as a failure shows it: place, stroke serial, the side the order test reads, and the vectors it reads them from.
std::string Describe(const StrokeHit& hit)
{
    std::ostringstream out;
    const Intersection& r = hit.first;
    out << "{t " << r.m_first.m_t << ", serial " << hit.second.GetStroke()->GetSerial() << ", side "
        << r.GetNextNonAlignedDirection(Intersection::FirstBackward) << ", first " << r.m_first.m_backward << " "
        << r.m_first.m_forward;
    if (r.m_gapSq > 0.0)
        out << ", gap " << r.m_gapVector;
    else
        out << ", second " << r.m_second.m_backward << " " << r.m_second.m_forward;
    out << "}";
    return out.str();
}

// The first violation of a strict weak order among the hits, or success.
::testing::AssertionResult IsStrictWeakOrder(const std::vector<StrokeHit>& hits)
{
    const GR_Paint::StrokeIntersectionLess less;
    const std::size_t n = hits.size();
    // less[i][j], worked out once: the triples below read it n^3 times.
    std::vector<char> before(n * n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            before[i * n + j] = less(hits[i], hits[j]);
    const auto lt = [&](std::size_t i, std::size_t j) { return before[i * n + j] != 0; };
    const auto apart = [&](std::size_t i, std::size_t j) { return !lt(i, j) && !lt(j, i); };
    for (std::size_t a = 0; a < n; ++a) {
        if (lt(a, a))
            return ::testing::AssertionFailure() << "before itself: " << Describe(hits[a]);
        for (std::size_t b = 0; b < n; ++b) {
            if (lt(a, b) && lt(b, a))
                return ::testing::AssertionFailure()
                       << "each before the other: " << Describe(hits[a]) << " " << Describe(hits[b]);
            for (std::size_t c = 0; c < n; ++c) {
                if (lt(a, b) && lt(b, c) && !lt(a, c))
                    return ::testing::AssertionFailure() << "not transitive: " << Describe(hits[a]) << " < "
                                                         << Describe(hits[b]) << " < " << Describe(hits[c]);
                if (apart(a, b) && apart(b, c) && !apart(a, c))
                    return ::testing::AssertionFailure() << "unordered pairs not transitive: " << Describe(hits[a])
                                                         << " ~ " << Describe(hits[b]) << " ~ " << Describe(hits[c]);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The order of hits before it asked for the place along the path first.
bool OrderByTestThenSerial(const StrokeHit& a, const StrokeHit& b)
{
    if (a.first.IsLess(b.first))
        return true;
    if (b.first.IsLess(a.first))
        return false;
    return a.second.GetStroke()->GetSerial() < b.second.GetStroke()->GetSerial();
}

struct Shot
{
    const char* name;
    std::vector<GR_Point2d> points;

    GR_BezierPath2d Path() const
    {
        GR_BezierPath2d path;
        for (const GR_Point2d& point : points)
            path.Append(point, true);
        return path;
    }
};

// Shots across the hall below: along walls, through the gaps' wall ends (touched from the right and from the left of
// the shot), through corners, across bowed walls, and one around a corner as the fill shoots to islands.
const std::vector<Shot>& HallShots()
{
    static const std::vector<Shot> shots = {
        {"across the rooms", {{-10, 20}, {160, 20}}},
        {"near the top walls", {{-10, 43}, {160, 43}}},
        {"along the top walls", {{-10, 40}, {160, 40}}},
        {"along the bottom walls", {{-10, 50}, {160, 50}}},
        {"up through right gap ends", {{21.5, -10}, {21.5, 160}}},
        {"up through left gap ends", {{18.5, -10}, {18.5, 160}}},
        {"down through left gap ends", {{68.5, 160}, {68.5, -10}}},
        {"down through right gap ends", {{71.5, 160}, {71.5, -10}}},
        {"up through the gaps", {{70, -10}, {70, 160}}},
        {"up along left walls", {{50, -10}, {50, 160}}},
        {"across bowed walls", {{43, -10}, {43, 160}}},
        {"through corners", {{-10, -10}, {160, 160}}},
        {"around a corner", {{20, 20}, {20, 60}, {160, 60}}},
    };
    return shots;
}

// The same hit: the same stroke end and the same record, as far as the fill reads it.
bool IsSameHit(const StrokeHit& a, const StrokeHit& b)
{
    const Intersection& r = a.first;
    const Intersection& q = b.first;
    return a.second == b.second && r.m_first.m_t == q.m_first.m_t && r.m_second.m_t == q.m_second.m_t &&
           r.m_first.m_point == q.m_first.m_point && r.m_second.m_point == q.m_second.m_point &&
           r.m_gapSq == q.m_gapSq;
}

class PaintHitOrderTest : public ::testing::Test
{
protected:
    PaintHitOrderTest() { m_access.SetCurrentDrawing(&m_drawing); }

    // Three by three rooms, 40 wide at a pitch of 50, each of a bottom wall, a bowed right wall, a top wall in two
    // halves with a gap of 3 between them, and a left wall. The walls are made in a scrambled order, so that the
    // serials that order hits at one place do not follow the walls' places.
    void BuildHall()
    {
        std::vector<GR_BezierPath2d> walls;
        for (int i = 0; i < 9; ++i) {
            const double x0 = (i % 3) * 50.0;
            const double y0 = (i / 3) * 50.0;
            const double x1 = x0 + 40.0;
            const double y1 = y0 + 40.0;
            const double middle = x0 + 20.0;
            walls.push_back(MakePolylinePath({{x0, y0}, {x1, y0}}));
            GR_BezierPath2d bowed;
            bowed.Append({x1, y0}, true);
            bowed.Append({x1 + 6.0, y0 + 40.0 / 3.0}, false);
            bowed.Append({x1 + 6.0, y0 + 80.0 / 3.0}, false);
            bowed.Append({x1, y1}, true);
            walls.push_back(bowed);
            walls.push_back(MakePolylinePath({{x1, y1}, {middle + 1.5, y1}}));
            walls.push_back(MakePolylinePath({{middle - 1.5, y1}, {x0, y1}}));
            walls.push_back(MakePolylinePath({{x0, y1}, {x0, y0}}));
        }
        std::vector<GR_BezierPath2d> scrambled;
        for (std::size_t i = 0; i < walls.size(); ++i)
            scrambled.push_back(walls[(i * 17) % walls.size()]);
        ASSERT_NE(m_layer = AddLayerOfPaths(m_access, scrambled), nullptr);
    }

    // What the searches return along the shot: the first meetings with each wall one after another, each searched
    // from the last as a walk asks for them, each wall's nearest gap from the shot's start, and the hits the fill
    // keeps.
    std::vector<StrokeHit> SearchResultsAlong(const GR_BezierPath2d& shot)
    {
        std::vector<StrokeHit> hits;
        const GR_Bezier2d::GapTest plainTest;
        const double end = static_cast<double>(shot.GetNumBoundaries());
        for (GR_VectorStroke* wall : m_layer->GetStrokeSnapshot()) {
            Intersection from;
            for (int step = 0; step < 8; ++step) {
                Intersection next;
                next.m_first.m_t = end;
                if (!shot.GetMinIntersection(wall->GetPath(), from, next))
                    break;
                hits.emplace_back(next, GR_StrokeAccess(wall, 0));
                from = next;
            }
            Intersection gap;
            gap.m_first.m_t = end;
            if (shot.GetMinGap(wall->GetPath(), Intersection(), kGapDistance, plainTest, gap))
                hits.emplace_back(gap, GR_StrokeAccess(wall, 1));
        }
        GR_Paint paint(m_access, true, kGapDistance, 100.0);
        std::vector<StrokeHit> kept;
        paint.FindIntersections(shot, kept, true);
        hits.insert(hits.end(), kept.begin(), kept.end());
        return hits;
    }

    // Every meeting of the shot with each wall, the ends of the pieces a curve is cut into included: records no
    // search returns as they are, among them touches from either side.
    std::vector<StrokeHit> MeetingsAlong(const GR_BezierPath2d& shot)
    {
        std::vector<StrokeHit> hits;
        for (GR_VectorStroke* wall : m_layer->GetStrokeSnapshot()) {
            std::vector<Intersection> meetings;
            shot.GetIntersections(wall->GetPath(), true, meetings);
            for (const Intersection& meeting : meetings)
                hits.emplace_back(meeting, GR_StrokeAccess(wall, 0));
        }
        return hits;
    }

    GR_VectorDrawingObj m_drawing;
    GR_DrawingAccess m_access{nullptr};
    GR_Layer* m_layer = nullptr;
};

TEST_F(PaintHitOrderTest, HitsOfShotsAcrossTheHallAreInAStrictWeakOrder)
{
    BuildHall();
    for (const Shot& shot : HallShots()) {
        const GR_BezierPath2d path = shot.Path();
        const std::vector<StrokeHit> results = SearchResultsAlong(path);
        std::vector<StrokeHit> hits = MeetingsAlong(path);
        hits.insert(hits.end(), results.begin(), results.end());
        EXPECT_GT(hits.size(), 3u) << shot.name;
        EXPECT_TRUE(IsStrictWeakOrder(hits)) << shot.name;
        // On what the searches return the order is the one the order test and the serials always gave: the fills
        // stay as they were.
        const GR_Paint::StrokeIntersectionLess less;
        int differences = 0;
        for (const StrokeHit& a : results)
            for (const StrokeHit& b : results)
                differences += less(a, b) != OrderByTestThenSerial(a, b);
        EXPECT_EQ(differences, 0) << shot.name;
    }
}

// The smallest case: a hit whose stroke only touches the shot from its left, before two hits that cross it. The
// order tests never put the touch first, yet it lies before both along the shot.
TEST_F(PaintHitOrderTest, ATouchFromTheLeftStaysBeforeLaterCrossings)
{
    // Made in this order, so that the serials are later crossing < touch < earlier crossing.
    ASSERT_NE(m_layer = AddLayerOfPaths(m_access,
                                        {MakePolylinePath({{30, -5}, {30, 5}}), MakePolylinePath({{10, 5}, {10, 0}}),
                                         MakePolylinePath({{20, -5}, {20, 5}})}),
              nullptr);
    const GR_BezierPath2d shot = MakePolylinePath({{0, 0}, {40, 0}});
    std::vector<StrokeHit> hits;
    for (GR_VectorStroke* stroke : m_layer->GetStrokeSnapshot()) {
        std::vector<Intersection> meetings;
        ASSERT_EQ(shot.GetIntersections(stroke->GetPath(), true, meetings), 1);
        hits.emplace_back(meetings[0], GR_StrokeAccess(stroke, 0));
    }
    EXPECT_TRUE(IsStrictWeakOrder(hits));
    const GR_Paint::StrokeIntersectionLess less;
    for (const StrokeHit& a : hits)
        for (const StrokeHit& b : hits)
            EXPECT_EQ(less(a, b), a.first.m_first.m_t < b.first.m_first.m_t) << Describe(a) << " " << Describe(b);
}

} // namespace

namespace {

// The fill keeps a shot's hits in a sorted list where it kept them in a set ordered alike: the list must hold the same
// hits in the same order, and of hits neither before the other the one found first, as the set kept the first
// inserted. The hits are every meeting and search result along each hall shot, ties at one place among them, each
// offered a second time from the stroke's other end (a hit equivalent to it that must give way), in the order found
// and reversed.
TEST_F(PaintHitOrderTest, SortedHitsAreThoseASetOfThemKeeps)
{
    BuildHall();
    for (const Shot& shot : HallShots()) {
        const GR_BezierPath2d path = shot.Path();
        std::vector<StrokeHit> found = MeetingsAlong(path);
        const std::vector<StrokeHit> results = SearchResultsAlong(path);
        found.insert(found.end(), results.begin(), results.end());
        const std::size_t distinct = found.size();
        for (std::size_t i = 0; i < distinct; ++i)
            found.emplace_back(found[i].first, found[i].second.GetOtherEnd());
        std::vector<StrokeHit> reversed(found.rbegin(), found.rend());
        for (const std::vector<StrokeHit>* order : {&found, &reversed}) {
            const std::set<StrokeHit, GR_Paint::StrokeIntersectionLess> set(order->begin(), order->end());
            std::vector<StrokeHit> sorted = *order;
            GR_Paint::SortHits(sorted);
            ASSERT_EQ(sorted.size(), set.size()) << shot.name;
            EXPECT_LE(sorted.size(), distinct) << shot.name;
            std::size_t k = 0;
            for (const StrokeHit& kept : set) {
                EXPECT_TRUE(IsSameHit(sorted[k], kept))
                    << shot.name << " at " << k << ": " << Describe(sorted[k]) << " against " << Describe(kept);
                ++k;
            }
        }
    }
}

} // namespace
