/*
 * Checks the signal processing routines against independent references: FFTW for the transforms,
 * the standard maths functions for modulus and phase, and round trips for the linear prediction
 * conversions. LS::Vector counts from 1 and stores complex values interleaved, so Points turns it
 * into zero-based complex numbers before any comparison with FFTW. The transforms work in place,
 * which is why the tests copy or rebuild the input beforehand. Random data comes from fixed seeds,
 * so a failure repeats with the same build.
 */
#include "LipSyncTestSupport.h"

#include "document/lipsync/LS_SigP.h"
#include "document/lipsync/Vector.h"

#include <fftw3.h>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace LS_SigPTest {

using Complex = std::complex<double>;

// The norm of the difference over the norm of the reference.
double RelativeError(std::vector<Complex> const& ours, std::vector<Complex> const& reference)
{
    double difference = 0;
    double size = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        difference += std::norm(ours[i] - reference[i]);
        size += std::norm(reference[i]);
    }
    // A reference of all zeros would divide by zero; the resulting NaN or infinity fails the
    // EXPECT_LT checks of the callers.
    return std::sqrt(difference / size);
}

// FFTW's unnormalised transform of the points with the exponent's sign (FFTW_FORWARD is negative).
std::vector<Complex> Fftw(std::vector<Complex> points, int sign)
{
    int const n = static_cast<int>(points.size());
    std::vector<Complex> out(points.size());
    // FFTW_ESTIMATE plans without overwriting the arrays, so the points may be filled in before
    // planning. The casts rely on std::complex<double> having the layout of fftw_complex, two
    // doubles.
    fftw_plan const plan = fftw_plan_dft_1d(n, reinterpret_cast<fftw_complex*>(points.data()),
                                            reinterpret_cast<fftw_complex*>(out.data()), sign, FFTW_ESTIMATE);
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    return out;
}

// Point k, counted from 0, has its real part at 2k + 1 and its imaginary part at 2k + 2, so the
// first point is elements 1 and 2.
std::vector<Complex> Points(LS::Vector const& interleaved)
{
    std::vector<Complex> points(static_cast<std::size_t>(interleaved.Size() / 2));
    for (std::size_t k = 0; k < points.size(); ++k)
        points[k] = Complex(interleaved[2 * int(k) + 1], interleaved[2 * int(k) + 2]);
    return points;
}

TEST(LipSyncFFT, ComplexTransformsEqualFftw)
{
    LipSyncRun run;
    std::mt19937 random(3);
    std::uniform_real_distribution<float> value(-1000, 1000);
    for (int points = 2; points <= 4096; points *= 2) {
        SCOPED_TRACE(points);
        LS::Vector s(2 * points);
        for (int i = 1; i <= s.Size(); ++i)
            s[i] = value(random);
        std::vector<Complex> const input = Points(s);
        // Our forward transform has the positive exponent: FFTW's backward one.
        LS::FFT(s, false);
        EXPECT_LT(RelativeError(Points(s), Fftw(input, FFTW_BACKWARD)), 1e-5);
        // This runs on the output of the forward transform, so it tests the round trip and not the
        // inverse alone.
        LS::FFT(s, true);
        EXPECT_LT(RelativeError(Points(s), input), 1e-5) << "the inverse divides by the number of points";
    }
}

TEST(LipSyncFFT, RealTransformEqualsFftw)
{
    LipSyncRun run;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> value(-30000, 30000);
    // The sizes start at 4 because Realft refuses 2 values, as a later test shows.
    for (int n = 4; n <= 4096; n *= 2) {
        SCOPED_TRACE(n);
        LS::Vector s(n);
        std::vector<double> input(static_cast<std::size_t>(n));
        // Both arrays get the same float, so no difference comes from rounding the input.
        for (int i = 1; i <= n; ++i)
            input[std::size_t(i - 1)] = s[i] = value(random);
        // FFTW returns n/2 + 1 bins, the last being the Nyquist bin. Realft has room for n/2 pairs
        // in its n values, and that bin is left out of the comparison.
        std::vector<Complex> reference(static_cast<std::size_t>(n / 2 + 1));
        fftw_plan const plan =
            fftw_plan_dft_r2c_1d(n, input.data(), reinterpret_cast<fftw_complex*>(reference.data()), FFTW_ESTIMATE);
        fftw_execute(plan);
        fftw_destroy_plan(plan);
        LS::Realft(s);
        // Bin 1 holds the DC term alone; the other bins are FFTW's with the opposite exponent.
        std::vector<Complex> expected(static_cast<std::size_t>(n / 2));
        expected[0] = reference[0];
        // The input is real, so flipping the sign of the exponent just conjugates each bin.
        for (int k = 1; k < n / 2; ++k)
            expected[std::size_t(k)] = std::conj(reference[std::size_t(k)]);
        EXPECT_LT(RelativeError(Points(s), expected), 1e-5);
        EXPECT_EQ(s[2], 0.0f);
    }
}

