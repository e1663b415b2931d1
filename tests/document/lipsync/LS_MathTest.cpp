/*
 * Checks the numeric routines under the lip-sync recogniser against values worked by hand, against
 * Eigen, and by writing data and reading it back. Small edge cases sit in a table of named
 * callables that a single test runs in turn. Larger properties, such as inverse, determinant,
 * element order and repeatable random numbers, have tests of their own. LS vectors and matrices
 * count from 1 while Eigen counts from 0, so copies between them shift both indices by one.
 * Refusals are checked by status number and message text.
 */
#include "LipSyncTestSupport.h"

#include "document/lipsync/DMatrix.h"
#include "document/lipsync/LS_Math.h"
#include "document/lipsync/LS_SigP.h"
#include "document/lipsync/Matrix.h"
#include "document/lipsync/SMatrix.h"
#include "document/lipsync/Vector.h"

#include <Eigen/Dense>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <sstream>
#include <string>

namespace LS_MathTest {

struct EdgeCase
{
    char const* name;
    // Holds its own expectations, so a row needs no common result type and can set up whatever
    // data it wants.
    std::function<void()> check;
};

// The numeric edge cases of the recogniser's maths and signal processing, one row each.
TEST(LipSyncNumerics, EdgeCases)
{
    // One run serves the whole table and is declared first, so it outlives the vectors and
    // matrices the rows create.
    LipSyncRun run;
    // The log-domain rows can be worked by hand: -30 lies below minLogExp, about -23.03, so
    // LAdd(0, -30) returns the larger term unchanged, and LSub(ln 3, 0) is ln(3 - 1) = ln 2.
    EdgeCase const cases[] = {
        {"LAdd of two zeros stays zero", [] { EXPECT_EQ(LS::LAdd(LS::LOG_ZERO, LS::LOG_ZERO), LS::LOG_ZERO); }},
        {"LAdd drops a term below minLogExp", [] { EXPECT_EQ(LS::LAdd(0, -30), 0.0); }},
        {"LAdd of equal terms adds ln 2", [] { EXPECT_DOUBLE_EQ(LS::LAdd(0, 0), std::log(2.0)); }},
        {"LAdd ignores an error indicator left set",
         [] {
             // A stale ERANGE must not be taken for a failure of the exp inside LAdd, which would
             // turn a valid sum into an error.
             errno = ERANGE;
             EXPECT_DOUBLE_EQ(LS::LAdd(-1, -1), -1 + std::log(2.0));
         }},
        {"LAdd refuses NaN",
         [] { ExpectRecogniserError([] { LS::LAdd(std::nan(""), 0); }, 9, "LAdd: exp op failed"); }},
        {"LSub of equal terms is zero", [] { EXPECT_EQ(LS::LSub(0, 0), LS::LOG_ZERO); }},
        {"LSub of a smaller first term stops",
         [] { ExpectRecogniserError([] { LS::LSub(-1, 0); }, 9, "LSub: result -ve"); }},
        {"LSub", [] { EXPECT_NEAR(LS::LSub(std::log(3.0), 0), std::log(2.0), 1e-12); }},
        {"L2F below LOG_SMALL is 0", [] { EXPECT_EQ(LS::L2F(-6e9), 0.0); }},
        {"L2F", [] { EXPECT_DOUBLE_EQ(LS::L2F(std::log(0.25)), 0.25); }},
        {"minLogExp is -ln 1e10", [] { EXPECT_NEAR(LS::minLogExp, -23.0259, 1e-4); }},
        {"LU of (1, 2; 3, 4) pivots on row 2",
         [] {
             // Column 1 has its largest value, 3, in row 2, so the rows swap: perm[1] is 2 and the
             // sign turns to -1. The multiplier 1/3 is kept below the diagonal, and the last pivot
             // is 2 - 4 × 1/3 = 2/3, which needs no further swap.
             LS::Matrix a(2, 2);
             a[1][1] = 1;
             a[1][2] = 2;
             a[2][1] = 3;
             a[2][2] = 4;
             // Three slots for two rows, because the permutation is filled from index 1.
             int perm[3] = {};
             int sign = 0;
             LS::LUDecompose(a, perm, &sign);
             EXPECT_EQ(perm[1], 2);
             EXPECT_EQ(perm[2], 2);
             EXPECT_EQ(sign, -1);
             EXPECT_FLOAT_EQ(a[1][1], 3);
             EXPECT_FLOAT_EQ(a[1][2], 4);
             EXPECT_FLOAT_EQ(a[2][1], 1.0f / 3);
             EXPECT_FLOAT_EQ(a[2][2], 2 - 4.0f / 3);
         }},
        {"LU of a zero row stops",
         [] {
             // Row 2 is never assigned, so this case relies on a new matrix starting out as zeros.
             LS::Matrix a(2, 2);
             a[1][1] = 1;
             int perm[3] = {};
             int sign = 0;
             ExpectRecogniserError([&] { LS::LUDecompose(a, perm, &sign); }, 9, "LUDecompose: Matrix is Singular");
         }},
        {"CovDet of a diagonal matrix sums the logs",
         [] {
             // The product is 2 × -0.5 × 8 = -8, yet ln 8 is expected: the logs are taken of
             // magnitudes, so the sign of the determinant is lost.
             LS::Matrix m(3, 3);
             m[1][1] = 2;
             m[2][2] = -0.5f;
             m[3][3] = 8;
             EXPECT_NEAR(LS::CovDet(m), std::log(8.0), 1e-6);
         }},
        {"CovInvert refuses more than 99 rows",
         [] {
             LS::Matrix m(100, 100), inverse(100, 100);
             ExpectRecogniserError([&] { LS::CovInvert(m, inverse); }, 999, "CovInvert: 100 x 100 matrix");
         }},
        {"the 200-sample window is 0.08 at both ends",
         [] {
             // With an even length the peak falls between samples 100 and 101, so sample 100 is
             // just under 1 and gets a wider tolerance than the ends.
             LS::Vector s(200);
             for (int i = 1; i <= 200; ++i)
                 s[i] = 1;
             LS::Ham(s);
             EXPECT_NEAR(s[1], 0.08f, 1e-6);
             EXPECT_NEAR(s[200], 0.08f, 1e-6);
             EXPECT_NEAR(s[100], 1.0f, 1e-3);
         }},
        {"the window follows the vector's length",
         [] {
             LS::Vector longer(200), shorter(11);
             for (int i = 1; i <= 11; ++i)
                 longer[i] = shorter[i] = 1;
             // The long vector has to go first. If its window were reused for the short one,
             // shorter[6] would be about 0.086 instead of 1.
             LS::Ham(longer);
             LS::Ham(shorter);
             EXPECT_NEAR(shorter[6], 1.0f, 1e-6); // the middle of 11
             EXPECT_NEAR(shorter[11], 0.08f, 1e-6);
             // In a 200-sample window, sample 11 is still near the edge: 0.54 - 0.46 cos(2 pi × 10
             // / 199) is about 0.10.
             EXPECT_LT(longer[11], 0.2f);
         }},
        {"a window over 2048 samples stops",
         [] { ExpectRecogniserError([] { LS::GenHamWindow(2049); }, 999, "GenHamWindow"); }},
        {"pre-emphasis of ones gives 0.0625",
         [] {
             LS::Vector s(50);
             for (int i = 1; i <= 50; ++i)
                 s[i] = 1;
             // Each sample loses 0.9375 times the old value of the one before it: 1 - 0.9375 =
             // 0.0625. Working forwards in place would use changed values and give 0.9414 for
             // s[3]. The first sample has no predecessor but is scaled to the same 0.0625.
             LS::PreEmphasise(s, 0.9375f);
             for (int i = 1; i <= 50; ++i)
                 EXPECT_FLOAT_EQ(s[i], 0.0625f) << i;
         }},
        {"Realft of 256 ones is 256 at DC only",
         [] {
             LS::Vector s(256);
             for (int i = 1; i <= 256; ++i)
                 s[i] = 1;
             LS::Realft(s);
             // The first element holds the plain sum of the samples, 256 × 1. A constant signal
             // has no other frequency, so the rest is rounding residue.
             EXPECT_FLOAT_EQ(s[1], 256);
             for (int i = 2; i <= 256; ++i)
                 EXPECT_NEAR(s[i], 0, 1e-4) << i;
         }},
        {"LPC2Cepstrum of -0.5 is 0.5",
         [] {
             LS::Vector a(1), c(1);
             a[1] = -0.5f;
             // With a single coefficient the recursion has no earlier terms, and the cepstrum is
             // just the coefficient with its sign changed.
             LS::LPC2Cepstrum(a, c);
             EXPECT_FLOAT_EQ(c[1], 0.5f);
         }},
        {"the lifter is rebuilt for each length",
         [] {
             LS::Vector c(3);
             c[1] = c[2] = c[3] = 1;
             LS::WeightCepstrum(c, 1, 3, 22);
             EXPECT_NEAR(c[1], 1 + 11 * std::sin(M_PI / 22), 1e-5);
             // Dividing the same weights out again brings the coefficients back to 1, which the
             // next weighting relies on for its expected values.
             LS::UnWeightCepstrum(c, 1, 3, 22);
             EXPECT_NEAR(c[2], 1, 1e-6);
             // The arguments now start at element 2, take two coefficients and use length 4.
             // Weights count from the start element, so c[2] gets 1 + 2 sin(pi/4) = 2.414 and c[3]
             // gets 1 + 2 sin(pi/2) = 3. Weights left over from length 22 would fail here.
             LS::WeightCepstrum(c, 2, 2, 4);
             EXPECT_NEAR(c[2], 1 + 2 * std::sin(M_PI / 4), 1e-5);
             EXPECT_NEAR(c[3], 1 + 2 * std::sin(M_PI / 2), 1e-5);
         }},
        {"the lifter holds 132 coefficients",
         [] {
             // The vector has room for 133 coefficients, so the refusal comes from the lifter's
             // own limit and not from the vector's size.
             LS::Vector c(140);
             ExpectRecogniserError([&] { LS::WeightCepstrum(c, 1, 133, 22); }, 999, "WeightCepstrum");
         }},
        {"a vector of 0 elements is made, copied and written",
         [] {
             LS::Vector empty(0), other(0);
             empty.Copy(other);
             QTemporaryDir folder;
             std::string const path = folder.filePath("v").toStdString();
             std::FILE* file = std::fopen(path.c_str(), "w+");
             empty.Write(file);
             // C requires a repositioning call between writing to and reading from the same
             // stream.
             std::rewind(file);
             char text[8] = {};
             // Asking for 8 bytes and getting 1 shows that nothing but the newline was written.
             // The zeros left in the buffer end the string for the next comparison.
             EXPECT_EQ(std::fread(text, 1, sizeof text, file), 1u);
             EXPECT_STREQ(text, "\n");
             std::fclose(file);
         }},
    };
    for (EdgeCase const& c : cases) {
        // Names the row in the failure output, since the expectations sit in lambdas away from
        // this loop.
        SCOPED_TRACE(c.name);
        c.check();
    }
}

// A random symmetric positive-definite matrix of n rows.
Eigen::MatrixXd RandomCovariance(int n, std::mt19937& random)
{
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    Eigen::MatrixXd b(n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            b(i, j) = value(random);
    // A matrix times its transpose is symmetric with no negative eigenvalue. Adding 0.1 n to the
    // diagonal lifts the eigenvalues to at least that, which keeps the inverse well conditioned in
    // single precision.
    return b * b.transpose() + n * 0.1 * Eigen::MatrixXd::Identity(n, n);
}

// Sizes 2 to 27 are tried, up to the length of the recogniser's full feature vector.
TEST(LipSyncNumerics, CovarianceInverseAndDeterminantEqualEigens)
{
    LipSyncRun run;
    std::mt19937 random(11);
    for (int n = 2; n <= 27; ++n) {
        SCOPED_TRACE(n);
        Eigen::MatrixXd const reference = RandomCovariance(n, random);
        LS::Matrix c(n, n), inverse(n, n);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                c[i][j] = static_cast<float>(reference(i - 1, j - 1));
        // Eigen works on the very values we were given, rounded to floats.
        Eigen::MatrixXd rounded(n, n);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                rounded(i - 1, j - 1) = c[i][j];
        double const logDet = std::log(std::abs(rounded.determinant()));
        // Returns the log determinant of c as well as filling inverse. CovDet reads c again below,
        // so the call has to leave its input unchanged.
        float const ourLogDet = LS::CovInvert(c, inverse);
        // The part that grows with n keeps the tolerance above zero when the log determinant is
        // close to 0. For n = 10 and a log determinant of 20 it is 0.0001 + 0.002 = 0.0021.
        EXPECT_NEAR(ourLogDet, logDet, 1e-5 * n + 1e-4 * std::abs(logDet));
        EXPECT_NEAR(LS::CovDet(c), ourLogDet, 1e-6 * n);
        Eigen::MatrixXd const expected = rounded.inverse();
        Eigen::MatrixXd ours(n, n);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                ours(i - 1, j - 1) = inverse[i][j];
        // The error is measured relative to the size of the inverse, so one bound fits all the
        // sizes.
        EXPECT_LT((ours - expected).norm() / expected.norm(), 1e-4);
    }
}

TEST(LipSyncNumerics, MatricesReadAndWriteTheirElements)
{
    LipSyncRun run;
    float const triangle[] = {1, 2, 3, 4, 5, 6}; // rows (1 2 3), (4 5), (6)
    std::istringstream raw(std::string(reinterpret_cast<char const*>(triangle), sizeof triangle));
    LS::SMatrix sym(3, 3);
    // Just the upper triangle is in the stream, and each value is mirrored below the diagonal: the
    // third one, for row 1 column 3, also appears at [3][1].
    sym.ReadSymMatrix(raw);
    EXPECT_FLOAT_EQ(sym[3][1], 3);
    EXPECT_FLOAT_EQ(sym[2][3], 5);
    EXPECT_FLOAT_EQ(sym[3][2], 5);
    // Sixteen bytes hold row 1 and the first value of row 2, so the read fails at row 2, column 3.
    // The values that do arrive equal those already in sym, which is written out below.
    std::istringstream shortRaw(std::string(reinterpret_cast<char const*>(triangle), 4 * 4));
    ExpectRecogniserError([&] { sym.ReadSymMatrix(shortRaw); }, 8, "ReadSymMatrix: Reading component 3 of row 2");
    // Eight bytes make two floats, so the third component is the one missing.
    std::istringstream shortVector(std::string(8, '\0'));
    LS::Vector v(3);
    ExpectRecogniserError([&] { v.Read(shortVector); }, 8, "ReadVector: Reading vector component 3");

    QTemporaryDir folder;
    std::string const path = folder.filePath("m").toStdString();
    std::FILE* file = std::fopen(path.c_str(), "w+");
    sym.BWrite(file);
    LS::DMatrix text(2, 2);
    // Text follows the binary matrix in the same file, so the reads below must keep that order.
    // The three numbers are the upper triangle of a 2 x 2 matrix, and -0.2 is mirrored to [2][1].
    std::fputs("1.5 -2e-1\n 4\n", file);
    std::rewind(file);
    LS::Matrix back(3, 3);
    back.BRead(file);
    text.ReadSymDMatrix(file);
    EXPECT_FLOAT_EQ(back[1][3], 3);
    EXPECT_DOUBLE_EQ(text[2][1], -0.2);
    EXPECT_DOUBLE_EQ(text[2][2], 4);
    // Both parts have been consumed by now, so another binary read meets the end of the file.
    ExpectRecogniserError([&] { back.BRead(file); }, 3, "BReadVector: BRead Vector failed");
    std::fclose(file);
}

TEST(LipSyncNumerics, RandomNumbersRepeatFromASeed)
{
    LS::RandSeed(42);
    float const first = LS::RandomValue();
    float const gauss = LS::GaussDeviate(5, 2);
    // Reseeding must reset whatever either generator keeps between calls, and the two draws have
    // to be repeated in the same order to match.
    LS::RandSeed(42);
    EXPECT_EQ(LS::RandomValue(), first);
    EXPECT_EQ(LS::GaussDeviate(5, 2), gauss);
    EXPECT_GE(first, 0.0f);
    EXPECT_LT(first, 1.0f);
    double sum = 0;
    double squares = 0;
    for (int i = 0; i < 20000; ++i) {
        double const value = LS::GaussDeviate(5, 2);
        sum += value;
        squares += value * value;
    }
    double const mean = sum / 20000;
    EXPECT_NEAR(mean, 5, 0.1);
    // The variance is the mean of the squares less the square of the mean, expected at 2 × 2 = 4.
    // Over 20000 draws its standard error is about 0.04, so 0.2 leaves ample room.
    EXPECT_NEAR(squares / 20000 - mean * mean, 4, 0.2);
}

} // namespace LS_MathTest
