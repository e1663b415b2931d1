#pragma once

class CPersistentStore;

// A point of a function's plane: x is the frame, y the value. Held in double precision; stored as two 32-bit
// floats, so a point read back is the narrowed point.
class C2DPoint
{
public:
    C2DPoint() = default;
    C2DPoint(double frame, double value) : m_x(frame), m_y(value) {}

    double GetEW() const { return m_x; }
    double GetNS() const { return m_y; }
    void SetEW(double frame) { m_x = frame; }
    void SetNS(double value) { m_y = value; }
    void SetPoint(double frame, double value)
    {
        m_x = frame;
        m_y = value;
    }
    // This point becomes (1 - t)·a + t·b, coordinate by coordinate.
    void Interpolate(const C2DPoint* a, const C2DPoint* b, double t);

    void Load(CPersistentStore& store);
    void Store(CPersistentStore& store) const;

    friend bool operator==(const C2DPoint&, const C2DPoint&) = default;

private:
    double m_x = 0.0;
    double m_y = 0.0;
};
