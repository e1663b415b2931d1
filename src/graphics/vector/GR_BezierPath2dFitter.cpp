/*
 * Approximates a path with a chain of cubic Beziers, aiming to keep sampled points within a
 * tolerance. Fit turns the input into samples, gives each a running parameter, cuts the run at
 * corners and fits every stretch between two corners on its own, either by splitting or by growing
 * pieces. A piece refers to samples by index and carries its end tangents, handle lengths and
 * least-squares sums. The sample, parameter and residual arrays are members shared by all the
 * steps, so the order matters: samples, then lengths, then corners and tangents, then fitting.
 * Accepted pieces collect in path order and become the output at the end.
 */
#include "graphics/vector/GR_BezierPath2dFitter.h"

#include "graphics/vector/GR_Bezier2d.h"
#include "graphics/vector/GR_BezierPath2d.h"
#include "graphics/vector/GR_BezierPath2dOperator.h"
#include "graphics/vector/GR_BezierPathDiscretizer.h"
#include "graphics/vector/GR_Segment2d.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Points become vectors here so that the least-squares code can scale and add them.
GR_Vector2d FitterVector(const GR_Point2d& p)
{
    return GR_Vector2d(p.x, p.y);
}

// Does not test d, so the caller has to rule out zero first, as the solvers do with their
// determinants and pivots.
GR_Vector2d Divide(const GR_Vector2d& v, double d)
{
    return GR_Vector2d(v.x / d, v.y / d);
}

// A unit vector, or the zero vector unchanged.
GR_Vector2d Normalized(const GR_Vector2d& v)
{
    const double length = Length(v);
    return length == 0.0 ? v : Divide(v, length);
}

GR_Bezier2d Line(const GR_Point2d& from, const GR_Point2d& to)
{
    GR_Bezier2d line(1, GR_Constants::Closed, GR_Constants::Closed);
    line.SetPoint(0, from);
    line.SetPoint(1, to);
    return line;
}

GR_Bezier2d Quadratic(const GR_Vector2d& p0, const GR_Vector2d& p1, const GR_Vector2d& p2)
{
    GR_Bezier2d quadratic(2, GR_Constants::Closed, GR_Constants::Closed);
    quadratic.SetPoint(0, p0.GetPoint());
    quadratic.SetPoint(1, p1.GetPoint());
    quadratic.SetPoint(2, p2.GetPoint());
    return quadratic;
}

// The four cubic Bernstein weights at t, which add up to 1. At t = 0.5 they are 0.125, 0.375,
// 0.375 and 0.125.
struct Bernstein
{
    double b0, b1, b2, b3;
    explicit Bernstein(double t)
    {
        const double s = 1.0 - t;
        b0 = s * s * s;
        b1 = 3.0 * t * s * s;
        b2 = 3.0 * t * t * s;
        b3 = t * t * t;
    }
};

} // namespace

// The squared tolerance is kept because fit errors are squared distances, which saves a square
// root per sample. The curvature window is three tolerances to each side, measured in the units of
// the chosen parametrization.
GR_BezierPath2dFitter::GR_BezierPath2dFitter(double tolerance, int, Method method, Parametrization parametrization,
                                             CornerDetection cornerDetection, LinearInterpolation linearInterpolation,
                                             TangentOptimization tangentOptimization, int maxIterations,
                                             double cornerAngle)
    : m_tolerance(tolerance), m_method(method), m_parametrization(parametrization), m_cornerDetection(cornerDetection),
      m_linearInterpolation(linearInterpolation), m_tangentOptimization(tangentOptimization),
      m_maxIterations(maxIterations), m_cornerAngle(cornerAngle), m_toleranceSq(tolerance * tolerance),
      m_curvatureSpan(3.0 * tolerance)
{
}

GR_BezierPath2dFitter::~GR_BezierPath2dFitter() = default;

// ---------------------------------------------------------------------------------------------------------------
// Samples and their parameters

void GR_BezierPath2dFitter::PrepareSamples(const GR_BezierPath2d& input)
{
    m_samples.clear();
    const bool subdivide = m_linearInterpolation == SubdivideLinearInterpolation;
    const double step = 3.0 * m_tolerance;
    if (input.GetNumPoints() != input.GetNumBoundaries()) {
        std::vector<GR_Point2d> flattened;
        GR_BezierPathDiscretizer(m_tolerance, nullptr).Discretize(input, flattened);
        if (subdivide)
            GR_BezierPath2dOperator::Interpolate(step, flattened, m_samples);
        else
            m_samples.swap(flattened);
    } else if (subdivide) {
        GR_BezierPath2dOperator::Interpolate(step, input, m_samples);
    } else {
        for (unsigned i = 0, count = input.GetNumPoints(); i < count; ++i)
            m_samples.push_back(input.GetPoint(i));
    }
    m_numSamples = static_cast<int>(m_samples.size());
}

