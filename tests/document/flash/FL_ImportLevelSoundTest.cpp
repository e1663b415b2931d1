// The sounds of an SWF movie back as sound files of the project on sound levels.
#include "document/flash/support/FlashExportTestSupport.h"
#include "document/flash/support/SwfAdpcmReference.h"
#include "document/media/SoundMixTestSupport.h"
#include "document/media/SoundTestFiles.h"
#include "document/scene/SoundLevelTestSupport.h"

#include "document/flash/FL_Adpcm.h"
#include "document/flash/FL_ExportSound.h"
#include "document/flash/FL_FlashExport.h"
#include "document/flash/FL_ImportLevelSound.h"
#include "document/media/MMX_SoundBuffer.h"
#include "document/media/MMX_SoundDataIterator.h"
#include "document/scene/AS_CellIterator.h"
#include "document/scene/AS_SceneExportIterator.h"
#include "document/scene/AS_SoundFileManager.h"
#include "document/scene/CDopeSheetObj.h"
#include "document/swfmodel/flaBuffer.h"
#include "document/swfmodel/flaDump.h"
#include "document/swfmodel/flaFrame.h"
#include "document/swfmodel/flaMovie.h"
#include "document/swfmodel/flaSound.h"
#include "document/swfmodel/flaSoundInfo.h"
#include "foundation/files/PL_FileSpec.h"
#include "graphics/color/CM_PaletteList.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

namespace {

// Returns frames * channels interleaved samples. Channel 0 advances 0.02 radians a frame and
// channel 1 twice that, so swapped channels would not match. Frame 0 is 0 on every channel, which
// the stream test relies on.
std::vector<std::int16_t> ImportSoundTest_Tone(std::size_t frames, int channels)
{
    std::vector<std::int16_t> samples;
    for (std::size_t i = 0; i < frames; ++i)
        for (int channel = 0; channel < channels; ++channel)
            samples.push_back(static_cast<std::int16_t>(8000 * std::sin(0.02 * (channel + 1) * double(i))));
    return samples;
}

// The frame count is only what the sound announces. Nothing here compares it with the data, which
// lets the damaged-sound test announce more or fewer frames than the bytes hold.
std::unique_ptr<flaSound> ImportSoundTest_Sound(flaSound::CompressFormat_e format, int channels, unsigned rate,
                                                int bits, unsigned frames, std::vector<std::uint8_t> data)
{
    auto sound = std::make_unique<flaSound>();
    sound->SetCompressFormat(format);
    sound->SetChannels(static_cast<std::uint16_t>(channels));
    sound->SetSampleRate(rate);
    sound->SetSampleSize(static_cast<std::uint16_t>(bits));
    sound->SetSampleCount(frames);
    sound->SetSamples(std::move(data));
    return sound;
}

std::vector<std::uint8_t> ImportSoundTest_Adpcm(std::vector<std::int16_t> const& samples, int channels)
{
    flaBuffer buffer;
    auto const frames = static_cast<unsigned>(samples.size() / channels);
    MakeADPCMBuffer(samples.data(), frames, frames, channels, buffer);
    return buffer.GetBytes();
}

// A 12 fps project whose first scene receives the imported sounds of a movie written to a file and read back.
class FlashImportSound : public SoundProject
{
protected:
    void SetUp() override
    {
        // The base SetUp has to run first because m_project is used right after it. Project and
        // movie get the same 12 fps, so frame numbers of the movie can be compared directly with
        // cell start frames.
        SoundProject::SetUp();
        m_project->SettingsChanged(12, m_project->GetCameraWidth(), m_project->GetCameraHeight());
        m_written.SetFrameRate(12);
    }

