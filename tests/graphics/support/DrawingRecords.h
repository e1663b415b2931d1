#pragma once

#include "../vector/StoreTestSupport.h"
#include "foundation/persist/CPersistentObjBase.h"
#include "foundation/persist/CPersistentStore.h"
#include "foundation/persist/DB_MemFile.h"
#include "graphics/vector/GR_Point2d.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <stdexcept>

class CM_PaletteList;

// Stored records of drawings for tests: an object written to a memory store and read back, with the document's
// palette list attached to the store or none, and hand-made records built piece by piece.
namespace DrawingTestSupport {

inline Bytes Written(const CPersistentObjBase& object, int version, CM_PaletteList* palettes = nullptr)
{
    DB_MemFile stream;
    CPersistentStore store(stream, true);
    store.SetFileVersion(version);
    store.SetPalettes(palettes);
    object.Store(store);
    return Bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

// Reads the record; the bytes must be used up exactly.
inline void ReadInto(CPersistentObjBase& object, const Bytes& bytes, int version, CM_PaletteList* palettes = nullptr)
{
    DB_MemFile stream;
    if (!bytes.empty())
        stream.Write(bytes.data(), bytes.size());
    CPersistentStore store(stream, true);
    store.SetFileVersion(version);
    store.SetPalettes(palettes);
    object.Load(store);
    if (stream.GetBytesLeft() != 0)
        throw std::logic_error("record not read to its end");
}

// Little-endian pieces of hand-made records.
class ByteWriter
{
public:
    ByteWriter& U8(std::uint8_t v)
    {
        m_bytes.push_back(v);
        return *this;
    }
    ByteWriter& U16(std::uint16_t v) { return Raw(v, 2); }
    ByteWriter& U32(std::uint32_t v) { return Raw(v, 4); }
    ByteWriter& I32(std::int32_t v) { return Raw(static_cast<std::uint32_t>(v), 4); }
    ByteWriter& I64(std::int64_t v) { return Raw(static_cast<std::uint64_t>(v), 8); }
    ByteWriter& I16(std::int16_t v) { return Raw(static_cast<std::uint16_t>(v), 2); }
    // A shared reference to nothing: the flag 0 and the index 0.
    ByteWriter& NullRef() { return I16(0).U32(0); }
    ByteWriter& F32(float v)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        return Raw(bits, 4);
    }
    ByteWriter& F64(double v)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, 8);
        return Raw(bits, 8);
    }
    ByteWriter& Text(const char* text)
    {
        for (; *text; ++text)
            m_bytes.push_back(static_cast<std::uint8_t>(*text));
        m_bytes.push_back(0);
        return *this;
    }
    ByteWriter& Append(const Bytes& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    // A path record of boundary points only.
    ByteWriter& Path(std::initializer_list<GR_Point2d> points)
    {
        U16(static_cast<std::uint16_t>(points.size()));
        for (std::size_t i = 0; i < (points.size() + 7) / 8; ++i) {
            const std::size_t inByte = std::min<std::size_t>(8, points.size() - 8 * i);
            U8(static_cast<std::uint8_t>((1u << inByte) - 1));
        }
        for (const GR_Point2d& p : points)
            F32(static_cast<float>(p.x)).F32(static_cast<float>(p.y));
        return *this;
    }
    const Bytes& Get() const { return m_bytes; }

private:
    ByteWriter& Raw(std::uint64_t v, int count)
    {
        for (int i = 0; i < count; ++i)
            m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    Bytes m_bytes;
};

} // namespace DrawingTestSupport
