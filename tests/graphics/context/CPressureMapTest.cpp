/*
 * Exercises a map from positions along a stroke to pressures: samples go in through Append, then
 * lookups interpolate between them, and Smooth, Normalize and the stream operators work on the
 * stored list. Fixtures come from MapOf, which goes through Append itself, so its merging of equal
 * positions applies to them too. The storing tests write a record to bytes with WrittenBytes and
 * load it, or a cut piece of it, with ReadBytes.
 */
#include "graphics/context/CPressureMap.h"

#include "../vector/StoreTestSupport.h"
#include "foundation/streams/DB_Exception.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

// Each pair is pressure first and position second, the same order as the arguments of Append.
CPressureMap MapOf(std::initializer_list<std::pair<float, float>> pairs)
{
    CPressureMap map;
    for (const auto& [pressure, position] : pairs)
        map.Append(pressure, position);
    return map;
}

TEST(CPressureMapTest, SamplesAtOnePositionKeepTheLargestPressure)
{
    CPressureMap map;
    map.Append(0.7f, 10.0f);
    // The weaker 0.5 at the same position is dropped, while the stronger 0.9 below replaces the
    // 0.7, so one position never holds two samples.
    map.Append(0.5f, 10.0f);
    ASSERT_EQ(map.GetElements().size(), 1u);
    EXPECT_EQ(map.GetElements()[0].m_pressure, 0.7f);
    map.Append(0.9f, 10.0f);
    ASSERT_EQ(map.GetElements().size(), 1u);
    EXPECT_EQ(map.GetElements()[0].m_pressure, 0.9f);
    EXPECT_EQ(map.GetLastPosition(), 10.0f);

    // An emptied map appends again, even at its last position.
    map.Clear();
    map.Append(0.2f, 10.0f);
    EXPECT_EQ(map.GetElements().size(), 1u);
    EXPECT_EQ(map.GetElements()[0].m_pressure, 0.2f);
}

TEST(CPressureMapTest, PressureIsInterpolatedAlongTheStroke)
{
    struct Case
    {
        CPressureMap map;
        float position;
        float expected;
    };
    const CPressureMap ramp = MapOf({{0.2f, 0.0f}, {0.6f, 10.0f}});
    // Both samples lie at 0, so Append leaves one element with the larger pressure, and the lookup
    // at 0 answers 0.6.
    const CPressureMap samePlace = MapOf({{0.2f, 0.0f}, {0.6f, 0.0f}});
    // Position 5 is half way between 0 and 10, giving 0.2 + 0.5 * 0.4 = 0.4. Positions outside the
    // samples take the pressure of the nearest end.
    const Case cases[] = {
        {ramp, 5.0f, 0.4f},
        {ramp, -1.0f, 0.2f},
        {ramp, 10.0f, 0.6f},
        {ramp, 20.0f, 0.6f},
        {ramp, 0.0f, 0.2f},
        {samePlace, 0.0f, 0.6f},
        {MapOf({{0.3f, 4.0f}}), 9.0f, 0.3f},
        {CPressureMap(), 3.0f, CPressureMap::s_neutralPressure},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.position);
        EXPECT_NEAR(test.map.GetPressureAt(test.position), test.expected, 1e-6f);
    }
}

TEST(CPressureMapTest, EmptyMapAnswersTheNeutralPressureAndKeepsTheHint)
{
    const CPressureMap empty;
    int hint = 3;
    EXPECT_EQ(empty.GetPressureAt(0.5f, hint), 1.0f);
    EXPECT_EQ(hint, 3);
}

TEST(CPressureMapTest, HintFollowsAWalkAlongTheStroke)
{
    const CPressureMap map = MapOf({{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 2.0f}, {1.0f, 3.0f}});
    // The hint is in and out: it carries the index of the sample that starts the segment last
    // used, and -1 means none yet. At 1.25 the segment starts at sample 1, so the pressure is 1 -
    // 0.25 = 0.75.
    int hint = -1;
    EXPECT_NEAR(map.GetPressureAt(0.5f, hint), 0.5f, 1e-6f);
    EXPECT_EQ(hint, 0);
    EXPECT_NEAR(map.GetPressureAt(1.25f, hint), 0.75f, 1e-6f);
    EXPECT_EQ(hint, 1);
    EXPECT_NEAR(map.GetPressureAt(2.5f, hint), 0.5f, 1e-6f);
    EXPECT_EQ(hint, 2);
    // Going back searches from the start.
    EXPECT_NEAR(map.GetPressureAt(0.25f, hint), 0.25f, 1e-6f);
    EXPECT_EQ(hint, 0);
    // Before the start the first pressure answers and the hint stays.
    hint = 7;
    EXPECT_EQ(map.GetPressureAt(-1.0f, hint), 0.0f);
    EXPECT_EQ(hint, 7);
    // The hint is still 7 here, beyond the four samples, so a lookup must cope with an index out
    // of range. Past the end it becomes 3, the last sample.
    EXPECT_EQ(map.GetPressureAt(5.0f, hint), 1.0f);
    EXPECT_EQ(hint, 3);
}

