#pragma once

// The recogniser's shared numerics: log-probability arithmetic, LU decomposition with the covariance inverse and log
// determinant built on it, and random numbers. Failures throw LS_RecogniserError through Error.
namespace LS {

class Matrix;

// The log of zero, and the bound below which a log probability counts as zero.
constexpr double LOG_ZERO = -1.0E10;
constexpr double LOG_SMALL = -0.5E10;
// The smallest argument given to a logarithm.
constexpr double MINLARG = 2.45E-308;
// -ln(-LOG_ZERO): below this difference the smaller term of a log sum no longer counts.
extern double const minLogExp;

// ln(e^a + e^b); LOG_ZERO when both count as zero. Status 9 when the exponential is not finite (a NaN argument); the
// error indicator plays no part.
double LAdd(double a, double b);
// ln(e^a - e^b); status 9 with "LSub: result -ve" when a < b.
double LSub(double a, double b);
// e^x, 0 below LOG_SMALL.
double L2F(double x);

// Crout's decomposition of the square matrix a in place with implicit partial pivoting (a later row wins a tie);
// perm[1 ... n] receives the pivot rows and sign the sign of the permutation. Status 9 for a singular matrix.
void LUDecompose(Matrix& a, int* perm, int* sign);
// Solves lu x = b for the decomposition LUDecompose made; b[1 ... n] is replaced by x.
void LinSolve(Matrix& lu, int const* perm, float* b);
// The largest matrix CovInvert and CovDet take (their work space is fixed).
constexpr int kMaxCovRows = 99;
// Writes the inverse of c into invc and answers the log of c's absolute determinant.
float CovInvert(Matrix& c, Matrix& invc);
// The log of m's absolute determinant.
float CovDet(Matrix& m);

// Seeds the C library's generator with the processor time used so far; RandSeed with a fixed seed (tests). Both
// forget a kept Gaussian deviate.
void RandInit();
void RandSeed(unsigned int seed);
// Uniform in [0, 1).
float RandomValue();
// Normal with mean mu and deviation sigma, by the polar method (values come in pairs; the second is kept).
float GaussDeviate(float mu, float sigma);
void InitMath();

} // namespace LS
