/*
 * Checks the two sound mixers sample by sample against hand-made cells whose sums can be worked
 * out in advance. A test builds sounds, wraps them in cells through SoundMixCells, gathers the
 * cells in a column, gives that to a mixer, and pulls samples to compare.
 * MMX_SoundTrackDataIterator runs along the timeline by itself, while MMX_FrameTrackDataIterator
 * sounds what frame triggers tell it to. The cell buffers must outlive the column and the mixer,
 * which is why the tests declare SoundMixCells ahead of both. The last test compares a whole
 * written mix with the output of sox.
 */
#include "SoundMixTestSupport.h"
#include "SoundTestFiles.h"

#include "document/media/AS_SoundCol.h"
#include "document/media/MMX_FrameTrackDataIterator.h"
#include "document/media/MMX_SoundTrackDataIterator.h"
#include "document/media/MMX_SoundWriter.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"

#include <QDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

// At 24 frames per second a frame lasts 22050 / 24 = 918.75 samples, so frame starts are rounded
// up: 0, 919, 1838, 2757, 3675. Frames are therefore 919 or 918 samples long, and the expected
// values below depend on this uneven spacing.
constexpr unsigned long kMixRate = 22050;
constexpr int kMixFps = 24;

// Sound cells of hand-made sounds, kept alive for the mixers that point at their buffers.
class SoundMixCells
{
public:
    // A cell of the sound at frames [start, stop) playing its first `seconds`.
    MMX_SoundBuffer* Cell(UT_SharedPtr<MMX_SoundData> const& sound, std::uint32_t start, std::uint32_t stop,
                          float seconds = 2.0f, std::uint32_t loops = 1, float volume = 1.0f)
    {
        m_buffers.push_back(MMX_SoundBuffer::Create(sound, SoundMixDesc(0, seconds, start, stop, loops, volume)));
        return m_buffers.back().get();
    }
    AS_SoundColElem Element(UT_SharedPtr<MMX_SoundData> const& sound, std::uint32_t start, std::uint32_t stop,
                            float seconds = 2.0f)
    {
        return AS_SoundColElem(Cell(sound, start, stop, seconds));
    }

private:
    // Held by pointer so that a buffer keeps its address when the vector grows; the pointers
    // returned by earlier Cell calls stay valid.
    std::vector<std::unique_ptr<MMX_SoundBuffer>> m_buffers;
};

// The default length is 44100 samples, two seconds, which matches the default `seconds` of a cell.
UT_SharedPtr<MMX_SoundData> MixFlat(std::int16_t value, std::size_t frames = 2 * kMixRate)
{
    return SoundMixWav16("flat.wav", SoundMixConstant(frames, value));
}

// In the ranges the tests check, a sample's value is its own index, so an output value tells
// exactly which position of the sound was played.
UT_SharedPtr<MMX_SoundData> MixRamp()
{
    return SoundMixWav16("ramp.wav", SoundMixRamp(2 * kMixRate));
}

} // namespace

