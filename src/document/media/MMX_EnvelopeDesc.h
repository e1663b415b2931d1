#pragma once

#include <cstdint>
#include <vector>

class CPersistentStore;

// The volume envelope of a sound cell: points of time (seconds from the start of the cell's playback, loops
// counting on) and left and right gains, joined by straight ramps. Before the first point its levels hold, after the
// last point the last one's. The editing operations keep the points in ascending time.
class MMX_EnvelopeDesc
{
public:
    struct TimeAndLevels
    {
        float m_time = 0;
        float m_left = 1;
        float m_right = 1;

        bool operator==(TimeAndLevels const& other) const = default;
    };

    static constexpr std::uint32_t kDefaultMaxPoints = 8;

    // Inserts a point on the current curve; false when the envelope is full or the time negative.
    bool AddPoint(float time);
    // Appends the point as it is, unless the envelope is full; the order is not checked.
    bool AddPoint(TimeAndLevels const& point);
    void RemovePoint(unsigned int index);
    // Moves a point in time between its neighbours and sets one of its levels, clamped to [0, 1].
    void MovePoint(unsigned int index, float time, float level, bool left);
    // The fades replace every point, whatever the maximum.
    void FadeIn(float time);
    void FadeOut(float start, float end);
    void FadeInAndFadeOut(float fadeInEnd, float fadeOutStart, float end);

    std::vector<TimeAndLevels> m_points;
    std::uint32_t m_maxPoints = kDefaultMaxPoints;
};

// Time, left and right level, each a 32-bit float.
CPersistentStore& operator<<(CPersistentStore& store, MMX_EnvelopeDesc::TimeAndLevels const& point);
CPersistentStore& operator>>(CPersistentStore& store, MMX_EnvelopeDesc::TimeAndLevels& point);
// A 32-bit count, then the points. Reading checks the count against the bytes left first.
CPersistentStore& operator<<(CPersistentStore& store, std::vector<MMX_EnvelopeDesc::TimeAndLevels> const& points);
CPersistentStore& operator>>(CPersistentStore& store, std::vector<MMX_EnvelopeDesc::TimeAndLevels>& points);
// The points only: the maximum is not stored, a loaded envelope keeps its own.
CPersistentStore& operator<<(CPersistentStore& store, MMX_EnvelopeDesc const& envelope);
CPersistentStore& operator>>(CPersistentStore& store, MMX_EnvelopeDesc& envelope);