    // Writes the movie, reads it back and imports every frame.
    void Import(int frames)
    {
        // A count, so the last index is frames - 1. A failed ASSERT below ends only this helper
        // and leaves m_levels empty, which the size assertion in the calling test then catches.
        m_written.CreateFrameUpTo(frames);
        QString const path = m_folder.filePath("movie.swf");
        flaDump writer(550);
        bool compressed = false;
        ASSERT_TRUE(m_written.DumpMovieToFile(PL_FileSpec(path.toUtf8().constData()), writer, compressed));
        ASSERT_TRUE(m_read.ReadMovieFromFile(PL_FileSpec(path.toUtf8().constData()), nullptr));
        FL_ImportLevelSound importer(*m_project->GetDopeSheetAt(0), UT_String("Movie"), m_read);
        for (int frame = 0; frame < m_read.GetFrameCount(); ++frame)
            importer.ImportFrame(*m_read.GetFrame(frame), frame ? m_read.GetFrame(frame - 1) : nullptr,
                                 static_cast<unsigned>(frame));
        importer.GetCreatedLevels(m_levels);
    }

    AS_SoundLevel* Level(std::size_t index) const
    {
        // The first scene is used unless ExportAndImport has set another. An index beyond the
        // created levels throws from at(), and a level of another kind gives null, so tests check
        // m_levels.size() first.
        CDopeSheetObj* scene = m_importScene ? m_importScene : m_project->GetDopeSheetAt(0);
        return dynamic_cast<AS_SoundLevel*>(scene->GetLevelPtr(m_levels.at(index)));
    }

    // A stream block of `frames` frames of the tone in every listed frame.
    void Stream(std::vector<int> const& frames)
    {
        // 22050 Hz at 12 fps is 1837.5 sample frames for each movie frame; the blocks hold the
        // whole part.
        m_written.ActivateStreamedSoundExport(1837);
        for (int frame : frames) {
            m_written.CreateFrameUpTo(frame + 1);
            auto block = std::make_unique<flaBuffer>();
            block->SetData(ImportSoundTest_Adpcm(ImportSoundTest_Tone(1837, 2), 2));
            m_written.GetFrame(frame)->PlaceStreamedSoundInFrame(std::move(block));
        }
    }

    // Defines the sound and starts it at the frame.
    int Start(flaSound* sound, int frame, flaSoundInfo info = {})
    {
        // The pointer arrives already released, so no unique_ptr in the test deletes the sound.
        // info is a copy, and the id set here replaces whatever the caller's record had.
        int const id = m_written.AddSound(sound);
        info.SetSoundId(id);
        m_written.PlaceSoundInFrame(info, frame);
        return id;
    }

    // The sound's bytes as a file that libsndfile opens.
    SF_INFO Open(MMX_SoundData& sound, std::vector<short>* samples = nullptr)
    {
        unsigned long length = 0;
        char const* bytes = sound.GetSoundDataPtr(length);
        QString const path = m_folder.filePath("check.aiff");
        QFile file(path);
        // EXPECT and not ASSERT, because the fatal macros return without a value and this function
        // has to return an SF_INFO.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes, static_cast<qint64>(length));
        // Closing flushes QFile's buffer; libsndfile opens the path on its own and could otherwise
        // find a shorter file. The path is the same on each call, and WriteOnly truncates what the
        // last one left.
        file.close();
        SF_INFO info{};
        SNDFILE* const sf = sf_open(path.toUtf8().constData(), SFM_READ, &info);
        EXPECT_TRUE(sf) << sf_strerror(nullptr);
        if (sf && samples) {
            // A frame has one sample per channel, so 2205 stereo frames need 4410 shorts, while
            // sf_readf_short takes its count in frames.
            samples->resize(static_cast<std::size_t>(info.frames * info.channels));
            sf_readf_short(sf, samples->data(), info.frames);
        }
        if (sf)
            sf_close(sf);
        // Describes the last opened sound only, so it has to be compared before the next Open.
        m_lastSoxType = RunTool("soxi", {"-t", path}).trimmed().toStdString();
        return info;
    }

    QTemporaryDir m_folder;
    flaMovie m_written;
    flaMovie m_read;
    std::vector<DopeSheetLevelId> m_levels;
    std::string m_lastSoxType;
    CDopeSheetObj* m_importScene = nullptr;
};

} // namespace

