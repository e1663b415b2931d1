/*
 * Turns a sound into one in-memory file of feature frames: it pulls samples chunk by chunk, has
 * LipSyncEnc encode each chunk into a temporary DataFile, converts that with SpOp and appends its
 * frames to the output through PutSample.
 */
#include "document/lipsync/LS_SoundFeatures.h"

#include "document/lipsync/DataFile.h"
#include "document/lipsync/LS_FrontEnd.h"
#include "document/lipsync/LS_SpeechIO.h"
#include "document/media/MMX_SoundDataIteratorInterface.h"

#include <vector>

namespace LS {

namespace {

constexpr unsigned long kFeatureRate = 8000;
// The regression of deltas and accelerations spans 2 frames either side.
constexpr int kRegressionWindow = 2;
// MFCC_E_D_A: c1 ... c8, E, their deltas and their accelerations.
constexpr int kFeatureFrameBytes = 27 * 4;
constexpr int kFramePeriod = 100000;

} // namespace

void ExtractSoundFeatures(MMX_SoundDataIteratorInterface& sound, DataFile* out)
{
    SpCreate(kFramePeriod, kFeatureFrameBytes, GetSampKind(nullptr), out);
    sound.Begin(kFeatureRate, 16, 1);
    std::vector<short> samples(kChunkSamples);
    int next = 0;
    while (true) {
        // The count goes in as the room in the buffer and is read back as the samples delivered,
        // so it is set anew on each pass.
        unsigned long count = kChunkSamples;
        if (!sound.FillNextBuffer(samples.data(), count) || count == 0)
            break;
        DataFile chunk;
        LipSyncEnc(samples.data(), static_cast<int>(count * 2), &chunk);
        if (chunk.nSamples >= 2 * kRegressionWindow) {
            SpOp(&chunk);
            for (int t = 0; t < chunk.nSamples; ++t)
                PutSample(out, next++, chunk.Floats() + static_cast<long>(t) * (kFeatureFrameBytes / 4));
        }
        SpClose(&chunk);
    }
}

} // namespace LS
