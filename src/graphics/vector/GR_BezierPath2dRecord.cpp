// The stored record of a path: a 16-bit point count, one boundary bit per point (least significant bit first, the
// last byte padded with zeros), then x and y of every point as 32-bit floats. The record never shows the uniform
// form: a uniform path is written with its implied boundary bits.

#include "graphics/vector/GR_BezierPath2d.h"

#include "foundation/persist/CPersistentStore.h"
#include "foundation/streams/DB_Exception.h"
#include "foundation/strings/UT_FormatMessage.h"
#include "foundation/strings/UT_LoadString.h"

#include <bit>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace {

// The largest gap between boundary points: a curve has at most four control points.
constexpr unsigned kMaxDegree = 3;

// Where floats are little-endian, a point's bytes in memory (x, then y, no padding) are its bytes in the record.
constexpr std::size_t kPointBytes = 2 * sizeof(float);
constexpr bool kPointsAreTheirRecord = std::endian::native == std::endian::little &&
                                       sizeof(GR_BezierPath2d::Point) == kPointBytes &&
                                       std::is_trivially_copyable_v<GR_BezierPath2d::Point>;

// A record whose points are not all covered by curves of degree 1 to 3 would make curve access run past the four
// control points of a curve; it can only come from damaged data.
bool IsWellFormed(const std::vector<unsigned char>& bits, unsigned count)
{
    if (count == 0)
        return true;
    const auto isBoundary = [&](unsigned i) { return (bits[i / 8] >> (i % 8)) & 1u; };
    if (!isBoundary(0) || !isBoundary(count - 1))
        return false;
    unsigned previous = 0;
    for (unsigned i = 1; i < count; ++i) {
        if (!isBoundary(i))
            continue;
        if (i - previous > kMaxDegree)
            return false;
        previous = i;
    }
    return true;
}

} // namespace

CPersistentStore& operator<<(CPersistentStore& store, const GR_BezierPath2d& path)
{
    const unsigned count = path.GetNumPoints();
    // The count is 16 bits wide: a longer path would be written with a wrapped count and could not be read back.
    if (count > GR_BezierPath2d::s_maxPoints) {
        throw DB_Exception(UT_FormatMessage(UT_LoadString("IDS_GR_PATH_TOO_LONG", "GR_Strings"),
                                            static_cast<int>(count), static_cast<int>(GR_BezierPath2d::s_maxPoints)));
    }
    std::vector<unsigned char> bits((count + 7) / 8, 0);
    for (unsigned k = 0, boundaries = path.GetNumBoundaries(); k < boundaries; ++k) {
        const unsigned index = path.GetBoundaryIndex(k);
        if (index < count)
            bits[index / 8] = static_cast<unsigned char>(bits[index / 8] | (1u << (index % 8)));
    }
    store << static_cast<unsigned short>(count);
    if (!bits.empty())
        store.StoreBuffer(bits.data(), bits.size());
    if constexpr (kPointsAreTheirRecord) {
        // A path of thousands of points (a drawing's undo record holds every stroke) goes to the stream in one write.
        if (count > 0)
            store.StoreBuffer(reinterpret_cast<const unsigned char*>(&path.GetStoredPoint(0)), count * kPointBytes);
    } else {
        for (unsigned i = 0; i < count; ++i) {
            const GR_BezierPath2d::Point& p = path.GetStoredPoint(i);
            store << p.x << p.y;
        }
    }
    return store;
}

CPersistentStore& operator>>(CPersistentStore& store, GR_BezierPath2d& path)
{
    unsigned short stored = 0;
    store >> stored;
    const unsigned count = stored;
    const size_t bitBytes = (count + 7) / 8;
    store.CheckBytesLeft(bitBytes + static_cast<std::uint64_t>(count) * 8);
    std::vector<unsigned char> bits(bitBytes, 0);
    if (bitBytes > 0)
        store.LoadBuffer(bits.data(), bitBytes);
    std::vector<GR_BezierPath2d::Point> points(count);
    if constexpr (kPointsAreTheirRecord) {
        if (count > 0)
            store.LoadBuffer(reinterpret_cast<unsigned char*>(points.data()), count * kPointBytes);
    } else {
        for (GR_BezierPath2d::Point& p : points)
            store >> p.x >> p.y;
    }
    if (!IsWellFormed(bits, count))
        throw DB_Exception(store.UnexpectedDataMessage());

    // The target changes only once the whole record has been read and checked.
    path.Clear();
    path.m_points.assign(points.begin(), points.end());
    for (unsigned i = 0; i < count; ++i) {
        if ((bits[i / 8] >> (i % 8)) & 1u)
            path.AddBoundary(i);
    }
    return store;
}
