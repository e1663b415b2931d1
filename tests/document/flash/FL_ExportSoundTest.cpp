// Sound levels into an SWF movie: event sounds converted once and started by their cells, and the stream of the
// streamed levels cut into one ADPCM block per movie frame.
#include "document/flash/support/SwfAdpcmReference.h"
#include "document/media/SoundMixTestSupport.h"
#include "document/media/SoundTestFiles.h"
#include "document/scene/SoundLevelTestSupport.h"

#include "document/flash/FL_Adpcm.h"
#include "document/flash/FL_ExportSound.h"
#include "document/flash/FL_SizeReporter.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/media/MMX_SoundTrackDataIterator.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_CollectSound.h"
#include "document/scene/AS_SPCompositionOrder.h"
#include "document/scene/AS_SoundFileManager.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/swfmodel/flaBuffer.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaSound.h"
#include "foundation/files/PL_FileSpec.h"
#include "foundation/messages/UT_MsgHandlerSetter.h"
#include "foundation/messages/UT_RecordingMessageHandler.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace {

// Samples are interleaved, and channel c carries hz × (c + 1). A stereo tone at 300 Hz has 300 Hz
// on the left and 600 Hz on the right, so swapped or merged channels would show up in a
// comparison. The sine starts at phase zero, which lets a tone generated directly at another rate
// serve as the expected result of a conversion.
std::vector<std::int16_t> ExportSoundTest_Tone(std::size_t frames, int channels, double hz, unsigned long rate)
{
    std::vector<std::int16_t> samples;
    for (std::size_t i = 0; i < frames; ++i)
        for (int channel = 0; channel < channels; ++channel)
            samples.push_back(static_cast<std::int16_t>(
                9000 * std::sin(2 * M_PI * hz * (channel + 1) * static_cast<double>(i) / static_cast<double>(rate))));
    return samples;
}

// The sample count is per channel, so the buffer takes count × channels values while Decompress
// gets the bare count. The decoder's first argument is the stereo flag and has to agree with that
// buffer size.
std::vector<std::int16_t> ExportSoundTest_DecodeEvent(flaSound const& sound)
{
    std::vector<std::int16_t> out(std::size_t{sound.GetSampleCount()} * sound.GetChannels());
    FL_Adpcm decoder(sound.GetChannels() == 2, 0);
    decoder.Decompress(sound.GetSamplePtr(), sound.GetSize(), out.data(), sound.GetSampleCount());
    return out;
}

// An MP3 of a tone at the rate, made by ffmpeg; null when ffmpeg failed.
UT_SharedPtr<MMX_SoundData> ExportSoundTest_Mp3(QTemporaryDir const& folder, char const* name, int rate)
{
    QString const path = folder.filePath(name);
    // No ID3v2 tag and no Xing frame are written, so the file opens with the audio frames
    // themselves. The presence of the file is what tells success from failure on the next line.
    RunTool("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", QString("sine=f=440:d=1:r=%1").arg(rate), "-ac", "2",
                       "-c:a", "libmp3lame", "-b:a", "128k", "-id3v2_version", "0", "-write_xing", "0", path});
    return QFile::exists(path) ? SoundMixLoad(path, name) : UT_SharedPtr<MMX_SoundData>();
}

} // namespace

