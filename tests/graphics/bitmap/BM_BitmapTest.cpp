/*
 * Tests a bitmap whose single buffer holds the pixel bytes followed by annotation records, each
 * with a type, a size and a payload. Records are appended, replaced, walked from begin to end, and
 * read back through typed level objects that search the bitmap for their own type. Raw byte
 * records stand beside the typed ones to try sizes and layouts the typed ones cannot have. The
 * tests also cover who owns the buffer, what an assigned copy keeps, and how damaged records end a
 * walk.
 */
#include "graphics/bitmap/BM_Bitmap.h"

#include "graphics/bitmap/BM_PixelMap.h"
#include "graphics/bitmap/BM_PixelTypes.h"
#include "graphics/bitmap/BM_PixelValueAnnotation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

using LowLevel = BM_PixelValueAnnotation<unsigned char, BM_Bitmap::AnnotationLowLevel>;
using HighLevel = BM_PixelValueAnnotation<unsigned char, BM_Bitmap::AnnotationHighLevel>;

// The base class on its own, to see its buffer handling without a pixel layout.
class PlainBitmap : public BM_Bitmap
{
public:
    using BM_Bitmap::BM_Bitmap;
    uint16_t GetPixelFormat() const override { return 0x0008; }
    std::unique_ptr<BM_Bitmap> Duplicate() const override { return std::make_unique<PlainBitmap>(*this); }
};

LowLevel LowRecord(unsigned char value)
{
    // The level constructor looks for a record of its type in the given bitmap and falls back to
    // the second argument. An empty bitmap has none, so the record carries exactly this value.
    LowLevel record(PlainBitmap(), value);
    return record;
}

HighLevel HighRecord(unsigned char value)
{
    HighLevel record(PlainBitmap(), value);
    return record;
}

// Collects pointers into the bitmap's own buffer, so use them before the bitmap is changed or
// destroyed. An error raised while stepping passes through to the caller.
std::vector<const BM_Bitmap::AnnotationData_t*> Walk(const BM_Bitmap& bitmap)
{
    std::vector<const BM_Bitmap::AnnotationData_t*> records;
    for (auto* r = bitmap.AnnotationBegin(); r != bitmap.AnnotationEnd(); r = bitmap.AnnotationNext(r))
        records.push_back(r);
    return records;
}

// A record of any size, as raw bytes: type and size little-endian, payload 0xAB.
std::vector<uint8_t> RawRecord(uint32_t type, uint32_t size, uint32_t bytes)
{
    // The size written in the head and the real length are separate arguments, so a record can lie
    // about its size. The loop bounds also allow fewer than 8 bytes, which leaves a head cut
    // short.
    std::vector<uint8_t> raw(bytes, 0xAB);
    for (int i = 0; i < 4 && i * 1u < bytes; ++i)
        raw[i] = uint8_t(type >> (8 * i));
    for (int i = 0; i < 4 && 4u + i < bytes; ++i)
        raw[4 + i] = uint8_t(size >> (8 * i));
    return raw;
}

TEST(BM_Bitmap, EmptyBitmapHasNoBufferAndAnEmptyWalk)
{
    const PlainBitmap bitmap;
    EXPECT_EQ(bitmap.GetPixelBuffer(), nullptr);
    EXPECT_TRUE(bitmap.OwnsBuffer());
    // Begin and end are both null, so a walk stops before it reads anything.
    EXPECT_EQ(bitmap.AnnotationBegin(), nullptr);
    EXPECT_EQ(bitmap.AnnotationEnd(), nullptr);
    EXPECT_TRUE(Walk(bitmap).empty());
}