TEST_F(FlashImportSound, EachRunOfStreamBlocksIsOneFileWhereTheRunStarts)
{
    std::vector<int> frames;
    // Blocks lie in frames 0 to 39 and 50 to 99. The ten frames without one have to end the first
    // run, hence files of 40 and 50 blocks.
    for (int frame = 0; frame < 100; ++frame)
        if (frame < 40 || frame >= 50)
            frames.push_back(frame);
    Stream(frames);
    Import(100);
    ASSERT_EQ(m_levels.size(), 1u);
    AS_SoundLevel const& level = *Level(0);
    ASSERT_EQ(level.GetCells().size(), 2u);
    EXPECT_EQ(level.GetCells()[0].GetStartFrame(), 0u);
    EXPECT_EQ(level.GetCells()[1].GetStartFrame(), 50u);
    for (auto const& [cell, blocks] : {std::pair{0, 40}, std::pair{1, 50}}) {
        MMX_SoundData& sound = *level.GetCells()[static_cast<std::size_t>(cell)].GetSoundData();
        EXPECT_EQ(sound.GetExtension(), UT_String("aiff"));
        std::vector<short> samples;
        SF_INFO const info = Open(sound, &samples);
        EXPECT_EQ(info.samplerate, 22050);
        EXPECT_EQ(info.channels, 2);
        // Every block gives back exactly its frames: no padding read as sound.
        EXPECT_EQ(info.frames, sf_count_t{1837} * blocks);
        EXPECT_EQ(m_lastSoxType, "aifc");
        std::vector<std::int16_t> const tone = ImportSoundTest_Tone(1837, 2);
        // The index is the left sample of frame 1837, the first of the second block, where the
        // tone starts over at 0. A tone running on across the boundary would be near -6550 there.
        EXPECT_EQ(samples[2 * 1837], tone[0]) << "the second block starts over with its own header";
    }
}

TEST_F(FlashImportSound, EventSoundsShareTheirFileAndOverlappingOnesTakeAnotherLevel)
{
    // One second each at 22050 Hz: 12 frames.
    std::vector<std::uint8_t> const data = ImportSoundTest_Adpcm(ImportSoundTest_Tone(22050, 1), 1);
    std::vector<std::uint8_t> const other = ImportSoundTest_Adpcm(ImportSoundTest_Tone(22050, 2), 2);
    flaSound* first = ImportSoundTest_Sound(flaSound::kADPCM, 1, 22050, 16, 22050, data).release();
    flaSound* second = ImportSoundTest_Sound(flaSound::kADPCM, 2, 22050, 16, 22050, other).release();
    // At twelve frames each, the three starts cover 0 to 11, 5 to 16 and 20 to 31.
    Start(first, 0);
    Start(second, 5); // overlaps the first: a second level
    Start(first, 20); // after the first level's last frame: back to it
    // A sound the movie lacks makes no cell (nor a level).
    flaSoundInfo missing;
    // Frame 30 lies inside the cell from 20 to 31 but after the second level's cell has ended, so
    // a cell made for this id would show as a second cell there or as a third level.
    missing.SetSoundId(999);
    m_written.PlaceSoundInFrame(missing, 30);
    Import(40);
    ASSERT_EQ(m_levels.size(), 2u);
    AS_SoundLevel const& one = *Level(0);
    AS_SoundLevel const& two = *Level(1);
    ASSERT_EQ(one.GetCells().size(), 2u);
    ASSERT_EQ(two.GetCells().size(), 1u);
    EXPECT_EQ(one.GetCells()[0].GetStartFrame(), 0u);
    EXPECT_EQ(one.GetCells()[1].GetStartFrame(), 20u);
    EXPECT_EQ(two.GetCells()[0].GetStartFrame(), 5u);
    EXPECT_EQ(one.GetCells()[0].GetSoundData().Get(), one.GetCells()[1].GetSoundData().Get());
    EXPECT_NE(one.GetCells()[0].GetSoundData().Get(), two.GetCells()[0].GetSoundData().Get());
    EXPECT_EQ(one.GetCells()[0].GetSoundData()->GetName(), UT_String("Movie sound 1.aiff"));
    EXPECT_EQ(two.GetCells()[0].GetSoundData()->GetName(), UT_String("Movie sound 2.aiff"));
    EXPECT_EQ(one.LastFrame(), 31) << "nothing placed at frame 30";
}

