// Fitting a 1000-sample freehand stroke: the brush's recorder (recording the points, then its curve fit with corner
// detection and resampling) beside plain code doing the same job the textbook way (recursive least-squares cubics
// with chord-length parameters, a few Newton steps, split at the worst point).
#include "RatioReporter.h"

#include "app/drawtools/DT_FreehandRecorder.h"
#include "foundation/units/UT_Point.h"
#include "graphics/context/CGraphicOps.h"
#include "graphics/vector/VS_Matrix.h"
#include "graphics/vector/VS_Vector.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSamples = 1000;
constexpr int kViewSize = 1000;
// In device pixels. BM_PlainSchneiderFit converts it to model units itself, while the recorder is
// given the view along with it.
constexpr double kTolerance = 1.0;

// A looping, wavy stroke across the view, one device point per sample.
std::vector<UT_Point> Stroke()
{
    std::vector<UT_Point> points;
    for (int i = 0; i < kSamples; ++i) {
        // Runs from 0 to 0.999; the first sample lands at (160, 500).
        const double t = static_cast<double>(i) / kSamples;
        const double x = 100.0 + 800.0 * t + 60.0 * std::cos(25.0 * t);
        const double y = 500.0 + 250.0 * std::sin(6.0 * t) + 60.0 * std::sin(25.0 * t);
        // Rounding to whole pixels gives the stroke the jitter of real pointer input, and lets
        // neighbouring samples fall on the same pixel.
        points.emplace_back(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    }
    return points;
}

CGraphicOps View()
{
    CGraphicOps ops(nullptr);
    ops.SetWindowCoord(UT_Rect(0, 0, kViewSize, kViewSize));
    // 2 / 1000 = 0.002, so 1000 model units span the 2 units of the clip range from -1 to 1, the
    // width of the window.
    const float scale = 2.0f / kViewSize;
    ops.SetProjectionMatrix(VS_Matrix::CreateScale(VS_Vector(scale, scale, 1.0f)));
    return ops;
}

void BM_FreehandRecorderFit(benchmark::State& state)
{
    const std::vector<UT_Point> stroke = Stroke();
    const CGraphicOps ops = View();
    for (auto _ : state) {
        // Recording is timed along with the fit, and a new recorder keeps the points of one
        // iteration out of the next.
        DT_FreehandRecorder recorder;
        for (const UT_Point& p : stroke)
            recorder.AddPoint(ops, p, 1.0f);
        recorder.FitBezierPath(ops, kTolerance);
        benchmark::DoNotOptimize(recorder.GetPath().GetNumPoints());
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_FreehandRecorderFit)->Unit(benchmark::kMicrosecond);

struct P
{
    double x;
    double y;
};
P operator+(P a, P b)
{
    return {a.x + b.x, a.y + b.y};
}
P operator-(P a, P b)
{
    return {a.x - b.x, a.y - b.y};
}
P operator*(double s, P a)
{
    return {s * a.x, s * a.y};
}
double Dot(P a, P b)
{
    return a.x * b.x + a.y * b.y;
}
double Norm(P a)
{
    return std::sqrt(Dot(a, a));
}
// A zero vector stays zero instead of dividing by zero, so coinciding points yield a tangent
// without direction rather than NaN.
P Unit(P a)
{
    const double n = Norm(a);
    return n > 0.0 ? (1.0 / n) * a : P{0.0, 0.0};
}

using Cubic = std::array<P, 4>;

// Bernstein form: at t = 0.5 the four points weigh 0.125, 0.375, 0.375 and 0.125.
P Eval(const Cubic& c, double t)
{
    const double s = 1.0 - t;
    return (s * s * s) * c[0] + (3 * s * s * t) * c[1] + (3 * s * t * t) * c[2] + (t * t * t) * c[3];
}

// Keeps a reference to the points, so they must outlive the fitter. Errors are compared as squared
// distances throughout, which is why the constructor takes the tolerance already squared.
class PlainFitter
{
public:
    PlainFitter(const std::vector<P>& points, double errorSq) : m_points(points), m_errorSq(errorSq) {}

    void Fit(std::vector<Cubic>& out)
    {
        const std::size_t last = m_points.size() - 1;
        // Needs at least two points. Both end tangents point into the stroke, the second one from
        // the last point back to its neighbour; Generate relies on this when it adds a positive
        // length along each.
        FitRange(0, last, Unit(m_points[1] - m_points[0]), Unit(m_points[last - 1] - m_points[last]), out);
    }

private:
    // The end points and tangent directions are fixed, leaving two unknowns: how far each inner
    // control point lies along its tangent. The loop sums up the 2 x 2 normal equations of the
    // least-squares problem, and Cramer's rule solves them.
    Cubic Generate(std::size_t first, std::size_t last, const std::vector<double>& u, P t1, P t2) const
    {
        double c00 = 0, c01 = 0, c11 = 0, x0 = 0, x1 = 0;
        const P p0 = m_points[first];
        const P p3 = m_points[last];
        for (std::size_t i = first; i <= last; ++i) {
            const double t = u[i - first];
            const double s = 1.0 - t;
            const P a1 = (3 * s * s * t) * t1;
            const P a2 = (3 * s * t * t) * t2;
            c00 += Dot(a1, a1);
            c01 += Dot(a1, a2);
            c11 += Dot(a2, a2);
            // What is left of the sample after the share of the fixed ends: each end point carries
            // its own weight and that of the control point beside it.
            const P rest = m_points[i] - ((s * s * s + 3 * s * s * t) * p0 + (3 * s * t * t + t * t * t) * p3);
            x0 += Dot(a1, rest);
            x1 += Dot(a2, rest);
        }
        const double det = c00 * c11 - c01 * c01;
        const double seg = Norm(p3 - p0);
        double alpha1 = det != 0.0 ? (x0 * c11 - x1 * c01) / det : 0.0;
        double alpha2 = det != 0.0 ? (c00 * x1 - c01 * x0) / det : 0.0;
        // A negative or tiny length would put a control point behind its end or on top of it,
        // making a loop or cusp. Both then fall back to a third of the chord: 10 each for ends 30
        // apart. A zero determinant ends up here too when the ends differ.
        if (alpha1 < 1e-6 * seg || alpha2 < 1e-6 * seg)
            alpha1 = alpha2 = seg / 3.0;
        return {p0, p0 + alpha1 * t1, p3 + alpha2 * t2, p3};
    }

    double MaxError(std::size_t first, std::size_t last, const Cubic& c, const std::vector<double>& u,
                    std::size_t& split) const
    {
        double worst = 0.0;
        split = (first + last) / 2;
        for (std::size_t i = first + 1; i < last; ++i) {
            const P d = Eval(c, u[i - first]) - m_points[i];
            // With >= even an exact fit moves the split to an interior sample. The split thus lies
            // strictly between first and last, which keeps both halves of the recursion shorter
            // than the whole.
            if (Dot(d, d) >= worst) {
                worst = Dot(d, d);
                split = i;
            }
        }
        return worst;
    }

    // One Newton step per sample towards the parameter where the curve is nearest to it, the root
    // of Dot(q, q1). A zero denominator leaves the parameter as it was.
    void Reparametrize(std::size_t first, const Cubic& c, std::vector<double>& u) const
    {
        // The derivative has three control points; the fourth entry only fills up the Cubic type
        // and is not read.
        const Cubic d1 = {3 * (c[1] - c[0]), 3 * (c[2] - c[1]), 3 * (c[3] - c[2]), P{0, 0}};
        for (std::size_t k = 0; k < u.size(); ++k) {
            const double t = u[k];
            const double s = 1.0 - t;
            const P q = Eval(c, t) - m_points[first + k];
            const P q1 = (s * s) * d1[0] + (2 * s * t) * d1[1] + (t * t) * d1[2];
            const P q2 = (2 * s) * (d1[1] - d1[0]) + (2 * t) * (d1[2] - d1[1]);
            const double den = Dot(q1, q1) + Dot(q, q2);
            if (den != 0.0)
                u[k] = t - Dot(q, q1) / den;
        }
    }

    void FitRange(std::size_t first, std::size_t last, P t1, P t2, std::vector<Cubic>& out)
    {
        // Ends the recursion: two points leave nothing to fit, so the control points go a third of
        // the distance along the tangents.
        if (last - first == 1) {
            const double third = Norm(m_points[last] - m_points[first]) / 3.0;
            out.push_back({m_points[first], m_points[first] + third * t1, m_points[last] + third * t2, m_points[last]});
            return;
        }
        std::vector<double> u(last - first + 1, 0.0);
        // Parameters follow the travelled length: steps of 3 and 1 give 0, 3, 4 and, after the
        // division, 0, 0.75, 1.
        for (std::size_t i = first + 1; i <= last; ++i)
            u[i - first] = u[i - first - 1] + Norm(m_points[i] - m_points[i - 1]);
        // The last entry is the total and is itself divided last, so all the others see the full
        // length. The total must not be zero, which holds because the caller drops consecutive
        // duplicates.
        for (double& v : u)
            v /= u.back();
        Cubic c = Generate(first, last, u, t1, t2);
        std::size_t split = 0;
        double error = MaxError(first, last, c, u, split);
        // Newton steps are tried only on a near miss. With a squared tolerance of 1, an error of
        // 2.5 gets up to four steps while an error of 9 goes straight to the split.
        for (int step = 0; step < 4 && error >= m_errorSq && error < 4 * m_errorSq; ++step) {
            Reparametrize(first, c, u);
            c = Generate(first, last, u, t1, t2);
            error = MaxError(first, last, c, u, split);
        }
        if (error < m_errorSq) {
            out.push_back(c);
            return;
        }
        // Points backwards along the stroke, so it serves as the end tangent of the left half and,
        // negated, as the start tangent of the right. The two cubics therefore meet without a
        // corner.
        const P centre = Unit(m_points[split - 1] - m_points[split + 1]);
        // Both halves include the split sample, and the left one goes first, so the cubics come
        // out in stroke order and joined end to end.
        FitRange(first, split, t1, centre, out);
        FitRange(split, last, -1.0 * centre, t2, out);
    }

    const std::vector<P>& m_points;
    double m_errorSq;
};

void BM_PlainSchneiderFit(benchmark::State& state)
{
    const std::vector<UT_Point> stroke = Stroke();
    const CGraphicOps ops = View();
    const double tolerance = kTolerance / ops.GetDiscretizationScale();
    std::vector<P> points;
    std::vector<Cubic> cubics;
    for (auto _ : state) {
        points.clear();
        cubics.clear();
        for (const UT_Point& p : stroke) {
            GR_Point2d model;
            ops.DeviceToModel(p, model);
            // Drops a sample equal to the one before it. The fitter depends on this for its
            // parameters, as a range of coinciding points would have no length to divide by.
            if (points.empty() || points.back().x != model.x || points.back().y != model.y)
                points.push_back({model.x, model.y});
        }
        PlainFitter(points, tolerance * tolerance).Fit(cubics);
        benchmark::DoNotOptimize(cubics.data());
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}
BENCHMARK(BM_PlainSchneiderFit)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunWithRatios(argc, argv, [](RatioReporter const& times) {
        // These benchmarks are registered without UseRealTime or arguments, so their names carry
        // no suffix.
        double const ours = times.TimeOf("BM_FreehandRecorderFit");
        double const plain = times.TimeOf("BM_PlainSchneiderFit");
        if (ours > 0 && plain > 0)
            std::printf("%d-sample freehand fit: %.1f us, plain recursive fit: %.1f us, ratio %.2f\n", kSamples, ours,
                        plain, ours / plain);
    });
}
