/*
 * Does arithmetic on log probabilities, the LU work behind covariance inverses and determinants,
 * and random draws. CovInvert and CovDet both go through DecomposeCopy, which factors a copy and
 * leaves the caller's matrix as it was; CovInvert then runs LinSolve on the factors once per
 * column. The Gaussian generator keeps one deviate between calls in file-level state, which
 * RandSeed clears. Matrices and pivot arrays are indexed from 1.
 */
#include "document/lipsync/LS_Math.h"

#include "document/lipsync/LS_Shell.h"
#include "document/lipsync/Matrix.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace LS {

// About -23.03, as exp(-23.03) is 1e-10; a term that much smaller than its partner is dropped by
// LAdd and LSub.
double const minLogExp = -std::log(-LOG_ZERO);

namespace {

// The second deviate of the last pair GaussDeviate drew.
bool s_gaussKept = false;
float s_gaussValue = 0;

} // namespace

double LAdd(double a, double b)
{
    double const hi = a < b ? b : a;
    double const lo = a < b ? a : b;
    // Two zeros add up to zero, however close they are.
    if (hi < LOG_SMALL)
        return LOG_ZERO;
    // At most 0 because hi is the larger, so the exponential below cannot overflow. For two terms
    // of ln 0.25, diff is 0 and the result is -1.386 + ln 2 = -0.693, which is ln 0.5.
    double const diff = lo - hi;
    if (diff < minLogExp)
        return hi;
    double const z = std::exp(diff);
    // A NaN argument makes the comparisons above false and is caught here.
    if (!std::isfinite(z))
        Error(9, "LAdd: exp op failed");
    return hi + std::log(1.0 + z);
}

double LSub(double a, double b)
{
    if (a < b)
        Error(9, "LSub: result -ve");
    double const diff = b - a;
    if (diff < minLogExp)
        return a < LOG_SMALL ? LOG_ZERO : a;
    double const z = std::exp(diff);
    if (!std::isfinite(z))
        Error(9, "LSub: exp op failed");
    // Equal arguments give z = 1, and the test turns the zero difference into LOG_ZERO before a
    // logarithm of 0 can be taken.
    return 1.0 - z < MINLARG ? LOG_ZERO : a + std::log(1.0 - z);
}

double L2F(double x)
{
    return x < LOG_SMALL ? 0.0 : std::exp(x);
}

void LUDecompose(Matrix& a, int* perm, int* sign)
{
    int const n = a.NumRows();
    Vector scale(n);
    *sign = 1;
    // Each row's scale is the reciprocal of its largest magnitude, so that pivots are compared
    // relative to their own row. A row of zeros has no such scale and means a singular matrix.
    for (int i = 1; i <= n; ++i) {
        float largest = 0;
        for (int j = 1; j <= n; ++j)
            largest = std::max(largest, std::fabs(a[i][j]));
        if (largest == 0)
            Error(9, "LUDecompose: Matrix is Singular");
        scale[i] = 1.0f / largest;
    }
    // Works column by column: the elements above the diagonal come first, because the sums for the
    // diagonal and below use them.
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i < j; ++i) {
            double sum = a[i][j];
            for (int k = 1; k < i; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = static_cast<float>(sum);
        }
        float largest = 0;
        int pivot = j;
        for (int i = j; i <= n; ++i) {
            double sum = a[i][j];
            for (int k = 1; k < j; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = static_cast<float>(sum);
            float const merit = scale[i] * std::fabs(a[i][j]);
            if (merit >= largest) {
                largest = merit;
                pivot = i;
            }
        }
        if (pivot != j) {
            // The whole row moves, with the lower factors already worked out for earlier columns,
            // so they stay with their row. For rows (0, 2) and (4, 6) the merits in column 1 are 0
            // and 0.67, so the rows change places, sign becomes -1 and the diagonal ends as 4 and
            // 2: determinant -8.
            for (int k = 1; k <= n; ++k)
                std::swap(a[pivot][k], a[j][k]);
            *sign = -*sign;
            std::swap(scale[pivot], scale[j]);
        }
        // Records the exchange made at step j, not the final place of a row, so LinSolve has to
        // repeat the exchanges in the same order.
        perm[j] = pivot;
        if (a[j][j] == 0)
            Error(9, "LUDecompose: Matrix is Singular");
        if (j != n) {
            // Dividing by the pivot gives the lower factor a diagonal of ones, which is not
            // stored; the diagonal of a belongs to the upper factor.
            float const inverse = 1.0f / a[j][j];
            for (int i = j + 1; i <= n; ++i)
                a[i][j] *= inverse;
        }
    }
}

