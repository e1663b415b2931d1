/*
 * Checks that detection turns sound into one mouth code per animation frame, with most of the
 * sounds synthesised in memory so that the right answer can be computed. A test builds TestCells,
 * installs TestSounds so that the sound reader hook plays their samples, and usually swaps the
 * chunk decoder through a second hook before it runs LipSyncAlgorithm::ComputeLipSync and compares
 * the cells' codes. The hooks are process-wide state, so each replacement is a scoped object that
 * must stay alive for the whole run. The recogniser itself runs in the test of its error messages
 * and in the one that silences a side, and the last tests read WAV files through the cell's own
 * reader.
 */
#include "../support/LipSyncModelStreams.h"
#include "LipSyncTestSupport.h"

#include "document/lipsync/CLipSyncProgressCallBack.h"
#include "document/lipsync/DataFile.h"
#include "document/lipsync/LS_FrontEnd.h"
#include "document/lipsync/LS_SoundFeatures.h"
#include "document/lipsync/LipSincer.h"
#include "document/lipsync/LipSyncAlgorithm.h"
#include "document/lipsync/LipSyncConfigAdaptor.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/media/MMX_SoundData.h"
#include "document/media/MMX_SoundDataIteratorInterface.h"
#include "document/scene/AS_DopeSheetSoundCell.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_Progress.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace LipSyncAlgorithmTest {

using Mouth = LipSincer::OneMouth_t;
// Codes 1 to 8 stand for the mouths A to G and X, so 1 is A, 2 is B and 8 is rest in the
// expectations below.
constexpr double kFps = 24.0;
constexpr int kRate = 8000;

// Plays samples from memory, at most `most` at a time.
class MemoryReader : public MMX_SoundDataIteratorInterface
{
public:
    // The reader keeps a reference to the samples, so the vector must outlive it.
    MemoryReader(std::vector<short> const& samples, unsigned long most) : m_samples(samples), m_most(most) {}
    void Begin(unsigned long rate, int bits, int channels) override
    {
        // The format is only noted: the samples go out as they are, 8 kHz 16-bit mono, whatever is
        // asked for.
        m_sampleRate = static_cast<std::uint32_t>(rate);
        m_bitsPerSample = bits;
        m_channels = channels;
        m_next = 0;
    }
    // The position must stay within the sound, since the count left is an unsigned difference in
    // FillNextBuffer.
    void Seek(unsigned long frame) override { m_next = frame; }
    // `frames` carries the room in the buffer on the way in and the number of samples written on
    // the way out. At the end of the sound it becomes 0 and the call returns false.
    bool FillNextBuffer(void* buffer, unsigned long& frames) override
    {
        if (m_throws)
            throw std::runtime_error("no decoder");
        // The smallest of the room, the cap and what is left: with room for 128000, a cap of 1000
        // and 400 samples left, 400 are copied.
        frames = std::min({frames, m_most, static_cast<unsigned long>(m_samples.size()) - m_next});
        std::memcpy(buffer, m_samples.data() + m_next, frames * 2);
        m_next += frames;
        return frames > 0;
    }
    unsigned long GetSampleCount() const override { return static_cast<unsigned long>(m_samples.size()); }

    // When set, the failure comes from the first fill and not from making the reader, so detection
    // is already at work on the cell.
    bool m_throws = false;

private:
    std::vector<short> const& m_samples;
    unsigned long m_most;
    unsigned long m_next = 0;
};

// A sound cell over samples held by the test, from frame 0 over every frame its sound reaches at 24 fps.
struct TestCell
{
    // The buffer gets an empty MMX_SoundData, because the samples reach detection through
    // TestSounds; the buffer supplies only the times and the frame range.
    explicit TestCell(std::vector<short> sound) : samples(std::move(sound))
    {
        float const seconds = float(samples.size()) / kRate;
        MMX_SoundBufferDesc desc;
        desc.m_startTime = 0;
        desc.m_stopTime = seconds;
        // Rounded up so that a frame the sound only partly fills still gets a code: 16.0375 s at
        // 24 fps is 384.9 frames, so 385.
        desc.m_stopFrame = static_cast<std::uint32_t>(std::ceil(seconds * kFps));
        buffer = MMX_SoundBuffer::Create(UT_SharedPtr<MMX_SoundData>(new MMX_SoundData()), desc);
        cell = AS_DopeSheetSoundCell(buffer.get());
    }

    std::vector<int> Codes() const { return {cell.GetMouthCodes().begin(), cell.GetMouthCodes().end()}; }

