#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

class UT_String;

// A byte stream that the persistent store reads and writes through. Reads copy exactly the bytes asked for or throw
// DB_Exception; writes append exactly the bytes given or throw.
class DB_Stream
{
public:
    // What GetBytesLeft answers when the stream cannot tell.
    static constexpr std::uint64_t s_unknownLength = std::numeric_limits<std::uint64_t>::max();

    virtual ~DB_Stream();

    virtual void Read(void* destination, std::size_t count) = 0;
    virtual void Write(void const* source, std::size_t count) = 0;
    // Names the stream in error messages.
    virtual UT_String GetStreamName() const = 0;
    // Moves the read position back to the first byte.
    virtual void Reset() = 0;

    // The bytes a reader can still have from the read position. Readers check every stored count and length against
    // it before they allocate, so that a damaged file cannot make them reserve more than the stream holds.
    virtual std::uint64_t GetBytesLeft() const;
};
