#pragma once

#include "graphics/vector/GR_BezierPath2d.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A 64-bit FNV-1a checksum of the bytes added, for fixtures that pin down a large result (a recording, a picture, a
// filled layer) in one number taken from a known good state.
namespace DrawingTestSupport {

class Checksum
{
public:
    void Add(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            m_value ^= bytes[i];
            m_value *= 0x100000001b3ull;
        }
    }
    template <class T> void AddValue(const T& value) { Add(&value, sizeof value); }
    // The count, then the elements' bytes.
    template <class T> void AddAll(const std::vector<T>& values)
    {
        AddValue(static_cast<uint64_t>(values.size()));
        if (!values.empty())
            Add(values.data(), values.size() * sizeof(T));
    }
    uint64_t Value() const { return m_value; }

private:
    uint64_t m_value = 0xcbf29ce484222325ull;
};

// The path's point count, then each point and its boundary mark.
inline void AddPathPoints(Checksum& sum, const GR_BezierPath2d& path)
{
    sum.AddValue(path.GetNumPoints());
    for (unsigned i = 0; i < path.GetNumPoints(); ++i) {
        const GR_Point2d p = path.GetPoint(i);
        sum.AddValue(p.x);
        sum.AddValue(p.y);
        sum.AddValue(path.IsBoundary(i));
    }
}

} // namespace DrawingTestSupport