    std::vector<short> samples;
    // The cell is made over this buffer's raw pointer, so the buffer is declared first and
    // destroyed after it.
    std::unique_ptr<MMX_SoundBuffer> buffer;
    AS_DopeSheetSoundCell cell;
    bool readerThrows = false;
};

// Serves the test cells' samples, `most` at a time.
class TestSounds
{
public:
    // The cells are captured as pointers and must outlive this object; the override ends with it.
    TestSounds(std::vector<TestCell*> const& cells, unsigned long most = LS::kChunkSamples)
        : m_override(
              LipSyncAlgorithm::SoundReaderHook(),
              [cells, most](AS_DopeSheetSoundCell const& cell) -> std::unique_ptr<MMX_SoundDataIteratorInterface> {
                  for (TestCell* test : cells) {
                      // A cell is recognised by its address, so a TestCell must not be copied or
                      // moved once it is listed here.
                      if (&test->cell == &cell) {
                          auto reader = std::make_unique<MemoryReader>(test->samples, most);
                          reader->m_throws = test->readerThrows;
                          return reader;
                      }
                  }
                  // A cell that is not listed gets no reader.
                  return nullptr;
              })
    {
    }

private:
    UT_Hook<LipSyncAlgorithm::SoundReader>::ScopedOverride m_override;
};

// The decoder that knows the answer: each 10 ms frame of the front end's frames is X where its samples are all
// silent, else A. It reports progress as the recogniser does.
int OracleDecoder(short const* samples, unsigned long byteCount, std::vector<Mouth>& mouths,
                  CLipSyncProgressCallBack* progress)
{
    // The front end is run only for its frame count, so the mouths cover as many frames as the
    // recogniser would see; the choice of mouth looks at the samples themselves.
    LS::DataFile data;
    LS::LipSyncEnc(samples, static_cast<int>(byteCount), &data);
    int const frames = data.nSamples;
    if (progress)
        progress->SetMax(frames);
    // The mouths of an earlier chunk may still be in the vector, so they are dropped before this
    // chunk's are added.
    mouths.clear();
    for (int t = 0; t < frames; ++t) {
        bool silent = true;
        // Frame t owns the 80 samples from 80 * t, which is 10 ms at 8 kHz; a single sample that
        // is not zero makes it sound.
        for (int i = 80 * t; i < 80 * t + 80; ++i)
            silent = silent && samples[i] == 0;
        int const mouth = silent ? 'X' : 'A';
        // Durations count units of 100 ns, so 100000 is 10 ms. Equal neighbours merge: 37 sounding
        // frames in a row become one A of 3700000.
        if (!mouths.empty() && mouths.back().mouth == mouth)
            mouths.back().duration += 100000;
        else
            mouths.push_back({mouth, 100000});
        // A refused step means the user cancelled, and -1 hands that on to the caller in place of
        // a finished chunk.
        if (progress && !progress->StepTo(t + 1))
            return -1;
    }
    return 0;
}

// Puts the oracle in place of the recogniser for as long as the object lives, so a test must hold
// it in a named variable.
class UseOracle
{
    UT_Hook<LipSyncAlgorithm::ChunkDecoder>::ScopedOverride m_override{LipSyncAlgorithm::ChunkDecoderHook(),
                                                                       &OracleDecoder};
};

// Tone bursts: `on` seconds of a 440 Hz tone of the given peak, then `off` seconds of digital silence, for `seconds`.
std::vector<short> Bursts(double seconds, double on, double off, double peak = 8000)
{
    std::vector<short> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double const t = double(i) / kRate;
        // The low bit is set so that no sample of a burst is exactly zero, even where the sine
        // crosses zero; zeros then occur only in the pauses.
        if (std::fmod(t, on + off) < on)
            samples[i] = static_cast<short>(peak * std::sin(2 * M_PI * 440 * t)) | 1;
    }
    return samples;
}

// An unbroken tone: the burst is a second longer than the sound, so its pause is never reached.
std::vector<short> Tone(double seconds, double peak = 8000)
{
    return Bursts(seconds, seconds + 1, 1, peak);
}

// Progress that keeps the range and position it is given. It reports a cancel once the position
// reaches m_cancelAt, whose default is the largest unsigned value, and it can run code of the
// test's in the middle of a detection through m_pump.
class RecordingProgress : public UT_Progress
{
public:
    void SetRange(unsigned int, unsigned int max, unsigned int) override { m_max = max; }
    void NextStep() override {}
    bool Cancelled() const override { return m_position >= m_cancelAt; }
    void SetPos(unsigned int position) override { m_position = position; }
    void PeekAndPump() override
    {
        if (m_pump)
            m_pump();
    }
    void SetMsg(UT_String const&) override {}