// Needs m_samples and m_numSamples in place. Sample 0 gets parameter 0 in each mode, and the
// values never decrease, which the window searches and the span divisions depend on. An unknown
// mode is treated as chord length.
void GR_BezierPath2dFitter::ComputeLengths()
{
    m_lengths.assign(m_samples.size(), 0.0);
    switch (m_parametrization) {
    case UniformParametrization:
        ComputeUniformLength();
        break;
    case CentripetalParametrization:
        ComputeCentripetalLength();
        break;
    case ChordLengthParametrization:
    default:
        ComputeChordLength();
        break;
    }
}

void GR_BezierPath2dFitter::ComputeUniformLength()
{
    for (int i = 0; i < m_numSamples; ++i)
        m_lengths[i] = i;
}

void GR_BezierPath2dFitter::ComputeChordLength()
{
    for (int i = 1; i < m_numSamples; ++i)
        m_lengths[i] = m_lengths[i - 1] + Length(m_samples[i] - m_samples[i - 1]);
}

// The square root damps the effect of long gaps. Chords of 1 and 4 give parameters 0, 1, 3 here,
// against 0, 1, 5 for chord length and 0, 1, 2 for uniform.
void GR_BezierPath2dFitter::ComputeCentripetalLength()
{
    for (int i = 1; i < m_numSamples; ++i)
        m_lengths[i] = m_lengths[i - 1] + std::sqrt(Length(m_samples[i] - m_samples[i - 1]));
}

// The first sample after `index` whose parameter lies at least `span` further on; the last sample when none does.
int GR_BezierPath2dFitter::SampleAfter(int index, double span) const
{
    for (int j = index + 1; j < m_numSamples; ++j) {
        if (m_lengths[j] >= m_lengths[index] + span)
            return j;
    }
    return m_numSamples - 1;
}

