#pragma once

#include "graphics/vector/GR_Point2d.h"

#include <vector>

class GR_Bezier2d;
class GR_BezierPath2d;

// Path operations that prepare point runs for fitting and change the form of finished paths: removal of collinear
// points, the 1/4-1/2-1/4 smoothing filter, smoothing followed by refitting, subdivision of polylines into evenly
// spaced points, and the reduction of curves to a lower degree within a tolerance. The operator holds no state.
class GR_BezierPath2dOperator
{
public:
    // Replaces curves by pieces of at most a given degree, each within a tolerance of the original.
    class DegreeReducer
    {
    public:
        DegreeReducer(int maxDegree, double tolerance);

        // Appends every curve of `in` to `out`, reduced where needed.
        void ComputeApproximation(const GR_BezierPath2d& in, GR_BezierPath2d& out) const;
        // Appends one curve, cut into pieces of equal parameter length and lowered where needed.
        void SetMaxDegree(const GR_Bezier2d& curve, GR_BezierPath2d& out) const;
        // How many extra cuts a curve needs so that lowering each piece stays within the tolerance.
        int GetNumDivisions(const GR_Bezier2d& curve) const;

    private:
        int m_maxDegree;
        double m_tolerance;
    };

    // Appends to `out` the points of `in` as a polyline, without those lying exactly on the line through their
    // neighbours.
    static void FilterColinear(const GR_BezierPath2d& in, GR_BezierPath2d& out);
    // `count` passes of the 1/4-1/2-1/4 filter over the points; the first and last point stay.
    static void Smooth(GR_BezierPath2d& path, int count);
    // Flattens and subdivides `in` (unless it is a polyline), smooths it `count` times and fits it into `out`.
    static void SmoothAndFit(GR_BezierPath2d& out, const GR_BezierPath2d& in, unsigned count, double tolerance);

    // Subdivision of a polyline so that consecutive output points are less than `step` apart in x and in y; every
    // input point stays. Path inputs are read as the polyline of all their points and end with their last boundary
    // point; list inputs end with their last point. Outputs are cleared first; a path output has every point as a
    // boundary. A step <= 0 copies. An empty input gives an empty output.
    static void Interpolate(double step, const GR_BezierPath2d& in, GR_BezierPath2d& out);
    static void Interpolate(double step, const GR_BezierPath2d& in, std::vector<GR_Point2d>& out);
    static void Interpolate(double step, const std::vector<GR_Point2d>& in, std::vector<GR_Point2d>& out);
    static void Interpolate(double step, const std::vector<GR_Point2d>& in, GR_BezierPath2d& out);

    // C(n, k) from a table that grows on demand; 0 outside 0 <= k <= n.
    static int GetBinomialCoefficient(int n, int k);
};