    unsigned int m_max = 0;
    unsigned int m_position = 0;
    unsigned int m_cancelAt = ~0u;
    std::function<void()> m_pump;
};

// Covers the conversion from timed mouths to frame codes alone, with no sound or decoder.
TEST(LipSyncFrameCodes, MouthsBecomeOneCodePerFrame)
{
    struct Case
    {
        char const* name;
        std::vector<Mouth> mouths;
        std::vector<int> codes;
    };
    // In the first case X ends at 0.1 s, which is frame 2.4, and A at 0.25 s, which is frame 6: X
    // takes frames 0 and 1 and A frames 2 to 5. In the second, B ends a quarter of the way into
    // frame 0 and gets no code. An unknown label such as Z becomes 0.
    std::vector<Case> const cases = {
        {"X then A at 24 fps", {{'X', 1000000}, {'A', 1500000}}, {8, 8, 1, 1, 1, 1}},
        {"a mouth inside one frame gives way to the next", {{'B', 100000}, {'C', 900000}}, {3, 3}},
        {"G and an unknown label", {{'G', 500000}, {'Z', 500000}}, {7, 0}},
        {"nothing", {}, {}},
    };
    for (Case const& c : cases) {
        // Codes are expected to be appended to what the vector holds, so it starts with one entry,
        // which is taken off before the comparison.
        std::vector<int> codes{5};
        LipSincer::TimeList2FrameList(c.mouths, 24.0f, codes);
        codes.erase(codes.begin());
        EXPECT_EQ(codes, c.codes) << c.name;
    }
    // Mouths that start into the sound: the codes begin at the first mouth's frame.
    std::vector<int> late;
    // A start of 160000000 units is 16 s, so the first code belongs to frame 384, the value
    // returned. The mouth ends at 16.1 s, frame 386.4, which leaves two codes.
    EXPECT_EQ(LipSincer::TimeList2FrameList({{'A', 1000000}}, 24.0, 160000000, late), 384);
    EXPECT_EQ(late, std::vector<int>(2, 1));
}

// Frames whose span lies a frame or more from every burst edge must show the burst's mouth.
void ExpectBurstsFollowed(std::vector<int> const& codes, double seconds, double on, double off)
{
    double const period = on + off;
    int wrong = 0;
    // The last frame is left out, as the sound may end before it does.
    int const frames = static_cast<int>(seconds * kFps) - 1;
    ASSERT_GE(static_cast<int>(codes.size()), frames);
    for (int f = 0; f < frames; ++f) {
        double const start = f / kFps;
        double const end = (f + 1) / kFps;
        // The frame is widened by one frame on each side before its place in the burst period is
        // found. With 0.37 s on and 0.53 s off, frame 3 widens to 0.083 ... 0.208 s and must be A,
        // while frame 8 widens to 0.292 ... 0.417 s, crosses the edge at 0.37 s and is not
        // checked. For frame 0 the phase is slightly negative and counts as on, which fits a sound
        // that starts with a burst.
        double const phaseStart = std::fmod(start - 1 / kFps, period);
        double const phaseEnd = std::fmod(end + 1 / kFps, period);
        // Comparing the two phases rejects a span that runs over the end of a period, where both
        // ends could lie in bursts with a pause between them.
        bool const allOn = phaseStart < on && phaseEnd < on && phaseStart < phaseEnd;
        bool const allOff = phaseStart >= on && phaseEnd >= on && phaseStart < phaseEnd;
        if ((allOn && codes[std::size_t(f)] != 1) || (allOff && codes[std::size_t(f)] != 8)) {
            ++wrong;
            ADD_FAILURE() << "frame " << f << " (" << start << " s) has " << codes[std::size_t(f)];
            // Returns after the sixth wrong frame, since a drift would otherwise report thousands.
            if (wrong > 5)
                return;
        }
    }
}