void LinSolve(Matrix& lu, int const* perm, float* b)
{
    int const n = lu.NumRows();
    int first = 0; // the first non-zero right-hand value, 0 while none was met
    // Forward substitution, with the recorded row exchanges applied to b on the way.
    for (int i = 1; i <= n; ++i) {
        int const row = perm[i];
        double sum = b[row];
        b[row] = b[i];
        // While the leading values are zero there is nothing to subtract; the unit columns from
        // CovInvert gain from this.
        if (first) {
            for (int j = first; j < i; ++j)
                sum -= lu[i][j] * b[j];
        } else if (sum != 0) {
            first = i;
        }
        b[i] = static_cast<float>(sum);
    }
    // Back substitution from the last row up, since x[i] needs the later values of x.
    for (int i = n; i >= 1; --i) {
        double sum = b[i];
        for (int j = i + 1; j <= n; ++j)
            sum -= lu[i][j] * b[j];
        b[i] = static_cast<float>(sum / lu[i][i]);
    }
}

namespace {

// The work space of CovInvert and CovDet holds square matrices of up to kMaxCovRows rows.
void CheckCovSize(Matrix const& m, char const* caller)
{
    if (m.NumRows() > kMaxCovRows || m.NumCols() != m.NumRows())
        Error(999, "%s: %d x %d matrix (at most %d x %d)", caller, m.NumRows(), m.NumCols(), kMaxCovRows, kMaxCovRows);
}

// Decomposes a copy of m into lu; the log of m's absolute determinant.
float DecomposeCopy(Matrix& m, Matrix& lu, int* perm)
{
    int const n = m.NumRows();
    m.Copy(lu);
    int sign = 1;
    LUDecompose(lu, perm, &sign);
    float logDet = 0;
    // The determinant of the factors is the product of the diagonal. Adding logs of magnitudes
    // keeps a long product from overflowing and makes the sign of the permutation irrelevant.
    for (int i = 1; i <= n; ++i)
        logDet += static_cast<float>(std::log(std::fabs(lu[i][i])));
    return logDet;
}

} // namespace

float CovInvert(Matrix& c, Matrix& invc)
{
    int const n = c.NumRows();
    CheckCovSize(c, "CovInvert");
    int perm[kMaxCovRows + 1];
    float column[kMaxCovRows + 1];
    Matrix lu(n, n);
    float const logDet = DecomposeCopy(c, lu, perm);
    if (invc.NumRows() < n || invc.NumCols() < n)
        Error(999, "CovInvert: Inverse of %d x %d cannot hold %d x %d", invc.NumRows(), invc.NumCols(), n, n);
    // Solving for column j of the identity gives column j of the inverse. The factors are in lu,
    // so invc may be c itself.
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i <= n; ++i)
            column[i] = i == j ? 1.0f : 0.0f;
        LinSolve(lu, perm, column);
        for (int i = 1; i <= n; ++i)
            invc[i][j] = column[i];
    }
    return logDet;
}

float CovDet(Matrix& m)
{
    int const n = m.NumRows();
    CheckCovSize(m, "CovDet");
    int perm[kMaxCovRows + 1];
    Matrix lu(n, n);
    return DecomposeCopy(m, lu, perm);
}

void RandInit()
{
    RandSeed(static_cast<unsigned int>(std::clock()));
}

void RandSeed(unsigned int seed)
{
    std::srand(seed);
    // A deviate kept from the old sequence would otherwise be the first value after seeding, and
    // equal seeds would not give equal sequences.
    s_gaussKept = false;
}

float RandomValue()
{
    return static_cast<float>(std::rand()) * (1.0f / 2147483648.0f);
}

float GaussDeviate(float mu, float sigma)
{
    if (s_gaussKept) {
        s_gaussKept = false;
        return mu + sigma * s_gaussValue;
    }
    float x = 0;
    float y = 0;
    float r = 0;
    // Draws points in the square from -1 to 1 until one falls inside the unit circle; the centre
    // is refused too, as log(0) and a division by 0 would follow.
    do {
        x = 2.0f * static_cast<float>(std::rand()) / 2147483647.0f - 1.0f;
        y = 2.0f * static_cast<float>(std::rand()) / 2147483647.0f - 1.0f;
        r = x * x + y * y;
    } while (r >= 1.0f || r == 0.0f);
    float const f = static_cast<float>(std::sqrt(-2.0 * std::log(r) / r));
    // Kept before mu and sigma are applied, so the next call can scale it with its own. With x =
    // 0.3 and y = 0.4, r is 0.25, f is about 3.33 and the pair is about 1.0 and 1.33.
    s_gaussValue = x * f;
    s_gaussKept = true;
    return mu + sigma * y * f;
}

void InitMath()
{
    RandInit();
}

} // namespace LS