TEST(FlashExportSound, EventSoundsTakeTheSwfRateOfTheirFile)
{
    struct Case
    {
        unsigned long rate;
        int channels;
        unsigned int swfRate;
    };
    // The expected rate is the nearest one. 16537 lies 5512 above 11025 and 5513 below 22050, so
    // it has to go down; 8000 is 2500 from 5500 but 3025 from 11025. 44100 stays as it is.
    for (Case const test : {Case{24000, 1, 22050}, Case{16537, 2, 11025}, Case{8000, 1, 5500}, Case{44100, 2, 44100}}) {
        SCOPED_TRACE(test.rate);
        std::vector<std::int16_t> const tone = ExportSoundTest_Tone(test.rate / 2, test.channels, 300, test.rate);
        std::unique_ptr<flaSound> const sound = ConvertSound(SoundMixWav16("tone.wav", tone, test.rate, test.channels));
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->GetCompressFormat(), flaSound::kADPCM);
        EXPECT_EQ(sound->GetSampleRate(), test.swfRate);
        EXPECT_EQ(sound->GetChannels(), test.channels);
        EXPECT_EQ(sound->GetSampleSize(), 16);
        // The source holds rate / 2 frames, half a second. For 24000 Hz that is 12000 frames in
        // and about 11025 out. The tolerance of two covers the halving of an odd rate and the
        // rounding of the conversion.
        EXPECT_NEAR(double(sound->GetSampleCount()), test.swfRate / 2.0, 2.0);
        // SWF ADPCM data opens with two bits holding the code size minus 2, so a 3 in the top bits
        // of the first byte means 5 bits a code.
        EXPECT_EQ(sound->GetSamplePtr()[0] >> 6, 3) << "5-bit codes";
        // Half a second of the tone at the new rate, through 5-bit ADPCM.
        std::vector<std::int16_t> const expected =
            ExportSoundTest_Tone(sound->GetSampleCount(), test.channels, 300, test.swfRate);
        EXPECT_GT(SwfAdpcmReference::Snr(expected, ExportSoundTest_DecodeEvent(*sound)), 25.0);
    }
}

TEST(FlashExportSound, Mp3IsKeptWhenTheMovieCanHoldItAndConvertedOtherwise)
{
    QTemporaryDir folder;
    UT_SharedPtr<MMX_SoundData> const supported = ExportSoundTest_Mp3(folder, "kept.mp3", 44100);
    // 48000 Hz is no rate an SWF sound can have, so this file must be decoded and resampled to
    // 44100. Its upper-case extension checks that IsMP3 accepts that spelling too.
    UT_SharedPtr<MMX_SoundData> const unsupported = ExportSoundTest_Mp3(folder, "wide.MP3", 48000);
    ASSERT_TRUE(supported && unsupported);
    EXPECT_TRUE(IsMP3(*supported));
    EXPECT_TRUE(IsMP3(*unsupported));

    std::unique_ptr<flaSound> const kept = ConvertSound(supported);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetCompressFormat(), flaSound::kMP3);
    EXPECT_EQ(kept->GetSampleRate(), 44100u);
    unsigned long length = 0;
    char const* const bytes = supported->GetSoundDataPtr(length);
    ASSERT_GE(length, kept->GetSize());
    // The kept samples must be the tail of the source file, byte for byte: the converter may leave
    // out bytes at the front but may not re-encode. The length check above keeps the offset from
    // going below zero.
    EXPECT_EQ(0, std::memcmp(bytes + (length - kept->GetSize()), kept->GetSamplePtr(), kept->GetSize()));

    std::unique_ptr<flaSound> const converted = ConvertSound(unsupported);
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->GetCompressFormat(), flaSound::kADPCM);
    EXPECT_EQ(converted->GetSampleRate(), 44100u);
}

// Each start is checked against the exact position rather than against the previous block, so
// rounding errors cannot add up. Plain truncation at 24 fps would lose 0.75 of a sample frame per
// block, 3240 after the 4320 blocks tried here.
TEST(FlashExportSound, StreamBlocksNeverFallBehindThePicture)
{
    // N(k) is the integer nearest k × 22050 / fps: blocks of 1837 or 1838 frames at 12 fps, 918 or 919 at 24.
    for (unsigned fps : {12u, 24u, 25u, 30u, 7u}) {
        // At 25, 30 and 7 fps the division is exact (882, 735 and 3150), and the half-frame bound
        // below then forces every start onto the exact multiple. Only 12 and 24 fps, with 1837.5
        // and 918.75, need blocks of two sizes.
        std::uint64_t const whole = 22050 / fps;
        for (std::uint64_t block = 0; block < 4320; ++block) {
            std::uint64_t const size =
                FL_ExportSound::StreamBlockStart(block + 1, fps) - FL_ExportSound::StreamBlockStart(block, fps);
            // The sizes are unsigned, so a start lying before its predecessor would wrap to a huge
            // number and fail here as well.
            ASSERT_TRUE(size == whole || size == whole + 1) << fps << " fps, block " << block;
            double const exact = double(block) * 22050.0 / fps;
            ASSERT_LE(std::abs(double(FL_ExportSound::StreamBlockStart(block, fps)) - exact), 0.5);
        }
    }
    // Three minutes at 24 fps end on the sample.
    EXPECT_EQ(FL_ExportSound::StreamBlockStart(180 * 24, 24), 180u * 22050u);
}

