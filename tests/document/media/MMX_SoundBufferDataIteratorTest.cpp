/*
 * Checks the reader that turns a sound and a cell's description of it into one stream of samples:
 * the window, its loops, the cut by the cell's frames, the volume and the envelope. A reader is
 * built on a sound or directly on a decoder, Begin sets the output format, Seek optionally moves
 * within the stream, and fills then run until one reports the end. Sounds whose samples tell their
 * own frame number show which part was played, while constant sounds show the gain. A fake decoder
 * stands in where a failure or an enormous length is needed.
 */
#include "SoundMixTestSupport.h"

#include "document/media/MMX_SoundBufferDataIterator.h"
#include "document/media/MMX_SoundDataIterator.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

namespace {

constexpr unsigned long kCellReaderRate = 22050;

// Four seconds of the ramp, made by sox: each sample names its frame in the sound.
UT_SharedPtr<MMX_SoundData> CellReaderRamp()
{
    // Being static, the path is made once, and later calls load the same file again.
    static QString const path = SoundMixSoxWav("cellramp.wav", SoundMixRamp(4 * kCellReaderRate));
    EXPECT_FALSE(path.isEmpty());
    return SoundMixLoad(path, "cellramp.wav");
}

// The value starts over after 32768 frames: frame 40000 reads 7232.
int CellReaderRampAt(std::uint64_t soundFrame)
{
    return static_cast<int>(soundFrame % 32768);
}

// A decoder of a 100 Hz ramp of 16-bit mono samples, which delivers nothing on one chosen fill.
class CellReaderFakeDecoder : public MMX_SoundDataIterator
{
public:
    // failingFill counts from 0, so 3 fails the fourth fill; -1 never matches and gives a decoder
    // that doesn't fail on purpose.
    CellReaderFakeDecoder(std::uint32_t frames, int failingFill) : m_failingFill(failingFill)
    {
        m_nativeSampleRate = m_sampleRate = 100;
        m_nativeBitsPerSample = m_bitsPerSample = 16;
        m_nativeChannels = m_channels = 1;
        m_nativeFrameCount = frames;
    }
    void Begin(unsigned long rate, int bits, int channels) override
    {
        m_sampleRate = static_cast<std::uint32_t>(rate);
        m_bitsPerSample = bits;
        m_channels = channels;
        // The position goes back to the start but m_fills does not, so the failing fill is counted
        // over all passes.
        m_position = 0;
    }
    void Seek(unsigned long frame) override { m_position = static_cast<std::uint32_t>(frame); }
    bool FillNextBuffer(void* buffer, unsigned long& frames) override
    {
        // The counter comes first in the condition, so a call at the end of the sound counts as a
        // fill too. The second test also keeps the subtraction below from wrapping around.
        if (m_fills++ == m_failingFill || m_position >= m_nativeFrameCount) {
            frames = 0;
            return false;
        }
        frames = std::min<unsigned long>(frames, m_nativeFrameCount - m_position);
        auto* out = static_cast<std::int16_t*>(buffer);
        for (unsigned long i = 0; i < frames; ++i)
            out[i] = static_cast<std::int16_t>(m_position + i);
        m_position += static_cast<std::uint32_t>(frames);
        return true;
    }
    unsigned long GetSampleCount() const override { return m_nativeFrameCount; }

private:
    int m_failingFill;
    int m_fills = 0;
};

} // namespace

