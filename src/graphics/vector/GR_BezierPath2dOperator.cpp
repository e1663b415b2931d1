/*
 * Cuts polyline edges into short steps, drops collinear points, smooths point runs and replaces
 * curves by pieces of lower degree. The four Interpolate overloads differ only in where points
 * come from and go to, and share one subdivision rule through callables. SmoothAndFit chains the
 * steps: curved input is flattened and subdivided, then smoothed in place, then handed to the
 * fitter. In the degree reducer each curve goes through SetMaxDegree, which asks GetNumDivisions
 * for the number of cuts, and that draws on a table of binomial coefficients, the one thing kept
 * between calls. Interpolate replaces its output, while FilterColinear and the reducer add to
 * theirs.
 */
#include "graphics/vector/GR_BezierPath2dOperator.h"

#include "graphics/vector/GR_Bezier2d.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_BezierPath2dFitter.h"
#include "graphics/vector/GR_BezierPathDiscretizer.h"
#include "graphics/vector/GR_Vector2d.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// One segment is never cut into more pieces than a path can hold points.
constexpr double kMaxSegmentDivisions = 65536.0;
// A curve is never cut into more pieces than this, whatever its tolerance.
constexpr int kMaxCurveDivisions = 4096;
// Every entry of the first 34 rows of Pascal's triangle fits in an int.
constexpr int kMaxBinomialRow = 33;

// How many equal pieces keep each piece of p-q under `step` in x and in y.
int Divisions(double step, const GR_Point2d& p, const GR_Point2d& q)
{
    // The added 1 keeps a piece strictly shorter than the step even when the length is an exact
    // multiple: a length of 10 with step 5 gives 3 pieces of 3.33, not 2 of 5. A zero length still
    // gives 1.
    const double nx = std::floor(std::fabs(q.x - p.x) / step) + 1.0;
    const double ny = std::floor(std::fabs(q.y - p.y) / step) + 1.0;
    const double n = std::max(nx, ny);
    // Both this test and the cap below come before the cast, because converting a NaN or a value
    // beyond the range of int is undefined.
    if (std::isnan(n))
        return 1;
    return static_cast<int>(std::min(n, kMaxSegmentDivisions));
}

// The subdivision rule shared by the four Interpolate members: the points of each edge of the polyline from its
// start (included) towards its end (excluded), then the final point once.
template <class PointAt, class Sink>
void Subdivide(double step, size_t count, PointAt pointAt, const GR_Point2d& finalPoint, Sink sink)
{
    // Written as i + 1 < count because count is unsigned and count - 1 would wrap at zero. A
    // single point has no edge, so only the final point is emitted.
    for (size_t i = 0; i + 1 < count; ++i) {
        const GR_Point2d p = pointAt(i);
        const GR_Point2d q = pointAt(i + 1);
        const int n = Divisions(step, p, q);
        const GR_Vector2d edge = q - p;
        // k = 0 yields the edge's start, and k = n is left out because the next edge emits that
        // point as its own start. With n = 4 the fractions are 0, 0.25, 0.5 and 0.75.
        for (int k = 0; k < n; ++k)
            sink(p + edge * (static_cast<double>(k) / n));
    }
    // Passed in separately because a path's last boundary point need not be the last point of its
    // list.
    sink(finalPoint);
}

GR_Point2d LastBoundaryPoint(const GR_BezierPath2d& path)
{
    // The path must hold at least one point: without boundaries the fallback index is
    // GetNumPoints() - 1, which would wrap on an empty path. The callers rule that out first.
    const unsigned boundaries = path.GetNumBoundaries();
    return boundaries > 0 ? path.GetBoundaryPoint(boundaries - 1) : path.GetPoint(path.GetNumPoints() - 1);
}