TEST(LipSyncDetection, LongSoundsDoNotDriftHoweverTheReaderFills)
{
    UseOracle const oracle;
    // 180 s holds 200 periods of 0.9 s, each 21.6 animation frames long, so the burst edges fall
    // at changing places within a frame, and a small error per chunk would add up until frames go
    // wrong.
    double const seconds = 180, on = 0.37, off = 0.53;
    // The smaller caps make the algorithm gather a chunk from many fills; 333 does not even divide
    // a chunk of 16 s.
    for (unsigned long most : {static_cast<unsigned long>(LS::kChunkSamples), 1000ul, 333ul}) {
        SCOPED_TRACE(most);
        TestCell bursts(Bursts(seconds, on, off));
        TestSounds const sounds({&bursts}, most);
        RecordingProgress progress;
        EXPECT_TRUE(LipSyncAlgorithm::ComputeLipSync(&bursts.cell, kFps, &progress));
        EXPECT_EQ(progress.m_max, 1200u) << "12 chunks of 100";
        ExpectBurstsFollowed(bursts.Codes(), seconds, on, off);
        EXPECT_TRUE(bursts.cell.LipSyncIsValid());
    }
}

TEST(LipSyncDetection, AStretchTooShortToDecodeRests)
{
    UseOracle const oracle;
    // The tone is one full chunk of 16 s and 300 samples more, 37.5 ms, which is the stretch too
    // short to decode.
    TestCell cell(Tone(16.0 + 300.0 / kRate));
    TestSounds const sounds({&cell});
    LipSyncAlgorithm::ComputeLipSync(&cell.cell, kFps, nullptr);
    std::vector<int> const codes = cell.Codes();
    ASSERT_EQ(codes.size(), 385u);
    // Frame 383 is the last of the full chunk and frame 384 the one that holds the remainder. The
    // remainder sounds, yet it must rest.
    EXPECT_EQ(codes[383], 1);
    EXPECT_EQ(codes.back(), 8);
}

// The decoder of models that hear B in every sound, silence too.
int AlwaysB(short const* samples, unsigned long byteCount, std::vector<Mouth>& mouths,
            CLipSyncProgressCallBack* progress)
{
    LS::DataFile data;
    LS::LipSyncEnc(samples, static_cast<int>(byteCount), &data);
    if (progress)
        progress->SetMax(data.nSamples);
    // One B spans all the frames, so a rest in the result can only come from the algorithm's own
    // handling of silence.
    mouths = {{'B', 100000 * data.nSamples}};
    return 0;
}

std::vector<short> Joined(std::vector<std::vector<short>> const& pieces)
{
    std::vector<short> samples;
    for (std::vector<short> const& piece : pieces)
        samples.insert(samples.end(), piece.begin(), piece.end());
    return samples;
}

std::vector<short> Zeros(double seconds)
{
    return std::vector<short>(static_cast<std::size_t>(seconds * kRate), 0);
}

// A seeded noise floor, uniform in +-`peak`.
std::vector<short> Floor(double seconds, int peak)
{
    std::vector<short> samples(static_cast<std::size_t>(seconds * kRate));
    // The fixed seed gives the same noise on every call, which keeps the tests repeatable.
    unsigned int state = 12345;
    for (short& sample : samples) {
        state = state * 1103515245u + 12345u;
        // The high bits are used because the low ones of such a generator repeat quickly. With a
        // peak of 18 the remainder runs from 0 to 36 and the sample from -18 to 18.
        sample = static_cast<short>(static_cast<int>((state >> 16) % unsigned(2 * peak + 1)) - peak);
    }
    return samples;
}

// 70 dB below full scale (10.4 RMS).
std::vector<short> Floor70(double seconds)
{
    return Floor(seconds, 18);
}

// 60 dB below full scale (33 RMS).
std::vector<short> Floor60(double seconds)
{
    return Floor(seconds, 57);
}

