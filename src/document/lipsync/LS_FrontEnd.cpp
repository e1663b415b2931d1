/*
 * Turns 8 kHz 16-bit speech into frames of mel cepstra plus a log energy. LipSyncEnc drives the
 * work: CvtInit derives the frame layout, SetFFTConsts the transform size, MFconvert computes and
 * stores the frames, and NormaliseLogEnergy rescales their energies. The steps share file-level
 * variables, so the derived values describe the latest input and the order of calls matters.
 * DoRegression can widen finished frames with time differences, but the encoding path does not
 * call it.
 */
#include "document/lipsync/LS_FrontEnd.h"

#include "document/lipsync/DataFile.h"
#include "document/lipsync/LS_Math.h"
#include "document/lipsync/LS_Shell.h"
#include "document/lipsync/LS_SigP.h"
#include "document/lipsync/LS_SpeechIO.h"
#include "document/lipsync/LipsyncMemoryManager.h"
#include "document/lipsync/Vector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>

namespace LS {

namespace {

// The input is 8 kHz: 1250 units of 100 ns per sample.
constexpr int kInputPeriod = 1250;

// Settings.
int pOrder = 30;      // mel filter-bank channels
int nParms = 8;       // cepstral coefficients per frame
float fPeriod = 10.0; // frame period, ms
float fDur = 25.0;    // window length, ms
float preEmp = 0.9375;
float escale = 1.0;

// Derived from the input by CvtInit and SetFFTConsts.
int frameSize = 0;
// Step between frame starts, counted in samples rather than frames per second.
int frameRate = 0;
int numComps = 0;
// Bytes per output frame: 4 for each of the numComps floats.
int sampSize = 0;
int totalFrames = 0;
// Transform length in samples, a power of two.
int N = 0;
// Spacing of the transform's bins in units of 700 Hz, the form Mel needs.
float fres = 0;

struct VectorDeleter
{
    void operator()(Vector* v) const { delete v; }
};
using VectorPtr = std::unique_ptr<Vector, VectorDeleter>;

} // namespace

// The frames go to `out`, which is also the return value. Zero bytes are accepted, even with null
// samples, and give no frames.
DataFile* LipSyncEnc(short const* samples, int byteCount, DataFile* out)
{
    if (byteCount < 0 || byteCount % 2 != 0 || (byteCount > 0 && !samples))
        Error(999, "LipSyncEnc: %d bytes are no 16-bit samples", byteCount);
    DataFile in;
    in.nSamples = byteCount / 2;
    in.sampPeriod = kInputPeriod;
    in.sampSize = 2;
    in.sampKind = WAVEFORM;
    in.dataSize = byteCount;
    in.data = const_cast<short*>(samples); // only read
    // Must come before SpCreate, which is given the sampSize computed here, and before
    // SetFFTConsts, which reads frameSize.
    CvtInit(&in);
    SetFFTConsts(&in);
    // Converts the frame period from ms to 100 ns units: 10 ms becomes 100000.
    SpCreate(static_cast<int>(fPeriod) * 10000, sampSize, MFCC | kHasEnergy, out);
    MFconvert(&in, out);
    return NormaliseLogEnergy(out);
}

// With a period of 1250, the 25 ms window is 200 samples and the 10 ms step 80, so neighbouring
// frames overlap by 120 samples.
void CvtInit(DataFile const* in)
{
    if (in->sampPeriod <= 0)
        Error(999, "CvtInit: Bad sample period %d", in->sampPeriod);
    frameSize = static_cast<int>(static_cast<double>(fDur) * 10000.0 / in->sampPeriod);
    frameRate = static_cast<int>(static_cast<double>(fPeriod) * 10000.0 / in->sampPeriod);
    numComps = nParms + 1;
    sampSize = 4 * numComps;
    // Counts only windows that fit entirely: 8000 samples give (8000 - 200) / 80 + 1 = 98 frames.
    // An input shorter than one window gives none.
    totalFrames = in->nSamples >= frameSize && frameRate > 0 ? (in->nSamples - frameSize) / frameRate + 1 : 0;
}

// Needs frameSize from CvtInit. A window of 200 samples doubles N from 2 up to 256.
int SetFFTConsts(DataFile const* in)
{
    N = 2;
    if (frameSize > 2) {
        while (N < frameSize && N <= 2048)
            N *= 2;
    }
    fres = static_cast<float>(1.0E7 / (static_cast<double>(in->sampPeriod) * N * 700.0));
    return N;
}

// Mel value of bin k, counted from 1, so bin 1 (DC) maps to 0. Valid only once SetFFTConsts has
// set fres.
float Mel(int k)
{
    float const x = 1.0f + static_cast<float>(k - 1) * fres;
    return static_cast<float>(1127.0 * std::log(static_cast<double>(x)));
}

// Spaces the centres evenly on the mel scale up to half the sampling rate. The one beyond the last
// channel is the upper edge that CreateLoWt needs when a bin lies above centre pOrder.
Vector* CreateCentreF()
{
    auto* const centres = new Vector(pOrder + 1);
    float const mhi = Mel(N / 2 + 1);
    for (int i = 1; i <= pOrder + 1; ++i)
        (*centres)[i] = (static_cast<float>(i) / static_cast<float>(pOrder + 1)) * mhi;
    return centres;
}

// Finds for each bin the last channel whose centre lies below it, 0 if there is none. With the
// default settings the first centre is near 69 mel, so bin 2 (about 49) gets 0 and bin 3 (about
// 96) gets 1. The caller frees the array.
int* CreateLoBin(int n, Vector const& centres)
{
    auto* const loBin = static_cast<int*>(LipsyncMemoryManager::calloc(static_cast<unsigned long>(n) + 1, sizeof(int)));
    if (!loBin)
        Error(2, "CreateLoBin: Cannot allocate %d channel numbers", n);
    int channel = 1;
    // Mel grows with k, so the channel search carries on from the previous bin instead of
    // restarting.
    for (int k = 1; k <= n; ++k) {
        float const melk = Mel(k);
        while (channel <= pOrder && centres[channel] < melk)
            ++channel;
        loBin[k] = channel - 1;
    }
    return loBin;
}

// Share of a bin that goes to its lower channel, falling linearly from 1 at that centre to 0 at
// the next. Between centres 100 and 200, a bin at 125 gives 0.75 to the lower and 0.25 to the
// upper.
Vector* CreateLoWt(int n, Vector const& centres, int const* loBin)
{
    auto* const loWt = new Vector(n);
    for (int k = 1; k <= n; ++k) {
        float const melk = Mel(k);
        int const c = loBin[k];
        (*loWt)[k] = c > 0 ? (centres[c + 1] - melk) / (centres[c + 1] - centres[c]) : (centres[1] - melk) / centres[1];
    }
    return loWt;
}

// Builds the filter tables once, then reuses the same work vectors for each frame.
void MFconvert(DataFile const* in, DataFile* out)
{
    int const bins = N / 2;
    VectorPtr const centres(CreateCentreF());
    int* const loBin = CreateLoBin(bins, *centres);
    VectorPtr const loWt(CreateLoWt(bins, *centres, loBin));
    Vector window(frameSize);
    Vector spectrum(N);
    Vector fbank(pOrder);
    Vector cepstra(nParms);
    Vector frame(numComps);
    for (int t = 0; t < totalFrames; ++t) {
        int const start = t * frameRate;
        GetFrame(in, start, start + frameSize - 1, window);
        // Energy is summed before pre-emphasis and windowing, because both change the samples in
        // place.
        float rawEnergy = 0;
        for (int i = 1; i <= frameSize; ++i)
            rawEnergy += window[i] * window[i];
        float const energy = rawEnergy >= MINLARG ? static_cast<float>(std::log(static_cast<double>(rawEnergy))) : 3.0f;
        if (preEmp > 0)
            PreEmphasise(window, preEmp);
        Ham(window);
        // The transform overwrites its input, so the previous spectrum must be cleared. The window
        // fills only the first frameSize values; the rest stay zero as padding.
        spectrum.Zero();
        std::copy(window.Data(), window.Data() + frameSize, spectrum.Data());
        Realft(spectrum);
        // Magnitudes (not powers) of bins 2 ... N/2 shared between the two channels around each bin; the DC bin is
        // left out.
        fbank.Zero();
        // Bin k has its real part at 2k - 1 and its imaginary part at 2k, so bin 2 is read from
        // elements 3 and 4.
        for (int k = 2; k <= bins; ++k) {
            float const re = spectrum[2 * k - 1];
            float const im = spectrum[2 * k];
            float const magnitude = static_cast<float>(std::sqrt(static_cast<double>(re * re + im * im)));
            // Bins below the first centre have no lower channel and bins above the last have no
            // upper one; that part of their magnitude is dropped.
            int const c = loBin[k];
            float const lower = (*loWt)[k] * magnitude;
            if (c > 0)
                fbank[c] += lower;
            if (c < pOrder)
                fbank[c + 1] += magnitude - lower;
        }
        // The floor of 1 keeps the logarithm defined for an empty channel and its result at 0 or
        // more.
        for (int j = 1; j <= pOrder; ++j)
            fbank[j] = static_cast<float>(std::log(static_cast<double>(std::max(fbank[j], 1.0f))));
        FBank2MFCC(fbank, cepstra, nParms);
        std::copy(cepstra.Data(), cepstra.Data() + nParms, frame.Data());
        frame[numComps] = energy;
        PutSample(out, t, frame.Data());
    }
    LipsyncMemoryManager::free(loBin);
}

// Copies samples first to last, both included and counted from 0, into a vector counted from 1.
void GetFrame(DataFile const* in, int first, int last, Vector& frame)
{
    if (last - first + 1 > frame.Size())
        Error(999, "GetFrame: %d samples do not fit a frame of %d", last - first + 1, frame.Size());
    for (int i = first; i <= last; ++i) {
        short sample = 0;
        GetSample(in, i, &sample);
        frame[i - first + 1] = sample;
    }
}

// Shifts the log energies so that the loudest frame gets 1: with escale 1, energies 12 and 9
// become 1 and -2. It needs the whole utterance, so it runs after the last frame is stored.
DataFile* NormaliseLogEnergy(DataFile* out)
{
    // Without frames there is no first energy to start the maximum from.
    if (out->nSamples == 0)
        return out;
    int const values = SampNComp(out);
    int const energyAt = SampBComp(out) - 1;
    float* const data = out->Floats();
    float largest = data[energyAt];
    for (int t = 1; t < out->nSamples; ++t)
        largest = std::max(largest, data[std::int64_t(t) * values + energyAt]);
    for (int t = 0; t < out->nSamples; ++t) {
        float& energy = data[std::int64_t(t) * values + energyAt];
        energy = (energy - largest) * escale + 1.0f;
    }
    return out;
}

// Cosine transform of the log channels. Coefficients start at 1, so the zeroth, the plain sum of
// the channels, is not produced.
void FBank2MFCC(Vector const& fbank, Vector& cep, int numCeps)
{
    int const channels = fbank.Size();
    float const norm = static_cast<float>(std::sqrt(2.0 / channels));
    float const piFactor = std::numbers::pi_v<float> / static_cast<float>(channels);
    for (int i = 1; i <= numCeps; ++i) {
        float const x = static_cast<float>(i) * piFactor;
        float sum = 0;
        for (int j = 1; j <= channels; ++j)
            sum = static_cast<float>(sum + fbank[j] * std::cos(static_cast<double>(x) * (j - 0.5)));
        cep[i] = sum * norm;
    }
}

// Appends to each frame the time differences of its values first to last, counted from 0 and both
// included. The data block must already have room for the wider frames.
void DoRegression(DataFile* file, int first, int last, int window)
{
    int const frames = file->nSamples;
    int const values = file->sampSize / 4;
    if (first < 0 || last < first || last >= values || window < 1)
        Error(999, "DoRegression: Values %d to %d outside the frame of %d", first, last, values);
    // Frames 0 ... window-1 take forward and the last window frames backward differences: fewer than 2 x window
    // frames would read outside the data.
    if (frames > 0 && frames < 2 * window)
        Error(24, "DoRegression: %d frames are too few for a regression window of %d", frames, window);
    int const widened = values + last - first + 1;
    std::int64_t const bytes = std::int64_t(frames) * widened * 4;
    if (bytes > file->dataSize)
        Error(999, "DoRegression: Data block of %d bytes cannot hold %lld", file->dataSize,
              static_cast<long long>(bytes));
    float* const data = file->Floats();
    // Spreads the frames from the last to the first, since a moved frame can cover the old place
    // of later ones. Going from 9 to 18 values, frame 1 moves from 9 to 18, where frame 2 began.
    // Frame 0 stays put.
    for (int t = frames - 1; t >= 1; --t)
        std::memmove(data + std::int64_t(t) * widened, data + std::int64_t(t) * values, sizeof(float) * values);
    file->sampSize = 4 * widened;
    int sumOfSquares = 0;
    for (int l = 1; l <= window; ++l)
        sumOfSquares += l * l;
    float const divisor = static_cast<float>(2 * sumOfSquares);
    auto const x = [data, widened](int t, int j) { return data[std::int64_t(t) * widened + j]; };
    for (int t = 0; t < frames; ++t) {
        for (int j = first; j <= last; ++j) {
            float delta = 0;
            if (t < window) {
                delta = x(t + 1, j) - x(t, j);
            } else if (t >= frames - window) {
                delta = x(t, j) - x(t - 1, j);
            } else {
                // Least-squares slope over 2 x window + 1 frames. For window 2 the divisor is 10,
                // and values 0, 1, 2, 3, 4 give (1 x 2 + 2 x 4) / 10 = 1 per frame.
                float sum = 0;
                for (int l = 1; l <= window; ++l)
                    sum += static_cast<float>(l) * (x(t + l, j) - x(t - l, j));
                delta = sum / divisor;
            }
            data[std::int64_t(t) * widened + values + j - first] = delta;
        }
    }
}

// Prints the header fields and two addresses, the header's and the sample block's, but no sample
// values.
void pData(DataFile const* data)
{
    std::printf("--------------------------------\n");
    std::printf("data->nSamples:\t%d\n", data->nSamples);
    std::printf("data->sampPeriod:\t%d\n", data->sampPeriod);
    std::printf("data->sampSize:\t%d\n", data->sampSize);
    std::printf("data->hdrSize:\t%d\n", data->hdrSize);
    std::printf("data->format:\t%d\n", data->format);
    std::printf("data->sampKind:\t%d\n", data->sampKind);
    std::printf("data->dataSize:\t%d\n", data->dataSize);
    std::printf("data:\t%p\n", static_cast<void const*>(data));
    std::printf("data->data:\t%p\n", data->data);
    std::printf("================================\n");
}

// Frame count from the latest CvtInit, 0 before the first one or after a reset.
int TotalFrames()
{
    return totalFrames;
}

// Repeats the initial values of the variables above; a default changed there must be changed here
// too.
void Enc_reset_globals() noexcept
{
    pOrder = 30;
    nParms = 8;
    fPeriod = 10.0;
    fDur = 25.0;
    preEmp = 0.9375;
    escale = 1.0;
    frameSize = 0;
    frameRate = 0;
    numComps = 0;
    sampSize = 0;
    totalFrames = 0;
    N = 0;
    fres = 0;
}

} // namespace LS
