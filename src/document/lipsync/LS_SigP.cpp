/*
 * Turns frames of samples into spectra, and converts between predictor coefficients, reflection
 * coefficients and cepstra, on vectors numbered from 1. Complex values lie as pairs, real part
 * first, so bin k sits at elements 2k - 1 and 2k; the Spec routines read this layout as FFT and
 * Realft leave it. The Hamming and lifter tables are shared state, rebuilt when a call asks for
 * another length or liftering.
 */
#include "document/lipsync/LS_SigP.h"

#include "document/lipsync/LS_Shell.h"
#include "document/lipsync/Vector.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace LS {

namespace {

float s_hamWin[kMaxHamWindow];
int s_hamWinSize = 0;
float s_cepWin[kMaxCepWin];
int s_cepWinL = 0;

bool IsPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

// Stops unless v holds at least `needed` elements.
void CheckLength(Vector const& v, int needed, char const* routine)
{
    if (v.Size() < needed)
        Error(999, "%s: Vector of %d elements, %d needed", routine, v.Size(), needed);
}

void CheckLifterRange(Vector const& c, int start, int count, int cepLiftering, char const* routine)
{
    if (count > kMaxCepWin)
        Error(999, "%s: %d coefficients exceed the lifter's %d", routine, count, kMaxCepWin);
    if (start < 1 || count < 0 || start + count - 1 > c.Size())
        Error(999, "%s: Elements %d to %d outside the vector of %d", routine, start, start + count - 1, c.Size());
    // The table belongs to one liftering value, so both weighting routines come through here
    // before they read it.
    if (cepLiftering != s_cepWinL)
        GenCepWin(cepLiftering);
}

} // namespace

void GenHamWindow(int n)
{
    if (n > kMaxHamWindow)
        Error(999, "GenHamWindow: Window of %d samples is longer than %d", n, kMaxHamWindow);
    // One full cosine period spans the window: 5 samples weigh 0.08, 0.54, 1, 0.54 and 0.08.
    float const a = static_cast<float>(6.2831853 / (n - 1));
    for (int i = 0; i < n; ++i)
        s_hamWin[i] = static_cast<float>(0.54 - 0.46 * std::cos(a * static_cast<float>(i)));
    s_hamWinSize = n;
}

void Ham(Vector& s)
{
    int const n = s.Size();
    if (n != s_hamWinSize)
        GenHamWindow(n);
    float* const data = s.Data();
    for (int i = 0; i < n; ++i)
        data[i] *= s_hamWin[i];
}

void PreEmphasise(Vector& s, float k)
{
    // Going from the end keeps s[i - 1] unfiltered until it has been used. With k = 0.5, (2, 4, 6)
    // becomes (1, 3, 4).
    for (int i = s.Size(); i >= 2; --i)
        s[i] -= k * s[i - 1];
    if (s.Size() >= 1)
        s[1] *= 1.0f - k;
}

void GenCepWin(int cepLiftering)
{
    float const halfL = static_cast<float>(cepLiftering) / 2.0f;
    float const piOverL = std::numbers::pi_v<float> / static_cast<float>(cepLiftering);
    // The whole table is filled whatever the count in use, so the liftering value alone tells
    // whether it fits. With 22, weight 11 is 1 + 11 * sin(pi / 2) = 12.
    for (int i = 1; i <= kMaxCepWin; ++i)
        s_cepWin[i - 1] = 1.0f + halfL * static_cast<float>(std::sin(static_cast<float>(i) * piOverL));
    s_cepWinL = cepLiftering;
}

void WeightCepstrum(Vector& c, int start, int count, int cepLiftering)
{
    CheckLifterRange(c, start, count, cepLiftering, "WeightCepstrum");
    for (int i = 0; i < count; ++i)
        c[start + i] *= s_cepWin[i];
}