TEST(LipSyncDetection, SilenceRestsWhateverTheModelsSay)
{
    struct Case
    {
        char const* name;
        std::vector<short> samples;
        // Stretches that must rest, in seconds of the whole sound. Where the list is empty, each
        // frame must keep the decoder's B, even over zeros or noise.
        std::vector<std::pair<double, double>> silent; // seconds
    };
    // Silence is judged by length and by loudness against the speech: 0.5 s of zeros rests but
    // 0.08 s does not, and the same 60 dB floor rests beside a tone of peak 30000, about 56 dB
    // above it, but not beside one of peak 1000, about 27 dB above it. The 17 s floor fills the
    // first 16 s chunk, which then holds no speech to compare with, and the zeros from 15 s to 17
    // s are split between two chunks.
    std::vector<Case> const cases = {
        {"a second of digital silence on each side", Joined({Zeros(1), Tone(2), Zeros(1)}), {{0, 1}, {3, 4}}},
        {"a floor 70 dB below full scale on each side", Joined({Floor70(1), Tone(2), Floor70(1)}), {{0, 1}, {3, 4}}},
        {"half a second of zeros inside the speech", Joined({Tone(1), Zeros(0.5), Tone(1)}), {{1, 1.5}}},
        {"a closure's 80 ms of zeros is the models' to judge", Joined({Tone(1), Zeros(0.08), Tone(1)}), {}},
        {"a floor through the whole first chunk", Joined({Floor70(17), Tone(2)}), {{0, 17}}},
        {"zeros across the chunks' boundary", Joined({Tone(15), Zeros(2), Tone(1)}), {{15, 17}}},
        {"a floor 60 dB below full scale and loud speech",
         Joined({Floor60(1), Tone(2, 30000), Floor60(1)}),
         {{0, 1}, {3, 4}}},
        {"a floor 60 dB below full scale and soft speech is the models' to judge",
         Joined({Floor60(1), Tone(2, 1000), Floor60(1)}),
         {}},
    };
    UT_Hook<LipSyncAlgorithm::ChunkDecoder>::ScopedOverride const hearsB(LipSyncAlgorithm::ChunkDecoderHook(),
                                                                         &AlwaysB);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TestCell cell(c.samples);
        TestSounds const sounds({&cell});
        LipSyncAlgorithm::ComputeLipSync(&cell.cell, kFps, nullptr);
        std::vector<int> const codes = cell.Codes();
        ASSERT_EQ(codes.size(), static_cast<std::size_t>(std::ceil(double(c.samples.size()) / kRate * kFps)));
        for (std::size_t f = 0; f < codes.size(); ++f) {
            double const start = double(f) / kFps, end = double(f + 1) / kFps;
            // The stretches begin and end on frame edges (1.5 s is frame 36), so each frame is
            // wholly inside or wholly outside. A stretch added with other times would leave the
            // frame on its edge unchecked.
            bool inSilence = false, touchesSilence = false;
            for (auto const& [from, to] : c.silent) {
                inSilence = inSilence || (start >= from && end <= to);
                touchesSilence = touchesSilence || (end > from && start < to);
            }
            if (inSilence) {
                EXPECT_EQ(codes[f], 8) << "frame " << f;
            } else if (!touchesSilence) {
                EXPECT_EQ(codes[f], 2) << "frame " << f;
            }
        }
    }
}

TEST(LipSyncDetection, CancellingStopsInTheCellUnderWayAndPutsEveryCellBack)
{
    UseOracle const oracle;
    TestCell first(Tone(2)), second(Tone(2)), third(Tone(2));
    // The starting codes 5, 6 and 3 are none that the oracle yields for a tone, so a code left
    // over from the run would show.
    first.cell.SetLipSyncInfo(0, 5, false);
    second.cell.SetLipSyncInfo(0, 6, false);
    third.cell.SetLipSyncInfo(0, 3, false);
    const std::vector<AS_DopeSheetSoundCell::LipSyncState> before{
        first.cell.GetLipSyncState(), second.cell.GetLipSyncState(), third.cell.GetLipSyncState()};
    TestSounds const sounds({&first, &second, &third});
    RecordingProgress progress;
    // Each cell is one chunk of 100 steps, so position 150 falls halfway through the second cell,
    // with the first one finished.
    progress.m_cancelAt = 150;
    EXPECT_FALSE(LipSyncAlgorithm::ComputeLipSync({&first.cell, &second.cell, &third.cell}, kFps, &progress));
    EXPECT_EQ(progress.m_max, 300u);
    EXPECT_EQ(first.Codes(), std::vector<int>{5}) << "decoded before the cancel, put back";
    EXPECT_EQ(second.Codes(), std::vector<int>{6}) << "cancelled under way, put back";
    EXPECT_EQ(third.Codes(), std::vector<int>{3}) << "untouched";
    // The whole states are compared as well, because the codes alone would not show a changed name
    // or validity.
    const std::vector<AS_DopeSheetSoundCell::LipSyncState> after{
        first.cell.GetLipSyncState(), second.cell.GetLipSyncState(), third.cell.GetLipSyncState()};
    EXPECT_TRUE(after == before) << "names or validity changed";
}

