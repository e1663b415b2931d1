#pragma once

#include "graphics/vector/GR_Point2d.h"
#include "graphics/vector/GR_Vector2d.h"

#include <vector>

class GR_Bezier2d;
class GR_BezierPath2d;

// Turns a dense run of points (a freehand stroke, a traced outline, a centre line) into a short path of cubic
// curves that stays within a distance tolerance of the points.
//
// The points are first cut into runs at detected corners, so sharp corners stay sharp. Each run is fitted by
// least-squares cubics with fixed end tangents, improved by Newton reparametrisation and split at the point of
// largest error while the error is too large (or, in the incremental method, grown three points at a time while it
// fits).
class GR_BezierPath2dFitter
{
public:
    enum Method
    {
        RecursiveMethod = 0,
        IncrementalMethod = 1,
    };
    enum Parametrization
    {
        UniformParametrization = 0,
        ChordLengthParametrization = 1,
        CentripetalParametrization = 2,
    };
    enum CornerDetection
    {
        NoCornerDetection = 0,
        CurvatureCornerDetection = 1,
    };
    enum LinearInterpolation
    {
        NoLinearInterpolation = 0,
        SubdivideLinearInterpolation = 1,
    };
    enum TangentOptimization
    {
        NoTangentOptimization = 0,
        GlobalTangentOptimization = 1,
    };

    // One cubic over the samples [m_first, m_last]: P0 and P3 are those samples, P1 = P0 + alpha1 * left tangent,
    // P2 = P3 + alpha2 * right tangent. The sums are those of its least-squares fit; the errors are squared
    // distances over the interior samples.
    struct CubicBezierInfo
    {
        int m_first = 0;
        int m_last = 0;
        GR_Vector2d m_leftTangent;
        GR_Vector2d m_rightTangent;
        double m_alpha1 = 0.0;
        double m_alpha2 = 0.0;
        double m_sumError = 0.0;
        double m_maxError = 0.0;
        int m_maxErrorIndex = 0;
        int m_overToleranceCount = 0;
        double m_c11 = 0.0;
        double m_c12 = 0.0;
        double m_c22 = 0.0;
        GR_Vector2d m_x1;
        GR_Vector2d m_x2;
    };

    // The second argument is accepted for its callers' sake and has no effect on fitting.
    GR_BezierPath2dFitter(double tolerance, int, Method method, Parametrization parametrization,
                          CornerDetection cornerDetection, LinearInterpolation linearInterpolation,
                          TangentOptimization tangentOptimization, int maxIterations, double cornerAngle);
    virtual ~GR_BezierPath2dFitter();

    // Fits the input into the output (cleared first). Fewer than two samples give an empty output, two or three a
    // single straight segment. The flag has no effect on the result.
    void Fit(const GR_BezierPath2d& input, GR_BezierPath2d& output, bool);
    // Prepares the samples as Fit does and detects corners whatever the corner setting: the corner sample indices
    // go into `corners`, every sample into `output` as a polyline.
    void FindCorners(const GR_BezierPath2d& input, GR_BezierPath2d& output, std::vector<int>& corners);

    // Solves a tridiagonal system with vector right-hand sides (Thomas algorithm): lower[i] x[i-1] + diagonal[i]
    // x[i] + upper[i] x[i+1] = right[i]. False at a zero pivot.
    static bool SolveTridiagonal(const std::vector<double>& lower, const std::vector<double>& diagonal,
                                 const std::vector<double>& upper, const std::vector<GR_Vector2d>& right,
                                 std::vector<GR_Vector2d>& solution);
    // The cyclic variant: `cornerLower` is the coefficient in the last row and first column, `cornerUpper` the one in
    // the first row and last column. Needs more than two rows; false when the system is singular.
    static bool SolveCyclicTridiagonal(const std::vector<double>& lower, const std::vector<double>& diagonal,
                                       const std::vector<double>& upper, const std::vector<GR_Vector2d>& right,
                                       std::vector<GR_Vector2d>& solution, double cornerLower, double cornerUpper);

private:
    void PrepareSamples(const GR_BezierPath2d& input);
    void ComputeLengths();
    void ComputeUniformLength();
    void ComputeChordLength();
    void ComputeCentripetalLength();
    void DetectCorners();
    double Curvature(int index) const;
    int SampleAfter(int index, double span) const;
    int SampleBefore(int index, double span) const;
    GR_Vector2d ComputeLeftTangent(int index) const;
    GR_Vector2d ComputeRightTangent(int index) const;
    GR_Vector2d ComputeMiddleTangent(int index) const;
    double ComputeQuadratic(int first, int last, int index, GR_Bezier2d& quadratic) const;
    int RecursiveFitCubic(int first, int last);
    int RecursiveFitCubic(CubicBezierInfo& cubic);
    int IncrementalFitCubic(int first, int last);
    void FitSingleCubic(CubicBezierInfo& cubic);
    void ComputeParametrization(CubicBezierInfo& cubic);
    void Reparametrize(CubicBezierInfo& cubic);
    void ComputeCubicSums(CubicBezierInfo& cubic) const;
    void OptimizeCubic(CubicBezierInfo& cubic) const;
    void SetDefaultCubic(CubicBezierInfo& cubic) const;
    void ComputeError(CubicBezierInfo& cubic);
    void GetCubicBezier(const CubicBezierInfo& cubic, GR_Bezier2d& bezier) const;
    void OptimizeTangents(int firstCubic, int lastCubic);
    void ComputeOutputPath(GR_BezierPath2d& output) const;

    double m_tolerance;
    Method m_method;
    Parametrization m_parametrization;
    CornerDetection m_cornerDetection;
    LinearInterpolation m_linearInterpolation;
    TangentOptimization m_tangentOptimization;
    int m_maxIterations;
    double m_cornerAngle;
    double m_toleranceSq;
    // The least number of sample steps on each side of a tangent estimate, in each half of a split, between a
    // corner and the ends, and in a piece whose handles are solved by least squares.
    int m_minPoints = 3;
    // Tangent windows reach m_tangentSpan x tolerance in parameter units.
    double m_tangentSpan = 5.0;
    // Half-width of the corner-detection window in parameter units.
    double m_curvatureSpan;

    // Working state of one call, reused by the next.
    std::vector<GR_Point2d> m_samples;
    int m_numSamples = 0;
    std::vector<int> m_corners;
    std::vector<double> m_lengths;
    std::vector<double> m_params;
    std::vector<GR_Vector2d> m_residuals;
    std::vector<CubicBezierInfo> m_cubics;
};
