#include "graphics/vector/GR_BezierPath2d.h"

#include "PathTestSupport.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "foundation/persist/PersistTestBytes.h"
#include "foundation/streams/DB_Exception.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Bytes Write(const GR_BezierPath2d& path)
{
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    store << path;
    return ContentOf(stream);
}

GR_BezierPath2d Read(const Bytes& bytes)
{
    DB_MemFile stream;
    Fill(stream, bytes);
    CPersistentStore store(stream, true);
    GR_BezierPath2d path;
    store >> path;
    return path;
}

GR_BezierPath2d MixedDegrees()
{
    GR_BezierPath2d path = MakePolyline({{0, 0}, {1.5f, -2.25f}});
    path.Append(Curve({{1.5, -2.25}, {3, 4}, {5, 0}}));
    path.Append(Curve({{5, 0}, {6, 1}, {7, 1}, {8, 0.125}}));
    return path;
}

TEST(BezierPathRecord, RoundTripKeepsPointsAndBoundaries)
{
    GR_BezierPath2d uniform = MakeUniformPath(3, {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {10, -10}, {20, -10}, {20, 0}});
    ASSERT_EQ(uniform.OptimizeMemory(), 3);
    GR_BezierPath2d single;
    single.Append({3.25, -1}, true);
    const GR_BezierPath2d cases[] = {GR_BezierPath2d(), single, MakePolyline({{0, 0}, {1e7, -1e-7}, {2, 2}}),
                                     MixedDegrees(), uniform};
    for (const GR_BezierPath2d& path : cases) {
        const GR_BezierPath2d back = Read(Write(path));
        EXPECT_EQ(back, path);
        EXPECT_EQ(back.GetUniformDegree(), 0);
        EXPECT_EQ(BoundariesOf(back), BoundariesOf(path));
    }
}

TEST(BezierPathRecord, LayoutIsCountThenBoundaryBitsThenFloats)
{
    GR_BezierPath2d path;
    for (unsigned i = 0; i < 9; ++i)
        path.Append(GR_Point2d(i, 0), i == 0 || i == 3 || i == 6 || i == 8);
    const Bytes bytes = Write(path);
    ASSERT_EQ(bytes.size(), 2u + 2u + 9u * 8u);
    EXPECT_EQ((Bytes{bytes[0], bytes[1], bytes[2], bytes[3]}), (Bytes{0x09, 0x00, 0x49, 0x01}));
    // Point 1: x = 1.0f, y = 0.0f.
    EXPECT_EQ((Bytes(bytes.begin() + 12, bytes.begin() + 20)), (Bytes{0, 0, 0x80, 0x3F, 0, 0, 0, 0}));
    EXPECT_EQ(Write(GR_BezierPath2d()), (Bytes{0x00, 0x00}));
}

TEST(BezierPathRecord, LongestStorablePathRoundTrips)
{
    GR_BezierPath2d path;
    for (unsigned i = 0; i < GR_BezierPath2d::s_maxPoints; ++i)
        path.Append(GR_Point2d(i, -1.0 * i), true);
    const Bytes bytes = Write(path);
    EXPECT_EQ((Bytes{bytes[0], bytes[1]}), (Bytes{0xFF, 0xFF}));
    EXPECT_EQ(Read(bytes), path);
}

TEST(BezierPathRecord, StoreRefusesACountThatDoesNotFitSixteenBits)
{
    GR_BezierPath2d path;
    for (unsigned i = 0; i <= GR_BezierPath2d::s_maxPoints; ++i)
        path.Append(GR_Point2d(i, 0), true);
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    try {
        store << path;
        ADD_FAILURE() << "a path of 65536 points was stored";
    } catch (const DB_Exception& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("65536"), std::string::npos) << message;
        EXPECT_NE(message.find("65535"), std::string::npos) << message;
    }
    EXPECT_EQ(stream.GetLength(), 0u); // nothing half-written
}

TEST(BezierPathRecord, LoadRejectsEveryTruncation)
{
    const Bytes bytes = Write(MixedDegrees());
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        EXPECT_THROW(Read(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length))), DB_Exception);
    }
}

struct BezierPath2dRecordCorruptCase
{
    const char* what;
    Bytes bits;
};

TEST(BezierPathRecord, LoadRejectsBoundaryBitsThatDoNotMakeCurves)
{
    // Six points; a well-formed path needs its first and last point as boundaries and at most three steps between
    // consecutive boundaries.
    const BezierPath2dRecordCorruptCase cases[] = {
        {"first point not a boundary", {0x20 | 0x02}},
        {"last point not a boundary", {0x01 | 0x08}},
        {"a curve of degree five", {0x01 | 0x20}},
        {"a curve of degree four", {0x01 | 0x10 | 0x20}},
    };
    for (const BezierPath2dRecordCorruptCase& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes{0x06, 0x00};
        bytes.insert(bytes.end(), c.bits.begin(), c.bits.end());
        bytes.resize(bytes.size() + 6 * 8, 0);
        DB_MemFile stream;
        Fill(stream, bytes);
        CPersistentStore store(stream, true);
        GR_BezierPath2d path = MakePolyline({{1, 1}, {2, 2}});
        EXPECT_THROW(store >> path, DB_Exception);
        EXPECT_EQ(path, MakePolyline({{1, 1}, {2, 2}})); // the target is untouched
    }
}

TEST(BezierPathRecord, LoadRejectsACountLargerThanTheStream)
{
    Bytes bytes{0xFF, 0xFF, 0x01};
    EXPECT_THROW(Read(bytes), DB_Exception);
}

} // namespace
