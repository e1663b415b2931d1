/*
 * Checks the path from 16-bit samples at 8000 Hz to feature frames: frame counts, values, energy
 * scaling and errors. LipSyncEnc codes samples into frames of nine floats, SpOp widens these to 27
 * with deltas and accelerations, and ExtractSoundFeatures does both for a whole sound in chunks.
 * Values are held against ReferenceFrame, a separate calculation, and against a stored file. The
 * coder keeps memory and settings in library state tied to a LipSyncRun, so one must exist before
 * any coding call.
 */
#include "LipSyncTestSupport.h"
#include "SyntheticSpeech.h"

#include "document/lipsync/LS_FrontEnd.h"
#include "document/lipsync/LS_SigP.h"
#include "document/lipsync/LS_SoundFeatures.h"
#include "document/lipsync/LS_SpeechIO.h"
#include "document/media/MMX_SoundData.h"
#include "document/media/MMX_SoundDataIterator.h"
#include "document/media/MMX_SoundDataIteratorInterface.h"
#include "foundation/files/PL_FileSpec.h"

#include <fftw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace LS_FrontEndTest {

std::vector<float> Frames(LS::DataFile const& file)
{
    return std::vector<float>(file.Floats(), file.Floats() + std::size_t(file.nSamples) * (file.sampSize / 4));
}

// Needs a LipSyncRun alive around it. The length goes in as bytes, two a sample, and the result is
// a copy that outlives the run.
std::vector<float> Encode(std::vector<std::int16_t> const& samples)
{
    LS::DataFile file;
    LS::LipSyncEnc(samples.data(), static_cast<int>(2 * samples.size()), &file);
    LS::SpOp(&file);
    return Frames(file);
}

// One frame of 200 samples as the front end is meant to code it, in double precision with FFTW: c1 ... c8 and the
// raw log energy.
std::vector<double> ReferenceFrame(std::int16_t const* samples)
{
    int const size = 200;
    int const fftSize = 256;
    int const channels = 30;
    std::vector<double> x(samples, samples + size);
    double raw = 0;
    for (double v : x)
        raw += v * v;
    // Runs from the end so that x[i - 1] is still the unfiltered sample. The energy was summed
    // before this filter, as it has to be.
    for (int i = size - 1; i >= 1; --i)
        x[std::size_t(i)] -= 0.9375 * x[std::size_t(i - 1)];
    x[0] *= 1 - 0.9375;
    std::vector<double> padded(fftSize, 0.0);
    for (int i = 0; i < size; ++i)
        padded[std::size_t(i)] = x[std::size_t(i)] * (0.54 - 0.46 * std::cos(2 * M_PI * i / (size - 1)));
    std::vector<std::complex<double>> spectrum(fftSize / 2 + 1);
    // FFTW_ESTIMATE plans without overwriting the arrays, so the input may be filled beforehand.
    fftw_plan const plan =
        fftw_plan_dft_r2c_1d(fftSize, padded.data(), reinterpret_cast<fftw_complex*>(spectrum.data()), FFTW_ESTIMATE);
    fftw_execute(plan);
    fftw_destroy_plan(plan);
    // This is the bin spacing over 700 Hz. 1250 is the sample period in units of 100 ns, so 1e7 /
    // (1250 * 256) = 31.25 Hz a bin. Bins count from 1 here, which puts mel(1) at 0.
    double const resolution = 1e7 / (1250.0 * fftSize * 700);
    auto const mel = [resolution](int bin) { return 1127 * std::log(1 + (bin - 1) * resolution); };
    std::vector<double> centre(channels + 2);
    for (int i = 1; i <= channels + 1; ++i)
        centre[std::size_t(i)] = double(i) / (channels + 1) * mel(fftSize / 2 + 1);
    std::vector<double> bank(channels + 2, 0.0);
    // The two end bins, 1 and 129, are left out. lower counts the channel centres below the bin,
    // and the magnitude is shared between the centres on either side: a quarter of the way from
    // centre 5 to centre 6, channel 5 gets 0.75 and channel 6 gets 0.25. Below centre 1 or above
    // centre 30 the outer share is dropped.
    for (int bin = 2; bin <= fftSize / 2; ++bin) {
        double const m = std::abs(spectrum[std::size_t(bin - 1)]);
        double const at = mel(bin);
        int lower = 0;
        while (lower + 1 <= channels && centre[std::size_t(lower + 1)] < at)
            ++lower;
        double const weight = lower > 0 ? (centre[std::size_t(lower + 1)] - at) /
                                              (centre[std::size_t(lower + 1)] - centre[std::size_t(lower)])
                                        : (centre[1] - at) / centre[1];
        if (lower > 0)
            bank[std::size_t(lower)] += weight * m;
        if (lower < channels)
            bank[std::size_t(lower + 1)] += (1 - weight) * m;
    }
    std::vector<double> frame;
    for (int i = 1; i <= 8; ++i) {
        double sum = 0;
        // The floor of 1 makes a silent channel add log 1 = 0. The energy has no floor, so the
        // frame must hold some sample other than 0.
        for (int j = 1; j <= channels; ++j)
            sum += std::log(std::max(bank[std::size_t(j)], 1.0)) * std::cos(i * M_PI / channels * (j - 0.5));
        frame.push_back(std::sqrt(2.0 / channels) * sum);
    }
    frame.push_back(std::log(raw));
    return frame;
}

