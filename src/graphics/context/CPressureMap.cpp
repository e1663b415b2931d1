/*
 * Records pressure samples along a stroke, looks up the pressure between them, smooths them and
 * stores them. Lookups rely on positions that never decrease, which Append does not check, so
 * callers must supply them in order. The last position is kept apart from the samples: Append sets
 * it, Normalize divides by it, and the stored record carries it too.
 */
#include "graphics/context/CPressureMap.h"

#include "foundation/persist/CPersistentStore.h"

#include <algorithm>
#include <cstdint>

void CPressureMap::Append(float pressure, float position)
{
    // The empty test matters after Clear, which keeps the last position: without it a sample there
    // would reach for a missing back element. Otherwise (0.4, 10) followed by (0.7, 10) leaves one
    // sample of pressure 0.7.
    if (!m_elements.empty() && position == m_lastPosition)
        m_elements.back().m_pressure = std::max(m_elements.back().m_pressure, pressure);
    else
        m_elements.push_back(CPressureMapElement{pressure, position});
    m_lastPosition = position;
}

void CPressureMap::Normalize()
{
    // Written as a negation so that a NaN last position also returns here. Positions 2, 4, 8
    // become 0.25, 0.5, 1.
    if (!(m_lastPosition > 0.0f))
        return;
    for (CPressureMapElement& element : m_elements)
        element.m_position /= m_lastPosition;
    m_lastPosition = 1.0f;
}

float CPressureMap::GetPressureAt(float position) const
{
    int hint = -1;
    return GetPressureAt(position, hint);
}

float CPressureMap::GetPressureAt(float position, int& hint) const
{
    const int n = static_cast<int>(m_elements.size());
    if (n == 0)
        return s_neutralPressure;
    const auto at = [this](int i) { return m_elements[static_cast<std::size_t>(i)].m_position; };

    // The hinted segment is tried first, then the one after it. With positions 0, 10, 20 and hint
    // 0, position 15 fails the first test, passes the second and moves the hint to 1. Any other
    // hint, including -1, falls through to the full scan.
    if (hint >= 0 && hint < n - 1) {
        if (at(hint) <= position && position < at(hint + 1))
            return Interpolate(hint, position);
        if (hint + 2 < n && at(hint + 1) <= position && position < at(hint + 2)) {
            ++hint;
            return Interpolate(hint, position);
        }
    }
    if (position < 0.0f)
        return m_elements.front().m_pressure;
    int i = 0;
    // Using >= steps past samples that share a position, so the last of them starts the segment.
    while (i < n - 1 && position >= at(i + 1))
        ++i;
    hint = i;
    if (i == n - 1)
        return m_elements.back().m_pressure;
    return Interpolate(i, position);
}

float CPressureMap::Interpolate(int segment, float position) const
{
    const CPressureMapElement& a = m_elements[static_cast<std::size_t>(segment)];
    const CPressureMapElement& b = m_elements[static_cast<std::size_t>(segment) + 1];
    const double d = static_cast<double>(b.m_position) - a.m_position;
    // A zero-length segment would divide by zero below. Otherwise the nearer end weighs more: 0.2
    // at 10 and 0.6 at 20 give 0.5 * 0.2 + 0.5 * 0.6 = 0.4 at 15.
    if (d == 0.0 || a.m_pressure == b.m_pressure)
        return a.m_pressure;
    const double x = position;
    return static_cast<float>((b.m_position - x) / d * a.m_pressure + (x - a.m_position) / d * b.m_pressure);
}

void CPressureMap::Smooth(int passes, int halfWidth)
{
    if (passes <= 0 || m_elements.empty())
        return;
    const int64_t n = static_cast<int64_t>(m_elements.size());
    std::vector<float> current(m_elements.size());
    for (std::size_t k = 0; k < m_elements.size(); ++k)
        current[k] = m_elements[k].m_pressure;
    std::vector<float> next(current.size(), 0.0f);

    if (halfWidth < 0) {
        std::fill(current.begin(), current.end(), 0.0f);
    } else {
        const int64_t h = halfWidth;
        // The divisor stays the full window width even at the ends, since the repeated end values
        // are counted in the sum. With half-width 1, pressures 0.3, 0.6, 0.9 become 0.4, 0.6, 0.8;
        // the first is (0.3 + 0.3 + 0.6) / 3.
        const double width = static_cast<double>(2 * h + 1);
        for (int pass = 0; pass < passes; ++pass) {
            for (int64_t k = 0; k < n; ++k) {
                // Indexes below 0 repeat the first value, above n - 1 the last one; counting them keeps a wide
                // window from costing more than the map itself.
                const int64_t first = k - h;
                const int64_t last = k + h;
                const int64_t lo = std::max<int64_t>(first, 0);
                const int64_t hi = std::min<int64_t>(last, n - 1);
                double sum = 0.0;
                if (first < 0)
                    sum += static_cast<double>(-first) * current.front();
                for (int64_t i = lo; i <= hi; ++i)
                    sum += current[static_cast<std::size_t>(i)];
                if (last > n - 1)
                    sum += static_cast<double>(last - (n - 1)) * current.back();
                next[static_cast<std::size_t>(k)] = static_cast<float>(sum / width);
            }
            // Results go to a second buffer because later means in the same pass still need the
            // old values.
            current.swap(next);
        }
    }
    for (std::size_t k = 0; k < m_elements.size(); ++k)
        m_elements[k].m_pressure = current[k];
}

CPersistentStore& operator<<(CPersistentStore& store, const CPressureMap& map)
{
    store << static_cast<uint32_t>(map.m_elements.size());
    for (const CPressureMap::CPressureMapElement& element : map.m_elements)
        store << element.m_pressure << element.m_position;
    store << map.m_lastPosition;
    return store;
}

CPersistentStore& operator>>(CPersistentStore& store, CPressureMap& map)
{
    uint32_t count = 0;
    store >> count;
    // Each pair takes 8 bytes and the last position 4; the 64-bit product cannot overflow for a
    // 32-bit count. The check precedes the allocation sized by that count.
    store.CheckBytesLeft(static_cast<uint64_t>(count) * 8 + 4);
    std::vector<CPressureMap::CPressureMapElement> elements(count);
    for (CPressureMap::CPressureMapElement& element : elements)
        store >> element.m_pressure >> element.m_position;
    float lastPosition = 0.0f;
    store >> lastPosition;
    // The map changes only after every read has finished, so an exception before this leaves it
    // intact.
    map.m_elements.swap(elements);
    map.m_lastPosition = lastPosition;
    return store;
}
