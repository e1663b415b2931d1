/*
 * Pins down, byte by byte, how a file reference is stored. A savable block is a run of bytes
 * stored behind a four-byte length word, and an alias record packs an absolute and a relative path
 * into the bytes of such a block. Both readers get cut or corrupted input, where they must report
 * failure and leave the object they were called on as it was. Since the layouts are spelled out as
 * literal bytes, a change to the stored form shows up here.
 */
#include "foundation/files/PL_AliasRecord.h"
#include "foundation/files/PL_SavableID.h"

#include <gtest/gtest.h>

namespace {

std::vector<unsigned char> AliasBytes(std::initializer_list<int> values)
{
    std::vector<unsigned char> out;
    for (int v : values) {
        out.push_back(static_cast<unsigned char>(v));
    }
    return out;
}

} // namespace

TEST(PL_SavableIDTest, StoredFormHasBigEndianLengthWordThenBytes)
{
    // The length word counts the payload alone, not its own four bytes: three bytes of payload
    // store as 0, 0, 0, 3 and then the bytes.
    PL_SavableID block;
    unsigned char const payload[] = {0xAA, 0xBB, 0xCC};
    block.assign(payload, 3);
    EXPECT_EQ(block.ToStoredBytes(), AliasBytes({0, 0, 0, 3, 0xAA, 0xBB, 0xCC}));

    unsigned char word[4];
    PL_SavableID::EncodeLengthWord(0x01020304u, word);
    EXPECT_EQ(std::vector<unsigned char>(word, word + 4), AliasBytes({1, 2, 3, 4}));
    EXPECT_EQ(PL_SavableID::DecodeLengthWord(word), 0x01020304u);
}

TEST(PL_SavableIDTest, FromStoredBytesReadsBackAndReportsConsumed)
{
    // The 99 stands for whatever follows the block in a larger buffer. The result is 4 + 2 = 6,
    // the offset where the next item starts.
    std::vector<unsigned char> stored = AliasBytes({0, 0, 0, 2, 7, 8, 99});
    PL_SavableID block;
    EXPECT_EQ(block.FromStoredBytes(stored.data(), stored.size()), 6u);
    EXPECT_EQ(block.length(), 2u);
    EXPECT_EQ(block.data()[0], 7);
    EXPECT_EQ(block.data()[1], 8);
    EXPECT_EQ(block.data()[2], 0) << "the spare byte";
}

TEST(PL_SavableIDTest, FromStoredBytesRejectsTruncatedInputAndKeepsTheBlock)
{
    // A result of 0 can mean failure because a stored block takes up at least its length word. The
    // same block runs through the cases, so each refused read must leave its single byte 5 in
    // place.
    PL_SavableID block;
    unsigned char const keep[] = {5};
    block.assign(keep, 1);
    struct Case
    {
        std::vector<unsigned char> stored;
    } const cases[] = {
        {AliasBytes({})},
        {AliasBytes({0, 0, 0})},
        {AliasBytes({0, 0, 0, 4, 1, 2, 3})},
        {AliasBytes({0xFF, 0xFF, 0xFF, 0xFF, 1})}, // a corrupted length never allocates 4 GB
    };
    for (auto const& c : cases) {
        EXPECT_EQ(block.FromStoredBytes(c.stored.data(), c.stored.size()), 0u);
        EXPECT_EQ(block.length(), 1u);
        EXPECT_EQ(block.data()[0], 5);
    }
}

TEST(PL_SavableIDTest, ResizeKeepsLeadingBytesAndCopiesAreIndependent)
{
    PL_SavableID block;
    unsigned char const payload[] = {1, 2, 3, 4};
    block.assign(payload, 4);
    block.resize(2);
    ASSERT_EQ(block.length(), 2u);
    EXPECT_EQ(block.data()[1], 2);

    // A write through the copy must not reach the original, so the two may not share their bytes.
    PL_SavableID copy(block);
    copy.data()[0] = 9;
    EXPECT_EQ(block.data()[0], 1);
    EXPECT_NE(copy, block);
    copy = block;
    EXPECT_EQ(copy, block);
    auto const& itself = copy;
    copy = itself; // self-assignment keeps the bytes
    EXPECT_EQ(copy, block);
}

TEST(PL_AliasRecordTest, RoundTripsThroughASavableBlock)
{
    PL_AliasRecord const record("/home/me/Project/Scene 1/a.qdd", "Scene 1/a.qdd");
    PL_SavableID block;
    record.ToSavableID(block);

    PL_AliasRecord back;
    ASSERT_EQ(back.FromSavableID(block), 0);
    EXPECT_EQ(back, record);
}

TEST(PL_AliasRecordTest, LayoutIsSignatureVersionAndCountedPaths)
{
    // The signature takes 4 bytes and the version 2, then each path follows its own four-byte
    // count. The empty relative path still stores its count of 0, which makes 4 + 2 + 4 + 2 + 4 =
    // 16 bytes.
    PL_AliasRecord const record("/a", "");
    EXPECT_EQ(record.ToBytes(), AliasBytes({'Q', 'D', 'A', 'R', 0, 1, 0, 0, 0, 2, '/', 'a', 0, 0, 0, 0}));
}

TEST(PL_AliasRecordTest, RejectsEveryTruncationAndCorruption)
{
    // Two paths of four bytes give 4 + 2 + 4 + 4 + 4 + 4 = 22 bytes, so the loop tries the lengths
    // 0 to 21.
    std::vector<unsigned char> const good = PL_AliasRecord("/x/y", "../y").ToBytes();
    PL_AliasRecord record("/kept", "");
    for (std::size_t size = 0; size < good.size(); ++size) {
        EXPECT_EQ(record.FromBytes(good.data(), size), -1) << "truncated to " << size;
    }
    struct Case
    {
        char const* what;
        std::vector<unsigned char> bytes;
    } const cases[] = {
        {"signature", AliasBytes({'Q', 'D', 'A', 'X', 0, 1, 0, 0, 0, 1, '/', 0, 0, 0, 0})},
        {"version", AliasBytes({'Q', 'D', 'A', 'R', 0, 2, 0, 0, 0, 1, '/', 0, 0, 0, 0})},
        {"count past end", AliasBytes({'Q', 'D', 'A', 'R', 0, 1, 0x7F, 0xFF, 0xFF, 0xFF, '/', 0, 0, 0, 0})},
        {"trailing bytes", AliasBytes({'Q', 'D', 'A', 'R', 0, 1, 0, 0, 0, 1, '/', 0, 0, 0, 0, 0})},
        {"relative absolute", AliasBytes({'Q', 'D', 'A', 'R', 0, 1, 0, 0, 0, 1, '/', 0, 0, 0, 1, '/'})},
        {"absolute relative", AliasBytes({'Q', 'D', 'A', 'R', 0, 1, 0, 0, 0, 1, 'x', 0, 0, 0, 0})},
        {"empty absolute", AliasBytes({'Q', 'D', 'A', 'R', 0, 1, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"NUL in path", AliasBytes({'Q', 'D', 'A', 'R', 0, 1, 0, 0, 0, 3, '/', 0, 'x', 0, 0, 0, 0})},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(record.FromBytes(c.bytes.data(), c.bytes.size()), -1) << c.what;
    }
    // The refused reads above used this one record, so FromBytes may change the paths only after
    // the whole input has passed.
    EXPECT_EQ(record.GetAbsolutePath(), "/kept");
}
