/*
 * Exercises streams that work on memory, and the exception they throw. DB_BufferFile reads a
 * buffer handed to it, while DB_SharedFile is written, rewound with Reset and read back. Reading
 * past the end of either throws DB_Exception, which carries its message as a UT_String and offers
 * 8-bit text through what().
 */
#include "foundation/streams/DB_BufferFile.h"

#include "foundation/persist/DB_SharedFile.h"
#include "foundation/streams/DB_Exception.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

TEST(BufferFile, ReadsTheBufferAndIgnoresWrites)
{
    unsigned char bytes[] = {1, 2, 3};
    DB_BufferFile stream;
    // The last argument tells whether the stream takes over the buffer. It must be false for this
    // local array, which was not allocated with new[].
    stream.SetBuffer(bytes, 3, false);
    // The write has no effect: the length stays 3 and the next read still starts at the first
    // byte.
    stream.Write(bytes, 3);
    EXPECT_EQ(stream.GetLength(), 3u);
    unsigned char out[3] = {};
    stream.Read(out, 3);
    EXPECT_EQ(out[2], 3);
    try {
        stream.Read(out, 1);
        FAIL() << "read past the end";
    } catch (DB_Exception const& error) {
        EXPECT_EQ(error.GetMessage(), UT_String("Read paste end of file"));
    }
    EXPECT_EQ(stream.GetStreamName(), UT_String("<buffer file>"));
}

TEST(BufferFile, NewBufferKeepsTheReadPosition)
{
    unsigned char first[] = {1, 2, 3, 4};
    DB_BufferFile stream;
    stream.SetBuffer(first, 4, false);
    unsigned char out = 0;
    stream.Read(&out, 1);
    stream.Read(&out, 1);

    auto owned = std::make_unique<unsigned char[]>(1);
    owned[0] = 9;
    stream.SetBuffer(owned.release(), 1, true);
    // The position (2) lies past the new end: nothing can be read until Reset.
    EXPECT_THROW(stream.Read(&out, 1), DB_Exception);
    // With the position at 2 and a length of 1, the answer must be 0 and not the difference of -1.
    EXPECT_EQ(stream.GetBytesLeft(), 0u);
    stream.Reset();
    stream.Read(&out, 1);
    EXPECT_EQ(out, 9);
}

TEST(SharedFile, ForwardsToItsMemoryStream)
{
    DB_SharedFile stream;
    std::uint8_t const bytes[] = {5, 6};
    stream.Write(bytes, 2);
    // Brings the position back to the first byte, so that the read finds what was just written.
    stream.Reset();
    std::uint8_t out[2] = {};
    stream.Read(out, 2);
    EXPECT_EQ(out[1], 6);
    EXPECT_THROW(stream.Read(out, 1), DB_Exception);
    EXPECT_EQ(stream.GetStreamName(), UT_String("SharedStream"));
}

TEST(Exception, KeepsItsMessageAndItsOwnEightBitText)
{
    DB_Exception const first("Unable to write to file");
    DB_Exception const second(UT_String(u"caf\u00E9"));
    char const* firstText = first.what();
    // U+00E9 leaves what() as its two UTF-8 bytes, C3 A9.
    EXPECT_STREQ(second.what(), "caf\xC3\xA9");
    EXPECT_STREQ(firstText, "Unable to write to file"); // not overwritten by the other exception
    EXPECT_EQ(first.GetMessage(), UT_String("Unable to write to file"));
    // A byte of the 8-bit constructor is one code unit.
    EXPECT_EQ(DB_Exception("\xE9").GetMessage(), UT_String(u"\u00E9"));
}

} // namespace