namespace {

// A scene at 12 frames a second whose sound levels go to a movie through the sound exporter alone.
class FlashExportSoundScene : public SoundProject
{
protected:
    // The base set-up has to run first, as the lines after it use m_project. At 12 fps a frame
    // lasts 1837.5 sample frames at 22050 Hz, so the stream tests meet the case where blocks
    // cannot all be equal.
    void SetUp() override
    {
        SoundProject::SetUp();
        m_project->SettingsChanged(12, m_project->GetCameraWidth(), m_project->GetCameraHeight());
        m_scene = m_project->GetDopeSheetAt(0);
    }

    // The level is handed to the scene, and tests keep only a plain pointer to it. The streamed
    // flag sets which route a test takes: ExportLevel for event sounds, or CollectStreamedSounds
    // and ExportAllStreams for the stream.
    AS_SoundLevel* AddLevel(char const* name, bool streamed)
    {
        AS_SoundLevel* level = AS_SoundLevel::BuildLevel(UT_String(name), m_scene->GetNextLevelId());
        m_scene->AddLevel(level);
        level->SetStreamed(streamed);
        return level;
    }

    // A tone in the project's sound-file manager.
    UT_SharedPtr<MMX_SoundData> Tone(char const* name, double seconds, unsigned long rate = 22050, int channels = 2)
    {
        std::vector<std::int16_t> const tone =
            ExportSoundTest_Tone(static_cast<std::size_t>(seconds * rate), channels, 220, rate);
        // The local pointer holds the WAV until CreateWithPtr has returned, because bytes points
        // into its data. Tests import the manager's sound, not this one.
        UT_SharedPtr<MMX_SoundData> const wav = SoundMixWav16(name, tone, rate, channels);
        unsigned long length = 0;
        char const* bytes = wav->GetSoundDataPtr(length);
        return m_project->GetSoundFileManager()->CreateWithPtr(UT_String(name),
                                                               reinterpret_cast<unsigned char const*>(bytes), length);
    }

    // Both frame bounds are inclusive, so 60 frames are asked for as 0 to 59. The selection spans
    // the composition order as long as it is at the time of the call; levels must therefore be
    // added before the iterator is made.
    AS_CellIterator Iterator(int first, int last)
    {
        AS_CellIterator iterator(m_scene, m_scene->GetSPCompositionOrder());
        iterator.SetSelection(AS_COVisIdx::kAllLevelsGroup, first, 0, last,
                              m_scene->GetSPCompositionOrder()->GetSize() - 1);
        return iterator;
    }

    // ExportLevel over the frames, into movie frames of the same numbers.
    void ExportEvents(FL_ExportSound& exporter, AS_SoundLevel* level, unsigned frames)
    {
        // The movie frames must exist before the loop fetches them. ExportLevel is called for
        // every frame, not just those where a cell begins, and decides itself where a start or a
        // stop belongs. Calling this again with the same exporter repeats the export into the same
        // frames.
        m_movie.CreateFrameUpTo(static_cast<int>(frames));
        for (unsigned frame = 0; frame < frames; ++frame)
            exporter.ExportLevel(*m_movie.GetFrame(static_cast<int>(frame)), frame, level, 0);
    }

    CDopeSheetObj* m_scene = nullptr;
    flaMovie m_movie;
    FL_SizeReporter m_reporter{nullptr};
};

} // namespace