TEST(LipSyncFrontEnd, SixteenSecondsGive1598FramesOf9ThenOf27)
{
    LipSyncRun run;
    std::vector<std::int16_t> const samples = SyntheticSpeech(128000, 1);
    LS::DataFile file;
    LS::LipSyncEnc(samples.data(), 256000, &file);
    EXPECT_EQ(file.nSamples, 1598);
    EXPECT_EQ(file.sampSize, 36);
    EXPECT_EQ(file.sampKind, kLipSyncMfccE);
    EXPECT_EQ(file.sampPeriod, 100000);
    // Copied now, because SpOp changes the file to 27 floats a frame; the first nine of each must
    // come through bit for bit.
    std::vector<float> const statics = Frames(file);
    LS::SpOp(&file);
    EXPECT_EQ(file.nSamples, 1598);
    EXPECT_EQ(file.sampSize, 108);
    EXPECT_EQ(file.sampKind, kLipSyncMfccEDA);
    for (int t = 0; t < 1598; t += 97)
        EXPECT_EQ(std::memcmp(file.Floats() + 27 * t, statics.data() + 9 * t, 36), 0) << t;
}

TEST(LipSyncFrontEnd, FramesCountWholeWindows)
{
    LipSyncRun run;
    struct Case
    {
        int samples;
        int frames;
    };
    // Windows of 200 samples start every 80 and only full ones count: 279 samples give one, 280
    // give two, and 440 give 240 / 80 + 1 = 4.
    for (Case const c : {Case{0, 0}, Case{199, 0}, Case{200, 1}, Case{279, 1}, Case{280, 2}, Case{440, 4}}) {
        std::vector<std::int16_t> const samples = SyntheticSpeech(c.samples, 2);
        LS::DataFile file;
        LS::LipSyncEnc(samples.data(), 2 * c.samples, &file);
        EXPECT_EQ(file.nSamples, c.frames) << c.samples;
    }
    LS::DataFile odd;
    ExpectRecogniserError([&] { LS::LipSyncEnc(nullptr, 3, &odd); }, 999, "LipSyncEnc: 3 bytes");
}

TEST(LipSyncFrontEnd, FramesMatchAnIndependentComputation)
{
    LipSyncRun run;
    std::vector<std::int16_t> const samples = SyntheticSpeech(8000, 3);
    LS::DataFile file;
    LS::LipSyncEnc(samples.data(), 16000, &file);
    ASSERT_EQ(file.nSamples, 98);
    double loudest = 0;
    // The peak is taken over all 98 frames, though only every seventh is compared, because each
    // energy is stored relative to the loudest frame, which gets 1.
    for (int t = 0; t < 98; ++t)
        loudest = std::max(loudest, ReferenceFrame(samples.data() + 80 * t)[8]);
    for (int t = 0; t < 98; t += 7) {
        SCOPED_TRACE(t);
        std::vector<double> const reference = ReferenceFrame(samples.data() + 80 * t);
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(file.Floats()[9 * t + i], reference[std::size_t(i)],
                        1e-3 * std::max(1.0, std::abs(reference[std::size_t(i)])));
        EXPECT_NEAR(file.Floats()[9 * t + 8], reference[8] - loudest + 1, 1e-4);
    }
}

