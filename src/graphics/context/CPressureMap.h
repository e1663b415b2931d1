#pragma once

#include <vector>

class CPersistentStore;

// The tablet pressure along a freehand stroke while it is drawn: pairs of pressure and distance along the stroke,
// appended in increasing distance, and the pressure at any distance by linear interpolation. After Normalize the
// distances are fractions of the stroke length.
class CPressureMap
{
public:
    struct CPressureMapElement
    {
        float m_pressure = 0.0f;
        float m_position = 0.0f;
    };

    // The pressure of a map that holds no sample: that of a mouse, which presses fully.
    static constexpr float s_neutralPressure = 1.0f;

    CPressureMap() = default;

    const std::vector<CPressureMapElement>& GetElements() const { return m_elements; }
    float GetLastPosition() const { return m_lastPosition; }

    // Removes every pair; the last position stays.
    void Clear() { m_elements.clear(); }
    // A sample at the last position of a non-empty map only raises the last pressure to the larger of the two;
    // otherwise the pair is appended. Either way the position becomes the last position.
    void Append(float pressure, float position);
    // Divides every position by the last one, which becomes 1; nothing when the last position is not above 0.
    void Normalize();

    float GetPressureAt(float position) const;
    // hint carries the segment found by the previous call, so that a walk along a stroke costs a comparison or two
    // per lookup; it is updated. An empty map answers s_neutralPressure and leaves the hint alone.
    float GetPressureAt(float position, int& hint) const;

    // Each pass replaces every pressure by the mean of the 2 * halfWidth + 1 pressures around it, the end values
    // repeating beyond the ends. A negative half-width makes every pressure 0. Positions do not change.
    void Smooth(int passes, int halfWidth);

    // Record: the number of pairs (4 bytes), each pair as pressure and position (floats), the last position.
    friend CPersistentStore& operator<<(CPersistentStore& store, const CPressureMap& map);
    friend CPersistentStore& operator>>(CPersistentStore& store, CPressureMap& map);

private:
    float Interpolate(int segment, float position) const;

    std::vector<CPressureMapElement> m_elements;
    float m_lastPosition = 0.0f;
};
