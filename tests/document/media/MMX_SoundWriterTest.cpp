/*
 * Checks MMX_SoundWriter by reading back the bytes it produces, both as an in-memory image and as
 * a file on disk. The byte helpers decode header fields independently of the host's byte order,
 * and Sweep supplies a repeatable stereo signal. The first tests pin exact header offsets, sizes
 * and buffer growth. The parameterised ones run once for AIFF-C and once for WAV, comparing the
 * two output routes, outside readers and failed writes.
 */
#include "SoundTestFiles.h"

#include "document/media/MMX_SoundDataIterator.h"
#include "document/media/MMX_SoundWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstring>

namespace {

// Each byte is widened before shifting, because a byte of 0x80 or more shifted left by 24 as a
// plain int would reach the sign bit.
std::uint32_t Big32(unsigned char const* at)
{
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
}
std::uint32_t Little32(unsigned char const* at)
{
    return std::uint32_t(at[3]) << 24 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[1]) << 8 | at[0];
}
std::uint16_t Little16(unsigned char const* at)
{
    return static_cast<std::uint16_t>(at[1] << 8 | at[0]);
}
// Chunk names have no terminating zero, so the length of four is given explicitly.
std::string Tag(unsigned char const* at)
{
    return std::string(reinterpret_cast<char const*>(at), 4);
}

// A sweep in 16-bit stereo, left and right apart.
std::vector<std::int16_t> Sweep(unsigned long frames)
{
    std::vector<std::int16_t> samples(frames * 2);
    for (unsigned long i = 0; i < frames; ++i) {
        samples[2 * i] = static_cast<std::int16_t>(20000 * std::sin(0.0001 * double(i) * double(i)));
        // A ramp from -32768 in steps of 7, wrapping at 65536. The subtraction wraps in unsigned
        // arithmetic for small values, and the cast keeps the low 16 bits: frame 0 gives 0x8000,
        // or -32768.
        samples[2 * i + 1] = static_cast<std::int16_t>(i * 7 % 65536 - 32768);
    }
    return samples;
}

// The header takes 72 bytes: 12 for FORM, 12 for FVER, 32 for COMM and 16 for the start of SSND.
// With 1000 frames of 4 bytes the image is 4072 bytes, and the FORM size leaves out its own first
// 8, giving 4064.
TEST(SoundWriter, AiffcImageHeader)
{
    MMX_SoundWriter writer(true, 22050, 16, 2);
    std::vector<std::int16_t> const samples = Sweep(1000);
    writer.AddSamples(reinterpret_cast<unsigned char const*>(samples.data()), 1000);
    unsigned long size = 0;
    unsigned char const* const image = writer.GetData(size);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(size, 4072u);
    EXPECT_EQ(Tag(image), "FORM");
    EXPECT_EQ(Big32(image + 4), 4064u);
    EXPECT_EQ(Tag(image + 8), "AIFC");
    EXPECT_EQ(Tag(image + 12), "FVER");
    EXPECT_EQ(Big32(image + 20), 0xA2805140u);
    EXPECT_EQ(Tag(image + 24), "COMM");
    EXPECT_EQ(Big32(image + 28), 24u);
    EXPECT_EQ(image[32] << 8 | image[33], 2);
    EXPECT_EQ(Big32(image + 34), 1000u);
    EXPECT_EQ(image[38] << 8 | image[39], 16);
    // The rate as an 80-bit extended float: 0x400D less the bias 0x3FFF is exponent 14, and 22050
    // shifted left once, to set the top bit, is 0xAC44.
    unsigned char const rate[10] = {0x40, 0x0D, 0xAC, 0x44, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(image + 40, rate, 10), 0);
    EXPECT_EQ(Tag(image + 50), "twos");
    EXPECT_EQ(image[54], 1);
    EXPECT_EQ(image[55], 0x20);
    EXPECT_EQ(Tag(image + 56), "SSND");
    // The SSND size counts the offset and block size fields, 8 bytes, as well as the 4000 bytes of
    // samples.
    EXPECT_EQ(Big32(image + 60), 4008u);
    EXPECT_EQ(Big32(image + 64), 0u);
    EXPECT_EQ(Big32(image + 68), 0u);
    // Big-endian samples.
    EXPECT_EQ(static_cast<std::int16_t>(image[72] << 8 | image[73]), samples[0]);
    // The right channel starts at 0x8000, so swapped bytes would read as 0x0080 and fail here.
    EXPECT_EQ(static_cast<std::int16_t>(image[74] << 8 | image[75]), samples[1]);
}

