/*
 * Edits a sound cell's volume envelope and moves it to and from a persistent store. Inserting by
 * time interpolates on the current curve and moving keeps a point between its neighbours, while
 * appending and the fades take the caller's times unchecked. The stream operators build on each
 * other, from envelope to point list to single point.
 */
#include "document/media/MMX_EnvelopeDesc.h"

#include "foundation/persist/CPersistentStore.h"

#include <algorithm>
#include <limits>

namespace {

constexpr std::uint64_t kStoredPointSize = 12;

} // namespace

bool MMX_EnvelopeDesc::AddPoint(float time)
{
    if (m_points.size() >= m_maxPoints || time < 0)
        return false;
    if (m_points.empty()) {
        m_points.push_back({time, 1, 1});
        return true;
    }
    // The curve is flat ahead of the first point, so the search starts from an assumed point at
    // time 0 with that point's levels.
    TimeAndLevels previous{0, m_points.front().m_left, m_points.front().m_right};
    for (auto next = m_points.begin(); next != m_points.end(); ++next) {
        // With points at 0 s (level 0) and 2 s (level 1), a time of 0.5 gives ratio 0.25 and level
        // 0.25. A time equal to an existing point's goes in just before it.
        if (next->m_time >= time) {
            float const span = next->m_time - previous.m_time;
            // A point inserted where its two neighbours share one time takes the later one's levels.
            float const ratio = span > 0 ? (time - previous.m_time) / span : 1.0f;
            TimeAndLevels const point{time, previous.m_left + ratio * (next->m_left - previous.m_left),
                                      previous.m_right + ratio * (next->m_right - previous.m_right)};
            m_points.insert(next, point);
            return true;
        }
        previous = *next;
    }
    m_points.push_back({time, m_points.back().m_left, m_points.back().m_right});
    return true;
}

bool MMX_EnvelopeDesc::AddPoint(TimeAndLevels const& point)
{
    if (m_points.size() >= m_maxPoints)
        return false;
    m_points.push_back(point);
    return true;
}

void MMX_EnvelopeDesc::RemovePoint(unsigned int index)
{
    if (index < m_points.size())
        m_points.erase(m_points.begin() + index);
}

void MMX_EnvelopeDesc::MovePoint(unsigned int index, float time, float level, bool left)
{
    if (index >= m_points.size())
        return;
    float const lower = index > 0 ? m_points[index - 1].m_time : 0.0f;
    float const upper = index + 1 < m_points.size() ? m_points[index + 1].m_time : std::numeric_limits<float>::max();
    // Max and min in turn, not std::clamp, which requires lower <= upper: appended points may be
    // out of order, and then the upper bound wins.
    time = std::max(time, lower);
    time = std::min(time, upper);
    level = std::clamp(level, 0.0f, 1.0f);
    m_points[index].m_time = time;
    (left ? m_points[index].m_left : m_points[index].m_right) = level;
}

void MMX_EnvelopeDesc::FadeIn(float time)
{
    m_points = {{0, 0, 0}, {time, 1, 1}};
}

void MMX_EnvelopeDesc::FadeOut(float start, float end)
{
    m_points = {{start, 1, 1}, {end, 0, 0}};
}

void MMX_EnvelopeDesc::FadeInAndFadeOut(float fadeInEnd, float fadeOutStart, float end)
{
    m_points = {{0, 0, 0}, {fadeInEnd, 1, 1}, {fadeOutStart, 1, 1}, {end, 0, 0}};
}

CPersistentStore& operator<<(CPersistentStore& store, MMX_EnvelopeDesc::TimeAndLevels const& point)
{
    return store << point.m_time << point.m_left << point.m_right;
}

CPersistentStore& operator>>(CPersistentStore& store, MMX_EnvelopeDesc::TimeAndLevels& point)
{
    return store >> point.m_time >> point.m_left >> point.m_right;
}

CPersistentStore& operator<<(CPersistentStore& store, std::vector<MMX_EnvelopeDesc::TimeAndLevels> const& points)
{
    store << static_cast<std::uint32_t>(points.size());
    for (MMX_EnvelopeDesc::TimeAndLevels const& point : points)
        store << point;
    return store;
}

CPersistentStore& operator>>(CPersistentStore& store, std::vector<MMX_EnvelopeDesc::TimeAndLevels>& points)
{
    std::uint32_t count = 0;
    store >> count;
    // The 64-bit point size widens the product: 400,000,000 points make 4,800,000,000 bytes, more
    // than 32 bits hold. The check comes before the resize so that a damaged count doesn't first
    // claim that memory.
    store.CheckBytesLeft(count * kStoredPointSize);
    points.resize(count, MMX_EnvelopeDesc::TimeAndLevels{0, 1, 1});
    for (MMX_EnvelopeDesc::TimeAndLevels& point : points)
        store >> point;
    return store;
}

CPersistentStore& operator<<(CPersistentStore& store, MMX_EnvelopeDesc const& envelope)
{
    return store << envelope.m_points;
}

CPersistentStore& operator>>(CPersistentStore& store, MMX_EnvelopeDesc& envelope)
{
    // The list may be longer than m_maxPoints; both AddPoint forms then refuse until enough points
    // are removed.
    return store >> envelope.m_points;
}
