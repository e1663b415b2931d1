/*
 * Checks the decoders behind the common factory against outside references: a table of test files,
 * the ffmpeg program, libsndfile, and the decoder's own output read from the start. A decoder is
 * used by calling Begin with the output rate, bits and channels and then FillNextBuffer until it
 * returns false. The frame count passed to it is the room on the way in and the frames delivered
 * on the way out. Seek and GetSampleCount work in frames of the output rate, not of the file.
 * Tests that need the prepared files stop at once if these are not ready.
 */
#include "SoundTestFiles.h"

#include "document/media/MMX_QTSoundDataIterator.h"
#include "document/media/MMX_ScratchSoundDataIterator.h"
#include "document/media/MMX_SoundData.h"
#include "document/media/MMX_SoundDataIterator.h"
#include "graphics/imagecodec/QT_Exception.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

class SoundDecoder : public ::testing::TestWithParam<SoundTestFile>
{
protected:
    // A fatal failure here keeps the test body from running, so the tests need not check again.
    void SetUp() override { ASSERT_TRUE(SoundTestFiles::Get().IsReady()); }

    std::unique_ptr<MMX_SoundDataIterator> Open(UT_SharedPtr<MMX_SoundData> const& sound)
    {
        auto decoder = MMX_SoundDataIterator::CreateSoundIterator(sound);
        // Only recorded, since a function with a result cannot hold a fatal assertion; each caller
        // therefore asserts on the pointer again before using it.
        EXPECT_TRUE(decoder);
        return decoder;
    }
};

// The number of native frames the ffmpeg program decodes from the file.
std::uint32_t FramesByFfmpeg(SoundTestFile const& file)
{
    // ffmpeg writes bare 16-bit samples without a header whatever the file's own depth, so a frame
    // is 2 * channels bytes, and 4000 bytes of stereo are 1000 frames.
    QByteArray const raw = RunTool("ffmpeg", {"-v", "error", "-i", SoundTestFiles::Get().Path(file.name), "-f", "s16le",
                                              "-acodec", "pcm_s16le", "-"});
    return static_cast<std::uint32_t>(raw.size() / (2 * file.channels));
}

TEST_P(SoundDecoder, ReportsNativeFormatAndExactLength)
{
    SoundTestFile const& file = GetParam();
    auto const decoder = Open(SoundTestFiles::Get().Load(file.name));
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->m_nativeSampleRate, file.rate);
    EXPECT_EQ(decoder->m_nativeChannels, file.channels);
    EXPECT_EQ(decoder->m_nativeBitsPerSample, file.bits);
    // Where the table marks a length as inexact, the count that ffmpeg decodes is taken instead.
    std::uint32_t const expected = file.exactLength ? file.frames : FramesByFfmpeg(file);
    EXPECT_EQ(decoder->m_nativeFrameCount, expected);
    // Before Begin sets an output rate, the count is in native frames.
    EXPECT_EQ(decoder->GetSampleCount(), expected);
    EXPECT_EQ(decoder->m_name, UT_String(file.name));
}

TEST_P(SoundDecoder, EveryFormatDeliversExactlyItsCountAndMonoGoesToBothChannelsAlike)
{
    SoundTestFile const& file = GetParam();
    auto const decoder = Open(SoundTestFiles::Get().Load(file.name));
    ASSERT_TRUE(decoder);
    struct Format
    {
        unsigned long rate;
        int bits;
        int channels;
    };
    // One decoder goes through the formats in turn, so Begin must restart it completely after it
    // has run to its end. The list covers the native rate, lower and higher rates, and more
    // channels than a file may have.
    for (Format const format : {Format{file.rate, 16, 2}, Format{22050, 8, 1}, Format{8000, 16, 1},
                                Format{96000, 24, 2}, Format{1500, 32, 3}, Format{11025, 16, 6}}) {
        decoder->Begin(format.rate, format.bits, format.channels);
        unsigned long const expected =
            static_cast<unsigned long>(std::uint64_t(decoder->m_nativeFrameCount) * format.rate / file.rate);
        EXPECT_EQ(decoder->GetSampleCount(), expected) << format.rate;
        // Room for the 3000 frames asked for at the largest format, six channels of four bytes.
        std::vector<unsigned char> buffer(3000 * 6 * 4);
        unsigned long total = 0;
        bool channelsAlike = true;
        while (true) {
            // Set again on each round, because the call replaces it with the number delivered.
            unsigned long frames = 3000;
            if (!decoder->FillNextBuffer(buffer.data(), frames))
                break;
            ASSERT_LE(frames, 3000u);
            total += frames;
            int const sampleBytes = format.bits / 8;
            if (file.channels == 1 && format.channels > 1) {
                for (unsigned long i = 0; i < frames; ++i) {
                    unsigned char const* frame = buffer.data() + i * sampleBytes * format.channels;
                    // Compares the first two channels only; what further channels hold is not
                    // checked.
                    channelsAlike = channelsAlike && std::memcmp(frame, frame + sampleBytes, sampleBytes) == 0;
                }
            }
        }
        EXPECT_EQ(total, expected) << file.name << " at " << format.rate;
        EXPECT_TRUE(channelsAlike);
        unsigned long frames = 10;
        // Once at its end, the decoder must go on reporting it and set the count to 0.
        EXPECT_FALSE(decoder->FillNextBuffer(buffer.data(), frames));
        EXPECT_EQ(frames, 0u);
    }
}