TEST(LipSyncFrontEnd, EnergiesAreNormalisedToTheLoudestFrame)
{
    LipSyncRun run;
    std::vector<std::int16_t> const silence(4000, 0);
    LS::DataFile quiet;
    LS::LipSyncEnc(silence.data(), 8000, &quiet);
    ASSERT_EQ(quiet.nSamples, 48);
    // In silence every frame ties for the loudest, so each one gets 1.
    for (int t = 0; t < quiet.nSamples; ++t) {
        EXPECT_EQ(quiet.Floats()[9 * t + 8], 1.0f) << t;
        EXPECT_EQ(quiet.Floats()[9 * t], 0.0f) << "silent channels add nothing";
    }

    std::vector<std::int16_t> const speech = SyntheticSpeech(24000, 4);
    LS::DataFile file;
    LS::LipSyncEnc(speech.data(), 48000, &file);
    int ones = 0;
    for (int t = 0; t < file.nSamples; ++t) {
        float const energy = file.Floats()[9 * t + 8];
        EXPECT_LE(energy, 1.0f);
        ones += energy == 1.0f;
    }
    EXPECT_GE(ones, 1);
}

TEST(LipSyncFrontEnd, RegressionNeedsTwiceItsWindow)
{
    LipSyncRun run;
    // Three frames come from 200 + 80 * 2 = 360 samples and are still too few for the deltas.
    // Having no frames at all is no error: only the kind changes.
    for (int frames : {1, 3}) {
        std::vector<std::int16_t> const samples = SyntheticSpeech(200 + 80 * (frames - 1), 5);
        LS::DataFile file;
        LS::LipSyncEnc(samples.data(), static_cast<int>(2 * samples.size()), &file);
        ASSERT_EQ(file.nSamples, frames);
        ExpectRecogniserError([&] { LS::SpOp(&file); }, 24, "DoRegression");
    }
    LS::DataFile empty;
    LS::LipSyncEnc(nullptr, 0, &empty);
    LS::SpOp(&empty);
    EXPECT_EQ(empty.nSamples, 0);
    EXPECT_EQ(empty.sampKind, kLipSyncMfccEDA);
}

TEST(LipSyncFrontEnd, AnErrorDeepInsideLeavesTheNextRunClean)
{
    std::vector<std::int16_t> const samples = SyntheticSpeech(16000, 6);
    std::vector<float> first;
    {
        LipSyncRun run;
        first = Encode(samples);
    }
    try {
        LipSyncRun run;
        // Both calls change settings that live outside the run object: a window of another length
        // and a sample format that cannot be read. The end of the run, during the throw, has to
        // undo them; the last Encode shows it by giving exactly the first floats.
        LS::GenHamWindow(300);
        LS::SetFormat(LS::SUNAU8); // left set, it would stop every later run
        Encode(samples);
        FAIL() << "no error";
    } catch (LS_RecogniserError const& error) {
        EXPECT_EQ(std::string(error.what()), "SpOpen: No Convertor for format SUNAU8");
    }
    EXPECT_EQ(LipsyncMemoryManager::Current(), nullptr);
    LipSyncRun run;
    EXPECT_EQ(LipsyncMemoryManager::Current()->BlockCount(), 0u);
    EXPECT_EQ(Encode(samples), first);
}

// Samples held in memory, delivered at 8000 Hz 16-bit mono as asked.
class SamplesIterator : public MMX_SoundDataIteratorInterface
{
public:
    explicit SamplesIterator(std::vector<std::int16_t> samples) : m_samples(std::move(samples)) {}