TEST(BM_Bitmap, SizedBitmapOwnsZeroedBuffer)
{
    const PlainBitmap bitmap(6, 3, 2);
    ASSERT_NE(bitmap.GetPixelBuffer(), nullptr);
    EXPECT_EQ(bitmap.GetBufferSize(), 6u);
    EXPECT_EQ(bitmap.GetPixelDataSize(), 6u);
    EXPECT_EQ(std::vector<uint8_t>(bitmap.GetPixelBuffer(), bitmap.GetPixelBuffer() + 6), std::vector<uint8_t>(6, 0));
    // A byte count of 0 gives no buffer, even though the other dimensions are not zero.
    EXPECT_EQ(PlainBitmap(0, 3, 2).GetPixelBuffer(), nullptr);
}

TEST(BM_Bitmap, AppendToEmptyBitmapMakesTheBufferTheRecord)
{
    PlainBitmap bitmap;
    const LowLevel record = LowRecord(7);
    bitmap.AppendAnnotation(&record);

    // The 12 bytes are all record: type 4, size 4, then the value padded to 4. The pixel part
    // stays 0 bytes long, so the walk starts at the front of the buffer.
    EXPECT_EQ(bitmap.GetBufferSize(), 12u);
    EXPECT_EQ(bitmap.GetPixelDataSize(), 0u);
    ASSERT_EQ(Walk(bitmap).size(), 1u);
    EXPECT_EQ(std::memcmp(bitmap.GetPixelBuffer(), &record, 12), 0);
}

TEST(BM_Bitmap, AppendIgnoresNullAndRecordsShorterThanTwelveBytes)
{
    PlainBitmap bitmap(4, 4, 1);
    bitmap.AppendAnnotation(nullptr);
    // One byte below the minimum. Append drops it silently, whereas a walk that meets so small a
    // size throws.
    const std::vector<uint8_t> eleven = RawRecord(1, 11, 11);
    bitmap.AppendAnnotation(reinterpret_cast<const BM_Bitmap::AnnotationData_t*>(eleven.data()));
    EXPECT_EQ(bitmap.GetBufferSize(), 4u);

    const std::vector<uint8_t> twelve = RawRecord(1, 12, 12);
    bitmap.AppendAnnotation(reinterpret_cast<const BM_Bitmap::AnnotationData_t*>(twelve.data()));
    // 4 pixel bytes + 12 record bytes; the pixel size must not grow, since it marks where the
    // records begin.
    EXPECT_EQ(bitmap.GetBufferSize(), 16u);
    EXPECT_EQ(bitmap.GetPixelDataSize(), 4u);
}

TEST(BM_Bitmap, LevelsDefaultWithoutRecordsAndLastRecordWins)
{
    PlainBitmap bitmap(4, 4, 1);
    EXPECT_EQ(LowLevel(bitmap, 0).GetValue(), 0);
    EXPECT_EQ(HighLevel(bitmap, 255).GetValue(), 255);

    // The high record sits between the two low ones, so the search must go on past other types and
    // past its first match: 20 wins over 10, and 230 is still found.
    const LowLevel first = LowRecord(10), second = LowRecord(20);
    const HighLevel high = HighRecord(230);
    bitmap.AppendAnnotation(&first);
    bitmap.AppendAnnotation(&high);
    bitmap.AppendAnnotation(&second);

    EXPECT_EQ(LowLevel(bitmap, 0).GetValue(), 20);
    EXPECT_EQ(HighLevel(bitmap, 255).GetValue(), 230);
    const auto records = Walk(bitmap);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->getType(), BM_Bitmap::AnnotationLowLevel);
    EXPECT_EQ(records[1]->getType(), BM_Bitmap::AnnotationHighLevel);
    EXPECT_EQ(records[2]->getType(), BM_Bitmap::AnnotationLowLevel);
}

