/*
 * Pins down the conventions of the 2D vector code: angular ordering, sector membership, products,
 * grid snapping, matrix mapping, pixel rounding and the stored form. The geometric tests compare
 * small tables or hand-computed values exactly, without a tolerance. The storage tests write
 * through a CPersistentStore, compare raw bytes and read them back, including from records cut
 * short.
 */
#include "graphics/vector/GR_Vector2d.h"
#include "StoreTestSupport.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/units/UT_Point.h"
#include "graphics/vector/GR_Grid.h"
#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/VS_Matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

namespace {

struct AngleCase
{
    GR_Vector2d u;
    GR_Vector2d v;
    bool expected;
};

// Angles run over (-180, 180] degrees, so (-1, 0) counts as 180 and sorts last, while (-1, -1) at
// -135 sorts before (1, -1) at -45.
TEST(GR_Vector2dTest, SignedAngleOrderRunsFromBelowTheNegativeXAxisToIt)
{
    const GR_Vector2d::VectorLessSignedAngle less;
    // The last case has two lengths of one direction: neither is less, because only the angle
    // counts.
    const AngleCase cases[] = {
        {{0, -1}, {1, 0}, true},   {{1, 0}, {0, 1}, true},     {{0, 1}, {-1, 0}, true},   {{-1, 0}, {0, 1}, false},
        {{-1, 0}, {0, -1}, false}, {{1, -1}, {-1, -1}, false}, {{-1, -1}, {1, -1}, true}, {{1, 0}, {-1, 0}, true},
        {{-1, 0}, {1, 0}, false},  {{1, 0}, {2, 0}, false},
    };
    for (const AngleCase& c : cases)
        EXPECT_EQ(less(c.u, c.v), c.expected)
            << "(" << c.u.x << "," << c.u.y << ") < (" << c.v.x << "," << c.v.y << ")";
}

TEST(GR_Vector2dTest, SignedAngleOrderSortsAFanByAngle)
{
    // Eight directions 45 degrees apart, with no two equal, so exactly one sorted order exists
    // even though std::sort is not stable.
    std::vector<GR_Vector2d> fan = {{-1, 0}, {1, 1}, {0, -1}, {1, 0}, {-1, -1}, {0, 1}, {1, -1}, {-1, 1}};
    std::sort(fan.begin(), fan.end(), GR_Vector2d::VectorLessSignedAngle());
    const std::vector<GR_Vector2d> expected = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
    EXPECT_EQ(fan, expected);
}

TEST(GR_Vector2dTest, UnsignedAngleOrderPutsUpperHalfPlaneBeforeLower)
{
    std::vector<GR_Vector2d> fan = {{-1, 0}, {1, 1}, {0, -1}, {1, 0}, {-1, -1}, {0, 1}, {1, -1}, {-1, 1}};
    std::sort(fan.begin(), fan.end(), GR_Vector2d::VectorLessUnsignedAngle());
    // Here the angles run from 0 up to 315 degrees, so the positive x axis comes first and (-1, 0)
    // sits in the middle at 180.
    const std::vector<GR_Vector2d> expected = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    EXPECT_EQ(fan, expected);
    const GR_Vector2d::VectorLessUnsignedAngle less;
    // Vectors of equal direction must not be less than each other, as the strict weak ordering of
    // std::sort demands.
    EXPECT_FALSE(less({-1, 0}, {-2, 0}));
    EXPECT_TRUE(less({-1, 0}, {0, -1}));
}

// Asks whether b lies in the sector swept counterclockwise from a, included, to c, excluded.
struct SectorCase
{
    GR_Vector2d a;
    GR_Vector2d b;
    GR_Vector2d c;
    bool expected;
};

TEST(GR_Vector2dTest, InBetweenAngleIsTheHalfOpenCounterClockwiseSector)
{
    const GR_Vector2d::VectorInBetweenAngle inBetween;
    // In the first case b is at 180 degrees and the sector runs from 0 to 270, so it is wider than
    // a half turn and the sign of one cross product could not decide it. In the second, b at 315
    // is past the end.
    const SectorCase cases[] = {
        {{1, 0}, {-1, 0}, {0, -1}, true},                                     // three quarters of a turn
        {{1, 0}, {1, -1}, {0, -1}, false},                                    // just past the end
        {{1, 0}, {5, 0}, {1, 0}, false},                                      // c along a: empty sector
        {{1, 0}, {0, 1}, {1, 0}, false},   {{1, 0}, {1, 0}, {0, 1}, true},    // a's own direction is inside
        {{1, 0}, {0, 1}, {0, 1}, false},                                      // c's direction is outside
        {{1, 0}, {1, 1}, {0, 1}, true},    {{1, 0}, {-1, 0}, {-1, 0}, false}, // half turn, b on the end
        {{1, 0}, {2, 0}, {-1, 0}, true},                                      // half turn, b on the start
        {{1, 0}, {0, 0}, {0, 1}, false},                                      // zero b is never inside
        {{0, 0}, {1, 1}, {0, 1}, true},                                       // zero a or c: everything is
        {{1, 0}, {1, 1}, {0, 0}, true},
    };
    for (const SectorCase& c : cases)
        EXPECT_EQ(inBetween(c.a, c.b, c.c), c.expected) << "a=(" << c.a.x << "," << c.a.y << ") b=(" << c.b.x << ","
                                                        << c.b.y << ") c=(" << c.c.x << "," << c.c.y << ")";
}

TEST(GR_Vector2dTest, CrossIsPositiveCounterClockwise)
{
    EXPECT_EQ(Cross({1, 0}, {0, 1}), 1.0);
    EXPECT_EQ(Cross({0, 1}, {1, 0}), -1.0);
    // 2 * 4 + 3 * (-5) = -7.
    EXPECT_EQ(Dot({2, 3}, {4, -5}), -7.0);
    EXPECT_EQ(GR_Point2d(3, 4) - GR_Point2d(1, 1), GR_Vector2d(2, 3));
    EXPECT_EQ(GR_Point2d(1, 1) + GR_Vector2d(2, 3), GR_Point2d(3, 4));
    EXPECT_EQ(GR_Vector2d(2, 3).GetPoint(), GR_Point2d(2, 3));
}

TEST(GR_Vector2dTest, GridSnapRoundsHalfUpToTheNearestStep)
{
    const double step = GR_Grid::Step;
    EXPECT_EQ(GR_Grid::Snap(0.5 * step), step);
    // Halves go towards positive infinity, not away from zero, so minus half a step becomes 0
    // rather than minus one step.
    EXPECT_EQ(GR_Grid::Snap(-0.5 * step), 0.0);
    EXPECT_EQ(GR_Grid::Snap(0.49 * step), 0.0);
    // A third is 341.33 steps of 1/1024, which rounds to 341.
    EXPECT_EQ(GR_Grid::Snap(1.0 / 3.0), 341.0 / 1024.0);
    EXPECT_EQ(GR_Grid::Snap(0.75 * GR_Grid::FineStep, GR_Grid::FineStep), GR_Grid::FineStep);
}

TEST(GR_Vector2dTest, RenderingMatrixMapsAPointThroughSinglePrecision)
{
    VS_Matrix m;
    m.Scale(2.0f, 3.0f, 1.0f);
    m.Translate(VS_Vector(1.0f, -1.0f, 0.0f));
    // The point is scaled first and then moved: 1.5 * 2 + 1 = 4 and 2 * 3 - 1 = 5. The other order
    // would give (5, 3).
    EXPECT_EQ(m * GR_Vector2d(1.5, 2.0), GR_Vector2d(4.0, 5.0));
    // 0.1 travels as a float: the result is the widened single-precision value.
    EXPECT_EQ((VS_Matrix() * GR_Vector2d(0.1, 0.0)).x, static_cast<double>(0.1f));
    // The projective column divides.
    VS_Matrix projective;
    projective[15] = 2.0f;
    EXPECT_EQ(projective * GR_Vector2d(4.0, 6.0), GR_Vector2d(2.0, 3.0));
}

TEST(GR_Vector2dTest, RenderingMatrixMapsAPixelPointLikeAVector)
{
    VS_Matrix m;
    m.Scale(2.0f, 3.0f, 1.0f);
    m.Translate(VS_Vector(1.0f, -1.0f, 0.0f));
    EXPECT_EQ(m * UT_Point(3, -2), GR_Vector2d(7.0, -7.0));
    VS_Matrix projective;
    projective[15] = 4.0f;
    // 2 / 4 and 6 / 4: the integer pixel input still yields fractional results.
    EXPECT_EQ(projective * UT_Point(2, 6), GR_Vector2d(0.5, 1.5));
}

// Each coordinate is rounded by itself. A half goes up, so -2.5 becomes -2, where std::round would
// give -3.
TEST(GR_Vector2dTest, RoundToPixelPointRoundsHalvesUp)
{
    struct Case
    {
        GR_Vector2d v;
        UT_Point expected;
    };
    // Far outside the int32_t range. The result must stop at the limits, since converting such a
    // double directly is undefined in C++. A NaN must become 0 without disturbing the other
    // coordinate.
    const double huge = 1e12;
    const Case cases[] = {
        {{2.5, -2.5}, {3, -2}},
        {{2.49, -2.51}, {2, -3}},
        {{0.0, -0.0}, {0, 0}},
        {{-0.5, 0.5}, {0, 1}},
        {{huge, -huge}, {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}},
        {{std::nan(""), 7.0}, {0, 7}},
    };
    for (const Case& c : cases) {
        // The starting 99s reveal a coordinate that was never written.
        UT_Point out(99, 99);
        c.v.RoundToUTPoint(out);
        EXPECT_EQ(out, c.expected) << c.v.x << "," << c.v.y;
    }
}

TEST(GR_Vector2dTest, PointAndVectorRecordsAreTwoLittleEndianDoubles)
{
    const Bytes bytes =
        WrittenBytes(53, [](CPersistentStore& s) { s << GR_Point2d(1.5, -2.0) << GR_Vector2d(0.1, 3.0); });
    // Taking the bit pattern of each double makes the check exact even for 0.1, which has no
    // finite binary form. The record is x then y, eight bytes each, with nothing between them.
    Bytes expected = Int64(std::bit_cast<int64_t>(1.5));
    Append(expected, Int64(std::bit_cast<int64_t>(-2.0)));
    Append(expected, Int64(std::bit_cast<int64_t>(0.1)));
    Append(expected, Int64(std::bit_cast<int64_t>(3.0)));
    EXPECT_EQ(bytes, expected);

    GR_Point2d p;
    GR_Vector2d v;
    ReadBytes(53, bytes, [&](CPersistentStore& s) { s >> p >> v; });
    EXPECT_EQ(p, GR_Point2d(1.5, -2.0));
    EXPECT_EQ(v, GR_Vector2d(0.1, 3.0));
}

TEST(GR_Vector2dTest, TruncatedPointOrVectorRecordThrowsAndLeavesTheTargetUnchanged)
{
    const Bytes whole = WrittenBytes(53, [](CPersistentStore& s) { s << GR_Vector2d(4.0, 5.0); });
    // A whole record has 16 bytes. The cuts leave nothing, part of x, x without y, and all but the
    // last byte. At length 8 x is readable, so the reader must not store it before y has arrived
    // too.
    for (std::size_t length : {std::size_t{0}, std::size_t{7}, std::size_t{8}, std::size_t{15}}) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        GR_Point2d p(-1.0, -1.0);
        EXPECT_THROW(ReadBytes(53, cut, [&](CPersistentStore& s) { s >> p; }), DB_Exception) << length;
        EXPECT_EQ(p, GR_Point2d(-1.0, -1.0)) << length;
        GR_Vector2d v(-1.0, -1.0);
        EXPECT_THROW(ReadBytes(53, cut, [&](CPersistentStore& s) { s >> v; }), DB_Exception) << length;
        EXPECT_EQ(v, GR_Vector2d(-1.0, -1.0)) << length;
    }
}

} // namespace