// The WAV header is 44 bytes and its numbers are little-endian. A frame is 2 channels of 2 bytes,
// so the block size is 4 and the byte rate 22050 * 4 = 88200.
TEST(SoundWriter, WavImageHeader)
{
    MMX_SoundWriter writer(false, 22050, 16, 2);
    std::vector<std::int16_t> const samples = Sweep(1000);
    writer.AddSamples(reinterpret_cast<unsigned char const*>(samples.data()), 1000);
    unsigned long size = 0;
    unsigned char const* const image = writer.GetData(size);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(size, 4044u);
    EXPECT_EQ(Tag(image), "RIFF");
    EXPECT_EQ(Little32(image + 4), 4036u);
    EXPECT_EQ(Tag(image + 8), "WAVE");
    EXPECT_EQ(Tag(image + 12), "fmt ");
    EXPECT_EQ(Little32(image + 16), 16u);
    EXPECT_EQ(Little16(image + 20), 1);
    EXPECT_EQ(Little16(image + 22), 2);
    EXPECT_EQ(Little32(image + 24), 22050u);
    EXPECT_EQ(Little32(image + 28), 88200u);
    EXPECT_EQ(Little16(image + 32), 4);
    EXPECT_EQ(Little16(image + 34), 16);
    EXPECT_EQ(Tag(image + 36), "data");
    EXPECT_EQ(Little32(image + 40), 4000u);
    EXPECT_EQ(static_cast<std::int16_t>(Little16(image + 44)), samples[0]);
}

// Eight-bit samples are unsigned with silence at 128, which the "raw " type declares, so they must
// pass through without a sign change.
TEST(SoundWriter, EightBitAiffcIsRawAndUnchanged)
{
    MMX_SoundWriter writer(true, 8000, 8, 1);
    unsigned char const samples[] = {0, 128, 255, 17};
    writer.AddSamples(samples, 4);
    unsigned long size = 0;
    unsigned char const* const image = writer.GetData(size);
    ASSERT_EQ(size, 76u);
    EXPECT_EQ(Tag(image + 50), "raw ");
    EXPECT_EQ(std::memcmp(image + 72, samples, 4), 0);
}

TEST(SoundWriter, NothingAddedGivesNoImage)
{
    MMX_SoundWriter writer(false, 8000, 16, 1);
    // Starts nonzero to prove that GetData resets the size even when it returns null.
    unsigned long size = 9;
    EXPECT_EQ(writer.GetData(size), nullptr);
    EXPECT_EQ(size, 0u);
}

// Capacity counts sample bytes without the header. Adding 100 to 150 needs 250, so doubling to 300
// is enough; adding 400 more needs 650, beyond the doubled 600, so exactly 650 is taken.
TEST(SoundWriter, MemoryImageGrowsByDoublingOrByWhatIsNeeded)
{
    MMX_SoundWriter writer(false, 8000, 8, 1);
    std::vector<unsigned char> const bytes(400, 128);
    writer.AddSamples(bytes.data(), 150);
    EXPECT_EQ(writer.GetCapacity(), 150u);
    writer.AddSamples(bytes.data(), 100);
    EXPECT_EQ(writer.GetCapacity(), 300u);
    writer.AddSamples(bytes.data(), 400);
    EXPECT_EQ(writer.GetCapacity(), 650u);
}

// The mantissa keeps its leading one bit explicitly: 8000 shifted left by 3 is 0xFA00 with
// exponent 12, stored as 0x400B. Zero has no leading bit to align, so all ten bytes must be zero.
TEST(SoundWriter, ExtendedRates)
{
    struct Case
    {
        double rate;
        unsigned char bytes[10];
    };
    for (Case const& c :
         {Case{44100, {0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0}}, Case{8000, {0x40, 0x0B, 0xFA, 0, 0, 0, 0, 0, 0, 0}},
          Case{1, {0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}}, Case{0, {0}}}) {
        unsigned char out[10];
        MMX_SoundWriter::ToExtended80(c.rate, out);
        EXPECT_EQ(std::memcmp(out, c.bytes, 10), 0) << c.rate;
    }
}

// The parameter is true for AIFF-C and false for WAV. Each test gets a new fixture, hence its own
// temporary folder, which is removed afterwards.
class SoundWriterFiles : public ::testing::TestWithParam<bool>
{
protected:
    QTemporaryDir m_dir;
};