TEST_F(FlashExportSoundScene, TwoCellsOfOneSoundDefineItOnceAndStartItTwice)
{
    AS_SoundLevel* level = AddLevel("Voice", false);
    // One second at 12 fps fills frames 0 to 11, so the next cell at frame 20 begins after a gap.
    // The 24000 Hz source also makes the definition go through a rate conversion.
    UT_SharedPtr<MMX_SoundData> const sound = Tone("voice.wav", 1.0, 24000, 1);
    ASSERT_GT(level->Import(sound, 0), 0);
    ASSERT_GT(level->Import(sound, 20), 0);
    // The second plays 0.25 s to 0.75 s at half volume.
    MMX_SoundBufferDesc desc;
    ASSERT_TRUE(level->GetSoundDesc(20, &desc));
    desc.m_startTime = 0.25f;
    desc.m_stopTime = 0.75f;
    desc.m_volume = 0.5f;
    ASSERT_TRUE(level->SetSoundDesc(20, &desc));

    FL_ExportSound exporter(m_movie, m_reporter);
    ExportEvents(exporter, level, 40);
    ASSERT_EQ(m_movie.GetSoundCount(), 1u);
    flaSound const& defined = *m_movie.GetSoundAt(0);
    EXPECT_EQ(defined.GetSampleRate(), 22050u);
    std::vector<int> startFrames;
    // Every sound entry is collected, not just the first of a frame. A stop written where the
    // first cell ends, or a repeated start, would lengthen the list and fail the comparison.
    for (int frame = 0; frame < 40; ++frame)
        for (std::size_t i = 0; i < m_movie.GetFrame(frame)->GetSoundCount(); ++i) {
            EXPECT_EQ(m_movie.GetFrame(frame)->GetSound(i).GetSoundId(), defined.GetId());
            startFrames.push_back(frame);
        }
    EXPECT_EQ(startFrames, (std::vector<int>{0, 20}));

    flaSoundInfo const& whole = m_movie.GetFrame(0)->GetSound(0);
    EXPECT_FALSE(whole.HasInPoint());
    EXPECT_FALSE(whole.HasLoops());
    EXPECT_FALSE(whole.HasEnvelope());
    // In and out points count samples at 44100 Hz whatever the rate of the sound, which is 22050
    // here. One second is therefore 44100, and the second cell's 0.25 s and 0.75 s become 11025
    // and 33075.
    EXPECT_EQ(whole.GetOutPoint(), 44100u); // 12 frames of a second
    flaSoundInfo const& part = m_movie.GetFrame(20)->GetSound(0);
    EXPECT_EQ(part.GetInPoint(), 11025u);
    EXPECT_EQ(part.GetOutPoint(), 33075u);
    // A constant volume needs a single point at position 0, and full volume none. Half of 32767 is
    // 16383.5, cut to 16383, on both sides although the sound is mono.
    ASSERT_EQ(part.GetEnvelopePointCount(), 1);
    EXPECT_EQ(part.GetEnvelopePoint(0).position, 0u);
    EXPECT_EQ(part.GetEnvelopePoint(0).leftLevel, 16383);
    EXPECT_EQ(part.GetEnvelopePoint(0).rightLevel, 16383);
}

