#pragma once

// The speech front end: signed 16-bit mono samples at 8 kHz become frames of 8 mel-frequency cepstral coefficients
// and a log energy (MFCC_E), one every 10 ms over a 25 ms window, written into an in-memory speech file; the energies
// are then normalised to the loudest frame. Opening the file for recognition (SpOp) appends deltas and accelerations
// by linear regression (DoRegression), giving the 27 values of MFCC_E_D_A.
//
// The settings are process-wide, restored with the derived values by Enc_reset_globals.
namespace LS {

class Vector;
struct DataFile;

// Encodes byteCount / 2 samples (byteCount even, not negative) into a new in-memory file `out` (MFCC_E, period
// 100000) and answers it. Fewer samples than one window give no frames.
DataFile* LipSyncEnc(short const* samples, int byteCount, DataFile* out);
// The window, the step, the values and bytes per frame and the number of frames of the input file.
void CvtInit(DataFile const* in);
// The FFT length: the smallest power of two from 2 that reaches the window (or passes 2048), and the mel resolution.
int SetFFTConsts(DataFile const* in);
// The mel value of FFT bin k (from 1).
float Mel(int k);
// pOrder + 1 channel centres in mels, the last at the upper edge.
Vector* CreateCentreF();
// For bins 1 ... n, the channel below each bin (0 below the first centre), and its weight.
int* CreateLoBin(int n, Vector const& centres);
Vector* CreateLoWt(int n, Vector const& centres, int const* loBin);
// The per-frame loop of LipSyncEnc.
void MFconvert(DataFile const* in, DataFile* out);
// Samples first ... last (from 0, inclusive) as floats into frame[1 ...].
void GetFrame(DataFile const* in, int first, int last, Vector& frame);
// Every E becomes (E - largest E) x escale + 1.
DataFile* NormaliseLogEnergy(DataFile* out);
// cep[1 ... numCeps] = sqrt(2 / channels) x the sum over channels j of fbank[j] cos(i (pi / channels) (j - 0.5)).
void FBank2MFCC(Vector const& fbank, Vector& cep, int numCeps);
// Appends to every frame the regression coefficients of values first ... last (from 0) over +-window frames; the
// data block must have room. Status 24 for a file of 1 to 2 x window - 1 frames, which the window cannot span.
void DoRegression(DataFile* file, int first, int last, int window);
// A diagnostic dump of the description to the standard output.
void pData(DataFile const* data);
// The number of frames the last CvtInit found.
int TotalFrames();

void Enc_reset_globals() noexcept;

} // namespace LS
