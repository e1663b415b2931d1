#pragma once

#include "foundation/persist/DB_MemFile.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline Bytes ContentOf(DB_MemFile const& stream)
{
    return Bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// A memory stream holding the given bytes, read position at the start.
inline void Fill(DB_MemFile& stream, Bytes const& bytes)
{
    stream.Write(bytes.data(), bytes.size());
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (Bytes const& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}