TEST(CPressureMapTest, SmoothingAveragesNeighbours)
{
    CPressureMap map = MapOf({{0.0f, 0.0f}, {3.0f, 1.0f}, {0.0f, 2.0f}});
    // The arguments are the number of passes and the neighbours taken on each side. With the ends
    // repeated the windows are 0,0,3 and 0,3,0 and 3,0,0, each averaging 1. They must use the old
    // pressures: with the first already changed to 1, the middle would become 4/3.
    map.Smooth(1, 1);
    for (const auto& element : map.GetElements())
        EXPECT_FLOAT_EQ(element.m_pressure, 1.0f);
    EXPECT_EQ(map.GetElements()[2].m_position, 2.0f);

    CPressureMap single = MapOf({{4.0f, 0.0f}});
    single.Smooth(3, 2);
    EXPECT_EQ(single.GetElements()[0].m_pressure, 4.0f);

    CPressureMap unchanged = MapOf({{1.0f, 0.0f}, {5.0f, 1.0f}});
    unchanged.Smooth(0, 3);
    EXPECT_EQ(unchanged.GetElements()[1].m_pressure, 5.0f);

    CPressureMap wide = MapOf({{0.0f, 0.0f}, {6.0f, 1.0f}});
    wide.Smooth(1, 1000000000); // ends repeat: almost every term is an end value
    // The window of sample 0 holds 1000000001 zeros and 1000000000 sixes, so the mean is just
    // under 3.
    EXPECT_NEAR(wide.GetElements()[0].m_pressure, 3.0f, 1e-5f);

    CPressureMap negative = MapOf({{2.0f, 0.0f}, {6.0f, 1.0f}});
    // With -1 neighbours the window has no terms, and the pressures become 0 instead of keeping
    // their old values.
    negative.Smooth(1, -1);
    for (const auto& element : negative.GetElements())
        EXPECT_EQ(element.m_pressure, 0.0f);
}

TEST(CPressureMapTest, NormalizeTurnsPositionsIntoFractions)
{
    CPressureMap map = MapOf({{0.1f, 0.0f}, {0.2f, 5.0f}, {0.3f, 20.0f}});
    // Positions are divided by the last one, 20, so 5 becomes 0.25 and the end becomes 1.
    map.Normalize();
    EXPECT_EQ(map.GetElements()[1].m_position, 0.25f);
    EXPECT_EQ(map.GetLastPosition(), 1.0f);

    // The last position is 0 and cannot be a divisor; the position must stay 0 and not turn into
    // NaN.
    CPressureMap atZero = MapOf({{0.1f, 0.0f}});
    atZero.Normalize();
    EXPECT_EQ(atZero.GetLastPosition(), 0.0f);
    EXPECT_EQ(atZero.GetElements()[0].m_position, 0.0f);
}

TEST(CPressureMapTest, RecordRoundTripsAndRejectsDamage)
{
    const CPressureMap map = MapOf({{0.25f, 0.0f}, {0.75f, 3.5f}});
    const Bytes bytes = WrittenBytes(53, [&](CPersistentStore& s) { s << map; });
    // A 4-byte count, 8 bytes for each of the two samples and 4 bytes more make 24.
    EXPECT_EQ(bytes.size(), 4u + 2 * 8 + 4);
    CPressureMap read;
    ReadBytes(53, bytes, [&](CPersistentStore& s) { s >> read; });
    ASSERT_EQ(read.GetElements().size(), 2u);
    EXPECT_EQ(read.GetElements()[1].m_pressure, 0.75f);
    EXPECT_EQ(read.GetElements()[1].m_position, 3.5f);
    EXPECT_EQ(read.GetLastPosition(), 3.5f);

    // Each proper prefix, from no bytes to 23, must throw, and the target must still hold its
    // single sample, not a half-read list.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        CPressureMap damaged = MapOf({{0.5f, 1.0f}});
        EXPECT_THROW(ReadBytes(53, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)),
                               [&](CPersistentStore& s) { s >> damaged; }),
                     DB_Exception)
            << length;
        EXPECT_EQ(damaged.GetElements().size(), 1u);
    }
    // The count comes first in the record, so this one announces -1 samples and must be refused
    // before it is used as a size.
    CPressureMap huge;
    EXPECT_THROW(ReadBytes(53, Int32(-1), [&](CPersistentStore& s) { s >> huge; }), DB_Exception);
}

} // namespace