TEST_F(FlashExportSoundScene, ALoopThatOutlastsItsCellStopsWithIt)
{
    AS_SoundLevel* level = AddLevel("Loops", false);
    UT_SharedPtr<MMX_SoundData> const sound = Tone("loop.wav", 2.0);
    // One sound is cut off in two different ways. A looping one keeps its full out point and needs
    // a separate stop entry, whereas a single play is shortened by its out point: 10 frames of 12
    // are 10 / 12 × 44100 = 36750, and no stop is written. The lengths 72 and 71 test both sides
    // of the boundary.
    struct Case
    {
        std::uint32_t loops;
        std::uint32_t stopFrame; // the cell's frames: [0, stopFrame)
        bool stopped;
        std::uint32_t outPoint; // the stop time when looping, else the cell's end if sooner
    };
    // 3 loops of 2 s last 72 frames.
    for (Case const test :
         {Case{3, 30, true, 88200}, Case{3, 72, false, 88200}, Case{3, 71, true, 88200}, Case{1, 10, false, 36750}}) {
        SCOPED_TRACE(testing::Message() << test.loops << " loops to frame " << test.stopFrame);
        // The level is shared by the cases, so the previous cell has to go before the next is
        // imported at frame 0. Movie and exporter are new for each case, which keeps earlier
        // definitions and entries out of the checks.
        level->DeleteCells(0, level->LastFrame() + 1, true);
        MMX_SoundBufferDesc desc = SoundMixDesc(0.0f, 2.0f, 0, test.stopFrame, test.loops);
        ASSERT_GT(level->Import(sound, desc), 0);
        flaMovie movie;
        FL_ExportSound exporter(movie, m_reporter);
        movie.CreateFrameUpTo(80);
        for (unsigned frame = 0; frame < 80; ++frame)
            exporter.ExportLevel(*movie.GetFrame(static_cast<int>(frame)), frame, level, 0);
        // The stop belongs to the last frame the cell covers, one before stopFrame: frame 29 for a
        // cell of 30 frames. The 80 movie frames reach past the longest cell, so this frame exists
        // in every case.
        flaFrame const& last = *movie.GetFrame(static_cast<int>(test.stopFrame) - 1);
        bool const stopped =
            last.GetSoundCount() == 1 && (last.GetSound(0).GetSyncFlags() & flaSoundInfo::kSyncStop) != 0;
        EXPECT_EQ(stopped, test.stopped);
        flaSoundInfo const& start = movie.GetFrame(0)->GetSound(0);
        EXPECT_EQ(start.HasLoops(), test.loops != 1);
        EXPECT_EQ(start.GetOutPoint(), test.outPoint);
    }
}

TEST_F(FlashExportSoundScene, ASoundThatCannotBeConvertedIsReportedOnceAndWrittenNowhere)
{
    UT_RecordingMessageHandler handler;
    // The setter is a named local so that the recording handler stays in place until the test
    // ends.
    UT_MsgHandlerSetter const setter(&handler);
    AS_SoundLevel* level = AddLevel("Broken", false);
    UT_SharedPtr<MMX_SoundData> const broken(new MMX_SoundData);
    // The import accepts the 11 bytes as they are; the failure comes only when the exporter tries
    // to convert them.
    ASSERT_TRUE(broken->ImportFile_priv("not a sound", 11, UT_String("broken.wav")));
    // Two loops of one second would last 24 frames, past the cell's 12, so a usable sound would
    // get both a start and a stop. Neither may be written here.
    MMX_SoundBufferDesc desc = SoundMixDesc(0.0f, 1.0f, 0, 12, 2);
    ASSERT_GT(level->Import(broken, desc), 0);

    FL_ExportSound exporter(m_movie, m_reporter);
    // The same exporter sees the broken sound 36 times, yet one message is expected, so it has to
    // remember the failure between calls.
    for (int pass = 0; pass < 3; ++pass)
        ExportEvents(exporter, level, 12);
    EXPECT_EQ(m_movie.GetSoundCount(), 0u);
    for (int frame = 0; frame < 12; ++frame)
        EXPECT_EQ(m_movie.GetFrame(frame)->GetSoundCount(), 0u);
    EXPECT_EQ(handler.GetMessages().size(), 1u);
}