GR_Point2d FirstBoundaryPoint(const GR_BezierPath2d& path)
{
    return path.GetNumBoundaries() > 0 ? path.GetBoundaryPoint(0) : path.GetPoint(0);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Interpolation

void GR_BezierPath2dOperator::Interpolate(double step, const GR_BezierPath2d& in, GR_BezierPath2d& out)
{
    // Clearing the output would destroy the input when both are the same path, so the work is done
    // from a copy. The copy has another address, so the call recurses only once.
    if (&in == &out) {
        const GR_BezierPath2d copy(in);
        Interpolate(step, copy, out);
        return;
    }
    out.Clear();
    if (in.IsEmpty())
        return;
    // Negated rather than written as step <= 0 so that a NaN step also takes the copying branch.
    if (!(step > 0.0)) {
        out.Append(in);
        return;
    }
    Subdivide(
        step, in.GetNumPoints(), [&](size_t i) { return in.GetPoint(static_cast<unsigned>(i)); }, LastBoundaryPoint(in),
        [&](const GR_Point2d& p) { out.Append(p, true); });
}

void GR_BezierPath2dOperator::Interpolate(double step, const GR_BezierPath2d& in, std::vector<GR_Point2d>& out)
{
    out.clear();
    if (in.IsEmpty())
        return;
    if (!(step > 0.0)) {
        for (unsigned i = 0, count = in.GetNumPoints(); i < count; ++i)
            out.push_back(in.GetPoint(i));
        return;
    }
    Subdivide(
        step, in.GetNumPoints(), [&](size_t i) { return in.GetPoint(static_cast<unsigned>(i)); }, LastBoundaryPoint(in),
        [&](const GR_Point2d& p) { out.push_back(p); });
}

void GR_BezierPath2dOperator::Interpolate(double step, const std::vector<GR_Point2d>& in, std::vector<GR_Point2d>& out)
{
    // Same precaution as for two paths: out.clear() would otherwise empty the list about to be
    // read. The overloads that mix a path and a list cannot alias.
    if (&in == &out) {
        const std::vector<GR_Point2d> copy(in);
        Interpolate(step, copy, out);
        return;
    }
    out.clear();
    if (in.empty())
        return;
    if (!(step > 0.0)) {
        out = in;
        return;
    }
    Subdivide(
        step, in.size(), [&](size_t i) { return in[i]; }, in.back(), [&](const GR_Point2d& p) { out.push_back(p); });
}

void GR_BezierPath2dOperator::Interpolate(double step, const std::vector<GR_Point2d>& in, GR_BezierPath2d& out)
{
    out.Clear();
    if (in.empty())
        return;
    if (!(step > 0.0)) {
        for (const GR_Point2d& p : in)
            out.Append(p, true);
        return;
    }
    Subdivide(
        step, in.size(), [&](size_t i) { return in[i]; }, in.back(), [&](const GR_Point2d& p) { out.Append(p, true); });
}

// ---------------------------------------------------------------------------------------------------------------
// Filters

void GR_BezierPath2dOperator::FilterColinear(const GR_BezierPath2d& in, GR_BezierPath2d& out)
{
    if (&in == &out) {
        const GR_BezierPath2d copy(in);
        FilterColinear(copy, out);
        return;
    }
    const unsigned count = in.GetNumPoints();
    if (count <= 2) {
        for (unsigned i = 0; i < count; ++i)
            out.Append(in.GetPoint(i), true);
        return;
    }
    out.Append(FirstBoundaryPoint(in), true);
    for (unsigned i = 1; i + 1 < count; ++i) {
        // Always against the input neighbours, so the result does not depend on what was dropped before.
        const GR_Point2d previous = in.GetPoint(i - 1);
        const GR_Point2d point = in.GetPoint(i);
        const GR_Point2d next = in.GetPoint(i + 1);
        // The test is exact, with no tolerance: for (0,0), (1,0.001), (2,0) the cross product has
        // size 0.002, so the middle point stays.
        if (Cross(point - previous, next - point) != 0.0)
            out.Append(point, true);
    }
    out.Append(LastBoundaryPoint(in), true);
}

void GR_BezierPath2dOperator::Smooth(GR_BezierPath2d& path, int count)
{
    const unsigned points = path.GetNumPoints();
    if (points == 0 || count < 1)
        return;
    for (int pass = 0; pass < count; ++pass) {
        // Each pass reads the unsmoothed previous point, so it is one application of the kernel.
        GR_Point2d previous = path.GetPoint(0);
        // The first and last index are never written, so the ends stay fixed through all passes,
        // and a path of one or two points is left unchanged.
        for (unsigned i = 1; i + 1 < points; ++i) {
            const GR_Point2d point = path.GetPoint(i);
            const GR_Point2d next = path.GetPoint(i + 1);
            // The weights add up to 1, so evenly spaced points on a straight line stay put up to
            // rounding. Heights 0, 4, 0 become 0, 2, 0 after one pass and 0, 1, 0 after two.
            const double x = (previous.x * 0.25 + point.x * 0.5) + next.x * 0.25;
            const double y = (previous.y * 0.25 + point.y * 0.5) + next.y * 0.25;
            path.SetPoint(i, GR_Point2d(x, y));
            // Heights 0, 4, 0, 0 show why the old value is carried: the third point becomes 4 *
            // 0.25 = 1, whereas reading the already smoothed 2 back from the path would give 0.5.
            previous = point;
        }
    }
}

void GR_BezierPath2dOperator::SmoothAndFit(GR_BezierPath2d& out, const GR_BezierPath2d& in, unsigned count,
                                           double tolerance)
{
    GR_BezierPath2d work;
    // Equal counts mean that every point is a boundary, so the input is already a polyline and
    // keeps its own spacing. An empty path also takes this branch.
    if (in.GetNumPoints() == in.GetNumBoundaries()) {
        work = in;
    } else {
        std::vector<GR_Point2d> flattened;
        GR_BezierPathDiscretizer(tolerance, nullptr).Discretize(in, flattened);
        // The smoothing filter weighs neighbours by index, not by distance, so the flattened
        // points are first brought to a spacing tied to the tolerance; long edges would otherwise
        // be smoothed far more coarsely than short ones.
        Interpolate(3.0 * tolerance, flattened, work);
    }
    // Capped before the cast, since a count above INT_MAX could turn negative and Smooth would
    // then do nothing.
    Smooth(work, static_cast<int>(std::min<unsigned>(count, INT_MAX)));
    GR_BezierPath2dFitter fitter(
        tolerance, 3, GR_BezierPath2dFitter::RecursiveMethod, GR_BezierPath2dFitter::ChordLengthParametrization,
        GR_BezierPath2dFitter::CurvatureCornerDetection, GR_BezierPath2dFitter::SubdivideLinearInterpolation,
        GR_BezierPath2dFitter::NoTangentOptimization, 3, 100.0);
    // The output is first touched here, after the input has been read into the working path, so
    // both arguments may be the same path.
    fitter.Fit(work, out, false);
}

// ---------------------------------------------------------------------------------------------------------------
// Degree reduction

GR_BezierPath2dOperator::DegreeReducer::DegreeReducer(int maxDegree, double tolerance)
    : m_maxDegree(maxDegree), m_tolerance(tolerance)
{
}

void GR_BezierPath2dOperator::DegreeReducer::ComputeApproximation(const GR_BezierPath2d& in, GR_BezierPath2d& out) const
{
    if (&in == &out) {
        const GR_BezierPath2d copy(in);
        ComputeApproximation(copy, out);
        return;
    }
    GR_Bezier2d curve(3, GR_Constants::Closed, GR_Constants::Closed);
    for (unsigned k = 0, curves = in.GetNumBezier(); k < curves; ++k) {
        in.GetBezier(k, curve);
        SetMaxDegree(curve, out);
    }
}

void GR_BezierPath2dOperator::DegreeReducer::SetMaxDegree(const GR_Bezier2d& curve, GR_BezierPath2d& out) const
{
    const int degree = static_cast<int>(curve.GetDegree());
    if (m_maxDegree >= degree) {
        out.Append(curve);
        return;
    }
    const int divisions = GetNumDivisions(curve);
    // Kept as a double so that the parameters below are not integer quotients. Three cuts give 4
    // pieces: [0, 0.25], [0.25, 0.5], [0.5, 0.75] and [0.75, 1].
    const double pieces = divisions + 1.0;
    for (int i = 0; i <= divisions; ++i) {
        // Each piece is cut from a fresh copy of the whole curve, so the parameters refer to the
        // original range and rounding does not build up from piece to piece.
        GR_Bezier2d piece(curve);
        piece.Truncate(i / pieces, (i + 1) / pieces);
        piece.DecrementDegree(degree - m_maxDegree);
        // The pieces join exactly at the point already in the path.
        if (i > 0)
            piece.SetPoint(0, out.GetBoundaryPoint(out.GetNumBoundaries() - 1));
        out.Append(piece);
    }
}

int GR_BezierPath2dOperator::DegreeReducer::GetNumDivisions(const GR_Bezier2d& curve) const
{
    const int degree = static_cast<int>(curve.GetDegree());
    // Degree 0 is excluded because 1.0 / degree is used as an exponent below.
    if (degree <= m_maxDegree || degree == 0)
        return 0;
    // The n-th difference of the control polygon bounds how far the lowered curve strays.
    GR_Vector2d difference;
    // For a cubic this sums P0 - 3 P1 + 3 P2 - P3, which is zero when the curve is really of lower
    // degree; no cuts are then needed.
    for (int i = 0; i <= degree; ++i) {
        const double sign = i % 2 == 0 ? 1.0 : -1.0;
        const GR_Point2d& p = curve.GetPoint(static_cast<unsigned>(i));
        difference += GR_Vector2d(p.x, p.y) * (sign * GetBinomialCoefficient(degree, i));
    }
    const double size = std::sqrt(Dot(difference, difference));
    // Cutting a curve of degree n into m equal pieces divides its n-th difference by m to the
    // power n, hence the n-th root. Lowering a cubic by one degree with size 60 and tolerance 2
    // gives the cube root of 30, about 3.1, so 3 cuts; each of the 4 pieces then has a difference
    // of 60 / 64, about 0.94.
    const double divisions = std::floor(std::pow(size * (degree - m_maxDegree) / m_tolerance, 1.0 / degree));
    // A zero difference with a zero tolerance gives 0 / 0 and needs no cut. A nonzero difference
    // with a zero tolerance gives infinity, which the cap below turns into a finite count before
    // the cast.
    if (std::isnan(divisions))
        return 0;
    return static_cast<int>(std::min(divisions, static_cast<double>(kMaxCurveDivisions)));
}

int GR_BezierPath2dOperator::GetBinomialCoefficient(int n, int k)
{
    // Rows above the limit also return 0: C(34, 17) is 2333606220, too large for a 32-bit int.
    if (n < 0 || k < 0 || k > n || n > kMaxBinomialRow)
        return 0;
    static std::vector<std::vector<int>> pascalTriangle;
    // Rows are added in order up to n because each is computed from the one before it; later calls
    // reuse them.
    while (pascalTriangle.size() < static_cast<size_t>(n) + 1) {
        const size_t i = pascalTriangle.size();
        // Filled with ones so that both ends of the row are already right and only the inner
        // entries are summed. In row 4 the middle entry is 3 + 3 = 6.
        std::vector<int> row(i + 1, 1);
        for (size_t j = 1; j < i; ++j)
            row[j] = pascalTriangle[i - 1][j - 1] + pascalTriangle[i - 1][j];
        pascalTriangle.push_back(std::move(row));
    }
    return pascalTriangle[static_cast<size_t>(n)][static_cast<size_t>(k)];
}
