/*
 * Makes a fixed set of sound files with sox and ffmpeg, and gives tests their paths, their
 * expected properties and loaded sounds. The first call of Get constructs the single instance,
 * whose constructor runs the tools one after another through RunTool; later calls reuse the files.
 * The table in All and the command lines in the constructor describe the same files, so a change
 * to a name, rate or length has to be made in both.
 */
#include "SoundTestFiles.h"

#include "document/media/MMX_SoundDataIteratorInterface.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

QByteArray RunTool(QString const& program, QStringList const& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // The wait for the end of the program is limited to 120000 ms, two minutes, so a hanging tool
    // counts as a failure instead of blocking the run.
    if (!process.waitForStarted() || !process.waitForFinished(120000))
        return QByteArray();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QByteArray();
    QByteArray out = process.readAllStandardOutput();
    // Callers take an empty array as failure, so a tool that succeeds without printing gets a
    // single space as its output.
    return out.isEmpty() ? QByteArray(" ") : out;
}

std::vector<SoundTestFile> const& SoundTestFiles::All()
{
    // The frame counts are rate times the length asked of the tool: 44100 * 2 s = 88200, 32000 *
    // 1.5 s = 48000, 48000 * 1.5 s = 72000.
    static std::vector<SoundTestFile> const files{
        {"noise.wav", 44100, 2, 16, true, 88200},  {"noise24.wav", 32000, 2, 24, true, 48000},
        {"mono8.aiff", 22050, 1, 8, true, 22050},  {"tone.aifc", 48000, 2, 16, true, 72000},
        {"noise.mp3", 44100, 2, 16, false, 88200}, {"noise.m4a", 44100, 2, 16, true, 88200},
    };
    return files;
}

SoundTestFiles::SoundTestFiles()
{
    static QTemporaryDir folder;
    // Must be set before the tool list is built, since the lambda below goes through Path, which
    // reads m_folder.
    m_folder = folder.path();
    auto const path = [this](char const* name) { return Path(name); };
    struct Tool
    {
        QString program;
        QStringList arguments;
    };
    // The fixed seed makes the generated noise repeatable from run to run.
    QString const lavfiNoise = "anoisesrc=d=2:c=white:r=44100:a=0.5:seed=7";
    std::vector<Tool> const tools{
        {"sox",
         {"-n", "-r", "44100", "-b", "16", "-c", "2", path("noise.wav"), "synth", "2", "whitenoise", "brownnoise",
          "vol", "0.5"}},
        {"sox",
         {"-n", "-r", "32000", "-b", "24", "-c", "2", path("noise24.wav"), "synth", "1.5", "whitenoise", "sine", "700",
          "vol", "0.5"}},
        {"sox", {"-n", "-r", "22050", "-b", "8", "-c", "1", path("mono8.aiff"), "synth", "1", "sine", "300"}},
        {"sox",
         {"-n", "-r", "48000", "-b", "16", "-c", "2", "-t", "aifc", path("tone.aifc"), "synth", "1.5", "sine", "500",
          "sine", "900", "vol", "0.7"}},
        {"ffmpeg",
         {"-v", "error", "-y", "-f", "lavfi", "-i", lavfiNoise, "-ac", "2", "-c:a", "libmp3lame", "-b:a", "128k",
          path("noise.mp3")}},
        {"ffmpeg",
         {"-v", "error", "-y", "-f", "lavfi", "-i", lavfiNoise, "-ac", "2", "-c:a", "aac", "-b:a", "128k",
          path("noise.m4a")}},
    };
    m_ready = true;
    for (Tool const& tool : tools) {
        if (RunTool(tool.program, tool.arguments).isEmpty()) {
            // The loop goes on after a failure, so one run names every tool call that did not
            // work. The failure lands on the test that first calls Get; later tests can learn of
            // it from IsReady.
            ADD_FAILURE() << "could not make a test sound with " << tool.program.toStdString() << " "
                          << tool.arguments.join(' ').toStdString();
            m_ready = false;
        }
    }
}

SoundTestFiles& SoundTestFiles::Get()
{
    static SoundTestFiles files;
    return files;
}

QString SoundTestFiles::Path(char const* name) const
{
    return QDir(m_folder).filePath(QString::fromUtf8(name));
}

PL_FileSpec SoundTestFiles::Spec(char const* name) const
{
    return PL_FileSpec(Path(name).toUtf8().constData());
}

UT_SharedPtr<MMX_SoundData> SoundTestFiles::Load(char const* name) const
{
    UT_SharedPtr<MMX_SoundData> sound(new MMX_SoundData());
    EXPECT_TRUE(sound->ImportFile_priv(Spec(name), UT_String(name))) << name;
    return sound;
}

std::vector<std::int16_t> DecodeAll16(MMX_SoundDataIteratorInterface& decoder, unsigned long rate, int channels,
                                      unsigned long chunk)
{
    decoder.Begin(rate, 16, channels);
    std::vector<std::int16_t> all;
    std::vector<std::int16_t> buffer(chunk * static_cast<unsigned long>(channels));
    while (true) {
        // Reset for every pass, because the fill replaces it with the number of frames delivered,
        // and a short fill would otherwise shrink the next request.
        unsigned long frames = chunk;
        if (!decoder.FillNextBuffer(buffer.data(), frames))
            break;
        all.insert(all.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(frames * channels));
    }
    return all;
}