void UnWeightCepstrum(Vector& c, int start, int count, int cepLiftering)
{
    CheckLifterRange(c, start, count, cepLiftering, "UnWeightCepstrum");
    for (int i = 0; i < count; ++i)
        c[start + i] /= s_cepWin[i];
}

void FFT(Vector& s, bool invert)
{
    int const n = s.Size();
    if (n % 2 != 0 || !IsPowerOfTwo(n / 2))
        Error(999, "FFT: %d values are not a power of two of complex points", n);
    float* const data = s.Data() - 1; // numbered from 1 below
    // Bit-reversal reordering of the complex points.
    for (int i = 1, j = 1; i < n; i += 2) {
        // Swapping only when j is ahead of i moves each pair once. For n = 8, i runs 1, 3, 5, 7
        // while j runs 1, 5, 3, 7, so only the points at 3 and 5 change places.
        if (j > i) {
            std::swap(data[j], data[i]);
            std::swap(data[j + 1], data[i + 1]);
        }
        int m = n / 2;
        // Adds one to j with the carry running from the top bit downwards, which is counting in
        // reversed bits.
        while (m >= 2 && j > m) {
            j -= m;
            m /= 2;
        }
        j += m;
    }
    // Butterflies of doubling span; the twiddle factor advances by the recurrence w += w (cos theta - 1) + i w sin
    // theta, two sines per pass.
    double const direction = invert ? -1.0 : 1.0;
    for (int span = 2; span < n; span *= 2) {
        int const step = 2 * span;
        double const theta = direction * (6.28318530717959 / span);
        double const halfSine = std::sin(0.5 * theta);
        // Equals cos(theta) - 1, without the digits that the subtraction would lose at small
        // angles.
        double const wpr = -2.0 * halfSine * halfSine;
        double const wpi = std::sin(theta);
        double wr = 1.0;
        double wi = 0.0;
        for (int m = 1; m < span; m += 2) {
            for (int i = m; i <= n; i += step) {
                int const j = i + span;
                float const tempr = static_cast<float>(wr * data[j] - wi * data[j + 1]);
                float const tempi = static_cast<float>(wr * data[j + 1] + wi * data[j]);
                data[j] = data[i] - tempr;
                data[j + 1] = data[i + 1] - tempi;
                data[i] += tempr;
                data[i + 1] += tempi;
            }
            double const previous = wr;
            wr = wr * wpr - wi * wpi + wr;
            wi = wi * wpr + previous * wpi + wi;
        }
    }
    // Dividing by the number of points makes an inverse after a forward transform give back the
    // input.
    if (invert) {
        float const points = static_cast<float>(n / 2);
        for (int i = 1; i <= n; ++i)
            data[i] /= points;
    }
}

void Realft(Vector& s)
{
    int const n = s.Size();
    if (n < 4 || !IsPowerOfTwo(n))
        Error(999, "Realft: %d values are not a power of two of at least 4", n);
    FFT(s, false);
    float* const data = s.Data() - 1; // numbered from 1 below
    // Split the transform of the n/2 complex points into that of the n real values, bins i and n/2 + 2 - i together.
    double const theta = 6.28318530717959 / n;
    double const halfSine = std::sin(0.5 * theta);
    double const wpr = -2.0 * halfSine * halfSine;
    double const wpi = std::sin(theta);
    double wr = 1.0 + wpr;
    double wi = wpi;
    float const c1 = 0.5f;
    float const c2 = -0.5f;
    // For n = 8 the loop takes only i = 2, joining elements 3 and 4 with 7 and 8. The middle bin,
    // n / 4 + 1, is its own partner and needs no change.
    for (int i = 2; i <= n / 4; ++i) {
        int const i1 = i + i - 1;
        int const i2 = i1 + 1;
        int const i3 = n + 3 - i2;
        int const i4 = i3 + 1;
        float const h1r = c1 * (data[i1] + data[i3]);
        float const h1i = c1 * (data[i2] - data[i4]);
        float const h2r = -c2 * (data[i2] + data[i4]);
        float const h2i = c2 * (data[i1] - data[i3]);
        data[i1] = static_cast<float>(h1r + wr * h2r - wi * h2i);
        data[i2] = static_cast<float>(h1i + wr * h2i + wi * h2r);
        data[i3] = static_cast<float>(h1r - wr * h2r + wi * h2i);
        data[i4] = static_cast<float>(-h1i + wr * h2i + wi * h2r);
        double const previous = wr;
        wr = wr * wpr - wi * wpi + wr;
        wi = wi * wpr + previous * wpi + wi;
    }
    // The sum of the even and odd halves' DC terms is the transform's DC term.
    data[1] = data[1] + data[2];
    // The DC term is real; the term at half the sampling rate is not kept.
    data[2] = 0.0f;
}

