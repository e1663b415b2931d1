#pragma once

// The recogniser's frame-level signal processing: windowing, pre-emphasis, the FFT and spectra, cepstral liftering,
// and linear prediction with its conversions. Vectors are numbered from 1 and processed in place where a routine
// has one argument. Complex spectra are interleaved: element 2k-1 holds the real part and 2k the imaginary part of
// bin k. The Hamming window and the lifter are cached between calls until SigP_reset_globals.
namespace LS {

class Vector;

// The longest Hamming window and the longest lifter the caches hold.
constexpr int kMaxHamWindow = 2048;
constexpr int kMaxCepWin = 132;

void GenHamWindow(int n);
// Multiplies s by the Hamming window of its length.
void Ham(Vector& s);
// s[i] -= k s[i-1] from the end down, then s[1] *= 1 - k.
void PreEmphasise(Vector& s, float k);
void GenCepWin(int cepLiftering);
// Multiplies (divides) elements start ... start+count-1 of c by the lifter for L.
void WeightCepstrum(Vector& c, int start, int count, int cepLiftering);
void UnWeightCepstrum(Vector& c, int start, int count, int cepLiftering);
// In-place radix-2 transform of the (length / 2) interleaved complex points, a power of two: forward with the
// positive exponent, unnormalised; the inverse divides by the number of points.
void FFT(Vector& s, bool invert);
// In-place transform of length real values (a power of two, at least 4): bin k then holds the frequency
// (k - 1) x rate / length. Bin 1 is the DC term alone: element 2 is 0, the Nyquist term is dropped.
void Realft(Vector& s);
void SpecModulus(Vector const& s, Vector& m);
void SpecLogModulus(Vector const& s, Vector& m, bool invert);
void SpecPhase(Vector const& s, Vector& m);
// The spectrum of the filter 1, f[1], f[2], ...
void FVec2Spectrum(Vector const& f, Vector& s);
// r[0 ... p], lags of the first frameSize samples of s.
void AutoCorrelate(Vector const& s, float* r, int p, int frameSize);
// Durbin's recursion over the autocorrelation of s: predictor a, reflection coefficients k, residual and total
// energy.
void Wave2LPC(Vector const& s, Vector& a, Vector& k, float* re, float* te);
void LPC2RefC(Vector const& a, Vector& k);
void RefC2LPC(Vector const& k, Vector& a);
void LPC2Cepstrum(Vector const& a, Vector& c);
void Cepstrum2LPC(Vector const& c, Vector& a);

void SigP_reset_globals() noexcept;

} // namespace LS
