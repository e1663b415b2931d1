#include "graphics/vector/GR_BezierDiscretizer.h"

#include "graphics/vector/GR_Bezier2d.h"
#include "graphics/vector/GR_Vector2d.h"

#include <cmath>

namespace {

// The finest initial step is 1 / kMaxSteps and the finest refined step kMinStep. Far below anything a drawing
// shows, they bound the work for absurd coordinates: a curve never yields much more than a million points.
constexpr long long kMaxSteps = 1LL << 20;
constexpr double kMinStep = 1.0 / (1LL << 20);

// Forward differences of a cubic at one point: D0 the point, D1..D3 the first to third differences for the current
// step. All parameters visited are multiples of a power of two, so the walk needs additions only.
struct ForwardDifferences
{
    GR_Vector2d d[4];

    GR_Point2d Point() const { return d[0].GetPoint(); }

    void Step()
    {
        d[0] += d[1];
        d[1] += d[2];
        d[2] += d[3];
    }

    void HalveStep()
    {
        d[1] = d[1] * 0.5 - d[2] * 0.125 + d[3] * 0.0625;
        d[2] = d[2] * 0.25 - d[3] * 0.125;
        d[3] = d[3] * 0.125;
    }

    void DoubleStep()
    {
        d[1] = d[1] * 2.0 + d[2];
        d[2] = d[2] * 4.0 + d[3] * 4.0;
        d[3] = d[3] * 8.0;
    }
};

GR_Vector2d AsVector(const GR_Point2d& p)
{
    return GR_Vector2d(p.x, p.y);
}

// Differences of the cubic c0..c3 for the step 1 over [0, 1].
ForwardDifferences UnitStepDifferences(const GR_Point2d c[4])
{
    const GR_Vector2d c0 = AsVector(c[0]);
    const GR_Vector2d c1 = AsVector(c[1]);
    const GR_Vector2d c2 = AsVector(c[2]);
    const GR_Vector2d c3 = AsVector(c[3]);
    ForwardDifferences f;
    f.d[0] = c0;
    f.d[1] = c3 - c0;
    f.d[2] = 6.0 * (c1 - 2.0 * c2 + c3);
    f.d[3] = 6.0 * (-1.0 * c0 + 3.0 * c1 - 3.0 * c2 + c3);
    return f;
}

// The walk's pair: the difference states at the middle point m and at the end point v.
struct Pair
{
    ForwardDifferences m;
    ForwardDifferences v;

    // The two points after v with the current step.
    void Next()
    {
        m = v;
        m.Step();
        v = m;
        v.Step();
    }

    // The two points after v with a doubled step.
    void NextDoubled()
    {
        v.DoubleStep();
        Next();
    }

    // The pair that starts at m with half the step: the new m lies half a step beyond the old m, v stays.
    void RefineFromMiddle()
    {
        m.HalveStep();
        m.Step();
        v = m;
        v.Step();
    }
};

} // namespace

GR_BezierDiscretizer::GR_BezierDiscretizer(double scale, const double* tolerances) : m_scale(scale)
{
    const double* source = tolerances ? tolerances : s_defaultTolerances;
    for (int i = 0; i < 3; ++i)
        m_tolerance[i] = source[i];
}

void GR_BezierDiscretizer::Init(const GR_Bezier2d& curve)
{
    m_next = 0;
    m_points.clear();
    Discretize(curve, m_points);
}

bool GR_BezierDiscretizer::GetNextPoint(GR_Point2d& point)
{
    if (m_next < 0 || static_cast<size_t>(m_next) >= m_points.size())
        return false;
    point = m_points[static_cast<size_t>(m_next)];
    ++m_next;
    return true;
}

double GR_BezierDiscretizer::ScaledDistance(const GR_Point2d& m, const GR_Point2d& w, const GR_Point2d& v) const
{
    const GR_Vector2d chord = v - w;
    const double length = Length(chord);
    // A chord of zero length (a cusp, or a curve that comes back to where it was) has no line to measure from:
    // measure from its point instead, which is as far as the middle point strays.
    if (length == 0.0)
        return m_scale * Length(m - w);
    const GR_Vector2d offset = m - w;
    return m_scale * std::fabs(chord.y * offset.x - chord.x * offset.y) / length;
}

