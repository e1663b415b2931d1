/*
 * Checks a 64-bit id: how time and a counter are packed into it, how it is written as text and
 * ordered, and how default construction generates it. The packing is tested with fixed times,
 * while generated ids are checked only for what holds at any moment.
 */
#include "foundation/ids/UT_Id.h"

#include "foundation/strings/UT_String.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <type_traits>

namespace {

QDateTime Utc(int month, int day, int hour, int minute, int second, int msec)
{
    return QDateTime(QDate(2024, month, day), QTime(hour, minute, second, msec), QTimeZone::utc());
}

struct PackCase
{
    QDateTime time;
    std::uint32_t counter;
    std::uint64_t value;
};

TEST(UT_IdTest, PacksUtcTimeAndCounter)
{
    // From the top: 8 zero bits, month 4, day 5, hour 5, minute 6, second 6, millisecond 10,
    // counter 20. For 3 March 14:05:09.250 the month gives 3 and the next 32 bits give 1B8524FA.
    // The year isn't stored.
    PackCase const cases[] = {
        {Utc(3, 3, 14, 5, 9, 250), 0, 0x0031B8524FA00000u},
        {Utc(3, 3, 14, 5, 9, 250), 1, 0x0031B8524FA00001u},
        // Only the counter's low 20 bits enter the id.
        {Utc(3, 3, 14, 5, 9, 250), 0x100001u, 0x0031B8524FA00001u},
        {Utc(12, 31, 23, 59, 59, 999), 0xFFFFFu, 0x00CFDFBEFE7FFFFFu},
        {Utc(1, 1, 0, 0, 0, 0), 0, 0x0010800000000000u},
        // The same instant given in another zone packs its UTC fields.
        {QDateTime(QDate(2024, 3, 3), QTime(16, 5, 9, 250), QTimeZone(2 * 3600)), 0, 0x0031B8524FA00000u},
    };
    for (PackCase const& c : cases)
        EXPECT_EQ(static_cast<std::uint64_t>(Sg_PackUniqueID(c.time, c.counter)), c.value) << c.time.toString();
}

TEST(UT_IdTest, TextIsTheBytesFromLeastToMostSignificant)
{
    EXPECT_EQ(UT_Id::FromValue(0x0031B8524FA00000).AsString(), "0000a04f52b83100");
    EXPECT_EQ(UT_Id(1).AsString(), "0100000000000000");
    EXPECT_EQ(UT_Id(-1).AsString(), "ffffffffffffffff");
    EXPECT_EQ(UT_Id(0).AsString(), "0000000000000000");
}

TEST(UT_IdTest, MarkersAreSignExtendedAndOrderedAsSigned)
{
    EXPECT_EQ(static_cast<std::uint64_t>(UT_Id(-1).Value()), ~std::uint64_t(0));
    EXPECT_LT(UT_Id(-1), UT_Id(0));
    EXPECT_LT(UT_Id::FromValue(INT64_MIN), UT_Id(-1));
    EXPECT_EQ(UT_Id(0), UT_Id::FromValue(0));
    // Compared as unsigned, -1 would be the largest key and come last.
    std::map<UT_Id, int> const byId{{UT_Id(5), 5}, {UT_Id(-1), -1}, {UT_Id(0), 0}};
    EXPECT_EQ(byId.begin()->second, -1);
    // Wider integers would be cut: they must go through FromValue.
    static_assert(std::is_constructible_v<UT_Id, int>);
    static_assert(!std::is_constructible_v<UT_Id, std::int64_t>);
    // An unsigned int above INT_MAX would turn negative on the way through int.
    static_assert(!std::is_constructible_v<UT_Id, unsigned int>);
}

TEST(UT_IdTest, GeneratedIdsCountOnAndCarryTheCurrentMonth)
{
    // Times from both sides of the generation allow for a month that changes in between.
    QDateTime const before = QDateTime::currentDateTimeUtc();
    UT_Id const first;
    UT_Id const second;
    QDateTime const after = QDateTime::currentDateTimeUtc();
    EXPECT_NE(first, second);
    auto const firstBits = static_cast<std::uint64_t>(first.Value());
    auto const secondBits = static_cast<std::uint64_t>(second.Value());
    // Masking to 20 bits keeps the difference 1 even when the counter wraps from 0xFFFFF to 0. It
    // also needs no other id to be generated between the two.
    EXPECT_EQ((secondBits - firstBits) & 0xFFFFF, 1u);
    EXPECT_EQ(firstBits >> 56, 0u);
    auto const month = static_cast<int>((firstBits >> 52) & 0xF);
    EXPECT_TRUE(month == before.date().month() || month == after.date().month());
}

} // namespace