TEST_F(FlashImportSound, FormatsBecomeTheFilesTheyShouldAndPcmKeepsItsSamples)
{
    // 16-bit PCM is little-endian in the movie; it must come back as the samples it was.
    std::vector<std::int16_t> const tone = ImportSoundTest_Tone(2205, 2);
    std::vector<std::uint8_t> little;
    for (std::int16_t sample : tone) {
        little.push_back(static_cast<std::uint8_t>(sample & 0xFF));
        little.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xFF));
    }
    Start(ImportSoundTest_Sound(flaSound::kUncompressed, 2, 11025, 16, 2205, little).release(), 0);
    std::vector<std::uint8_t> unsignedBytes;
    for (int i = 0; i < 1100; ++i)
        unsignedBytes.push_back(static_cast<std::uint8_t>(128 + 100 * std::sin(0.05 * i)));
    // The first sound lasts 2205 / 11025 = 0.2 s, less than three movie frames, so the level is
    // free again by frame 10 and takes both cells. The rate of 5500 also has to come back as
    // given, not rounded to a more usual one.
    Start(ImportSoundTest_Sound(flaSound::kUncompressed, 1, 5500, 8, 1100, unsignedBytes).release(), 10);
    Import(20);
    ASSERT_EQ(m_levels.size(), 1u);
    AS_SoundLevel const& level = *Level(0);
    ASSERT_EQ(level.GetCells().size(), 2u);

    std::vector<short> samples;
    SF_INFO const pcm = Open(*level.GetCells()[0].GetSoundData(), &samples);
    EXPECT_EQ(pcm.samplerate, 11025);
    EXPECT_EQ(pcm.frames, 2205);
    EXPECT_EQ(std::vector<std::int16_t>(samples.begin(), samples.end()), tone);

    MMX_SoundData& eight = *level.GetCells()[1].GetSoundData();
    SF_INFO const raw = Open(eight, &samples);
    EXPECT_EQ(raw.samplerate, 5500);
    EXPECT_EQ(raw.frames, 1100);
    unsigned long length = 0;
    char const* bytes = eight.GetSoundDataPtr(length);
    ASSERT_GT(length, 54u);
    // In an AIFF-C file the form header and the version chunk take 12 bytes each, the COMM chunk's
    // id and size 8, and its channels, frame count, sample size and rate 2 + 4 + 2 + 10, which
    // puts the compression type at 50. This type marks unsigned 8-bit samples.
    EXPECT_EQ(std::string(bytes + 50, 4), "raw ");
    // After the type come 2 bytes of compression name and 16 bytes of sound chunk header, so the
    // samples start at 72. Comparing stored bytes, not what libsndfile returned, shows that they
    // still swing around 128.
    EXPECT_EQ(std::memcmp(bytes + 72, unsignedBytes.data(), unsignedBytes.size()), 0);
}

TEST_F(FlashImportSound, Mp3ComesBackAsItsFrames)
{
    UT_SharedPtr<MMX_SoundData> const mp3 = SoundTestFiles::Get().Load("noise.mp3");
    ASSERT_TRUE(mp3);
    std::unique_ptr<flaSound> kept = ConvertSound(mp3);
    ASSERT_TRUE(kept && kept->GetCompressFormat() == flaSound::kMP3);
    // Copied here because kept gives the sound away on the next line.
    std::vector<std::uint8_t> const frames(kept->GetSamplePtr(), kept->GetSamplePtr() + kept->GetSize());
    Start(kept.release(), 0);
    Import(5);
    ASSERT_EQ(m_levels.size(), 1u);
    MMX_SoundData& sound = *Level(0)->GetCells().at(0).GetSoundData();
    EXPECT_EQ(sound.GetName(), UT_String("Movie sound 1.mp3"));
    unsigned long length = 0;
    char const* bytes = sound.GetSoundDataPtr(length);
    // The file must be the frames alone, with no wrapper before or after them, so the lengths have
    // to match too.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + length), frames);
}