int GR_BezierDiscretizer::Discretize(const GR_Bezier2d& curve, std::vector<GR_Point2d>& out) const
{
    const size_t before = out.size();
    const bool startClosed = curve.GetStartKind() != GR_Constants::Open;
    const bool endClosed = curve.GetEndKind() != GR_Constants::Open;
    const unsigned degree = curve.GetDegree();
    const GR_Point2d first = curve.GetPoint(0);
    const GR_Point2d last = curve.GetPoint(degree);
    const auto appended = [&]() { return static_cast<int>(out.size() - before); };

    if (startClosed)
        out.push_back(first);
    if (degree <= 1) {
        if (endClosed)
            out.push_back(last);
        return appended();
    }

    double polygon = 0.0;
    for (unsigned i = 0; i < degree; ++i)
        polygon += Length(curve.GetPoint(i + 1) - curve.GetPoint(i));
    GR_Bezier2d cubic(curve);
    if (degree == 2)
        cubic.IncrementDegree(1);
    GR_Point2d control[4];
    for (unsigned i = 0; i < 4; ++i)
        control[i] = cubic.GetPoint(i);

    // A tiny curve (or one with coordinates that are not finite) stands for its chord.
    double h = m_scale * polygon;
    if (!(h > 2.0))
        h = m_scale * (polygon + Length(last - first));
    if (!(h > 2.0) || !std::isfinite(h)) {
        if (endClosed)
            out.push_back(last);
        return appended();
    }

    // The initial step covers at most 2 scaled units of control polygon.
    ForwardDifferences start = UnitStepDifferences(control);
    long long steps = 1;
    while (h > 2.0 && steps < kMaxSteps) {
        start.HalveStep();
        h *= 0.5;
        steps *= 2;
    }

    GR_Point2d w = first;
    Pair pair;
    pair.v = start;
    pair.Next();

    // Coarsen while the first pair is very flat.
    double flatness = m_tolerance[2];
    while (steps > 3) {
        flatness = ScaledDistance(pair.m.Point(), w, pair.v.Point());
        if (flatness > m_tolerance[0] * 0.5)
            break;
        pair.v.DoubleStep();
        pair.m = pair.v;
        pair.v.Step();
        steps /= 2;
    }
    if (flatness >= m_tolerance[1])
        out.push_back(pair.m.Point());
    out.push_back(pair.v.Point());
    if (steps == 2) {
        if (!endClosed)
            out.pop_back();
        return appended();
    }

    w = pair.v.Point();
    pair.Next();
    double step = 1.0 / static_cast<double>(steps);
    double g = 4.0 * step; // the parameter of v
    while (g <= 1.0) {
        const GR_Point2d m = pair.m.Point();
        const GR_Point2d v = pair.v.Point();
        const double f = ScaledDistance(m, w, v);
        if (f < m_tolerance[0] && g + 4.0 * step < 1.0) {
            out.push_back(v);
            w = v;
            pair.NextDoubled();
            step *= 2.0;
            g += 2.0 * step;
        } else if (f < m_tolerance[1]) {
            out.push_back(v);
            w = v;
            pair.Next();
            g += 2.0 * step;
        } else if (f < m_tolerance[2] || step <= kMinStep) {
            out.push_back(m);
            out.push_back(v);
            w = v;
            pair.Next();
            g += 2.0 * step;
        } else {
            out.push_back(m);
            w = m;
            pair.RefineFromMiddle();
            step *= 0.5;
        }
    }

    // The last pair reaches past the end; finish on the exact last control point.
    const double middle = g - step;
    if (middle < 1.0) {
        out.push_back(pair.m.Point());
        out.push_back(last);
    } else if (middle == 1.0) {
        out.push_back(last);
    } else if (g - 2.0 * step < 1.0) {
        out.push_back(last);
    }
    if (!endClosed)
        out.pop_back();
    return appended();
}