TEST(SceneSoundMix, SumsSaturate)
{
    struct Case
    {
        const char* what;
        int bits;
        std::vector<int> values;
        int expected;
    };
    // 8-bit samples are unsigned with silence at 128, so sums are taken around that middle: 200
    // and 100 are +72 and -28, which gives +44, stored as 172. 255 twice is +254, held at +127,
    // stored as 255; 0 and 10 are -128 and -118, held at -128, stored as 0. Adding the raw bytes
    // would give other results.
    const Case cases[] = {
        {"16-bit high", 16, {30000, 30000}, 32767},
        {"16-bit low", 16, {-30000, -30000}, -32768},
        {"16-bit plain sum", 16, {1200, -200}, 1000},
        {"one cell into silence", 16, {-1234}, -1234},
        {"8-bit", 8, {200, 100}, 172},
        {"8-bit high", 8, {255, 255}, 255},
        {"8-bit low", 8, {0, 10}, 0},
        {"8-bit cell into silence", 8, {77}, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case and declared before the column and the mixer, so it is destroyed
        // after them.
        SoundMixCells cells;
        AS_SoundCol column;
        for (int value : c.values) {
            UT_SharedPtr<MMX_SoundData> const sound =
                c.bits == 8 ? SoundMixWav8("flat8.wav", std::vector<std::uint8_t>(kMixRate, std::uint8_t(value)))
                            : MixFlat(static_cast<std::int16_t>(value));
            column.push_back(cells.Element(sound, 0, 24, 1.0f));
        }
        MMX_SoundTrackDataIterator mixer(true, kMixRate, c.bits, 1, kMixFps);
        mixer.AddBuffers(column);
        mixer.Begin(kMixRate, c.bits, 1);
        std::vector<int> const out = SoundMixFill(mixer, 100);
        EXPECT_EQ(out, std::vector<int>(100, c.expected));
    }
}

TEST(SceneSoundMix, ChunksStopAtFrameBoundariesSoCellsStartOnTheirFirstSample)
{
    SoundMixCells cells;
    AS_SoundCol column;
    column.push_back(cells.Element(MixFlat(1000), 0, 24));
    column.push_back(cells.Element(MixRamp(), 1, 24));
    MMX_SoundTrackDataIterator mixer(true, kMixRate, 16, 1, kMixFps);
    mixer.AddBuffers(column);
    mixer.Begin(kMixRate, 16, 1);
    // Frame 1 begins at ceil(22050 / 24) = 919.
    EXPECT_EQ(mixer.FrameStart(1), 919);
    // One pull of 2000 samples crosses the frame starts 919 and 1838. The ramp must come in at 919
    // inside the pull; a mixer that looked for new cells only at the start of a pull would miss
    // it.
    std::vector<int> const out = SoundMixFill(mixer, 2000);
    ASSERT_EQ(out.size(), 2000u);
    EXPECT_EQ(out[918], 1000);
    EXPECT_EQ(out[919], 1000 + 0);
    EXPECT_EQ(out[920], 1000 + 1);
    EXPECT_EQ(out[1999], 1000 + 1999 - 919);
    // 2000 samples lie between the start of frame 2 (1838) and that of frame 3 (2757).
    EXPECT_EQ(mixer.GetCurrentFrame(), 2);
    // This is the length of the whole stream, not the progress so far: the last cell stops at
    // frame 24, and 24 × 918.75 = 22050.
    EXPECT_EQ(mixer.GetSampleCount(), 22050u);
}

TEST(SceneSoundMix, SeekToFrameLeavesCellsOfThatFrameToTheNextFill)
{
    SoundMixCells cells;
    AS_SoundCol column;
    column.push_back(cells.Element(MixRamp(), 5, 15));       // sounding across frame 10
    column.push_back(cells.Element(MixFlat(10000), 10, 12)); // beginning on frame 10
    MMX_SoundTrackDataIterator mixer(true, kMixRate, 16, 1, kMixFps);
    mixer.AddBuffers(column);
    mixer.Begin(kMixRate, 16, 1);
    // The seek must not use up the start of the cell that begins on frame 10. If it did, the next
    // fill would give the ramp alone, 4594 instead of 14594.
    mixer.SeekToFrame(10);
    std::vector<int> const out = SoundMixFill(mixer, 10);
    // The ramp resumes 9188 − 4594 frames into its cell; the flat cell starts at its first sample.
    ASSERT_EQ(out.size(), 10u);
    EXPECT_EQ(out[0], 10000 + (9188 - 4594));
    EXPECT_EQ(out[9], 10000 + (9188 - 4594) + 9);

    // A seek into the middle of frame 10 resumes both cells where they sound.
    mixer.Seek(9188 + 100);
    std::vector<int> const resumed = SoundMixFill(mixer, 1);
    EXPECT_EQ(resumed, std::vector<int>{10000 + (9188 - 4594) + 100});
}

TEST(SceneSoundMix, GappedModeReportsSilenceAndFindsTheNextCell)
{
    SoundMixCells cells;
    AS_SoundCol column;
    column.push_back(cells.Element(MixFlat(500), 0, 1));
    column.push_back(cells.Element(MixFlat(700), 10, 12));
    // The first argument selects the mode: with false, a fill that meets no cell reports false,
    // though it still writes zeros to the buffer; with true, silence counts as ordinary output.
    MMX_SoundTrackDataIterator gapped(false, kMixRate, 16, 1, kMixFps);
    gapped.AddBuffers(column);
    gapped.Begin(kMixRate, 16, 1);
    bool ok = false;
    // The cell's reader cuts it at its length, 22050 / 24 frames truncated: the frame's last sample is silent.
    std::vector<int> sounding(918, 500);
    sounding.push_back(0);
    EXPECT_EQ(SoundMixFill(gapped, 919, &ok), sounding);
    EXPECT_TRUE(ok);
    // Samples 919 to 1837, which are frame 1, lie between the two cells.
    std::vector<int> const silent = SoundMixFill(gapped, 919, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(silent, std::vector<int>(919, 0));
    unsigned long next = 0;
    ASSERT_TRUE(gapped.GetNextInterrestingFrame(next));
    EXPECT_EQ(next, 10u);
    gapped.SeekToFrame(next);
    EXPECT_EQ(SoundMixFill(gapped, 5, &ok), std::vector<int>(5, 700));
    EXPECT_TRUE(ok);

    MMX_SoundTrackDataIterator continuous(true, kMixRate, 16, 1, kMixFps);
    continuous.AddBuffers(column);
    continuous.Begin(kMixRate, 16, 1);
    // A marker value: it must still be there at the end, which shows that a continuous mixer
    // leaves the argument alone whether it answers false, as at the start, or true, as after the
    // first cell has passed.
    next = 77;
    EXPECT_FALSE(continuous.GetNextInterrestingFrame(next));
    SoundMixFill(continuous, 2000, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(continuous.GetNextInterrestingFrame(next));
    EXPECT_EQ(next, 77u);
}

TEST(SceneSoundMix, TheStreamEndsAtTheStopFrame)
{
    SoundMixCells cells;
    AS_SoundCol column;
    column.push_back(cells.Element(MixFlat(100), 0, 24));
    // The stream length is the rounded-up start of the stop frame: frame 2 gives 1837.5, hence
    // 1838 samples. A stop frame of 0 means an empty stream, not one without a limit.
    for (auto [stop, frames] : {std::pair<int, std::size_t>{24, 22050}, {2, 1838}, {0, 0}}) {
        SCOPED_TRACE(stop);
        MMX_SoundTrackDataIterator mixer(true, kMixRate, 16, 1, kMixFps);
        mixer.AddBuffers(column);
        mixer.SetStopFrame(static_cast<unsigned long>(stop));
        std::vector<int> const all = SoundMixReadAll(mixer, 16, 1, 1000);
        EXPECT_EQ(all.size(), frames);
    }
}

TEST(SceneSoundMix, AMediaElementPlaysItsSpanFromItsSkip)
{
    SoundMixCells cells;
    AS_SoundColElem element(cells.Cell(MixRamp(), 0, 24));
    // The span is 14 - 10 = 4 frames long and is placed at start plus offset, 10 + 2 = 12. The
    // skip moves the reading point inside the cell, not the place on the timeline.
    element.m_skip = 4;
    element.m_startFrame = 10;
    element.m_stopFrame = 14;
    element.m_offset = 2;
    MMX_SoundTrackDataIterator mixer(true, kMixRate, 16, 1, kMixFps);
    mixer.Add(element);
    std::vector<int> const all = SoundMixReadAll(mixer, 16, 1, 1000);
    // Frames 12 to 16 sound the cell's frames 4 to 8.
    ASSERT_EQ(all.size(), static_cast<std::size_t>(mixer.FrameStart(16)));
    std::int64_t const from = mixer.FrameStart(12);
    std::int64_t const to = mixer.FrameStart(16);
    for (std::int64_t i = 0; i < std::int64_t(all.size()); ++i) {
        // Silence up to sample 11025, then the ramp from 3675, the start of the cell's frame 4;
        // the last sample, 14699, is 7349.
        int const expected = i < from ? 0 : static_cast<int>(mixer.FrameStart(4) + (i - from));
        ASSERT_EQ(all[std::size_t(i)], i < to ? expected : 0) << i;
    }
}

TEST(SceneSoundMix, AnUndecodableCellStaysSilentAndIsReportedOnce)
{
    // Declared before the setter that points at it, so that it is destroyed after it.
    UT_RecordingMessageHandler handler;
    UT_MsgHandlerSetter const setter(&handler);
    SoundMixCells cells;
    AS_SoundCol column;
    column.push_back(cells.Element(MixFlat(100), 0, 24));
    // Were this sound heard, its samples of 5 would turn the expected 300 into 305.
    column.push_back(cells.Element(SoundMixWav16("broken.xyz", SoundMixConstant(100, 5)), 0, 24));
    UT_SharedPtr<MMX_SoundData> garbage(new MMX_SoundData());
    std::string const noise(4000, 'x');
    // The import accepts bytes that are no sound at all; the failure shows only when a mixer
    // begins.
    ASSERT_TRUE(
        garbage->ImportFile_priv(noise.data(), static_cast<unsigned long>(noise.size()), UT_String("noise.wav")));
    column.push_back(cells.Element(garbage, 0, 24));
    column.push_back(cells.Element(MixFlat(200), 0, 24));
    for (int round = 0; round < 2; ++round) {
        MMX_SoundTrackDataIterator mixer(true, kMixRate, 16, 1, kMixFps);
        mixer.AddBuffers(column);
        mixer.Begin(kMixRate, 16, 1);
        // A second Begin on the same mixer must not report the cells again. A new mixer does
        // report them, so the count is 2 after the first round and 4 after the second, in column
        // order.
        mixer.Begin(kMixRate, 16, 1);
        EXPECT_EQ(SoundMixFill(mixer, 3), std::vector<int>(3, 300));
        ASSERT_EQ(handler.GetMessages().size(), std::size_t(2 * round + 2));
        EXPECT_NE(handler.GetMessages()[std::size_t(2 * round)].text.find(u"broken.xyz"), UT_String::npos);
        EXPECT_NE(handler.GetMessages()[std::size_t(2 * round + 1)].text.find(u"noise.wav"), UT_String::npos);
    }
}

TEST(SceneSoundMix, MixersRefuseFrameRatesWithoutFrames)
{
    // The frame rate divides the sample rate to place frame starts, so zero or less is refused in
    // the constructor, before cells are added.
    for (int fps : {0, -24}) {
        EXPECT_THROW(MMX_SoundTrackDataIterator(true, kMixRate, 16, 2, fps), std::invalid_argument);
        EXPECT_THROW(MMX_FrameTrackDataIterator(kMixRate, 16, 2, fps), std::invalid_argument);
    }
}

TEST(FrameSoundMix, TriggersStartResumeDropAndJumpBack)
{
    SoundMixCells cells;
    AS_SoundCol column;
    column.push_back(cells.Element(MixRamp(), 0, 24));
    column.push_back(cells.Element(MixFlat(10000), 6, 7));
    MMX_FrameTrackDataIterator mixer(kMixRate, 16, 1, kMixFps);
    mixer.AddBuffers(column);
    mixer.Begin(kMixRate, 16, 1);
    bool ok = false;
    EXPECT_EQ(SoundMixFill(mixer, 2, &ok), (std::vector<int>{0, 0})) << "nothing sounds before a trigger";
    EXPECT_TRUE(ok);
    // The first trigger falls inside the ramp's cell, so the cell resumes at the start of frame 5,
    // sample 4594, instead of at its beginning.
    mixer.TriggerFrame(5);
    EXPECT_EQ(SoundMixFill(mixer, 2), (std::vector<int>{4594, 4595}));
    // A step forward lets a sounding cell run on from 4596 without jumping to the start of frame 6
    // at 5513, so the sound has no gap; only the flat cell is new.
    mixer.TriggerFrame(6);
    EXPECT_EQ(SoundMixFill(mixer, 2), (std::vector<int>{10000 + 4596, 10000 + 4597}));
    // The flat cell stopped at frame 7 and is dropped, while the ramp goes on undisturbed.
    mixer.TriggerFrame(7);
    EXPECT_EQ(SoundMixFill(mixer, 2), (std::vector<int>{4598, 4599}));
    // A step back does move the sounding cell, to the start of frame 3 at 2757.
    mixer.TriggerFrame(3);
    EXPECT_EQ(SoundMixFill(mixer, 2), (std::vector<int>{2757, 2758}));
    mixer.Seek(mixer.FrameStart(6) + 10);
    EXPECT_EQ(SoundMixFill(mixer, 1), (std::vector<int>{10000 + int(mixer.FrameStart(6)) + 10}));
    // The stream never ends by itself.
    mixer.TriggerFrame(30);
    EXPECT_EQ(SoundMixFill(mixer, 3, &ok), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(ok);
}

TEST(FrameSoundMix, TriggersFromAnotherThreadWhilePulling)
{
    SoundMixCells cells;
    AS_SoundCol column;
    column.push_back(cells.Element(MixRamp(), 0, 24));
    column.push_back(cells.Element(MixFlat(100, 4000), 3, 5, 0.18f));
    column.push_back(cells.Element(MixFlat(300, 4000), 10, 20, 0.18f));
    MMX_FrameTrackDataIterator mixer(kMixRate, 16, 2, kMixFps);
    mixer.AddBuffers(column);
    mixer.Begin(kMixRate, 16, 2);
    std::atomic<bool> done{false};
    std::thread pulling([&] {
        std::vector<std::int16_t> buffer(2 * 512);
        while (!done) {
            // Set again for each pull, since the call takes the wanted number of frames and may
            // leave another one in it.
            unsigned long frames = 512;
            mixer.FillNextBuffer(buffer.data(), frames);
        }
    });
    for (unsigned long i = 0; i < 100000; ++i)
        mixer.TriggerFrame(i % 24);
    // The pulling thread is joined before the last check, so that this thread alone reads the
    // mixer from then on.
    done = true;
    pulling.join();
    // The last trigger of the loop was frame 15 (99999 % 24), so this is a step back that restarts
    // the ramp at 0. A flat cell left over from the loop would add 100 or 300 to the result.
    mixer.TriggerFrame(0);
    std::vector<int> const out = SoundMixFill(mixer, 1);
    EXPECT_EQ(out, (std::vector<int>{0, 0}));
}

// Three cells (one looped, one at half volume) mixed and written as a WAV by our writer equal what sox makes of the
// same files trimmed, padded, repeated and mixed.
TEST(SceneSoundMix, EqualsSoxMixingTheSameCells)
{
    // The lengths are 1 s, 0.5 s and 0.6 s. The amplitudes add up to at most 9000, so neither
    // mixer clips and the results can be compared exactly.
    std::vector<std::int16_t> a(kMixRate), b(kMixRate / 2), c(13230);
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = static_cast<std::int16_t>((i * 37) % 8000 - 4000);
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = static_cast<std::int16_t>((i * 11) % 6000 - 3000);
    for (std::size_t i = 0; i < c.size(); ++i)
        c[i] = static_cast<std::int16_t>(2 * ((i * 7) % 4000) - 4000); // even, so that half of it is exact
    QString const pathA = SoundMixSoxWav("mixa.wav", a);
    QString const pathB = SoundMixSoxWav("mixb.wav", b);
    QString const pathC = SoundMixSoxWav("mixc.wav", c);
    ASSERT_FALSE(pathA.isEmpty() || pathB.isEmpty() || pathC.isEmpty());

    SoundMixCells cells;
    AS_SoundCol column;
    column.push_back(AS_SoundColElem(cells.Cell(SoundMixLoad(pathA, "mixa.wav"), 0, 24, 1.0f)));
    // Two loops of 0.5 s fill the 24 frames from 12 to 36; in the sox command, "repeat 1" means
    // one additional pass, which is the same.
    column.push_back(AS_SoundColElem(cells.Cell(SoundMixLoad(pathB, "mixb.wav"), 12, 36, 0.5f, 2)));
    column.push_back(AS_SoundColElem(cells.Cell(SoundMixLoad(pathC, "mixc.wav"), 30, 45, 0.6f, 1, 0.5f)));
    MMX_SoundTrackDataIterator mixer(true, kMixRate, 16, 1, kMixFps);
    mixer.AddBuffers(column);
    QDir const folder(SoundMixFolder());
    QString const ours = folder.filePath("ours.wav");
    {
        MMX_SoundWriter writer(false, PL_FileSpec(ours.toUtf8().constData()), kMixRate, 16, 1);
        mixer.Begin(kMixRate, 16, 1);
        std::vector<std::int16_t> buffer(4096);
        // The call puts the number of frames delivered into `frames`, so the request is renewed
        // each time. The mix has 41344 frames: ten full buffers and a last one of 384.
        for (unsigned long frames = 4096; mixer.FillNextBuffer(buffer.data(), frames); frames = 4096)
            writer.AddSamples(reinterpret_cast<const unsigned char*>(buffer.data()), frames);
        ASSERT_TRUE(writer.Close());
    }
    auto const pad = [](std::int64_t frames) { return QString::number(frames) + "s"; };
    QString const cellB = folder.filePath("cellb.wav");
    QString const cellC = folder.filePath("cellc.wav");
    // The "-D" option turns off dither, whose noise would spoil an exact comparison. The padding
    // is given in samples, so it puts the cell on the mixer's rounded frame start.
    ASSERT_FALSE(RunTool("sox", {"-D", pathB, cellB, "repeat", "1", "pad", pad(mixer.FrameStart(12))}).isEmpty());
    ASSERT_FALSE(RunTool("sox", {"-D", pathC, cellC, "pad", pad(mixer.FrameStart(30))}).isEmpty());
    QString const theirs = folder.filePath("theirs.wav");
    // Giving the volumes explicitly keeps sox from scaling each input down by the number of
    // inputs.
    ASSERT_FALSE(
        RunTool("sox", {"-D", "-m", "-v", "1", pathA, "-v", "1", cellB, "-v", "0.5", cellC, theirs}).isEmpty());

    // Both files pass through the same conversion to bare 16-bit samples, so differences in their
    // headers do not count. The little-endian bytes are copied as they are, which suits a
    // little-endian host.
    auto const raw = [](const QString& path) {
        QByteArray const bytes = RunTool("sox", {path, "-t", "raw", "-e", "signed-integer", "-b", "16", "-L", "-"});
        std::vector<std::int16_t> samples(std::size_t(bytes.size()) / 2);
        std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
        return samples;
    };
    std::vector<std::int16_t> const mine = raw(ours);
    std::vector<std::int16_t> const sox = raw(theirs);
    // Our mix lasts until the cell's stop frame, 45, at 41344, while sox ends with the last sound
    // at 27563 + 13230 = 40793. The 551 frames beyond that must be silent.
    ASSERT_EQ(mine.size(), static_cast<std::size_t>(mixer.FrameStart(45)));
    ASSERT_LE(sox.size(), mine.size());
    ASSERT_EQ(sox.size(), static_cast<std::size_t>(mixer.FrameStart(30) + 13230));
    for (std::size_t i = 0; i < mine.size(); ++i)
        ASSERT_EQ(mine[i], i < sox.size() ? sox[i] : 0) << "frame " << i;
}
