/*
 * Tests the memory stream's two independent ends: writes append at the end, while reads go on from
 * their own position, which Reset puts back to the start. Several tests therefore read from the
 * first byte without a rewind after writing. The others fix how capacity grows, shrinks and is
 * reserved, and that refused reads and writes leave the stream as it was.
 */
#include "foundation/persist/DB_MemFile.h"

#include "foundation/streams/DB_Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A count of 0 still calls Write, with a pointer that may be null.
void WriteBytes(DB_MemFile& stream, std::size_t count, std::uint8_t value = 0)
{
    std::vector<std::uint8_t> const bytes(count, value);
    stream.Write(bytes.data(), bytes.size());
}

TEST(MemFile, ReadsExactlyWhatIsLeftAndNoMore)
{
    DB_MemFile stream;
    std::uint8_t const five[] = {1, 2, 3, 4, 5};
    stream.Write(five, 5);
    stream.Reset();
    std::uint8_t out[4] = {};
    stream.Read(out, 4);
    EXPECT_EQ(out[3], 4);
    try {
        stream.Read(out, 2);
        FAIL() << "read past the end";
    } catch (DB_Exception const& error) {
        EXPECT_EQ(error.GetMessage(), UT_String("End of file on mem file"));
    }
    EXPECT_EQ(stream.GetPos(), 4u); // a failed read moves nothing
    stream.Read(out, 1);
    EXPECT_EQ(out[0], 5);
    stream.Read(out, 0); // also at the end
    EXPECT_EQ(stream.GetPos(), 5u);
}

TEST(MemFile, CapacityGrowsByAtLeastDoubling)
{
    struct Case
    {
        std::size_t firstWrite;
        std::uint32_t afterFirst;
        std::uint32_t afterOneMore;
    };
    // A first block has at least 4096 bytes but is no larger than a bigger write needs: 10000
    // gives 10000, and one byte more doubles it to 20000. An empty write allocates nothing.
    for (Case const c : {Case{1, 4096, 4096}, Case{10000, 10000, 20000}, Case{4096, 4096, 8192}, Case{0, 0, 4096}}) {
        DB_MemFile stream;
        WriteBytes(stream, c.firstWrite);
        EXPECT_EQ(stream.GetCapacity(), c.afterFirst) << c.firstWrite;
        WriteBytes(stream, 1);
        EXPECT_EQ(stream.GetCapacity(), c.afterOneMore) << c.firstWrite;
        EXPECT_EQ(stream.GetLength(), c.firstWrite + 1);
    }
}

TEST(MemFile, ShrunkToFitKeepsItsBytesAndGrowsAgainFromThem)
{
    for (std::size_t const length : {std::size_t{0}, std::size_t{1}, std::size_t{300}, std::size_t{4096}}) {
        DB_MemFile stream;
        for (std::size_t i = 0; i < length; ++i)
            WriteBytes(stream, 1, static_cast<std::uint8_t>(i * 7));
        stream.ShrinkToFit();
        // An exact fit, down to 0 for the empty stream, so the next write has to grow the block
        // and carry the old bytes over.
        EXPECT_EQ(stream.GetCapacity(), length);
        EXPECT_EQ(stream.GetLength(), length);
        std::uint8_t const tail = 99;
        stream.Write(&tail, 1);
        EXPECT_EQ(stream.GetLength(), length + 1);
        std::vector<std::uint8_t> read(length + 1);
        stream.Read(read.data(), read.size());
        for (std::size_t i = 0; i < length; ++i)
            ASSERT_EQ(read[i], static_cast<std::uint8_t>(i * 7)) << length << " at " << i;
        EXPECT_EQ(read[length], tail);
    }
}

TEST(MemFile, ReservedRoomIsTheFirstBlockAndGrowsByDoublingWithItsBytes)
{
    struct Case
    {
        std::uint32_t reserved;
        std::size_t written;
        std::uint32_t capacity;
    };
    // A reserved block replaces the 4096 minimum. Written byte by byte, 300 bytes double 256 once
    // to 512, and 600 bytes double it again to 1024. Reserving 0 leaves the usual first block.
    for (Case const c : {Case{256, 200, 256}, Case{256, 300, 512}, Case{256, 600, 1024}, Case{0, 1, 4096}}) {
        DB_MemFile stream;
        stream.Reserve(c.reserved);
        EXPECT_EQ(stream.GetCapacity(), c.reserved);
        EXPECT_EQ(stream.GetLength(), 0u);
        for (std::size_t i = 0; i < c.written; ++i)
            WriteBytes(stream, 1, static_cast<std::uint8_t>(i * 3));
        EXPECT_EQ(stream.GetCapacity(), c.capacity) << c.written;
        std::vector<std::uint8_t> read(c.written);
        stream.Read(read.data(), read.size());
        for (std::size_t i = 0; i < c.written; ++i)
            ASSERT_EQ(read[i], static_cast<std::uint8_t>(i * 3)) << c.written << " at " << i;
        stream.Reserve(1); // never shrinks
        EXPECT_EQ(stream.GetCapacity(), c.capacity);
    }
}

TEST(MemFile, WritingAppendsWhileReadingGoesOn)
{
    DB_MemFile stream;
    std::uint8_t const first[] = {1, 2, 3};
    stream.Write(first, 3);
    stream.Reset();
    std::uint8_t out[2] = {};
    stream.Read(out, 2);
    std::uint8_t const second[] = {4};
    stream.Write(second, 1);
    // Byte 3 was still unread when 4 was appended, so this read spans both writes.
    stream.Read(out, 2);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[1], 4);
    EXPECT_EQ(stream.GetLength(), 4u);
}

TEST(MemFile, WritesACopyOfItsOwnBytesWhileGrowing)
{
    DB_MemFile stream;
    WriteBytes(stream, 4096, 7);
    // The block is full, so growing to 8192 replaces the memory the source pointer refers to. The
    // old block must stay alive until its bytes have been copied.
    stream.Write(stream.GetBuffer(), 4096); // the block moves while growing
    EXPECT_EQ(stream.GetLength(), 8192u);
    EXPECT_EQ(stream.GetBuffer()[8191], 7);
}

TEST(MemFile, RefusesToPassFourGibibytes)
{
    DB_MemFile stream;
    WriteBytes(stream, 16);
    std::uint8_t byte = 0;
    // The count alone is too large: nothing may be touched or allocated.
    EXPECT_THROW(stream.Write(&byte, std::size_t{UINT32_MAX}), DB_Exception);
    // 16 + SIZE_MAX wraps around to 15, so a limit check on the plain sum would let this through.
    EXPECT_THROW(stream.Write(&byte, SIZE_MAX), DB_Exception);
    EXPECT_EQ(stream.GetLength(), 16u);
    // The target holds one byte, so the count must be refused before any copying.
    EXPECT_THROW(stream.Read(&byte, SIZE_MAX), DB_Exception);
    EXPECT_EQ(stream.GetPos(), 0u);
}

} // namespace
