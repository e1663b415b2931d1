#pragma once

#include "graphics/vector/GR_Point2d.h"

#include <vector>

class GR_Bezier2d;

// Flattens one Bezier curve of degree 1 to 3 into a polyline by adaptive forward differencing.
//
// Lengths are multiplied by the scale before they meet the three tolerances, so the same tolerances give fine
// polylines for a magnified drawing and coarse ones for a small one. The walk takes the curve two steps at a time
// and measures how far the middle point lies from the chord between the last emitted point and the end of the pair:
// under t0 the step may grow, under t1 the middle point is left out, at or over t2 the step is halved.
class GR_BezierDiscretizer
{
public:
    static constexpr double s_defaultTolerances[3] = {0.15, 0.5, 0.9};

    // `tolerances` points to t0, t1, t2 (copied); null gives the defaults.
    GR_BezierDiscretizer(double scale, const double* tolerances);

    // Flattens the curve into this discretizer's own point list and rewinds GetNextPoint.
    void Init(const GR_Bezier2d& curve);
    bool GetNextPoint(GR_Point2d& point);

    // Appends the polyline of the curve (never clearing the vector) and returns how many points it appended. The
    // first point is appended only when the curve's start is closed, the last only when its end is closed, so that
    // consecutive curves sharing an end with one open and one closed kind give that point once.
    int Discretize(const GR_Bezier2d& curve, std::vector<GR_Point2d>& out) const;

    double GetScale() const { return m_scale; }
    const double* GetTolerances() const { return m_tolerance; }

private:
    double ScaledDistance(const GR_Point2d& m, const GR_Point2d& w, const GR_Point2d& v) const;

    double m_scale;
    double m_tolerance[3];
    std::vector<GR_Point2d> m_points;
    int m_next = 0;
};
