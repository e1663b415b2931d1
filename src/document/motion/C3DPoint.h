#pragma once

class CPersistentStore;

// A position in space: x east-west, y north-south, z front-back. Stored as three 32-bit floats in that order.
class C3DPoint
{
public:
    C3DPoint() = default;
    C3DPoint(float x, float y, float z) : m_x(x), m_y(y), m_z(z) {}

    float GetX() const { return m_x; }
    float GetY() const { return m_y; }
    float GetZ() const { return m_z; }
    void SetX(float x) { m_x = x; }
    void SetY(float y) { m_y = y; }
    void SetZ(float z) { m_z = z; }
    void SetPoint(float x, float y, float z);
    void SetPoint(const C3DPoint& other) { *this = other; }
    // Adds the other point component by component.
    void Offset(const C3DPoint& other);
    void Subtract(const C3DPoint& other);
    // Euclidean distance, summed and rooted in double precision from the float differences.
    double Distance(const C3DPoint* other) const;
    // This point becomes (1 - t)·a + t·b.
    void Interpolate(const C3DPoint* a, const C3DPoint* b, double t);

    void Load(CPersistentStore& store);
    void Store(CPersistentStore& store) const;

    friend bool operator==(const C3DPoint&, const C3DPoint&) = default;

private:
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_z = 0.0f;
};