TEST(LipSyncDetection, AFailingCellIsLeftEmptyAndTheOthersDecoded)
{
    UseOracle const oracle;
    TestCell first(Tone(1)), broken(Tone(1)), last(Tone(1));
    // The reader is made but throws on its first fill; the exception must not leave ComputeLipSync
    // or stop the cells after it.
    broken.readerThrows = true;
    broken.cell.SetLipSyncInfo(0, 3, false);
    AS_DopeSheetSoundCell noSound;
    // Old codes are put in first, so the empty result shows that a failed cell is cleared and does
    // not keep what it had, unlike a cancelled one.
    noSound.SetLipSyncInfo(0, 3, false);
    TestSounds const sounds({&first, &broken, &last});
    RecordingProgress progress;
    LipSyncAlgorithm::ComputeLipSync({&first.cell, &broken.cell, &noSound, &last.cell}, kFps, &progress);
    EXPECT_EQ(progress.m_max, 300u) << "a cell without sound counts no chunk";
    EXPECT_EQ(first.Codes(), std::vector<int>(24, 1));
    EXPECT_TRUE(broken.Codes().empty());
    EXPECT_TRUE(noSound.GetMouthCodes().empty());
    EXPECT_FALSE(noSound.LipSyncIsValid());
    EXPECT_EQ(last.Codes(), std::vector<int>(24, 1));
}

TEST(LipSyncDetection, ChunksCountThePlayedLength)
{
    // Exactly 16 s still fits one chunk, and 20 s needs a second. The looped cell holds 5 s but
    // plays four times, so its 20 s also make two.
    TestCell sixteen(Tone(16)), twenty(Tone(20)), looped(Tone(5));
    MMX_SoundBufferDesc desc = looped.buffer->GetProperties();
    desc.m_loopCount = 4;
    looped.buffer->SetProperties(desc);
    AS_DopeSheetSoundCell noSound;
    EXPECT_EQ(LipSyncAlgorithm::CountChunks({&sixteen.cell}), 1);
    EXPECT_EQ(LipSyncAlgorithm::CountChunks({&twenty.cell, &noSound}), 2);
    EXPECT_EQ(LipSyncAlgorithm::CountChunks({&looped.cell}), 2);

    RecordingProgress progress;
    // A leftover range of 7 shows that a run with nothing to decode still sets the range, to 0,
    // and succeeds.
    progress.m_max = 7;
    EXPECT_TRUE(LipSyncAlgorithm::ComputeLipSync(&noSound, kFps, &progress));
    EXPECT_EQ(progress.m_max, 0u);
}

TEST(LipSyncDetection, ASecondRunWhileOneIsUnderWayIsRefused)
{
    UseOracle const oracle;
    TestCell cell(Tone(1)), other(Tone(1));
    other.cell.SetLipSyncInfo(0, 3, false);
    TestSounds const sounds({&cell, &other});
    RecordingProgress progress;
    bool refused = false;
    // Called from inside the first run, this tries to start another on a different cell. Once one
    // attempt has been refused, the short circuit makes no more.
    progress.m_pump = [&] { refused = refused || !LipSyncAlgorithm::ComputeLipSync(&other.cell, kFps, nullptr); };
    EXPECT_TRUE(LipSyncAlgorithm::ComputeLipSync(&cell.cell, kFps, &progress));
    EXPECT_TRUE(refused);
    EXPECT_EQ(other.Codes(), std::vector<int>{3});
    // The mark of a run under way must be gone when the run ends, or later detections would be
    // refused too.
    EXPECT_FALSE(LipSyncAlgorithm::IsRunning());
}