    void Begin(unsigned long rate, int bits, int channels) override
    {
        EXPECT_EQ(rate, 8000u);
        EXPECT_EQ(bits, 16);
        EXPECT_EQ(channels, 1);
        m_sampleRate = static_cast<std::uint32_t>(rate);
        m_bitsPerSample = bits;
        m_channels = channels;
        m_position = 0;
    }
    void Seek(unsigned long frame) override { m_position = std::min<std::size_t>(frame, m_samples.size()); }
    bool FillNextBuffer(void* buffer, unsigned long& frames) override
    {
        // frames carries the request in and the delivered count out. Begin and Seek keep
        // m_position within the samples, so the subtraction cannot wrap; at the end the count is 0
        // and the result false.
        frames = std::min<unsigned long>(frames, m_samples.size() - m_position);
        std::memcpy(buffer, m_samples.data() + m_position, 2 * frames);
        m_position += frames;
        return frames > 0;
    }
    unsigned long GetSampleCount() const override { return m_samples.size(); }

private:
    std::vector<std::int16_t> m_samples;
    std::size_t m_position = 0;
};

TEST(LipSyncFrontEnd, SoundsAreCodedInSixteenSecondChunks)
{
    struct Case
    {
        int samples;
        int frames;
    };
    // 20 s: 1598 + 398 frames; a last chunk of 300 samples (2 frames) gives none.
    for (Case const c : {Case{160000, 1598 + 398}, Case{128300, 1598}, Case{1000, 11}}) {
        SCOPED_TRACE(c.samples);
        std::vector<std::int16_t> const samples = SyntheticSpeech(c.samples, 7);
        LipSyncRun run;
        SamplesIterator sound(samples);
        LS::DataFile features;
        // Chunks are coded separately, so no window spans a border: 160000 samples in one piece
        // would give 1998 frames, not 1996.
        LS::ExtractSoundFeatures(sound, &features);
        EXPECT_EQ(features.nSamples, c.frames);
        EXPECT_EQ(features.sampKind, kLipSyncMfccEDA);
        // Bit equality covers the energies too, so the first chunk must be scaled to its own
        // loudest frame, not to that of the whole sound.
        std::vector<float> const firstChunk =
            Encode(std::vector<std::int16_t>(samples.begin(), samples.begin() + std::min(c.samples, 128000)));
        EXPECT_EQ(
            std::memcmp(features.data, firstChunk.data(), 4 * std::min(firstChunk.size(), std::size_t(27 * c.frames))),
            0);
    }
}

// The frames of a 1-second chirp from 100 Hz to 3500 Hz (made by sox without dither, 8000 Hz 16-bit mono) as the
// front end coded them when this test was written: any change of the coding shows here.
TEST(LipSyncFrontEnd, ChirpFramesStayAsPinned)
{
    std::string const folder = QD_TEST_DATA_DIR "/lipsync/";
    UT_SharedPtr<MMX_SoundData> const sound(new MMX_SoundData());
    ASSERT_TRUE(sound->ImportFile_priv(PL_FileSpec((folder + "chirp.wav").c_str()), UT_String("chirp.wav")));
    std::unique_ptr<MMX_SoundDataIterator> const decoder = MMX_SoundDataIterator::CreateSoundIterator(sound);
    ASSERT_TRUE(decoder);
    LipSyncRun run;
    LS::DataFile features;
    LS::ExtractSoundFeatures(*decoder, &features);
    LS::DataFile pinned;
    LS::SpOpen((folder + "chirp.mfcc").c_str(), &pinned);
    ASSERT_EQ(features.nSamples, 98);
    ASSERT_EQ(pinned.nSamples, features.nSamples);
    ASSERT_EQ(pinned.sampKind, features.sampKind);
    std::vector<float> const ours = Frames(features);
    std::vector<float> const expected = Frames(pinned);
    // The tolerance is 1e-5 of the value, or a flat 1e-5 below 1, so values near 0 need not match
    // exactly.
    for (std::size_t i = 0; i < ours.size(); ++i)
        ASSERT_NEAR(ours[i], expected[i], 1e-5 * std::max(1.0f, std::abs(expected[i]))) << "value " << i;
}

} // namespace LS_FrontEndTest
