/*
 * Checks a line style made of a type, a colour id and a thickness, where the thickness can change
 * the type. One thickness rule has to hold in the constructor, in SetThickness and when a record
 * is loaded, so similar case tables are run through all three. Comparison and sorting depend on
 * which fields matter for a type. The stored record is tested for its exact bytes, for its older
 * form with a byte thickness and for cut input.
 */
#include "graphics/context/GR_LineStyle.h"

#include "../vector/StoreTestSupport.h"
#include "foundation/streams/DB_Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <vector>

namespace {

// The order of these ids matters to the sorting test, and 10 is also the id written by hand into
// the older records.
const CM_ColorId_t kLineStyleRed(10);
const CM_ColorId_t kLineStyleBlue(20);

TEST(GR_LineStyleTest, ThicknessRule)
{
    struct Case
    {
        GR_LineStyle::LineType type;
        float requested;
        float field;
        GR_LineStyle::LineType resultType;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A positive thickness up to 0.5 becomes a hair line with 0 stored, and one between 0.5 and 1
    // is raised to 1, as 0.51 shows. Larger values stay. Zero, negative and NaN input stores 0 and
    // leaves the type alone.
    const Case cases[] = {
        {GR_LineStyle::ThickLine, 0.5f, 0.0f, GR_LineStyle::HairLine},
        {GR_LineStyle::ThickLine, 0.3f, 0.0f, GR_LineStyle::HairLine},
        {GR_LineStyle::BoundaryLine, 0.25f, 0.0f, GR_LineStyle::HairLine},
        {GR_LineStyle::ThickLine, 0.51f, 1.0f, GR_LineStyle::ThickLine},
        {GR_LineStyle::ThickLine, 1.0f, 1.0f, GR_LineStyle::ThickLine},
        {GR_LineStyle::ThickLine, 7.5f, 7.5f, GR_LineStyle::ThickLine},
        {GR_LineStyle::ThickLine, -2.0f, 0.0f, GR_LineStyle::ThickLine},
        {GR_LineStyle::ThickLine, nan, 0.0f, GR_LineStyle::ThickLine},
        {GR_LineStyle::KeptLine, 0.0f, 0.0f, GR_LineStyle::KeptLine},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.requested);
        const GR_LineStyle built(test.type, kLineStyleRed, test.requested);
        EXPECT_EQ(built.GetLineType(), test.resultType);
        // Starts at 4 so that a value left over from before would show up in the check below.
        GR_LineStyle set(test.type, kLineStyleRed, 4.0f);
        set.SetThickness(test.requested);
        EXPECT_EQ(set.GetLineType(), test.resultType);
        // The field is only visible through a thick line.
        set.SetLineType(GR_LineStyle::ThickLine);
        EXPECT_EQ(set.GetThickness(), test.field);
    }
}

TEST(GR_LineStyleTest, OnlyThickLinesHaveAThickness)
{
    GR_LineStyle style(GR_LineStyle::ThickLine, kLineStyleRed, 1.0f);
    // Changing the type hides the thickness but does not erase it, so the 1.0 is back once the
    // line is thick again.
    style.SetLineType(GR_LineStyle::HairLine);
    EXPECT_EQ(style.GetThickness(), 0.0f);
    style.SetLineType(GR_LineStyle::ThickLine);
    EXPECT_EQ(style.GetThickness(), 1.0f);
}

TEST(GR_LineStyleTest, EqualityLooksOnlyAtWhatTheTypeDraws)
{
    // Boundary and kept lines ignore both colour and thickness when compared. Hair lines compare
    // the colour, and thick lines the thickness as well.
    EXPECT_EQ(GR_LineStyle(GR_LineStyle::BoundaryLine, kLineStyleRed, 3.0f),
              GR_LineStyle(GR_LineStyle::BoundaryLine, kLineStyleBlue, 9.0f));
    EXPECT_EQ(GR_LineStyle(GR_LineStyle::KeptLine, kLineStyleRed, 3.0f),
              GR_LineStyle(GR_LineStyle::KeptLine, kLineStyleBlue, 9.0f));
    // This hair line still has 2.0 stored, which must not count, because a hair line shows no
    // thickness.
    GR_LineStyle thin(GR_LineStyle::ThickLine, kLineStyleRed, 2.0f);
    thin.SetLineType(GR_LineStyle::HairLine);
    EXPECT_EQ(thin, GR_LineStyle(GR_LineStyle::HairLine, kLineStyleRed, 0.0f));
    EXPECT_NE(GR_LineStyle(GR_LineStyle::HairLine, kLineStyleRed, 0.0f),
              GR_LineStyle(GR_LineStyle::HairLine, kLineStyleBlue, 0.0f));
    EXPECT_NE(GR_LineStyle(GR_LineStyle::ThickLine, kLineStyleRed, 2.0f),
              GR_LineStyle(GR_LineStyle::ThickLine, kLineStyleRed, 3.0f));
    EXPECT_NE(GR_LineStyle(GR_LineStyle::BoundaryLine, kLineStyleRed, 0.0f),
              GR_LineStyle(GR_LineStyle::CuttingLine, kLineStyleRed, 0.0f));
}

TEST(GR_LineStyleTest, SortingGroupsByColourThenTypeThenThickness)
{
    std::vector<GR_LineStyle> styles = {
        GR_LineStyle(GR_LineStyle::ThickLine, kLineStyleBlue, 5.0f),
        GR_LineStyle(GR_LineStyle::ThickLine, kLineStyleRed, 5.0f),
        GR_LineStyle(GR_LineStyle::HairLine, kLineStyleBlue, 0.0f),
        GR_LineStyle(GR_LineStyle::ThickLine, kLineStyleRed, 2.0f),
        GR_LineStyle(GR_LineStyle::HairLine, CM_ColorId_t(0), 0.0f),
        GR_LineStyle(GR_LineStyle::HairLine, CM_ColorId_t(-1), 0.0f),
    };
    std::sort(styles.begin(), styles.end());
    // The id -1 comes before 0, so ids are ordered as signed numbers.
    const CM_ColorId_t ids[] = {CM_ColorId_t(-1), CM_ColorId_t(0), kLineStyleRed,
                                kLineStyleRed,    kLineStyleBlue,  kLineStyleBlue};
    for (std::size_t i = 0; i < styles.size(); ++i)
        EXPECT_EQ(styles[i].GetColorID(), ids[i]) << i;
    // Entries 2 and 3 are both red and thick, so thickness decides, 2 before 5. Entries 4 and 5
    // are both blue, so the type decides, and the hair line comes first even though it was added
    // after the thick one.
    EXPECT_EQ(styles[2].GetThickness(), 2.0f);
    EXPECT_EQ(styles[3].GetThickness(), 5.0f);
    EXPECT_EQ(styles[4].GetLineType(), GR_LineStyle::HairLine);
    EXPECT_EQ(styles[5].GetLineType(), GR_LineStyle::ThickLine);
}

// Passes the exact bits through a 32-bit integer, which also keeps a NaN as it is.
Bytes Float(float v)
{
    return Int32(std::bit_cast<std::int32_t>(v));
}

TEST(GR_LineStyleTest, RecordRoundTripsInItsThirteenBytes)
{
    // All eight bytes of this id differ, so a swapped or lost byte would be noticed.
    const GR_LineStyle original(GR_LineStyle::ThickLine, CM_ColorId_t::FromValue(0x0123456789ABCDEFLL), 6.5f);
    const Bytes bytes = WrittenBytes(53, [&](CPersistentStore& s) { s << original; });
    // The type byte of a thick line is 4. Four bytes of thickness and eight of id complete the 13.
    Bytes expected{4};
    Append(expected, Float(6.5f));
    Append(expected, Int64(0x0123456789ABCDEFLL));
    EXPECT_EQ(bytes, expected);
    GR_LineStyle read(GR_LineStyle::BoundaryLine, kLineStyleRed, 0.0f);
    ReadBytes(53, bytes, [&](CPersistentStore& s) { s >> read; });
    EXPECT_EQ(read, original);
    EXPECT_EQ(read.GetColorID(), original.GetColorID());
}

TEST(GR_LineStyleTest, OlderRecordsReadThroughTheThicknessRule)
{
    struct Case
    {
        const char* name;
        int version;
        // One byte at version 22 and a 4-byte float at 23 and 53, so the whole record is 10 or 13
        // bytes long.
        Bytes thickness;
        GR_LineStyle::LineType type;
        float expectedThickness;
        GR_LineStyle::LineType expectedType;
    };
    // Loaded values follow the same rule as set ones: 0.25 gives a hair line, 0.75 gives 1, and a
    // negative or NaN float gives 0 with the type kept, without an exception.
    const Case cases[] = {
        {"byte thickness 0 keeps the type", 22, {0}, GR_LineStyle::ThickLine, 0.0f, GR_LineStyle::ThickLine},
        {"byte thickness 9", 22, {9}, GR_LineStyle::ThickLine, 9.0f, GR_LineStyle::ThickLine},
        {"float 0.25 becomes a hair line", 53, Float(0.25f), GR_LineStyle::ThickLine, 0.0f, GR_LineStyle::HairLine},
        {"float 0.75 becomes 1", 23, Float(0.75f), GR_LineStyle::ThickLine, 1.0f, GR_LineStyle::ThickLine},
        {"damaged negative float", 53, Float(-4.0f), GR_LineStyle::ThickLine, 0.0f, GR_LineStyle::ThickLine},
        {"damaged NaN float", 53, Float(std::numeric_limits<float>::quiet_NaN()), GR_LineStyle::ThickLine, 0.0f,
         GR_LineStyle::ThickLine},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Bytes bytes{static_cast<std::uint8_t>(test.type)};
        Append(bytes, test.thickness);
        Append(bytes, Int64(10));
        // Starts with another type and the other colour, so the checks pass only if both were
        // really loaded.
        GR_LineStyle read(GR_LineStyle::BoundaryLine, kLineStyleBlue, 0.0f);
        ReadBytes(test.version, bytes, [&](CPersistentStore& s) { s >> read; });
        EXPECT_EQ(read.GetLineType(), test.expectedType);
        // Turned thick only after the loaded type was checked, because otherwise a hair line would
        // hide the stored thickness.
        read.SetLineType(GR_LineStyle::ThickLine);
        EXPECT_EQ(read.GetThickness(), test.expectedThickness);
        EXPECT_EQ(read.GetColorID(), kLineStyleRed);
    }
}

TEST(GR_LineStyleTest, TruncatedRecordThrowsAndLeavesTheStyle)
{
    const GR_LineStyle original(GR_LineStyle::ThickLine, kLineStyleBlue, 3.0f);
    const Bytes bytes = WrittenBytes(53, [&](CPersistentStore& s) { s << original; });
    // Covers each cut from 0 to 12 bytes, so the break falls before or inside the type, thickness
    // and id in turn.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        GR_LineStyle read(GR_LineStyle::HairLine, kLineStyleRed, 0.0f);
        EXPECT_THROW(ReadBytes(53, Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)),
                               [&](CPersistentStore& s) { s >> read; }),
                     DB_Exception)
            << length;
        // Type and colour must be as before. Equality of hair lines ignores the stored thickness,
        // so that field is not covered by this check.
        EXPECT_EQ(read, GR_LineStyle(GR_LineStyle::HairLine, kLineStyleRed, 0.0f));
    }
}

} // namespace
