#pragma once

#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"

#include <cstdint>
#include <functional>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// The bytes a writer leaves in a memory store of the given version.
inline Bytes WrittenBytes(int version, const std::function<void(CPersistentStore&)>& write)
{
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    store.SetFileVersion(version);
    write(store);
    return Bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// Runs a reader over the given bytes in a memory store of the given version.
inline void ReadBytes(int version, const Bytes& bytes, const std::function<void(CPersistentStore&)>& read)
{
    DB_MemFile stream;
    stream.Write(bytes.data(), bytes.size());
    CPersistentStore store(stream, true);
    store.SetFileVersion(version);
    read(store);
}

inline void Append(Bytes& bytes, const Bytes& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

inline Bytes Int32(std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    return Bytes{static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u >> 16),
                 static_cast<std::uint8_t>(u >> 24)};
}

inline Bytes Int64(std::int64_t v)
{
    Bytes out;
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
    return out;
}

// A string record: the count of UTF-16 units, then the units.
inline Bytes Utf16(const std::u16string& text)
{
    Bytes out = Int32(static_cast<std::int32_t>(text.size()));
    for (char16_t unit : text) {
        out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        out.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return out;
}