// The recogniser itself, on models that tests make: without the mouth models every cell fails with one message, and
// the next run starts clean.
TEST(LipSyncDetection, RecogniserErrorsAreShownOnceAndTheNextRunStartsClean)
{
    TestCell first(Bursts(3, 0.4, 0.3)), second(Bursts(3, 0.4, 0.3));
    TestSounds const sounds({&first, &second});
    // The handler is declared before its setter, so it is still there when the setter is
    // destroyed.
    UT_RecordingMessageHandler messages;
    UT_MsgHandlerSetter const handler(&messages);
    // A copy of the built-in table, from which only the eight mouth models are removed; the other
    // streams stay.
    LipSyncConfigAdaptor::StreamTable noModels = LipSyncConfigAdaptor::BuiltInStreams();
    for (char const* name : {"A", "B", "C", "D", "E", "F", "G", "X"})
        noModels.erase(name);
    {
        // The hook holds a pointer to the table, so the table must outlive the override. The block
        // ends this override before the next one is installed.
        UT_Hook<LipSyncConfigAdaptor::StreamTable const*>::ScopedOverride const streams(
            LipSyncConfigAdaptor::StreamsHook(), &noModels);
        LipSyncAlgorithm::ComputeLipSync({&first.cell, &second.cell}, kFps, nullptr);
    }
    ASSERT_EQ(messages.GetMessages().size(), 1u);
    EXPECT_NE(messages.GetMessages()[0].text.utf8().find("Lip-sync detection failed"), std::string::npos);
    EXPECT_TRUE(first.Codes().empty());
    EXPECT_FALSE(first.cell.LipSyncIsValid());
    EXPECT_FALSE(second.cell.LipSyncIsValid());
    // The recogniser must be gone after a failed run, so that the next run builds its own from the
    // new streams.
    EXPECT_FALSE(LipSincer::Exists());

    LipSyncConfigAdaptor::StreamTable tiny = LipSyncConfigAdaptor::BuiltInStreams();
    // One mean and one variance for each of the 27 values of a frame, the sum of the stream widths
    // 8, 8, 8 and 3.
    std::vector<float> means(27, 0.0f), variances(27, 100.0f);
    std::string const model =
        LipSyncModels::Write(LipSyncModels::DiagonalModel({8, 8, 8, 3}, means, variances, 5, 0.6f)).Bytes();
    // The eight mouths share one model and cannot be told apart, so the checks below look at the
    // number of codes and their validity, not at which mouths were found.
    for (char const* name : {"A", "B", "C", "D", "E", "F", "G", "X"})
        tiny[name] = model;
    UT_Hook<LipSyncConfigAdaptor::StreamTable const*>::ScopedOverride const streams(LipSyncConfigAdaptor::StreamsHook(),
                                                                                    &tiny);
    LipSyncAlgorithm::ComputeLipSync({&first.cell, &second.cell}, kFps, nullptr);
    // Still the one message of the first run: the second added none.
    EXPECT_EQ(messages.GetMessages().size(), 1u);
    EXPECT_GE(first.Codes().size(), 71u);
    EXPECT_TRUE(first.cell.LipSyncIsValid());
    EXPECT_TRUE(second.cell.LipSyncIsValid());
    EXPECT_FALSE(LipSincer::Exists());
}

// The cell's own reader plays the stretch between its start and stop times, as often as it loops.
TEST(LipSyncDetection, TheCellReaderPlaysTheStretchAndItsLoops)
{
    // No hook is replaced here, so the reader is the one detection uses outside the tests.
    UT_SharedPtr<MMX_SoundData> const sound(new MMX_SoundData());
    ASSERT_TRUE(sound->ImportFile_priv(PL_FileSpec(QD_TEST_DATA_DIR "/lipsync/chirp.wav"), UT_String("chirp.wav")));
    MMX_SoundBufferDesc desc;
    desc.m_startTime = 0.25f;
    desc.m_stopTime = 0.75f;
    desc.m_loopCount = 3;
    desc.m_stopFrame = 100;
    std::unique_ptr<MMX_SoundBuffer> const buffer = MMX_SoundBuffer::Create(sound, desc);
    AS_DopeSheetSoundCell const cell(buffer.get());
    std::unique_ptr<MMX_SoundDataIteratorInterface> const reader = LipSyncAlgorithm::SoundReaderHook().Get()(cell);
    ASSERT_TRUE(reader);
    // Begin comes before the count is asked for, as the count is in samples of the requested rate:
    // 0.5 s played three times is 1.5 s, or 12000 samples at 8 kHz.
    reader->Begin(8000, 16, 1);
    EXPECT_EQ(reader->GetSampleCount(), 12000u);
    std::vector<short> all, part(1000);
    unsigned long count = part.size();
    while (reader->FillNextBuffer(part.data(), count) && count > 0) {
        all.insert(all.end(), part.begin(), part.begin() + long(count));
        // The count is overwritten by each fill, so it is set back to the full room before the
        // next.
        count = part.size();
    }
    ASSERT_EQ(all.size(), 12000u);
    // A pass is 4000 samples, so the second and third must match the first sample for sample;
    // state carried over a loop's seam would show here.
    EXPECT_TRUE(std::equal(all.begin(), all.begin() + 4000, all.begin() + 4000)) << "each pass plays the same";
    EXPECT_TRUE(std::equal(all.begin(), all.begin() + 4000, all.begin() + 8000));
}

} // namespace LipSyncAlgorithmTest