TEST_F(FlashExportSoundScene, TheStreamIsTheMixCutIntoOneBlockPerFrame)
{
    AS_SoundLevel* level = AddLevel("Music", true);
    // Sounds at frames 0 to 23 and 36 to 47; frames 24 to 35 are silent and get no blocks.
    ASSERT_GT(level->Import(Tone("a.wav", 2.0), 0), 0);
    ASSERT_GT(level->Import(Tone("b.wav", 1.0), 36), 0);
    AS_CellIterator const iterator = Iterator(0, 59);
    m_movie.SetFrameRate(12);
    FL_ExportSound exporter(m_movie, m_reporter);
    // Collecting comes before exporting: it fixes which buffers belong to the stream.
    // AlreadyExportAsStream answers from that point on, before any block has been written, and
    // gives false for null.
    exporter.CollectStreamedSounds(iterator, 0, false);
    std::vector<MMX_SoundBuffer*> buffers;
    level->GetBuffers(buffers);
    EXPECT_TRUE(exporter.AlreadyExportAsStream(buffers.front()));
    EXPECT_FALSE(exporter.AlreadyExportAsStream(nullptr));
    exporter.ExportAllStreams(60);

    ASSERT_TRUE(m_movie.GetStreamedSound().IsActive());
    // The header value is 22050 / 12 = 1837.5 rounded down; the blocks themselves have 1837 or
    // 1838 frames.
    EXPECT_EQ(m_movie.GetStreamedSound().GetSamplesPerBlock(), 1837);
    ASSERT_GE(m_movie.GetFrameCount(), 60);

    // The mix as the stream's mixer makes it, for comparison.
    AS_SoundCol column;
    // Collecting runs on a copy because the iterator is const. The mixer then gets the same rate,
    // width, channels and frame rate as the stream, so its output can be compared sample for
    // sample.
    AS_CellIterator copy(iterator);
    AS_CollectSound(copy, true, false, column, 0);
    MMX_SoundTrackDataIterator mixer(true, 22050, 16, 2, 12);
    mixer.AddBuffers(column);
    mixer.SetStopFrame(60);
    mixer.Begin(22050, 16, 2);
    std::vector<int> const mixed = SoundMixReadAll(mixer, 16, 2);

    std::vector<std::int16_t> reference;
    std::vector<std::int16_t> decoded;
    for (int frame = 0; frame < 60; ++frame) {
        flaBuffer const* block = m_movie.GetFrame(frame)->GetStreamedSound();
        // The two-second sound covers 24 frames from 0, the one-second sound 12 frames from 36.
        // Silent frames add nothing to either reference or decoded, so the two stay lined up
        // across the gap.
        bool const sounding = frame < 24 || (frame >= 36 && frame < 48);
        ASSERT_EQ(block != nullptr, sounding) << frame;
        if (!block)
            continue;
        auto const first = FL_ExportSound::StreamBlockStart(static_cast<unsigned>(frame), 12);
        auto const size = FL_ExportSound::StreamBlockStart(static_cast<unsigned>(frame) + 1, 12) - first;
        EXPECT_EQ(block->GetSampleCount(), static_cast<std::int32_t>(size));
        std::vector<std::uint8_t> const bytes = block->GetBytes();
        // A new decoder for each block shows that a block can be decoded without the ones before
        // it.
        std::vector<std::int16_t> const ours = [&] {
            std::vector<std::int16_t> out(size * 2);
            FL_Adpcm decoder(true, 0);
            decoder.Decompress(bytes.data(), bytes.size(), out.data(), static_cast<unsigned>(size));
            return out;
        }();
        // A second decoder reads the same bytes, so an error that encoder and FL_Adpcm share would
        // not pass unnoticed. Its output is brought to the block's length before the two are
        // compared.
        std::vector<std::int16_t> theirs = SwfAdpcmReference::Decode(bytes, 2);
        theirs.resize(ours.size());
        EXPECT_EQ(theirs, ours) << frame;
        decoded.insert(decoded.end(), ours.begin(), ours.end());
        // The mix is interleaved stereo, hence the factor 2: the block of frame 2 starts at sample
        // frame 3675, index 7350. Positions past the end of the mix count as silence.
        for (std::uint64_t i = 2 * first; i < 2 * (first + size); ++i)
            reference.push_back(static_cast<std::int16_t>(i < mixed.size() ? mixed[i] : 0));
    }
    EXPECT_GT(SwfAdpcmReference::Snr(reference, decoded), 25.0);
}