TEST(CellReader, PlaysTheWindowLoopsAndCutAsTheCellSays)
{
    struct Case
    {
        const char* what;
        MMX_SoundBufferDesc desc;
        // With 24, the cell's 24 frames last one second and cut the stream at 22050 samples; 0 and
        // negative rates don't cut.
        int frameRate;
        // Counted in frames of the output stream, over all passes; empty means Seek isn't called.
        std::optional<unsigned long> seek;
        // What is left to read after the seek, not the length of the stream.
        std::size_t frames;
        std::function<std::uint64_t(std::size_t)> soundFrameOf;
    };
    // The window starts at 1 s, frame 22050, and holds 2 s, 44100 frames. Output frame 50000 is
    // therefore 5900 frames into the second pass and plays sound frame 27950.
    auto const twoLoops = [](std::size_t i) { return 22050 + i % 44100; };
    const Case cases[] = {
        {"1 s to 3 s twice, no frame cut", SoundMixDesc(1, 3, 0, 24, 2), 0, {}, 88200, twoLoops},
        {"the 24 frames of the cell cut the first pass",
         SoundMixDesc(1, 3, 0, 24, 2),
         24,
         {},
         22050,
         [](std::size_t i) { return 22050 + i; }},
        {"a seek into the second pass", SoundMixDesc(1, 3, 0, 24, 2), 0, 50000, 38200,
         [](std::size_t i) { return 22050 + (50000 + i) % 44100; }},
        {"a seek to the end", SoundMixDesc(1, 3, 0, 24, 2), 0, 88200, 0, twoLoops},
        {"a negative frame rate does not cut", SoundMixDesc(1, 3, 0, 1, 2), -1, {}, 88200, twoLoops},
        {"a zero-length window", SoundMixDesc(1, 1, 0, 24, 2), 0, {}, 0, twoLoops},
        {"a window that ends before it starts", SoundMixDesc(3, 1, 0, 24, 2), 0, {}, 0, twoLoops},
        {"a seek in a zero-length window", SoundMixDesc(2, 2, 0, 24, 2), 0, 0, 0, twoLoops},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MMX_SoundBufferDataIterator reader(CellReaderRamp(), c.desc, c.frameRate);
        reader.Begin(kCellReaderRate, 16, 1);
        // The count is asked for before the seek and covers the whole stream: 38200 frames left
        // plus the 50000 skipped make 88200.
        EXPECT_EQ(reader.GetSampleCount(),
                  c.seek ? std::max<std::size_t>(c.frames + *c.seek, *c.seek) : static_cast<unsigned long>(c.frames));
        if (c.seek)
            reader.Seek(*c.seek);
        std::vector<int> all;
        // Stopping once more than the expected frames have arrived keeps a reader that never ends
        // from hanging the test; the size check below then fails. The 44100-frame pass isn't a
        // multiple of 1000, so the loop point falls inside a fill.
        for (bool ok = true; ok && all.size() <= c.frames;) {
            std::vector<int> const part = SoundMixFill(reader, 1000, &ok);
            all.insert(all.end(), part.begin(), part.end());
        }
        ASSERT_EQ(all.size(), c.frames);
        for (std::size_t i = 0; i < all.size(); ++i)
            ASSERT_EQ(all[i], CellReaderRampAt(c.soundFrameOf(i))) << "frame " << i;
    }
}