TEST_F(FlashImportSound, LoopsAndPointsOfTheRecordGoToTheCell)
{
    std::vector<std::uint8_t> const data = ImportSoundTest_Adpcm(ImportSoundTest_Tone(44100, 1), 1);
    flaSoundInfo info;
    info.SetLoopCount(3);
    info.SetInPoint(0);
    // In, out and envelope positions count 44100 to the second whatever the sound's own rate:
    // 88200 is 2.0 s and the second envelope point lies at 1.0 s. Dividing by this sound's 22050
    // Hz would double both.
    info.SetOutPoint(88200);
    flaSoundInfo::EnvelopePoint const points[] = {{0, 32767, 0}, {44100, 16383, 32767}};
    info.SetEnvelope(std::begin(points), std::end(points));
    Start(ImportSoundTest_Sound(flaSound::kADPCM, 1, 22050, 16, 44100, data).release(), 4, info);
    Import(100);
    ASSERT_EQ(m_levels.size(), 1u);
    MMX_SoundBufferDesc desc;
    ASSERT_TRUE(Level(0)->GetSoundDesc(4, &desc));
    EXPECT_EQ(desc.m_startFrame, 4u);
    // One pass is 44100 / 22050 = 2 s, or 24 movie frames, and three passes are 72, so a cell
    // starting at 4 ends no later than 76.
    EXPECT_LE(desc.m_stopFrame, 4u + 72u);
    EXPECT_EQ(desc.m_loopCount, 3u);
    EXPECT_FLOAT_EQ(desc.m_startTime, 0.0f);
    EXPECT_FLOAT_EQ(desc.m_stopTime, 2.0f);
    ASSERT_EQ(desc.m_envelope.m_points.size(), 2u);
    EXPECT_FLOAT_EQ(desc.m_envelope.m_points[1].m_time, 1.0f);
    EXPECT_FLOAT_EQ(desc.m_envelope.m_points[0].m_left, 1.0f);
    // Full level is 32767, which gives 1; 16383 / 32767 is about 0.499985, hence the tolerance.
    EXPECT_NEAR(desc.m_envelope.m_points[1].m_left, 0.5f, 1e-4);
}

TEST_F(FlashImportSound, ASoundOfACodecTheModelDoesNotReadMakesNoCell)
{
    // Sounds of codecs past MP3 are read as bytes and marked unsupported, as a sound made without a file is.
    std::vector<std::uint8_t> const data = ImportSoundTest_Adpcm(ImportSoundTest_Tone(22050, 1), 1);
    // The format is never set, and the ASSERT confirms that this leaves the sound unsupported. The
    // bytes are a complete ADPCM block, so missing data cannot be the reason that no cell appears.
    auto* unread = new flaSound();
    unread->SetSamples(data);
    ASSERT_FALSE(unread->IsSupported());
    Start(unread, 0);
    m_written.CreateFrameUpTo(3);
    FL_ImportLevelSound importer(*m_project->GetDopeSheetAt(0), UT_String("Movie"), m_written);
    for (int frame = 0; frame < 3; ++frame)
        importer.ImportFrame(*m_written.GetFrame(frame), nullptr, static_cast<unsigned>(frame));
    importer.GetCreatedLevels(m_levels);
    EXPECT_TRUE(m_levels.empty());
}