TEST_P(SoundDecoder, SeekGivesTheSamplesOfAStreamReadFromTheStart)
{
    SoundTestFile const& file = GetParam();
    auto const decoder = Open(SoundTestFiles::Get().Load(file.name));
    ASSERT_TRUE(decoder);
    for (unsigned long rate : {static_cast<unsigned long>(file.rate), 22050ul, 1500ul}) {
        std::vector<std::int16_t> const all = DecodeAll16(*decoder, rate, 2, 1000);
        unsigned long const count = decoder->GetSampleCount();
        ASSERT_EQ(all.size(), count * 2);
        // The seek to 1 comes after 700 frames read from 0, so it goes backwards. From count - 5
        // only five of the 700 frames are left, and at count none, where the fill must return
        // false.
        for (unsigned long target : {0ul, 1ul, 999ul, count / 3, count / 2 + 17, count - 5, count}) {
            decoder->Seek(target);
            EXPECT_EQ(decoder->m_position, target);
            std::vector<std::int16_t> piece(2 * 700);
            unsigned long frames = 700;
            bool const filled = decoder->FillNextBuffer(piece.data(), frames);
            unsigned long const expected = std::min(700ul, count - target);
            ASSERT_EQ(filled, expected > 0);
            ASSERT_EQ(frames, expected) << file.name << " at " << rate << " from " << target;
            for (unsigned long i = 0; i < 2 * frames; ++i) {
                // The samples must match exactly at resampled rates too, so the resampler may not
                // depend on where reading began.
                ASSERT_EQ(piece[i], all[2 * target + i])
                    << file.name << " at " << rate << " from " << target << ", sample " << i;
            }
        }
    }
}

TEST_P(SoundDecoder, AskingForNoFramesWritesNothing)
{
    auto const decoder = Open(SoundTestFiles::Get().Load(GetParam().name));
    ASSERT_TRUE(decoder);
    decoder->Begin(22050, 16, 2);
    unsigned long frames = 0;
    // Asking for nothing must not look like the end of the sound: the result is true, and the null
    // buffer is not touched.
    EXPECT_TRUE(decoder->FillNextBuffer(nullptr, frames));
    EXPECT_EQ(frames, 0u);
    EXPECT_EQ(decoder->m_position, 0u);
}