TEST(BM_Bitmap, WalkPassesOverRecordsOfOtherTypes)
{
    // Layout: 8 pixel bytes, a 20-byte tile record, then the 12-byte low record, 40 bytes in all.
    // Stepping by a fixed 12 instead of the stored size would land inside the tile payload.
    std::vector<uint8_t> buffer(8, 0);
    const std::vector<uint8_t> tiles = RawRecord(BM_Bitmap::AnnotationTileList, 20, 20);
    buffer.insert(buffer.end(), tiles.begin(), tiles.end());
    const LowLevel low = LowRecord(33);
    const auto* lowBytes = reinterpret_cast<const uint8_t*>(&low);
    buffer.insert(buffer.end(), lowBytes, lowBytes + 12);
    // The map borrows the vector's memory, so the vector must be complete before this line and
    // outlive the map.
    const BM_PixelMap<BM_PixelGray8> map(buffer.data(), 4, 2, 4, uint32_t(buffer.size()), false);

    EXPECT_EQ(Walk(map).size(), 2u);
    EXPECT_EQ(LowLevel(map, 0).GetValue(), 33);
}

TEST(BM_Bitmap, ReplaceOverwritesSameSizeInPlaceIgnoresOtherSizeAndAppendsNewType)
{
    PlainBitmap bitmap(4, 4, 1);
    const HighLevel high = HighRecord(200);
    bitmap.AppendAnnotation(&high);
    const unsigned char* buffer = bitmap.GetPixelBuffer();

    const HighLevel replacement = HighRecord(180);
    bitmap.ReplaceAnnotation(&replacement);
    // Same type and same size: the payload is overwritten where it lies, so neither the address
    // nor the size of 4 + 12 = 16 changes.
    EXPECT_EQ(bitmap.GetPixelBuffer(), buffer);
    EXPECT_EQ(bitmap.GetBufferSize(), 16u);
    EXPECT_EQ(HighLevel(bitmap, 255).GetValue(), 180);

    // A 16-byte record cannot take the 12-byte slot, so the call changes nothing and reports no
    // error.
    const std::vector<uint8_t> longer = RawRecord(BM_Bitmap::AnnotationHighLevel, 16, 16);
    bitmap.ReplaceAnnotation(reinterpret_cast<const BM_Bitmap::AnnotationData_t*>(longer.data()));
    EXPECT_EQ(bitmap.GetBufferSize(), 16u);
    EXPECT_EQ(HighLevel(bitmap, 255).GetValue(), 180);

    const LowLevel low = LowRecord(5);
    bitmap.ReplaceAnnotation(&low);
    // No low record exists yet, so replace acts as append: 16 + 12 = 28.
    EXPECT_EQ(bitmap.GetBufferSize(), 28u);
    EXPECT_EQ(LowLevel(bitmap, 0).GetValue(), 5);
}

TEST(BM_Bitmap, AssignedCopyCountsRecordsAsPixelData)
{
    PlainBitmap source(4, 4, 1);
    const LowLevel low = LowRecord(1);
    const HighLevel high = HighRecord(2);
    source.AppendAnnotation(&low);
    source.AppendAnnotation(&high);

    PlainBitmap copy(2, 2, 1);
    copy = source;

    EXPECT_EQ(copy.GetBufferSize(), source.GetBufferSize());
    // The copy takes all 4 + 12 + 12 = 28 bytes as pixels. The record bytes are still there, but
    // with the pixel part reaching the end of the buffer the walk finds nothing, so levels cannot
    // be read from an assigned copy.
    EXPECT_EQ(copy.GetPixelDataSize(), copy.GetBufferSize());
    EXPECT_NE(copy.GetPixelBuffer(), source.GetPixelBuffer());
    EXPECT_TRUE(copy.OwnsBuffer());
    EXPECT_EQ(copy.GetWidth(), 4u);
    EXPECT_TRUE(Walk(copy).empty());
    EXPECT_EQ(std::memcmp(copy.GetPixelBuffer(), source.GetPixelBuffer(), source.GetBufferSize()), 0);

    const PlainBitmap& alias = copy;
    // Self-assignment: the buffer must not be released or resized before it has been read.
    copy = alias;
    EXPECT_EQ(copy.GetBufferSize(), source.GetBufferSize());
}