// Our files, read by three independent readers (sox, libsndfile and our own decoder), hold the rate, the length and
// the very samples written; the file form and the memory form give the same file.
TEST_P(SoundWriterFiles, IndependentReadersAcceptOurFiles)
{
    bool const aiffc = GetParam();
    QString const path = m_dir.filePath(aiffc ? "out.aifc" : "out.wav");
    QString const imagePath = m_dir.filePath(aiffc ? "image.aifc" : "image.wav");
    // Not a multiple of 1000, so the last chunk below is a short one of 11 frames.
    unsigned long const frames = 30011;
    std::vector<std::int16_t> const samples = Sweep(frames);
    {
        MMX_SoundWriter file(aiffc, PL_FileSpec(path.toUtf8().constData()), 32000, 16, 2);
        MMX_SoundWriter memory(aiffc, 32000, 16, 2);
        for (unsigned long at = 0; at < frames; at += 1000) {
            // The offset is in 16-bit samples, two for each frame, while AddSamples takes its
            // length in frames.
            auto const* const chunk = reinterpret_cast<unsigned char const*>(samples.data() + 2 * at);
            file.AddSamples(chunk, std::min(1000ul, frames - at));
            memory.AddSamples(chunk, std::min(1000ul, frames - at));
        }
        // The file must be closed before it is compared, so that its header and data are complete
        // on disk.
        EXPECT_TRUE(file.Close());
        EXPECT_TRUE(memory.Save(PL_FileSpec(imagePath.toUtf8().constData())));
    }
    QFile a(path);
    QFile b(imagePath);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());

    EXPECT_EQ(RunTool("soxi", {"-r", path}).trimmed(), "32000");
    EXPECT_EQ(RunTool("soxi", {"-s", path}).trimmed(), QByteArray::number(qulonglong(frames)));
    EXPECT_EQ(RunTool("soxi", {"-c", path}).trimmed(), "2");

    SF_INFO info{};
    SNDFILE* const sf = sf_open(path.toUtf8().constData(), SFM_READ, &info);
    ASSERT_TRUE(sf) << sf_strerror(nullptr);
    EXPECT_EQ(info.samplerate, 32000);
    EXPECT_EQ(info.channels, 2);
    ASSERT_EQ(info.frames, sf_count_t(frames));
    std::vector<short> read(frames * 2);
    EXPECT_EQ(sf_readf_short(sf, read.data(), info.frames), info.frames);
    sf_close(sf);
    EXPECT_EQ(std::vector<std::int16_t>(read.begin(), read.end()), samples);

    UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
    ASSERT_TRUE(sound->ImportFile_priv(PL_FileSpec(path.toUtf8().constData()), UT_String(aiffc ? "o.aifc" : "o.wav")));
    auto const decoder = MMX_SoundDataIterator::CreateSoundIterator(sound);
    ASSERT_TRUE(decoder);
    // Decoding is requested at the file's own rate and channel count, so the result can be
    // compared sample for sample.
    EXPECT_EQ(DecodeAll16(*decoder, 32000, 2), samples);
}

// Neither AddSamples nor Close is called; once the writer is destroyed, the file must still hold a
// complete header with zero frames. For AIFF-C that is 72 bytes with a FORM size of 64.
TEST_P(SoundWriterFiles, WriterWithoutSamplesLeavesTheHeaderAlone)
{
    QString const path = m_dir.filePath("empty");
    {
        MMX_SoundWriter writer(GetParam(), PL_FileSpec(path.toUtf8().constData()), 44100, 16, 1);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray const bytes = file.readAll();
    auto const* const image = reinterpret_cast<unsigned char const*>(bytes.constData());
    if (GetParam()) {
        ASSERT_EQ(bytes.size(), 72);
        EXPECT_EQ(Big32(image + 4), 64u);
        EXPECT_EQ(Big32(image + 34), 0u);
    } else {
        ASSERT_EQ(bytes.size(), 44);
        EXPECT_EQ(Little32(image + 40), 0u);
    }
}

// On Linux every write to /dev/full fails for lack of space. Buffering can delay that error, so
// the result of Close is what must report it. Save must report both a failed write and a path that
// cannot be opened.
TEST_P(SoundWriterFiles, FullDiskIsAFailure)
{
    MMX_SoundWriter writer(GetParam(), PL_FileSpec("/dev/full"), 44100, 16, 2);
    std::vector<std::int16_t> const samples = Sweep(50000);
    writer.AddSamples(reinterpret_cast<unsigned char const*>(samples.data()), 50000);
    EXPECT_FALSE(writer.Close());
    MMX_SoundWriter memory(GetParam(), 44100, 16, 2);
    memory.AddSamples(reinterpret_cast<unsigned char const*>(samples.data()), 50000);
    EXPECT_FALSE(memory.Save(PL_FileSpec("/dev/full")));
    EXPECT_FALSE(memory.Save(PL_FileSpec("/nonexistent/folder/file")));
}

INSTANTIATE_TEST_SUITE_P(Formats, SoundWriterFiles, ::testing::Values(true, false),
                         [](::testing::TestParamInfo<bool> const& info) { return info.param ? "Aiffc" : "Wav"; });

} // namespace