TEST(FlashImportSoundData, DamagedSoundsDecodeWithinWhatTheirDataHolds)
{
    struct Case
    {
        char const* what;
        unsigned sampleCount;
        std::vector<std::uint8_t> data;
        std::size_t expectedFrames;
    };
    std::vector<std::uint8_t> const oneBlock = ImportSoundTest_Adpcm(ImportSoundTest_Tone(100, 2), 2);
    // The expected count is the smaller of what is announced and what the bytes hold: 100 of
    // 4294967295, or 10 of 100. Sizing the output by the announcement in the first case would ask
    // for about 16 GiB of stereo 16-bit samples. A stereo header alone is 2 + 2 * (16 + 6) = 46
    // bits, so one byte yields nothing.
    std::vector<Case> const cases = {
        {"a 4 GiB sample count over 100 frames", 0xFFFFFFFFu, oneBlock, 100},
        {"one byte", 1000, {0xC0}, 0},
        {"no data", 1000, {}, 0},
        {"fewer frames announced than held", 10, oneBlock, 10},
    };
    for (Case const& test : cases) {
        SCOPED_TRACE(test.what);
        std::unique_ptr<flaSound> sound =
            ImportSoundTest_Sound(flaSound::kADPCM, 2, 22050, 16, test.sampleCount, test.data);
        SoundBufferList blocks;
        blocks.AddBlock(*sound);
        std::vector<short> out;
        DecodeADPCM(*sound, blocks, out);
        EXPECT_EQ(out.size(), test.expectedFrames * 2);
    }
    // Stream blocks of one byte hold no frame: their remainder is shorter than a header.
    EXPECT_EQ(FL_AdpcmFramesIn(oneBlock.data(), 1, 2), 0u);
    // The same pointer as in the call before, now with the full length: the result has to follow
    // the length given.
    EXPECT_EQ(FL_AdpcmFramesIn(oneBlock.data(), oneBlock.size(), 2), 100u);
}

namespace {

// Frames 0 to 59 of a scene exported by the engine with an event level and a streamed level, then imported into a
// second scene.
class FlashSoundRoundTrip : public FlashImportSound
{
protected:
    UT_SharedPtr<MMX_SoundData> Tone(char const* name, std::vector<std::int16_t> const& samples)
    {
        // wav holds the memory that bytes points to and must live until CreateWithPtr returns. The
        // result is the sound made by the project's own file manager, and that one is imported
        // into the levels.
        UT_SharedPtr<MMX_SoundData> const wav = SoundMixWav16(name, samples, 22050, 1);
        unsigned long length = 0;
        char const* bytes = wav->GetSoundDataPtr(length);
        return m_project->GetSoundFileManager()->CreateWithPtr(UT_String(name),
                                                               reinterpret_cast<unsigned char const*>(bytes), length);
    }

    void ExportAndImport()
    {
        FL_FlashExport engine(false, 12, 550, 400, false, false, 80, false, m_project->GetMainPaletteList(), nullptr,
                              nullptr);
        QString const path = m_folder.filePath("export.swf");
        ASSERT_TRUE(FlashExportTestSupport::ExportProject(engine, *m_project, PL_FileSpec(path.toUtf8().constData())));
        ASSERT_TRUE(m_read.ReadMovieFromFile(PL_FileSpec(path.toUtf8().constData()), nullptr));
        // A new scene receives the sounds, so the levels that were exported cannot be mistaken for
        // imported ones. Level looks in it once m_importScene is set below.
        CDopeSheetObj* target = AddScene("Imported");
        FL_ImportLevelSound importer(*target, UT_String("Export"), m_read);
        for (int frame = 0; frame < m_read.GetFrameCount(); ++frame)
            importer.ImportFrame(*m_read.GetFrame(frame), frame ? m_read.GetFrame(frame - 1) : nullptr,
                                 static_cast<unsigned>(frame));
        importer.GetCreatedLevels(m_levels);
        m_importScene = target;
    }
};

} // namespace

