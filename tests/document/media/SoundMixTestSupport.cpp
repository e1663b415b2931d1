/*
 * Builds sounds for tests from samples held in memory and reads mixed audio back as plain
 * integers. A sound takes one of two ways in: MMX_SoundWriter makes a WAV image that is imported
 * straight from memory, or sox turns raw samples into a WAV file that SoundMixLoad then imports by
 * path. On the way out, SoundMixReadAll calls Begin once and then repeats SoundMixFill until the
 * stream refuses or the limit is reached. The sox files share one temporary folder, so two sounds
 * of the same name overwrite each other there.
 */
#include "SoundMixTestSupport.h"

#include "SoundTestFiles.h"

#include "document/media/MMX_SoundDataIteratorInterface.h"
#include "document/media/MMX_SoundWriter.h"
#include "foundation/files/PL_FileSpec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A failed import is recorded as a non-fatal test failure, and the caller still receives a
// non-null sound object.
UT_SharedPtr<MMX_SoundData> SoundMixFromImage(const char* name, MMX_SoundWriter& writer)
{
    unsigned long size = 0;
    const unsigned char* image = writer.GetData(size);
    std::vector<char> bytes(image, image + size);
    UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
    EXPECT_TRUE(sound->ImportFile_priv(bytes.data(), static_cast<unsigned long>(bytes.size()), UT_String(name)));
    return sound;
}

} // namespace

UT_SharedPtr<MMX_SoundData> SoundMixWav16(const char* name, const std::vector<std::int16_t>& samples,
                                          unsigned long rate, int channels)
{
    MMX_SoundWriter writer(false, rate, 16, channels);
    // AddSamples is given a count of frames, not of values: six interleaved stereo values make 6 /
    // 2 = 3 frames. With a count that does not divide evenly, the division drops the rest, so 7
    // values also give 3 frames.
    writer.AddSamples(reinterpret_cast<const unsigned char*>(samples.data()),
                      static_cast<unsigned long>(samples.size() / static_cast<std::size_t>(channels)));
    return SoundMixFromImage(name, writer);
}

UT_SharedPtr<MMX_SoundData> SoundMixWav8(const char* name, const std::vector<std::uint8_t>& samples, unsigned long rate)
{
    MMX_SoundWriter writer(false, rate, 8, 1);
    writer.AddSamples(samples.data(), static_cast<unsigned long>(samples.size()));
    return SoundMixFromImage(name, writer);
}

QString SoundMixFolder()
{
    // The folder is created on the first call and removed when the static object is destroyed at
    // program exit, so paths handed out earlier stay valid through the run.
    static QTemporaryDir folder;
    return folder.path();
}

QString SoundMixSoxWav(const char* name, const std::vector<std::int16_t>& samples, unsigned long rate)
{
    QDir const folder(SoundMixFolder());
    QString const raw = folder.filePath(QString::fromUtf8(name) + ".raw");
    QString const wav = folder.filePath(QString::fromUtf8(name));
    QFile file(raw);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(reinterpret_cast<const char*>(samples.data()), qint64(samples.size() * sizeof(std::int16_t)));
    // Closing flushes what QFile still buffers; sox, a separate process, could otherwise read a
    // shortened file.
    file.close();
    // The options before the raw path describe the input, which has no header to say so itself;
    // those after it describe the output. -D turns off dithering, which would add noise to the
    // samples.
    QStringList const arguments{
        "-D", "-t", "raw", "-r", QString::number(rate), "-e", "signed-integer", "-b", "16", "-c", "1", "-L",
        raw,  "-b", "16",  wav};
    return RunTool("sox", arguments).isEmpty() ? QString() : wav;
}

UT_SharedPtr<MMX_SoundData> SoundMixLoad(const QString& path, const char* name)
{
    UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
    EXPECT_TRUE(sound->ImportFile_priv(PL_FileSpec(path.toUtf8().constData()), UT_String(name))) << name;
    return sound;
}

std::vector<std::int16_t> SoundMixConstant(std::size_t count, std::int16_t value)
{
    return std::vector<std::int16_t>(count, value);
}

std::vector<std::int16_t> SoundMixRamp(std::size_t count)
{
    std::vector<std::int16_t> samples(count);
    // The modulo keeps the value within a signed 16-bit sample: index 32767 gives 32767, and index
    // 32768 starts again at 0.
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = static_cast<std::int16_t>(i % 32768);
    return samples;
}

MMX_SoundBufferDesc SoundMixDesc(float startTime, float stopTime, std::uint32_t startFrame, std::uint32_t stopFrame,
                                 std::uint32_t loops, float volume)
{
    MMX_SoundBufferDesc desc;
    desc.m_startTime = startTime;
    desc.m_stopTime = stopTime;
    desc.m_startFrame = startFrame;
    desc.m_stopFrame = stopFrame;
    desc.m_loopCount = loops;
    desc.m_volume = volume;
    return desc;
}

std::vector<int> SoundMixFill(MMX_SoundDataIteratorInterface& stream, unsigned long frames, bool* result)
{
    int const bits = stream.m_bitsPerSample;
    // Taken before the fill, because the call can change `frames`: this is the room offered, while
    // the later copy uses the frames delivered.
    std::size_t const samples = frames * static_cast<std::size_t>(stream.m_channels);
    std::vector<int> out;
    if (bits == 8) {
        std::vector<std::uint8_t> buffer(samples, 0);
        bool const ok = stream.FillNextBuffer(buffer.data(), frames);
        if (result)
            *result = ok;
        out.assign(buffer.begin(), buffer.begin() + std::ptrdiff_t(frames * std::size_t(stream.m_channels)));
    } else {
        std::vector<std::int16_t> buffer(samples, 0);
        bool const ok = stream.FillNextBuffer(buffer.data(), frames);
        if (result)
            *result = ok;
        out.assign(buffer.begin(), buffer.begin() + std::ptrdiff_t(frames * std::size_t(stream.m_channels)));
    }
    return out;
}

std::vector<int> SoundMixReadAll(MMX_SoundDataIteratorInterface& stream, int bits, int channels, unsigned long chunk,
                                 unsigned long limit)
{
    // Passing the stream's own rate back to it varies the sample width and the channel count but
    // not the rate.
    stream.Begin(stream.m_sampleRate, bits, channels);
    std::vector<int> all;
    // The limit counts single values, not frames, and is tested before a fill, so the result can
    // pass it by part of a chunk: a mono stream with limit 1500 and chunk 1000 can return 2000
    // values.
    while (all.size() < limit) {
        bool ok = false;
        std::vector<int> const part = SoundMixFill(stream, chunk, &ok);
        if (!ok)
            break;
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}