INSTANTIATE_TEST_SUITE_P(Files, SoundDecoder, ::testing::ValuesIn(SoundTestFiles::All()),
                         [](::testing::TestParamInfo<SoundTestFile> const& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // noise.wav becomes noise_wav. The cast is needed because isalnum is
                             // undefined for negative characters.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

TEST(SoundDecoding, PcmSamplesAreThoseLibsndfileReads)
{
    ASSERT_TRUE(SoundTestFiles::Get().IsReady());
    for (char const* name : {"noise.wav", "mono8.aiff", "tone.aifc", "noise24.wav"}) {
        SF_INFO info{};
        SNDFILE* const file = sf_open(SoundTestFiles::Get().Path(name).toUtf8().constData(), SFM_READ, &info);
        ASSERT_TRUE(file) << name;
        std::vector<int> reference(static_cast<std::size_t>(info.frames * info.channels));
        // libsndfile scales whatever depth the file has to the full 32-bit range, a 16-bit 1
        // becoming 65536, so the decoder is asked for 32 bits below.
        sf_readf_int(file, reference.data(), info.frames);
        sf_close(file);

        auto const decoder = MMX_SoundDataIterator::CreateSoundIterator(SoundTestFiles::Get().Load(name));
        ASSERT_TRUE(decoder);
        decoder->Begin(decoder->m_nativeSampleRate, 32, decoder->m_nativeChannels);
        // The request goes 32 frames past the end, and the 64 extra values give room for them in
        // stereo. Getting back exactly info.frames then shows that the decoder stops by itself.
        std::vector<std::int32_t> decoded(reference.size() + 64);
        unsigned long frames = static_cast<unsigned long>(info.frames) + 32;
        ASSERT_TRUE(decoder->FillNextBuffer(decoded.data(), frames));
        ASSERT_EQ(frames, static_cast<unsigned long>(info.frames)) << name;
        for (std::size_t i = 0; i < reference.size(); ++i)
            ASSERT_EQ(decoded[i], reference[i]) << name << " sample " << i;
    }
}

TEST(SoundDecoding, OutputOf44100HzAt22050HzIsHalfAsLong)
{
    ASSERT_TRUE(SoundTestFiles::Get().IsReady());
    auto const decoder = MMX_SoundDataIterator::CreateSoundIterator(SoundTestFiles::Get().Load("noise.wav"));
    ASSERT_TRUE(decoder);
    decoder->Begin(22050, 16, 2);
    EXPECT_EQ(decoder->GetSampleCount(), 88200u / 2);
}

TEST(SoundDecoding, EightBitOutputIsUnsignedAroundOneHundredTwentyEight)
{
    ASSERT_TRUE(SoundTestFiles::Get().IsReady());
    auto const decoder = MMX_SoundDataIterator::CreateSoundIterator(SoundTestFiles::Get().Load("mono8.aiff"));
    ASSERT_TRUE(decoder);
    std::vector<std::int16_t> const wide = DecodeAll16(*decoder, 22050, 1);
    decoder->Begin(22050, 8, 1);
    std::vector<unsigned char> narrow(wide.size());
    unsigned long frames = static_cast<unsigned long>(narrow.size());
    ASSERT_TRUE(decoder->FillNextBuffer(narrow.data(), frames));
    // Signed 16-bit is moved to unsigned 8-bit: -32768 gives 0, silence gives 128 and 32767 gives
    // 255.
    for (std::size_t i = 0; i < wide.size(); ++i)
        ASSERT_EQ(narrow[i], static_cast<unsigned char>((wide[i] >> 8) + 128)) << i;
}

TEST(SoundDecoding, FactoryRefusesNamesWithoutSupportedExtension)
{
    // The name decides before the bytes are looked at, and the refusal is an empty pointer, not an
    // exception. A name that is nothing but an extension is refused as well.
    for (char const* name : {"voice.ogg", "voice.mkv", "voice", ".wav", "voice."}) {
        UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
        ASSERT_TRUE(sound->ImportFile_priv("RIFF", 4, UT_String(name)));
        EXPECT_FALSE(MMX_SoundDataIterator::CreateSoundIterator(sound)) << name;
    }
    EXPECT_FALSE(MMX_SoundDataIterator::CreateSoundIterator(UT_SharedPtr<MMX_SoundData>()));
}

TEST(SoundDecoding, UpperCaseExtensionIsAccepted)
{
    ASSERT_TRUE(SoundTestFiles::Get().IsReady());
    UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
    // The same file goes in under another name, so only the case of the extension differs from a
    // sound that decodes.
    ASSERT_TRUE(sound->ImportFile_priv(SoundTestFiles::Get().Spec("noise.wav"), UT_String("NOISE.WAV")));
    EXPECT_TRUE(MMX_SoundDataIterator::CreateSoundIterator(sound));
}

TEST(SoundDecoding, SoundWithoutBytesIsFileNotFound)
{
    QTemporaryDir folder;
    UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
    // Opening succeeds without the file. The factory is the first to need the bytes, and for a
    // supported name it throws where an unsupported one gives an empty pointer.
    ASSERT_TRUE(sound->OpenFile_priv(UT_String("missing.wav"), PL_FileSpec(folder.path().toUtf8().constData())));
    try {
        MMX_SoundDataIterator::CreateSoundIterator(sound);
        FAIL() << "no exception";
    } catch (QT_Exception const& exception) {
        EXPECT_EQ(exception.m_error, QT_Exception::s_fileNotFound);
    }
    EXPECT_TRUE(sound->IsUnreadable());
}

// Every prefix and many damaged copies of each sound: the decoder either refuses the bytes with QT_Exception or
// delivers exactly its count of frames, and never reads outside what it was given (the sanitizers watch).
TEST(SoundDecoding, TruncatedAndDamagedSoundsFailCleanly)
{
    ASSERT_TRUE(SoundTestFiles::Get().IsReady());
    // A fixed seed repeats the same damage on each run with the same C library, so a failure can
    // be reproduced.
    std::srand(11);
    for (SoundTestFile const& file : SoundTestFiles::All()) {
        QFile input(SoundTestFiles::Get().Path(file.name));
        ASSERT_TRUE(input.open(QIODevice::ReadOnly));
        QByteArray const whole = input.readAll();
        std::vector<QByteArray> variants;
        // The short lengths cut inside headers, the longer ones inside the sound data, and the
        // last one loses a single byte.
        for (qsizetype length : {qsizetype(0), qsizetype(3), qsizetype(12), qsizetype(44), qsizetype(72),
                                 qsizetype(200), qsizetype(1000), whole.size() / 3, whole.size() - 1})
            variants.push_back(whole.left(length));
        for (int i = 0; i < 12; ++i) {
            QByteArray damaged = whole;
            // Later copies get more damage, from 1 up to 34 bytes. The damage stays within the
            // first 4096 to 32768 bytes, or the file's size if that is less, so that headers are
            // hit often.
            for (int j = 0; j < 1 + i * 3; ++j)
                damaged[std::rand() % std::min<qsizetype>(damaged.size(), 4096 << (i % 4))] = char(std::rand());
            variants.push_back(damaged);
        }
        for (QByteArray const& bytes : variants) {
            UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
            ASSERT_TRUE(sound->ImportFile_priv(bytes.constData(), static_cast<unsigned long>(bytes.size()),
                                               UT_String(file.name)));
            try {
                auto const decoder = MMX_SoundDataIterator::CreateSoundIterator(sound);
                ASSERT_TRUE(decoder);
                std::vector<std::int16_t> const all = DecodeAll16(*decoder, 8000, 2, 777);
                EXPECT_EQ(all.size(), 2 * decoder->GetSampleCount());
                // A damaged sound that decoded once must also survive a seek back into its middle,
                // which takes another path than reading from the start.
                decoder->Seek(decoder->GetSampleCount() / 2);
                std::vector<std::int16_t> piece(2 * 100);
                unsigned long frames = 100;
                decoder->FillNextBuffer(piece.data(), frames);
            } catch (QT_Exception const&) {
            }
        }
    }
}

TEST(SoundDecoding, ScratchFileHoldsWholeFramesOnly)
{
    QTemporaryDir folder;
    QString const path = folder.filePath("scratch.raw");
    {
        QFile scratch(path);
        ASSERT_TRUE(scratch.open(QIODevice::WriteOnly));
        // Ten bytes are two frames of four bytes and two bytes left over, which must not count as
        // a frame.
        scratch.write("0123456789", 10);
    }
    UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
    ASSERT_TRUE(sound->ImportFile_priv("x", 1, UT_String("voice.wav")));
    sound->SetScratchFile(PL_FileSpec(path.toUtf8().constData()));
    auto const decoder = MMX_SoundDataIterator::CreateSoundIterator(sound);
    ASSERT_TRUE(dynamic_cast<MMX_ScratchSoundDataIterator*>(decoder.get()));
    EXPECT_EQ(decoder->GetSampleCount(), 2u);
    // The scratch file's format is fixed: whatever is asked for, the rate stays 22050 and a frame
    // stays four bytes, as the eight bytes for two frames below show.
    decoder->Begin(44100, 8, 1);
    EXPECT_EQ(decoder->m_sampleRate, 22050u);
    // Five frames of four bytes, the largest request made here.
    char buffer[20];
    unsigned long frames = 0;
    EXPECT_TRUE(decoder->FillNextBuffer(buffer, frames));
    frames = 5;
    EXPECT_TRUE(decoder->FillNextBuffer(buffer, frames));
    EXPECT_EQ(frames, 2u);
    EXPECT_EQ(std::string(buffer, 8), "01234567");
    frames = 5;
    EXPECT_FALSE(decoder->FillNextBuffer(buffer, frames));
    EXPECT_EQ(frames, 0u);
    // Seeking works after the end has been reached. Frame 1 starts at byte 4, so the next bytes
    // are 4567.
    decoder->Seek(1);
    frames = 5;
    EXPECT_TRUE(decoder->FillNextBuffer(buffer, frames));
    EXPECT_EQ(std::string(buffer, 4), "4567");
}

TEST(SoundDecoding, MissingScratchFileFallsBackToTheSoundsBytes)
{
    ASSERT_TRUE(SoundTestFiles::Get().IsReady());
    UT_SharedPtr<MMX_SoundData> const sound = SoundTestFiles::Get().Load("noise.wav");
    // A scratch spec takes precedence only if its file is there; otherwise the sound's own bytes
    // are decoded, and a lost scratch file does not silence the sound.
    sound->SetScratchFile(PL_FileSpec("/nonexistent/scratch.raw"));
    auto const decoder = MMX_SoundDataIterator::CreateSoundIterator(sound);
    EXPECT_TRUE(dynamic_cast<MMX_QTSoundDataIterator*>(decoder.get()));
}

} // namespace