TEST_F(FlashSoundRoundTrip, CellsComeBackWhereTheyStartedWithTheirLoopsAndPoints)
{
    CDopeSheetObj* scene = m_project->GetDopeSheetAt(0);
    scene->AddLevel(FlashExportTestSupport::MakeBitmapLevel("Sky", scene->GetNextLevelId(),
                                                            std::vector<char const*>(60, "a"), false));
    std::vector<std::int16_t> const voice = ImportSoundTest_Tone(22050, 1);
    auto* events = AS_SoundLevel::BuildLevel(UT_String("Voice"), scene->GetNextLevelId());
    scene->AddLevel(events);
    UT_SharedPtr<MMX_SoundData> const sound = Tone("voice.wav", voice);
    ASSERT_GT(events->Import(sound, 0), 0);
    // Half a second played three times is 1.5 s, or 18 frames, which is why the cell runs from 20
    // to 38. The first voice cell takes 12 frames and is over before this one starts.
    MMX_SoundBufferDesc looped = SoundMixDesc(0.25f, 0.75f, 20, 38, 3);
    ASSERT_GT(events->Import(sound, looped), 0);
    MMX_SoundBufferDesc quiet = SoundMixDesc(0.0f, 1.0f, 40, 52, 1, 0.5f);
    ASSERT_GT(events->Import(sound, quiet), 0);
    auto* music = AS_SoundLevel::BuildLevel(UT_String("Music"), scene->GetNextLevelId());
    scene->AddLevel(music);
    music->SetStreamed(true);
    // 44100 samples are 2 s, or frames 0 to 23, so the music overlaps the first voice cell and
    // both come back with start 0.
    ASSERT_GT(music->Import(Tone("music.wav", ImportSoundTest_Tone(44100, 1)), 0), 0);

    ExportAndImport();
    ASSERT_EQ(m_read.GetSoundCount(), 1u) << "one sound for the three cells; the streamed level is in the stream";
    ASSERT_TRUE(m_read.GetStreamSound());

    struct Cell
    {
        std::uint32_t start;
        std::uint32_t loops;
        float startTime;
        float stopTime;
        std::size_t envelopePoints;
        // Sorting makes the checks independent of which level a cell came back on. The stream and
        // the first voice cell both start at 0, so only their start is compared below.
        bool operator<(Cell const& other) const { return std::tie(start, loops) < std::tie(other.start, other.loops); }
    };
    std::vector<Cell> cells;
    std::vector<MMX_SoundData*> eventSounds;
    for (std::size_t i = 0; i < m_levels.size(); ++i)
        for (AS_DopeSheetSoundCell const& cell : Level(i)->GetCells()) {
            MMX_SoundBufferDesc desc;
            ASSERT_TRUE(Level(i)->GetSoundDesc(cell.GetStartFrame(), &desc));
            // Imported files are numbered in their names and the stream is file 1 here, so a name
            // without that text belongs to the event sound.
            if (cell.GetSoundData()->GetName().find(u"sound 1") == UT_String::npos)
                eventSounds.push_back(cell.GetSoundData().Get());
            cells.push_back({desc.m_startFrame, desc.m_loopCount, desc.m_startTime, desc.m_stopTime,
                             desc.m_envelope.m_points.size()});
        }
    std::sort(cells.begin(), cells.end());
    ASSERT_EQ(cells.size(), 4u);
    // The stream (file 1, two seconds) and the three starts of the one event sound.
    EXPECT_EQ(cells[0].start, 0u);
    EXPECT_EQ(cells[1].start, 0u);
    EXPECT_EQ(cells[2].start, 20u);
    EXPECT_EQ(cells[2].loops, 3u);
    EXPECT_NEAR(cells[2].startTime, 0.25f, 1e-4);
    EXPECT_NEAR(cells[2].stopTime, 0.75f, 1e-4);
    EXPECT_EQ(cells[3].start, 40u);
    EXPECT_EQ(cells[3].envelopePoints, 1u);
    ASSERT_EQ(eventSounds.size(), 3u);
    EXPECT_TRUE(eventSounds[0] == eventSounds[1] && eventSounds[1] == eventSounds[2]);

    // The event sound's samples survive 5-bit ADPCM.
    UT_SharedPtr<MMX_SoundData> const back(eventSounds[0]);
    auto decoder = MMX_SoundDataIterator::CreateSoundIterator(back);
    ASSERT_TRUE(decoder);
    std::vector<std::int16_t> const samples = DecodeAll16(*decoder, 22050, 1);
    ASSERT_EQ(samples.size(), voice.size());
    // ADPCM is lossy, so the samples cannot be compared for equality as the PCM ones are; a
    // minimum signal-to-noise ratio against the exported voice takes its place. The length is
    // asserted first, so that sample n is held against sample n of the same tone.
    EXPECT_GT(SwfAdpcmReference::Snr(voice, samples), 25.0);
}