namespace LipSyncAlgorithmTest {

// A clip trimmed, made quieter, its left side lowered and looped, as the sound level editor leaves it: the reader
// plays its window as often as it loops, at the level the clip sounds.
TEST(LipSyncDetection, TheCellReaderPlaysAnEditedClip)
{
    UT_SharedPtr<MMX_SoundData> const sound(new MMX_SoundData());
    ASSERT_TRUE(
        sound->ImportFile_priv(PL_FileSpec(QD_TEST_DATA_DIR "/lipsync/en029-m7.wav"), UT_String("en029-m7.wav")));
    MMX_SoundBufferDesc desc;
    // The window of 9.5 s is 76000 samples at 8 kHz and plays twice, 19 s in all. The envelope's
    // points are times in that played length, with the left level at 0.3 and the right at 1.
    desc.m_startTime = 5.0f;
    desc.m_stopTime = 14.5f;
    desc.m_loopCount = 2;
    desc.m_volume = 0.5f;
    desc.m_envelope.m_points = {{0.0f, 0.3f, 1.0f}, {19.0f, 0.3f, 1.0f}};
    desc.m_stopFrame = 19 * 24;
    std::unique_ptr<MMX_SoundBuffer> const buffer = MMX_SoundBuffer::Create(sound, desc);
    AS_DopeSheetSoundCell const cell(buffer.get());
    std::unique_ptr<MMX_SoundDataIteratorInterface> const reader = LipSyncAlgorithm::SoundReaderHook().Get()(cell);
    ASSERT_TRUE(reader);
    reader->Begin(8000, 16, 1);
    EXPECT_EQ(reader->GetSampleCount(), 2u * 76000u);
    // A pass is not a whole number of 4096-sample buffers, so a full buffer can reach over the
    // loop's seam; the total shows that nothing is lost or repeated there.
    std::vector<short> part(4096);
    unsigned long total = 0;
    double energy = 0;
    unsigned long count = part.size();
    while (reader->FillNextBuffer(part.data(), count) && count > 0) {
        total += count;
        for (unsigned long i = 0; i < count; ++i)
            energy += double(part[i]) * part[i];
        count = part.size();
    }
    EXPECT_EQ(total, 2u * 76000u);
    // This only shows that the edited clip is not silent; the level itself is not measured.
    EXPECT_GT(energy, 0.0);
}

} // namespace LipSyncAlgorithmTest

namespace LipSyncAlgorithmTest {

// The mouths of a cell as letters.
std::string MouthLetters(AS_DopeSheetSoundCell const& cell)
{
    std::string letters;
    // A code outside 1 to 8, such as the 0 of an unknown label, shows as a dash, so the string
    // keeps one letter per frame.
    for (std::uint8_t const code : cell.GetMouthCodes())
        letters += code >= 1 && code <= 8 ? "ABCDEFGX"[code - 1] : '-';
    return letters;
}

// A speech whose envelope silences its left side still speaks on the right: detection hears what plays, both sides.
TEST(LipSyncDetection, ASideTheEnvelopeSilencesLeavesTheOtherSpeaking)
{
    UT_SharedPtr<MMX_SoundData> const sound(new MMX_SoundData());
    ASSERT_TRUE(
        sound->ImportFile_priv(PL_FileSpec(QD_TEST_DATA_DIR "/lipsync/en029-m7.wav"), UT_String("en029-m7.wav")));
    // Detects the same 4 s with the given level on each side. At full level on both sides the
    // envelope stays empty, so that result comes from the unedited clip.
    auto const detect = [&](float left, float right) {
        MMX_SoundBufferDesc desc;
        desc.m_startTime = 5.0f;
        desc.m_stopTime = 9.0f;
        if (left < 1.0f || right < 1.0f)
            desc.m_envelope.m_points = {{0.0f, left, right}};
        desc.m_stopFrame = 4 * 24;
        std::unique_ptr<MMX_SoundBuffer> const buffer = MMX_SoundBuffer::Create(sound, desc);
        AS_DopeSheetSoundCell cell(buffer.get());
        // EXPECT and not ASSERT, because ASSERT returns without a value and the lambda must return
        // a string.
        EXPECT_TRUE(LipSyncAlgorithm::ComputeLipSync(&cell, 24, nullptr));
        return MouthLetters(cell);
    };
    std::string const both = detect(1.0f, 1.0f);
    // If the plain clip were all rest, two silent results would agree and the comparison below
    // would prove nothing.
    ASSERT_NE(both.find_first_not_of('X'), std::string::npos) << both;
    for (auto const& [left, right] : {std::pair{0.0f, 1.0f}, std::pair{1.0f, 0.0f}}) {
        std::string const one = detect(left, right);
        ASSERT_EQ(one.size(), both.size());
        std::size_t same = 0;
        for (std::size_t i = 0; i < one.size(); ++i)
            same += one[i] == both[i];
        // Some frames may differ, since the mix of the two sides changes with the envelope. For 96
        // frames the integer product gives 76 that must agree.
        EXPECT_GE(same, one.size() * 8 / 10)
            << "left " << left << ", right " << right << ": " << one << " for " << both;
    }
}

} // namespace LipSyncAlgorithmTest
