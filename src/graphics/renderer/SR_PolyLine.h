#pragma once

#include "graphics/renderer/SR_Polygon.h"

#include <cstdint>
#include <memory>
#include <vector>

// Points of half circles cut into steps + 1 equal turns of a vector of the given radius.
class SR_HemicycleGenerator
{
public:
    explicit SR_HemicycleGenerator(float radius);

    // Adds centre + v for the turns v strictly between `from` and `to`, turning from `from` in the positive sense.
    void FillCircleSection(const SR_Point& centre, const SR_Vector& from, const SR_Vector& to,
                           SR_Polygon& polygon) const;
    int GetSteps() const { return m_steps; }

private:
    SR_Vector Turn(const SR_Vector& v) const { return SR_Vector{m_cos * v.x - m_sin * v.y, m_sin * v.x + m_cos * v.y}; }

    float m_radius;
    int32_t m_steps;
    float m_cos;
    float m_sin;
};

// Whether the path a -> b -> c turns right at b.
bool SR_TurnRight(const SR_Point& a, const SR_Point& b, const SR_Point& c);
// Whether the segment reaches the box x in [-margin, width + margin], y in [-margin, height + margin].
bool SR_SegmentIntersectBBox(const SR_Point& p, const SR_Point& q, float height, float width, float margin);

// A stroke in pixel coordinates with a half-width: one small clockwise polygon per visible segment, with round caps
// at both ends and a round join on the outer side of every bend. Its coverage is the union of those polygons, so
// overlapping pieces never count twice.
class SR_PolyLine : public SR_ShadedObject
{
public:
    SR_PolyLine(float halfWidth, SR_Shader* shader);
    ~SR_PolyLine() override;

    void Add(const SR_Point& p);
    bool Prepare(int height, int width, const SR_Options& options) override;
    void UnPrepare() override;
    // Unites the segment polygons' coverage of the line's row into the line.
    void CalcCoverage(SR_MaskLine& line, SR_Sampling* sampling) const;

    float GetHalfWidth() const { return m_halfWidth; }
    const std::vector<SR_Point>& GetPoints() const { return m_points; }
    const std::vector<std::unique_ptr<SR_Polygon>>& GetSegmentPolygons() const { return m_polygons; }

private:
    std::unique_ptr<SR_Polygon> SegmentPolygon(size_t i, const SR_HemicycleGenerator& generator) const;

    std::vector<SR_Point> m_points;
    float m_halfWidth;
    std::vector<std::unique_ptr<SR_Polygon>> m_polygons;
};