TEST(BM_Bitmap, AppendToBorrowedBufferLeavesItAndOwnsACopy)
{
    std::vector<uint8_t> memory = {1, 2, 3, 4};
    // The last argument leaves ownership with the vector. Appending needs 16 bytes where only 4
    // were lent, so the bitmap has to move to a buffer of its own, taking the pixels along.
    PlainBitmap bitmap(memory.data(), 4, 4, 1, false);
    const LowLevel low = LowRecord(9);
    bitmap.AppendAnnotation(&low);

    EXPECT_EQ(memory, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_TRUE(bitmap.OwnsBuffer());
    EXPECT_NE(bitmap.GetPixelBuffer(), memory.data());
    EXPECT_EQ(bitmap.GetPixelBuffer()[3], 4);
    EXPECT_EQ(LowLevel(bitmap, 0).GetValue(), 9);
}

TEST(BM_Bitmap, RecordHeadIsLittleEndianOnEveryHost)
{
    const HighLevel high = HighRecord(0x5C);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&high);
    EXPECT_EQ(sizeof(HighLevel), 12u);
    // Type 2 and size 12 have their low byte first, then the value and three zero bytes. Comparing
    // all 12 bytes also catches padding left unset.
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 12), (std::vector<uint8_t>{2, 0, 0, 0, 12, 0, 0, 0, 0x5C, 0, 0, 0}));

    // Records read from bytes: the type's low byte comes first whatever the host.
    std::vector<uint8_t> buffer(4, 0);
    const std::vector<uint8_t> raw = {1, 0, 0, 0, 12, 0, 0, 0, 0x42, 0, 0, 0};
    buffer.insert(buffer.end(), raw.begin(), raw.end());
    // 4 pixel bytes and one 12-byte record make the 16 passed as buffer size.
    const BM_PixelMap<BM_PixelGray8> map(buffer.data(), 4, 1, 4, 16, false);
    EXPECT_EQ(LowLevel(map, 0).GetValue(), 0x42);
}

// Buffers whose records cannot be walked: the walk must end with an error
// instead of standing still or stepping outside the buffer.
struct MalformedCase
{
    const char* what;
    std::vector<uint8_t> records;
};

TEST(BM_Bitmap, MalformedRecordsEndTheWalkWithAnError)
{
    auto concat = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Size 0 would never advance, and 13 with 12 bytes left would step past the end. Size 8 covers
    // the head but is still under the minimum of 12. The last two rows begin with a valid record,
    // so the check must run at every step and not just at the first.
    const MalformedCase cases[] = {
        {"size 0", RawRecord(1, 0, 12)},
        {"size below the head", RawRecord(1, 4, 12)},
        {"size below twelve", RawRecord(1, 8, 12)},
        {"size past the buffer", RawRecord(1, 13, 12)},
        {"huge size", RawRecord(1, 0xFFFFFFF0u, 12)},
        {"head cut off", RawRecord(1, 12, 5)},
        {"good record then size 0", concat(RawRecord(4, 12, 12), RawRecord(2, 0, 12))},
        {"good record then cut off", concat(RawRecord(4, 12, 12), RawRecord(2, 12, 3))},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> buffer(8, 0);
        buffer.insert(buffer.end(), c.records.begin(), c.records.end());
        // The records start at byte 8, after 4 x 2 one-byte pixels. Building the map does not
        // throw; the damage is noticed only when the records are walked.
        BM_PixelMap<BM_PixelGray8> map(buffer.data(), 4, 2, 4, uint32_t(buffer.size()), false);

        EXPECT_THROW(Walk(map), std::runtime_error);
        // Reading a level and replacing a record both search the records, so they must fail as the
        // plain walk does instead of using the default or appending.
        EXPECT_THROW(LowLevel(map, 0), std::runtime_error);
        const HighLevel high = HighRecord(1);
        EXPECT_THROW(map.ReplaceAnnotation(&high), std::runtime_error);
    }
}

} // namespace