// The first sample before `index`, scanning down, whose parameter lies more than `span` back; sample 0 when none.
int GR_BezierPath2dFitter::SampleBefore(int index, double span) const
{
    for (int k = index - 1; k >= 0; --k) {
        if (m_lengths[k] < m_lengths[index] - span)
            return k;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------------------------
// Corners and tangents

void GR_BezierPath2dFitter::DetectCorners()
{
    m_corners.clear();
    if (m_numSamples == 0)
        return;
    // A dip of the straightness ratio below sin(angle / 2) that recovers above sin((angle + 20) / 2) marks one
    // corner at its lowest point.
    const double degree = std::numbers::pi / 180.0;
    // Two thresholds keep a ratio that wavers around one limit from producing several corners. For
    // a corner angle of 60 degrees, low is sin(30) = 0.5 and high is sin(40), about 0.643.
    const double low = std::sin(m_cornerAngle * degree / 2.0);
    const double high = std::sin((m_cornerAngle + 20.0) * degree / 2.0);
    m_corners.push_back(0);
    double minimum = 1.0;
    int minimumIndex = 0;
    for (int i = m_minPoints; i < m_numSamples - m_minPoints; ++i) {
        const double c = Curvature(i);
        if (c < minimum) {
            minimum = c;
            minimumIndex = i;
        }
        if (c > high && minimum < low) {
            if (minimumIndex != 0) {
                m_corners.push_back(minimumIndex);
                // Moves the scan on so that the next candidate lies more than m_minPoints samples
                // past this corner, which leaves the stretch between them enough samples for a
                // fit.
                i = std::max(i, minimumIndex + m_minPoints);
            }
            // The search restarts from the present ratio, which is above high, so a fresh dip
            // below low is needed before another corner can be recorded.
            minimum = c;
        }
    }
    if (m_numSamples > 1)
        m_corners.push_back(m_numSamples - 1);
}

// The straightness of the samples around `index`: the distance between the ends of a window divided by its
// parameter span. With chord-length parameters it is 1 on a straight run and about sin(theta / 2) at a corner of
// opening angle theta.
double GR_BezierPath2dFitter::Curvature(int index) const
{
    const int after = SampleAfter(index, m_curvatureSpan);
    const int before = SampleBefore(index, m_curvatureSpan);
    const double span = m_lengths[after] - m_lengths[before];
    // Coinciding parameters mean there is no extent to measure. Returning 0 avoids the division
    // and counts as the sharpest possible bend.
    if (span == 0.0)
        return 0.0;
    return Length(m_samples[after] - m_samples[before]) / span;
}

// Looks forward from the sample only, so the shape before a corner cannot tilt the tangent of the
// piece that starts there. The window covers the tangent span or m_minPoints samples, whichever
// reaches further, and is cut off at the last sample. The quadratic is held to the sample at its
// start.
GR_Vector2d GR_BezierPath2dFitter::ComputeLeftTangent(int index) const
{
    int last = std::max(SampleAfter(index, m_tangentSpan * m_tolerance), index + m_minPoints);
    last = std::min(last, m_numSamples - 1);
    GR_Bezier2d quadratic(2, GR_Constants::Closed, GR_Constants::Closed);
    ComputeQuadratic(index, last, index, quadratic);
    return Normalized(quadratic.GetFromTangent());
}

// Mirror image of ComputeLeftTangent: it looks backward only and holds the quadratic to the sample
// at its end. The vector still points in the direction of travel, which is why the handle built on
// it has a negative length.
GR_Vector2d GR_BezierPath2dFitter::ComputeRightTangent(int index) const
{
    int first = std::min(SampleBefore(index, m_tangentSpan * m_tolerance), index - m_minPoints);
    first = std::max(first, 0);
    GR_Bezier2d quadratic(2, GR_Constants::Closed, GR_Constants::Closed);
    ComputeQuadratic(first, index, index, quadratic);
    return Normalized(quadratic.GetToTangent());
}

// Used where a smooth stretch is divided, so samples on both sides count. The caller gives the one
// result to both neighbouring pieces, which makes them share a direction at the joint.
GR_Vector2d GR_BezierPath2dFitter::ComputeMiddleTangent(int index) const
{
    const double span = m_tangentSpan * m_tolerance;
    const int first = std::max(std::min(SampleBefore(index, span), index - m_minPoints), 0);
    const int last = std::min(std::max(SampleAfter(index, span), index + m_minPoints), m_numSamples - 1);
    GR_Bezier2d quadratic(2, GR_Constants::Closed, GR_Constants::Closed);
    const double tau = ComputeQuadratic(first, last, index, quadratic);
    // The tangent at the sample is taken as the chord of the small piece next to it, on its longer side.
    if (tau < 0.5) {
        quadratic.TruncateTo(tau);
        return Normalized(quadratic.GetFromTangent());
    }
    quadratic.TruncateFrom(tau);
    return Normalized(quadratic.GetToTangent());
}

// A least-squares quadratic over the samples [first, last] that passes through sample `index`; returns the local
// parameter of that sample on it (0 at the start, 1 at the end).
double GR_BezierPath2dFitter::ComputeQuadratic(int first, int last, int index, GR_Bezier2d& quadratic) const
{
    const double span = m_lengths[last] - m_lengths[first];
    // Fewer than three samples, or samples without any parameter extent, cannot determine a
    // quadratic. The curve handed back then has degree 1, and the 0 returned sends
    // ComputeMiddleTangent into its first branch.
    if (last - first < 2 || !(span > 0.0)) {
        quadratic = Line(m_samples[first], m_samples[last]);
        return 0.0;
    }
    const auto local = [&](int i) {
        if (i == first)
            return 0.0;
        if (i == last)
            return 1.0;
        return (m_lengths[i] - m_lengths[first]) / span;
    };
    enum Case
    {
        AtStart,
        AtEnd,
        Inside
    };
    const double tau = local(index);
    // The parameter is tested as well as the index, because an inner sample that repeats an end
    // point can have tau 0 or 1. Treated as Inside, it would cause a division by zero when the
    // middle control point is computed.
    const Case where = index == first || tau == 0.0 ? AtStart : index == last || tau == 1.0 ? AtEnd : Inside;
    const GR_Vector2d held = FitterVector(m_samples[index]);

    double sumEE = 0.0, sumEF = 0.0, sumFF = 0.0;
    GR_Vector2d sumDE, sumDF;
    for (int i = first; i <= last; ++i) {
        const double s = local(i);
        const double bi = (1.0 - s) * (1.0 - s);
        const double bj = 2.0 * s * (1.0 - s);
        const double bg = s * s;
        const GR_Vector2d p = FitterVector(m_samples[i]);
        double e, f;
        GR_Vector2d d;
        switch (where) {
        case AtStart:
            e = bj;
            f = bg;
            // The held point is a known control point, so its weighted share moves to the data
            // side. That leaves two unknown control points with weights e and f, and thus a 2 by 2
            // system.
            d = p - held * bi;
            break;
        case AtEnd:
            e = bi;
            f = bj;
            d = p - held * bg;
            break;
        case Inside:
        default:
            e = bi;
            f = bg;
            d = p - held * bj;
            break;
        }
        sumEE += e * e;
        sumEF += e * f;
        sumFF += f * f;
        sumDE += d * e;
        sumDF += d * f;
    }
    const double determinant = sumEE * sumFF - sumEF * sumEF;
    if (determinant == 0.0) {
        quadratic = Line(m_samples[first], m_samples[last]);
        return 0.0;
    }
    // Cramer's rule, applied to x and y at once since both coordinates share the same matrix. The
    // zero test above protects the division.
    const GR_Vector2d u = Divide(sumDE * sumFF - sumDF * sumEF, determinant);
    const GR_Vector2d v = Divide(sumDF * sumEE - sumDE * sumEF, determinant);
    switch (where) {
    case AtStart:
        quadratic = Quadratic(held, u, v);
        return 0.0;
    case AtEnd:
        quadratic = Quadratic(u, v, held);
        return 1.0;
    case Inside:
    default: {
        // The middle control point that makes the curve pass through the held sample at tau.
        const GR_Vector2d w =
            Divide(held, 2.0 * tau * (1.0 - tau)) - u * ((1.0 - tau) / (2.0 * tau)) - v * (tau / (2.0 * (1.0 - tau)));
        quadratic = Quadratic(u, w, v);
        return tau;
    }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Fitting

void GR_BezierPath2dFitter::Fit(const GR_BezierPath2d& input, GR_BezierPath2d& output, bool)
{
    output.Clear();
    m_cubics.clear();
    m_corners.clear();
    PrepareSamples(input);
    const int n = m_numSamples;
    if (n <= 1)
        return;
    // Two or three samples are too few for the tangent and cubic estimates, so one straight
    // segment joins the first and last of them.
    if (n <= 3) {
        output.Append(GR_Segment2d(m_samples.front(), m_samples.back(), GR_Constants::Closed, GR_Constants::Closed));
        return;
    }
    ComputeLengths();
    m_params.assign(m_samples.size(), 0.0);
    m_residuals.assign(m_samples.size(), GR_Vector2d());
    if (m_cornerDetection == CurvatureCornerDetection)
        DetectCorners();
    else
        m_corners = {0, n - 1};

    // Each stretch computes its own end tangents, so the pieces meeting at a corner may point in
    // different directions and the corner stays sharp.
    for (size_t c = 0; c + 1 < m_corners.size(); ++c) {
        const int firstCubic = static_cast<int>(m_cubics.size());
        if (m_method == IncrementalMethod)
            IncrementalFitCubic(m_corners[c], m_corners[c + 1]);
        else
            RecursiveFitCubic(m_corners[c], m_corners[c + 1]);
        // Global optimization covers just the cubics added for this stretch, so it does not smooth
        // across a corner. Changed tangents make the old handle lengths stale, hence the second
        // pass of OptimizeCubic, which reuses the sums stored in each piece.
        if (m_tangentOptimization == GlobalTangentOptimization) {
            const int lastCubic = static_cast<int>(m_cubics.size()) - 1;
            OptimizeTangents(firstCubic, lastCubic);
            for (int k = firstCubic; k <= lastCubic; ++k)
                OptimizeCubic(m_cubics[k]);
        }
    }
    ComputeOutputPath(output);
}

// Runs the sampling and corner steps without fitting, whatever corner detection mode is set. The
// corner values index the samples, which are also what output receives, and not the points of the
// input.
void GR_BezierPath2dFitter::FindCorners(const GR_BezierPath2d& input, GR_BezierPath2d& output,
                                        std::vector<int>& corners)
{
    output.Clear();
    corners.clear();
    PrepareSamples(input);
    ComputeLengths();
    DetectCorners();
    corners = m_corners;
    for (const GR_Point2d& sample : m_samples)
        output.Append(sample, true);
}

int GR_BezierPath2dFitter::RecursiveFitCubic(int first, int last)
{
    CubicBezierInfo cubic;
    cubic.m_first = first;
    cubic.m_last = last;
    cubic.m_leftTangent = ComputeLeftTangent(first);
    cubic.m_rightTangent = ComputeRightTangent(last);
    return RecursiveFitCubic(cubic);
}

int GR_BezierPath2dFitter::RecursiveFitCubic(CubicBezierInfo& cubic)
{
    // Depth first, left half first, with an explicit stack: a long run split near one end every time would nest
    // as deep as it has samples.
    std::vector<CubicBezierInfo> pending{cubic};
    int added = 0;
    while (!pending.empty()) {
        CubicBezierInfo piece = pending.back();
        pending.pop_back();
        FitSingleCubic(piece);
        const int first = piece.m_first;
        const int last = piece.m_last;
        // A piece is split only when both halves can keep at least m_minPoints intervals. Below
        // that size it is accepted even if its error is above the tolerance, which also guarantees
        // that the loop ends.
        if (piece.m_maxError > m_toleranceSq && last - first >= 2 * m_minPoints) {
            int split = piece.m_maxErrorIndex;
            // The worst sample is the preferred split, but close to an end it would leave a tiny
            // piece. The midpoint always satisfies the minimum here because the piece has at least
            // twice m_minPoints intervals.
            if (split - first < m_minPoints || last - split < m_minPoints)
                split = (first + last) / 2;
            const GR_Vector2d tangent = ComputeMiddleTangent(split);
            CubicBezierInfo left;
            left.m_first = first;
            left.m_last = split;
            left.m_leftTangent = piece.m_leftTangent;
            left.m_rightTangent = tangent;
            CubicBezierInfo right;
            right.m_first = split;
            right.m_last = last;
            right.m_leftTangent = tangent;
            right.m_rightTangent = piece.m_rightTangent;
            // The right half goes in first so that the left half comes out first. This keeps
            // m_cubics in path order, which the tangent optimization and the output rely on.
            pending.push_back(right);
            pending.push_back(left);
            continue;
        }
        m_cubics.push_back(piece);
        ++added;
    }
    return added;
}

// Grows a piece from a fixed start by m_minPoints samples at a time and keeps the longest attempt
// that fits. Once growth stops paying off, that attempt is stored and the next piece starts at its
// end with the same tangent.
int GR_BezierPath2dFitter::IncrementalFitCubic(int first, int last)
{
    int added = 0;
    int start = first;
    int end = first;
    GR_Vector2d startTangent = ComputeLeftTangent(first);
    CubicBezierInfo accepted;
    bool freshStart = true;
    int failures = 0;
    while (start < last) {
        // The final step takes the whole remainder when less than two steps are left, so no short
        // scrap remains. With m_minPoints 4 and last 20, an end of 12 moves to 16, and 16 then
        // goes straight to 20.
        end = end + 2 * m_minPoints > last ? last : end + m_minPoints;
        CubicBezierInfo attempt;
        attempt.m_first = start;
        attempt.m_last = end;
        attempt.m_leftTangent = startTangent;
        attempt.m_rightTangent = end == last ? ComputeRightTangent(last) : ComputeMiddleTangent(end);
        FitSingleCubic(attempt);
        // The first attempt from a new start is accepted whatever its error. This gives accepted a
        // valid piece to fall back on and makes sure each stored piece advances start.
        const bool fits = freshStart || attempt.m_maxError <= m_toleranceSq;
        if (fits) {
            accepted = attempt;
            failures = 0;
            freshStart = false;
        } else {
            ++failures;
        }
        // One failure is tolerated because a longer attempt may fit again. Two in a row end the
        // piece, as does reaching the last sample, since no further growth is possible then.
        if (accepted.m_last == last || failures >= 2 || (!fits && end == last)) {
            m_cubics.push_back(accepted);
            ++added;
            start = accepted.m_last;
            end = start;
            startTangent = accepted.m_rightTangent;
            freshStart = true;
            failures = 0;
        }
    }
    return added;
}

// Fits once with parameters taken from the sample lengths, then alternates between moving the
// parameters and solving the handles again. The caller's piece is replaced only by a result that
// is no worse, so a bad iteration cannot spoil it.
void GR_BezierPath2dFitter::FitSingleCubic(CubicBezierInfo& cubic)
{
    ComputeParametrization(cubic);
    ComputeCubicSums(cubic);
    OptimizeCubic(cubic);
    ComputeError(cubic);
    CubicBezierInfo work = cubic;
    for (int iteration = 0; iteration < m_maxIterations; ++iteration) {
        // Good enough, or too far off for Newton steps to rescue.
        if (work.m_maxError < m_toleranceSq / 2.25)
            break;
        if (iteration == 0 && work.m_maxError > 9.0 * m_toleranceSq)
            break;
        if (iteration > 0 && work.m_maxError > 2.25 * m_toleranceSq)
            break;
        Reparametrize(work);
        ComputeCubicSums(work);
        OptimizeCubic(work);
        ComputeError(work);
        if (work.m_maxError <= cubic.m_maxError)
            cubic = work;
    }
}

void GR_BezierPath2dFitter::ComputeParametrization(CubicBezierInfo& cubic)
{
    const int first = cubic.m_first;
    const int last = cubic.m_last;
    const double span = m_lengths[last] - m_lengths[first];
    if (!(span > 0.0))
        return;
    // Neighbouring pieces share a joint sample and overwrite each other's value there. That does
    // no harm because the sums, the error and the Newton step read inner samples only.
    m_params[first] = 0.0;
    m_params[last] = 1.0;
    for (int i = first + 1; i < last; ++i)
        m_params[i] = (m_lengths[i] - m_lengths[first]) / span;
}

void GR_BezierPath2dFitter::ComputeCubicSums(CubicBezierInfo& cubic) const
{
    const GR_Vector2d p0 = FitterVector(m_samples[cubic.m_first]);
    const GR_Vector2d p3 = FitterVector(m_samples[cubic.m_last]);
    cubic.m_c11 = cubic.m_c12 = cubic.m_c22 = 0.0;
    cubic.m_x1 = cubic.m_x2 = GR_Vector2d();
    for (int i = cubic.m_first + 1; i < cubic.m_last; ++i) {
        const Bernstein b(m_params[i]);
        // The residual is what remains when both handles have zero length, so that the inner
        // control points coincide with the ends. At t = 0.5 it is the sample minus half of p0 and
        // half of p3. The handles then have to account for this difference.
        const GR_Vector2d residual = FitterVector(m_samples[i]) - p0 * (b.b0 + b.b1) - p3 * (b.b2 + b.b3);
        cubic.m_c11 += b.b1 * b.b1;
        cubic.m_c12 += b.b1 * b.b2;
        cubic.m_c22 += b.b2 * b.b2;
        cubic.m_x1 += residual * b.b1;
        cubic.m_x2 += residual * b.b2;
    }
}

// Solves the 2 by 2 normal equations for the two signed handle lengths with the tangents fixed. It
// works from the stored sums alone, so it can run again after the tangents change. Pieces with too
// few samples, a zero determinant or handles pointing the wrong way get the default lengths.
void GR_BezierPath2dFitter::OptimizeCubic(CubicBezierInfo& cubic) const
{
    if (cubic.m_last - cubic.m_first >= m_minPoints) {
        const GR_Vector2d& left = cubic.m_leftTangent;
        const GR_Vector2d& right = cubic.m_rightTangent;
        // The dot products keep the equations right for tangents that are not unit length, as
        // those from OptimizeTangents may be.
        const double g = cubic.m_c11 * Dot(left, left);
        const double h = cubic.m_c22 * Dot(right, right);
        const double l = cubic.m_c12 * Dot(left, right);
        const double x1 = Dot(cubic.m_x1, left);
        const double x2 = Dot(cubic.m_x2, right);
        const double determinant = g * h - l * l;
        if (determinant != 0.0) {
            const double alpha1 = (x1 * h - x2 * l) / determinant;
            const double alpha2 = (g * x2 - l * x1) / determinant;
            // Handles must point along the tangents into the curve.
            if (alpha1 >= 0.0 && alpha2 <= 0.0) {
                cubic.m_alpha1 = alpha1;
                cubic.m_alpha2 = alpha2;
                return;
            }
        }
    }
    SetDefaultCubic(cubic);
}

// Sets each handle to a third of the chord. For ends (0, 0) and (9, 0) with unit tangents along
// the chord, the inner control points are (3, 0) and (6, 0), which gives a straight line. The
// second length is negative because the right tangent points forward.
void GR_BezierPath2dFitter::SetDefaultCubic(CubicBezierInfo& cubic) const
{
    const double third = Length(m_samples[cubic.m_last] - m_samples[cubic.m_first]) / 3.0;
    cubic.m_alpha1 = third;
    cubic.m_alpha2 = -third;
}

void GR_BezierPath2dFitter::GetCubicBezier(const CubicBezierInfo& cubic, GR_Bezier2d& bezier) const
{
    const GR_Point2d& p0 = m_samples[cubic.m_first];
    const GR_Point2d& p3 = m_samples[cubic.m_last];
    bezier = GR_Bezier2d(3, GR_Constants::Closed, GR_Constants::Closed);
    bezier.SetPoint(0, p0);
    bezier.SetPoint(1, p0 + cubic.m_leftTangent * cubic.m_alpha1);
    bezier.SetPoint(2, p3 + cubic.m_rightTangent * cubic.m_alpha2);
    bezier.SetPoint(3, p3);
}

// Records the residuals, curve minus sample, that Reparametrize reads, so it has to run on the
// same piece and parameters before each Newton step. Errors are squared distances, and on a tie
// the earlier sample stays the worst one.
void GR_BezierPath2dFitter::ComputeError(CubicBezierInfo& cubic)
{
    GR_Bezier2d bezier(3, GR_Constants::Closed, GR_Constants::Closed);
    GetCubicBezier(cubic, bezier);
    cubic.m_sumError = 0.0;
    cubic.m_maxError = 0.0;
    cubic.m_maxErrorIndex = 0;
    cubic.m_overToleranceCount = 0;
    for (int i = cubic.m_first + 1; i < cubic.m_last; ++i) {
        const GR_Vector2d residual = bezier.Evaluate(m_params[i]) - m_samples[i];
        m_residuals[i] = residual;
        const double error = Dot(residual, residual);
        cubic.m_sumError += error;
        if (error > cubic.m_maxError) {
            cubic.m_maxError = error;
            cubic.m_maxErrorIndex = i;
        }
        if (error >= m_toleranceSq)
            ++cubic.m_overToleranceCount;
    }
}

void GR_BezierPath2dFitter::Reparametrize(CubicBezierInfo& cubic)
{
    GR_Bezier2d bezier(3, GR_Constants::Closed, GR_Constants::Closed);
    GR_Bezier2d first(2, GR_Constants::Closed, GR_Constants::Closed);
    GR_Bezier2d second(1, GR_Constants::Closed, GR_Constants::Closed);
    GetCubicBezier(cubic, bezier);
    bezier.GetDerivative(first);
    first.GetDerivative(second);
    for (int i = cubic.m_first + 1; i < cubic.m_last; ++i) {
        const double t = m_params[i];
        const GR_Vector2d d1 = FitterVector(first.Evaluate(t));
        const GR_Vector2d d2 = FitterVector(second.Evaluate(t));
        const GR_Vector2d& residual = m_residuals[i];
        // One Newton step on |Q(t) - p|^2.
        const double denominator = Dot(d1, d1) + Dot(residual, d2);
        if (denominator != 0.0)
            m_params[i] = t - Dot(residual, d1) / denominator;
    }
}

void GR_BezierPath2dFitter::OptimizeTangents(int firstCubic, int lastCubic)
{
    // A single cubic has no inner joint to share, so its estimated tangents stay.
    if (lastCubic - firstCubic + 1 < 2)
        return;
    // The joint tangents T0 .. T(m-1) of the run solved together, the handle lengths held fixed: T(i) is cubic i's
    // left tangent and cubic (i - 1)'s right tangent.
    const size_t joints = static_cast<size_t>(lastCubic - firstCubic + 2);
    std::vector<double> lower(joints, 0.0), diagonal(joints, 0.0), upper(joints, 0.0);
    std::vector<GR_Vector2d> right(joints), tangents;
    for (size_t i = 0; i + 1 < joints; ++i) {
        const CubicBezierInfo& c = m_cubics[static_cast<size_t>(firstCubic) + i];
        diagonal[i] += c.m_c11 * c.m_alpha1 * c.m_alpha1;
        // A cubic links only the tangents at its own two ends, which makes the matrix tridiagonal.
        // The link is the same seen from either end, so this term also goes into lower of the next
        // row.
        upper[i] += c.m_c12 * c.m_alpha1 * c.m_alpha2;
        right[i] += c.m_x1 * c.m_alpha1;
        lower[i + 1] += c.m_c12 * c.m_alpha1 * c.m_alpha2;
        diagonal[i + 1] += c.m_c22 * c.m_alpha2 * c.m_alpha2;
        right[i + 1] += c.m_x2 * c.m_alpha2;
    }
    // A singular system keeps the estimated tangents rather than collapsing handles onto their end points.
    if (!SolveTridiagonal(lower, diagonal, upper, right, tangents))
        return;
    for (size_t i = 0; i + 1 < joints; ++i) {
        CubicBezierInfo& c = m_cubics[static_cast<size_t>(firstCubic) + i];
        // Both neighbours of a joint receive the same vector, so the pieces still meet without a
        // kink.
        c.m_leftTangent = tangents[i];
        c.m_rightTangent = tangents[i + 1];
    }
}

void GR_BezierPath2dFitter::ComputeOutputPath(GR_BezierPath2d& output) const
{
    output.Clear();
    GR_Bezier2d bezier(3, GR_Constants::Closed, GR_Constants::Closed);
    for (const CubicBezierInfo& cubic : m_cubics) {
        GetCubicBezier(cubic, bezier);
        output.Append(bezier);
    }
}

// Forward elimination followed by back substitution, without row exchanges, so a zero pivot ends
// it with false even if another order would work. lower[i] links row i to row i - 1 and upper[i]
// links it to row i + 1. The solution is overwritten early, so it must not be the same vector as
// right, and its content is not usable after a failure.
bool GR_BezierPath2dFitter::SolveTridiagonal(const std::vector<double>& lower, const std::vector<double>& diagonal,
                                             const std::vector<double>& upper, const std::vector<GR_Vector2d>& right,
                                             std::vector<GR_Vector2d>& solution)
{
    const size_t n = diagonal.size();
    if (n == 0 || lower.size() < n || upper.size() < n || right.size() < n)
        return false;
    solution.assign(n, GR_Vector2d());
    std::vector<double> gamma(n, 0.0);
    double beta = diagonal[0];
    if (beta == 0.0)
        return false;
    solution[0] = Divide(right[0], beta);
    for (size_t i = 1; i < n; ++i) {
        gamma[i] = upper[i - 1] / beta;
        beta = diagonal[i] - lower[i] * gamma[i];
        if (beta == 0.0)
            return false;
        solution[i] = Divide(right[i] - solution[i - 1] * lower[i], beta);
    }
    // Runs from n - 2 down to 0. The test comes before the decrement, so the unsigned index ends
    // the loop properly, and a single row skips it.
    for (size_t i = n - 1; i-- > 0;)
        solution[i] -= solution[i + 1] * gamma[i + 1];
    return true;
}

bool GR_BezierPath2dFitter::SolveCyclicTridiagonal(
    const std::vector<double>& lower, const std::vector<double>& diagonal, const std::vector<double>& upper,
    const std::vector<GR_Vector2d>& right, std::vector<GR_Vector2d>& solution, double cornerLower, double cornerUpper)
{
    // Sherman-Morrison: solve the tridiagonal part with a corrected diagonal, then remove the rank-one coupling of
    // the two corners. cornerLower sits in the last row, first column; cornerUpper in the first row, last column.
    const size_t n = diagonal.size();
    // With two rows or fewer the corner entries would fall on the ordinary off-diagonal or
    // diagonal places.
    if (n <= 2 || lower.size() < n || upper.size() < n || right.size() < n)
        return false;
    const double gamma = -diagonal[0];
    if (gamma == 0.0)
        return false;
    std::vector<double> corrected(diagonal.begin(), diagonal.begin() + static_cast<std::ptrdiff_t>(n));
    // Choosing gamma as the negated first diagonal entry doubles that entry instead of cancelling
    // it: 4 gives gamma -4 and a corrected value of 8.
    corrected[0] = diagonal[0] - gamma;
    corrected[n - 1] = diagonal[n - 1] - cornerLower * cornerUpper / gamma;
    std::vector<GR_Vector2d> x;
    if (!SolveTridiagonal(lower, corrected, upper, right, x))
        return false;
    std::vector<GR_Vector2d> u(n), z;
    // This auxiliary system is scalar, but the solver takes vectors, so it travels in x with y
    // left at zero. That is why only z[i].x is read below.
    u[0] = GR_Vector2d(gamma, 0.0);
    u[n - 1] = GR_Vector2d(cornerLower, 0.0);
    if (!SolveTridiagonal(lower, corrected, upper, u, z))
        return false;
    const double denominator = 1.0 + z[0].x + cornerUpper * z[n - 1].x / gamma;
    if (denominator == 0.0)
        return false;
    const GR_Vector2d factor = Divide(x[0] + x[n - 1] * (cornerUpper / gamma), denominator);
    solution.assign(n, GR_Vector2d());
    for (size_t i = 0; i < n; ++i)
        solution[i] = x[i] - factor * z[i].x;
    return true;
}