// FFmpeg reads the stream of a written movie as the player would: it comes back as the mix, to the sample, at the
// end of 20 seconds at 24 fps (three minutes with QD_SWF_STREAM_SECONDS=180, as scripts/check-slow runs it).
TEST_F(FlashExportSoundScene, TheStreamStaysInStepInAnIndependentDecoder)
{
    char const* const asked = std::getenv("QD_SWF_STREAM_SECONDS");
    // Unset gives 20, and text that is no number gives 0, raised to 2. The lower bound matters:
    // the comparison at the end starts one second before the end and reaches up to four frames
    // further back.
    int const seconds = std::clamp(asked ? std::atoi(asked) : 20, 2, 600);
    m_project->SettingsChanged(24, m_project->GetCameraWidth(), m_project->GetCameraHeight());
    AS_SoundLevel* level = AddLevel("Music", true);
    ASSERT_GT(level->Import(Tone("long.wav", seconds), 0), 0);
    int const kFrames = seconds * 24;
    m_movie.SetFrameRate(24);
    FL_ExportSound exporter(m_movie, m_reporter);
    exporter.CollectStreamedSounds(Iterator(0, kFrames - 1), 0, false);
    exporter.ExportAllStreams(kFrames);

    QTemporaryDir folder;
    QString const path = folder.filePath("movie.swf");
    flaDump writer(550);
    bool compressed = false;
    ASSERT_TRUE(m_movie.DumpMovieToFile(PL_FileSpec(path.toUtf8().constData()), writer, compressed));
    EXPECT_EQ(RunTool("ffprobe", {"-v", "error", "-show_entries", "stream=codec_name,sample_rate,channels", "-of",
                                  "csv=p=0", path})
                  .trimmed(),
              "adpcm_swf,22050,2");
    QByteArray const raw = RunTool("ffmpeg", {"-v", "error", "-i", path, "-f", "s16le", "-acodec", "pcm_s16le", "-"});
    std::vector<std::int16_t> decoded(static_cast<std::size_t>(raw.size()) / 2);
    std::memcpy(decoded.data(), raw.constData(), decoded.size() * 2);
    // The count must match exactly. 24 blocks average 918.75 frames and add up to 22050, so whole
    // seconds leave no remainder.
    ASSERT_EQ(decoded.size(), static_cast<std::size_t>(seconds) * 22050 * 2);

    AS_SoundCol column;
    AS_CellIterator iterator = Iterator(0, kFrames - 1);
    AS_CollectSound(iterator, true, false, column, 0);
    MMX_SoundTrackDataIterator mixer(true, 22050, 16, 2, 24);
    mixer.AddBuffers(column);
    mixer.SetStopFrame(kFrames);
    mixer.Begin(22050, 16, 2);
    std::vector<int> const mixed = SoundMixReadAll(mixer, 16, 2, 22050);
    std::vector<std::int16_t> const reference(mixed.begin(), mixed.end());
    EXPECT_GT(SwfAdpcmReference::Snr(reference, decoded), 25.0);

    // In the last second the best alignment is no further than one sample off.
    std::size_t const from = decoded.size() - 2 * 22050;
    double best = -1e9;
    int bestLag = 0;
    // The lag counts sample frames, and doubling it keeps left on left. The window is 22000 frames
    // rather than 22050, so that a lag of +4 still ends inside the last second.
    for (int lag = -4; lag <= 4; ++lag) {
        std::vector<std::int16_t> const tail(reference.begin() + static_cast<std::ptrdiff_t>(from) + 2 * lag,
                                             reference.begin() + static_cast<std::ptrdiff_t>(from) + 2 * lag +
                                                 2 * 22000);
        std::vector<std::int16_t> const ours(decoded.begin() + static_cast<std::ptrdiff_t>(from),
                                             decoded.begin() + static_cast<std::ptrdiff_t>(from) + 2 * 22000);
        double const snr = SwfAdpcmReference::Snr(tail, ours);
        // The strict comparison keeps the first of equally good lags.
        if (snr > best) {
            best = snr;
            bestLag = lag;
        }
    }
    EXPECT_LE(std::abs(bestLag), 1);
}