TEST(CellReader, GainStageScalesClampsAndRamps)
{
    auto const constant = [](std::int16_t value) { return SoundMixWav16("flat.wav", SoundMixConstant(44100, value)); };
    // The description is taken by value, so `whole` stays without points for the other cases.
    auto const withPoints = [](MMX_SoundBufferDesc desc, std::vector<MMX_EnvelopeDesc::TimeAndLevels> points) {
        desc.m_envelope.m_points = std::move(points);
        return desc;
    };
    struct Case
    {
        const char* what;
        UT_SharedPtr<MMX_SoundData> sound;
        MMX_SoundBufferDesc desc;
        int bits;
        int channels;
        unsigned long seek;
        std::vector<int> expected; // the first frames after the seek, interleaved
    };
    // 48 frames at 24 a second last 2 s, as long as the window, so the cut takes nothing away.
    MMX_SoundBufferDesc const whole = SoundMixDesc(0, 2, 0, 48);
    // Opposite signs left and right make swapped or mixed channels show.
    std::vector<std::int16_t> stereo;
    for (int i = 0; i < 44100; ++i)
        stereo.insert(stereo.end(), {1000, -1000});
    // The volume differs from 1 so that the case can tell "volume alone" from "no gain at all".
    MMX_SoundBufferDesc noMaximum = SoundMixDesc(0, 2, 0, 48, 1, 0.5f);
    noMaximum.m_envelope.m_maxPoints = 0;
    // A point is its time in seconds, then the left and right levels. 8-bit samples swing around
    // 128: 228 lies 100 above it, so half volume gives 128 + 50 = 178, and double would give 328,
    // which clamps to 255. Half of -30001 is expected as -15000, not -15001. On the one-second
    // ramp, frame 11025 of 22050 has level 0.5, turning 20000 into 10000.
    const Case cases[] = {
        {"half volume", constant(30000), SoundMixDesc(0, 2, 0, 48, 1, 0.5f), 16, 1, 0, {15000, 15000}},
        {"half volume, negative", constant(-30001), SoundMixDesc(0, 2, 0, 48, 1, 0.5f), 16, 1, 0, {-15000}},
        {"double volume clamps", constant(20000), SoundMixDesc(0, 2, 0, 48, 1, 2.0f), 16, 1, 0, {32767}},
        {"double volume clamps low", constant(-20000), SoundMixDesc(0, 2, 0, 48, 1, 2.0f), 16, 1, 0, {-32768}},
        {"8-bit half volume",
         SoundMixWav8("flat8.wav", std::vector<std::uint8_t>(22050, 228)),
         SoundMixDesc(0, 1, 0, 24, 1, 0.5f),
         8,
         1,
         0,
         {178, 178}},
        {"8-bit double volume clamps",
         SoundMixWav8("flat8.wav", std::vector<std::uint8_t>(22050, 228)),
         SoundMixDesc(0, 1, 0, 24, 1, 2.0f),
         8,
         1,
         0,
         {255}},
        {"volume 1 without points leaves samples alone", constant(12345), whole, 16, 1, 0, {12345}},
        {"a ramp from silence starts at 0",
         constant(20000),
         withPoints(whole, {{0, 0, 0}, {1, 1, 1}}),
         16,
         1,
         0,
         {0, 0}},
        {"half way up the ramp the level is 0.5",
         constant(20000),
         withPoints(whole, {{0, 0, 0}, {1, 1, 1}}),
         16,
         1,
         11025,
         {10000}},
        {"after the last point its levels hold",
         constant(20000),
         withPoints(whole, {{0, 0, 0}, {1, 1, 1}}),
         16,
         1,
         30000,
         {20000}},
        {"before the first point its levels hold",
         constant(20000),
         withPoints(whole, {{1, 0.25f, 0.25f}}),
         16,
         1,
         0,
         {5000}},
        {"levels times the volume",
         constant(20000),
         withPoints(SoundMixDesc(0, 2, 0, 48, 1, 0.5f), {{0, 0.5f, 0.5f}}),
         16,
         1,
         0,
         {5000}},
        {"left and right levels",
         SoundMixWav16("stereo.wav", stereo, 22050, 2),
         withPoints(whole, {{0, 1, 0}}),
         16,
         2,
         0,
         {1000, 0, 1000, 0}},
        {"a mono stream takes the left levels", constant(1000), withPoints(whole, {{0, 0.5f, 0}}), 16, 1, 0, {500}},
        {"an envelope without room for a point: the volume alone", constant(30000), noMaximum, 16, 1, 0, {15000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MMX_SoundBufferDataIterator reader(c.sound, c.desc, 24);
        reader.Begin(kCellReaderRate, c.bits, c.channels);
        // Also called for position 0, so the levels have to be right after a seek as well as from
        // the start.
        reader.Seek(c.seek);
        std::vector<int> const out = SoundMixFill(reader, 1000);
        // Guards the range below, which would otherwise run past the end of a short fill.
        ASSERT_GE(out.size(), c.expected.size());
        EXPECT_EQ(std::vector<int>(out.begin(), out.begin() + std::ptrdiff_t(c.expected.size())), c.expected);
    }
}

TEST(CellReader, AnEnvelopeRampRisesSampleBySampleAcrossBuffers)
{
    MMX_SoundBufferDesc desc = SoundMixDesc(0, 2, 0, 48);
    desc.m_envelope.m_points = {{0, 0, 0}, {1, 1, 1}};
    MMX_SoundBufferDataIterator reader(SoundMixWav16("flat.wav", SoundMixConstant(44100, 22050)), desc, 24);
    // 777 doesn't divide 22050, so the ramp ends inside the 29th buffer, and the level has to
    // carry on from one buffer to the next.
    std::vector<int> const all = SoundMixReadAll(reader, 16, 1, 777);
    ASSERT_EQ(all.size(), 44100u);
    // 22050 × i / 22050 ramps exactly to i, give or take the rounding of the running level.
    for (std::size_t i = 0; i < 22050; ++i)
        ASSERT_NEAR(all[i], static_cast<int>(i), 1) << i;
    // No tolerance here: past the last point the level must be exactly 1, with nothing left over
    // from the running sum.
    for (std::size_t i = 22050; i < all.size(); ++i)
        ASSERT_EQ(all[i], 22050) << i;
}

TEST(CellReader, ADecoderFailingMidStreamEndsThePassAndTheNextStartsOver)
{
    // Passes of 100 frames, three of them: the fourth fill (in the second pass, at its 50th frame) fails.
    auto decoder = std::make_unique<CellReaderFakeDecoder>(100, 3);
    // The frame rate of 0 turns the cut off, leaving the decoder and the three loops to decide the
    // length.
    MMX_SoundBufferDataIterator reader(std::move(decoder), SoundMixDesc(0, 1, 0, 1, 3), 0);
    reader.Begin(100, 16, 1);
    std::vector<int> all;
    for (bool ok = true; ok;) {
        std::vector<int> const part = SoundMixFill(reader, 50, &ok);
        all.insert(all.end(), part.begin(), part.end());
    }
    // Fills 0 and 1 deliver the first pass, fill 2 the first 50 frames of the second, and fill 3
    // fails. The third pass must begin at frame 0 again and be complete, 250 frames in all.
    std::vector<int> expected;
    for (int pass : {100, 50, 100})
        for (int i = 0; i < pass; ++i)
            expected.push_back(i);
    EXPECT_EQ(all, expected);
}

TEST(CellReader, ADecoderThatNeverDeliversEndsTheStreamWhateverTheLoopCount)
{
    // The sound has no frames, yet four billion loops are asked for. The first fill must already
    // report the end; trying the passes one after another would take far too long.
    MMX_SoundBufferDataIterator reader(std::make_unique<CellReaderFakeDecoder>(0, -1),
                                       SoundMixDesc(0, 1, 0, 1, 4000000000u), 0);
    reader.Begin(100, 16, 1);
    bool ok = true;
    EXPECT_TRUE(SoundMixFill(reader, 50, &ok).empty());
    EXPECT_FALSE(ok);
}

TEST(CellReader, AnUndecodableSoundThrowsNilPointer)
{
    UT_SharedPtr<MMX_SoundData> const sound = SoundMixWav16("noise.xyz", SoundMixConstant(100, 0));
    try {
        MMX_SoundBufferDataIterator reader(sound, SoundMixDesc(0, 1, 0, 24), 24);
        // Reached only if the constructor returns, so the error has to come from there and not
        // from a later Begin.
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "nil pointer");
    }
    // A null decoder is refused by the constructor as well.
    EXPECT_THROW(MMX_SoundBufferDataIterator(std::unique_ptr<MMX_SoundDataIterator>(), SoundMixDesc(0, 1, 0, 24), 24),
                 std::runtime_error);
}

TEST(CellReader, PositionsPastThirtyTwoBitsStayExact)
{
    // Thirty hours of a 100 Hz sound cut at 30 hours of 24 fps frames: more frames than 32 bits hold at 44.1 kHz.
    auto decoder = std::make_unique<CellReaderFakeDecoder>(4000000000u, -1);
    // The window lasts 100000 s and the cut comes at 2592000 / 24 = 108000 s, so the stream ends
    // in the second pass.
    MMX_SoundBufferDataIterator reader(std::move(decoder), SoundMixDesc(0, 100000, 0, 2592000, 2), 24);
    reader.Begin(44100, 16, 1);
    // 108000 s at 44100 Hz are 4762800000 frames, above the 4294967295 that 32 bits can hold.
    EXPECT_EQ(reader.GetSampleCount(), 2592000ul * 44100 / 24);
    // This position is past the 32-bit limit too, at about 102041 s, some 2041 s into the second
    // pass and short of the cut, so a fill must still deliver all ten frames.
    reader.Seek(4500000000ul);
    EXPECT_EQ(SoundMixFill(reader, 10).size(), 10u);
}