void SpecModulus(Vector const& s, Vector& m)
{
    int const bins = s.Size() / 2;
    CheckLength(m, bins, "SpecModulus");
    for (int k = 1; k <= bins; ++k) {
        float const re = s[2 * k - 1];
        float const im = s[2 * k];
        m[k] = static_cast<float>(std::sqrt(static_cast<double>(re * re + im * im)));
    }
}

void SpecLogModulus(Vector const& s, Vector& m, bool invert)
{
    int const bins = s.Size() / 2;
    CheckLength(m, bins, "SpecLogModulus");
    for (int k = 1; k <= bins; ++k) {
        float const re = s[2 * k - 1];
        float const im = s[2 * k];
        float const value = static_cast<float>(0.5 * std::log(static_cast<double>(re * re + im * im)));
        m[k] = invert ? -value : value;
    }
}

void SpecPhase(Vector const& s, Vector& m)
{
    int const bins = s.Size() / 2;
    CheckLength(m, bins, "SpecPhase");
    for (int k = 1; k <= bins; ++k) {
        float const re = s[2 * k - 1];
        float const im = s[2 * k];
        float phase = 0;
        if (re != 0) {
            phase = static_cast<float>(std::atan(im / re));
            // atan answers only for the right half-plane, so points on the left move by pi: re -1,
            // im 1 goes from -pi/4 to 3pi/4, and re -1, im -1 from pi/4 to -3pi/4.
            if (phase < 0 && re < 0)
                phase += std::numbers::pi_v<float>;
            else if (phase > 0 && im < 0)
                phase -= std::numbers::pi_v<float>;
        } else {
            phase = im >= 0 ? std::numbers::pi_v<float> / 2 : -std::numbers::pi_v<float> / 2;
        }
        m[k] = phase;
    }
}

void FVec2Spectrum(Vector const& f, Vector& s)
{
    CheckLength(s, f.Size() + 1, "FVec2Spectrum");
    s.Zero();
    // The leading coefficient 1 is not stored in f, so it goes in front. Zeros fill the rest of s,
    // whose length Realft needs to be a power of two.
    s[1] = 1.0f;
    for (int i = 1; i <= f.Size(); ++i)
        s[i + 1] = f[i];
    Realft(s);
}

void AutoCorrelate(Vector const& s, float* r, int p, int frameSize)
{
    CheckLength(s, frameSize, "AutoCorrelate");
    // r needs p + 1 slots, lag 0 first. The samples (1, 2, 3) give 14, 8 and 3; a lag of frameSize
    // or more gives 0.
    for (int i = 0; i <= p; ++i) {
        float sum = 0;
        for (int j = 1; j <= frameSize - i; ++j)
            sum += s[j] * s[j + i];
        r[i] = sum;
    }
}

