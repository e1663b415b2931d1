/*
 * Supplies the stream base's defaulted destructor and its fallback answer of unknown length.
 */
#include "foundation/streams/DB_Stream.h"

DB_Stream::~DB_Stream() = default;

std::uint64_t DB_Stream::GetBytesLeft() const
{
    return s_unknownLength;
}