TEST(LipSyncFFT, OnlyPowersOfTwoAreTransformed)
{
    LipSyncRun run;
    LS::Vector six(6), two(2);
    // Six values are three complex points, which is not a power of two.
    ExpectRecogniserError([&] { LS::FFT(six, false); }, 999, "FFT: 6 values");
    ExpectRecogniserError([&] { LS::Realft(two); }, 999, "Realft: 2 values");
}

TEST(LipSyncSpectra, ModulusLogModulusAndPhaseByQuadrant)
{
    LipSyncRun run;
    // Five points as pairs: (3, 4), (-1, 1), (-1, -1), (0, -2) and (0, 0). They cover three
    // quadrants, the negative imaginary axis and the origin.
    float const values[] = {3, 4, -1, 1, -1, -1, 0, -2, 0, 0};
    LS::Vector s(10);
    for (int i = 1; i <= 10; ++i)
        s[i] = values[i - 1];
    LS::Vector modulus(5), logModulus(5), phase(5);
    LS::SpecModulus(s, modulus);
    LS::SpecLogModulus(s, logModulus, true);
    LS::SpecPhase(s, phase);
    EXPECT_FLOAT_EQ(modulus[1], 5);
    // The true argument asks for the negated logarithm, so a modulus of 5 gives -ln 5.
    EXPECT_FLOAT_EQ(logModulus[1], -std::log(5.0f));
    EXPECT_NEAR(phase[1], std::atan2(4.0f, 3.0f), 1e-6);
    EXPECT_NEAR(phase[2], std::atan2(1.0f, -1.0f), 1e-6);
    EXPECT_NEAR(phase[3], std::atan2(-1.0f, -1.0f), 1e-6);
    EXPECT_NEAR(phase[4], -3.1415927f / 2, 1e-6);
    // The origin gets a phase of pi/2, unlike std::atan2(0, 0), which is 0.
    EXPECT_NEAR(phase[5], 3.1415927f / 2, 1e-6);
}

TEST(LipSyncLinearPrediction, ConversionsRoundTrip)
{
    LipSyncRun run;
    // A decaying resonance: a predictor of order 4 fits it well.
    LS::Vector s(200);
    for (int i = 1; i <= 200; ++i)
        s[i] = static_cast<float>(std::sin(0.3 * i) * std::exp(-0.01 * i) + 0.3 * std::sin(1.1 * i));
    LS::Vector a(4), k(4), back(4), cepstrum(4), fromCepstrum(4);
    float residual = 0;
    float total = 0;
    LS::Wave2LPC(s, a, k, &residual, &total);
    EXPECT_GT(total, 0.0f);
    EXPECT_GT(residual, 0.0f);
    EXPECT_LT(residual, total);
    // Lags 0 to 4. Lag 0 is the sum of squares, which Wave2LPC reports as the total energy.
    float r[5];
    LS::AutoCorrelate(s, r, 4, 200);
    EXPECT_FLOAT_EQ(total, r[0]);
    // Wave2LPC delivers predictor and reflection coefficients from one recursion, so each
    // conversion can be checked against the other set.
    LS::LPC2RefC(a, back);
    for (int i = 1; i <= 4; ++i)
        EXPECT_NEAR(back[i], k[i], 1e-4) << i;
    LS::RefC2LPC(k, back);
    for (int i = 1; i <= 4; ++i)
        EXPECT_NEAR(back[i], a[i], 1e-4) << i;
    // Four cepstral terms are enough to recover four predictor coefficients, so the shortened
    // cepstrum loses nothing here.
    LS::LPC2Cepstrum(a, cepstrum);
    LS::Cepstrum2LPC(cepstrum, fromCepstrum);
    for (int i = 1; i <= 4; ++i)
        EXPECT_NEAR(fromCepstrum[i], a[i], 1e-4) << i;
}

TEST(LipSyncLinearPrediction, FilterSpectrumIsTheTransformOfItsTaps)
{
    LipSyncRun run;
    LS::Vector f(2), s(8);
    // The leading 1 of the filter is implied; the vector holds only the taps after it.
    f[1] = -0.5f;
    f[2] = 0.25f;
    LS::FVec2Spectrum(f, s);
    // Bin k of 1 - 0.5 z + 0.25 z^2 with z = e^(2 pi i (k - 1) / 8).
    for (int k = 2; k <= 4; ++k) {
        Complex const z = std::polar(1.0, 2 * M_PI * (k - 1) / 8);
        Complex const expected = 1.0 - 0.5 * z + 0.25 * z * z;
        EXPECT_NEAR(s[2 * k - 1], expected.real(), 1e-6) << k;
        EXPECT_NEAR(s[2 * k], expected.imag(), 1e-6) << k;
    }
    // At z = 1 the filter sums to 1 - 0.5 + 0.25.
    EXPECT_NEAR(s[1], 0.75, 1e-6) << "the DC term";
    EXPECT_EQ(s[2], 0.0f) << "no Nyquist term";
}

} // namespace LS_SigPTest