void Wave2LPC(Vector const& s, Vector& a, Vector& k, float* re, float* te)
{
    int const p = std::max(a.Size(), k.Size());
    Vector r(p + 1);
    Vector predictor(p);
    Vector next(p);
    AutoCorrelate(s, r.Data(), p, s.Size());
    *te = r[1];
    float energy = r[1];
    // Levinson-Durbin recursion: step i extends the predictor of order i - 1. With r = (14, 8),
    // the first step gives k = 0.571, a = -0.571 and a residual energy of 14 * (1 - 0.327) = 9.43.
    for (int i = 1; i <= p; ++i) {
        float ki = r[i + 1]; // lag i
        for (int j = 1; j < i; ++j)
            ki += predictor[j] * r[i - j + 1];
        ki /= energy;
        if (i <= k.Size())
            k[i] = ki;
        next[i] = -ki;
        for (int j = 1; j < i; ++j)
            next[j] = predictor[j] - ki * predictor[i - j];
        for (int j = 1; j <= i; ++j)
            predictor[j] = next[j];
        energy *= 1.0f - ki * ki;
    }
    *re = energy;
    for (int i = 1; i <= a.Size(); ++i)
        a[i] = predictor[i];
}

void LPC2RefC(Vector const& a, Vector& k)
{
    int const p = a.Size();
    CheckLength(k, p, "LPC2RefC");
    Vector predictor(p);
    Vector next(p);
    a.Copy(predictor);
    // Undoes RefC2LPC from the highest order down: (-0.4, -0.2) gives k2 = 0.2, then (-0.4 - 0.08)
    // / 0.96 = -0.5 and so k1 = 0.5. A coefficient of 1 or -1 would make the divisor zero.
    for (int i = p; i >= 1; --i) {
        float const ki = -predictor[i];
        k[i] = ki;
        float const energy = 1.0f - ki * ki;
        for (int j = 1; j < i; ++j)
            next[j] = (predictor[j] + ki * predictor[i - j]) / energy;
        for (int j = 1; j < i; ++j)
            predictor[j] = next[j];
    }
}

void RefC2LPC(Vector const& k, Vector& a)
{
    int const p = k.Size();
    CheckLength(a, p, "RefC2LPC");
    Vector predictor(p);
    Vector next(p);
    // Raises the order by one each time: k = (0.5, 0.2) gives -0.5 first, then -0.5 + 0.1 = -0.4
    // and -0.2.
    for (int i = 1; i <= p; ++i) {
        next[i] = -k[i];
        for (int j = 1; j < i; ++j)
            next[j] = predictor[j] - k[i] * predictor[i - j];
        for (int j = 1; j <= i; ++j)
            predictor[j] = next[j];
    }
    for (int i = 1; i <= p; ++i)
        a[i] = predictor[i];
}

namespace {

// The recursion between predictor coefficients a and cepstrum c, either way: out[i] = -(in[i] + (the sum over
// j = 1 ... i-1 of (i - j) a[j] c[i-j]) / i), where a and c are the input and the output in either order.
void PredictorCepstrum(Vector const& in, Vector& out, bool outIsCepstrum, char const* routine)
{
    int const p = in.Size();
    CheckLength(out, p, routine);
    Vector const& a = outIsCepstrum ? in : out;
    Vector const& c = outIsCepstrum ? out : in;
    // The order must ascend, since the sum reads elements of out written by earlier steps; in must
    // be a different vector, as its earlier elements are read again. a = (-0.5, 0) gives c = (0.5,
    // 0.125).
    for (int i = 1; i <= p; ++i) {
        float sum = 0;
        for (int j = 1; j < i; ++j)
            sum += static_cast<float>(i - j) * a[j] * c[i - j];
        out[i] = -(in[i] + sum / static_cast<float>(i));
    }
}

} // namespace

void LPC2Cepstrum(Vector const& a, Vector& c)
{
    PredictorCepstrum(a, c, true, "LPC2Cepstrum");
}

void Cepstrum2LPC(Vector const& c, Vector& a)
{
    PredictorCepstrum(c, a, false, "Cepstrum2LPC");
}

void SigP_reset_globals() noexcept
{
    // Clearing the two keys is enough: a nonzero length or liftering no longer matches, so its
    // table is rebuilt before use.
    s_hamWinSize = 0;
    s_cepWinL = 0;
}

} // namespace LS
