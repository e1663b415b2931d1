/*
 * Builds real sound clips for tests: a sound name becomes a WAV file made by the sox tool, the
 * file is imported as sound data, and a buffer over the requested frames and times goes into a new
 * cell. The raw buffers stay alive in the cells until the fixture's destructor deletes them.
 */
#include "SoundEditorTestSupport.h"

#include "document/media/MMX_SoundBuffer.h"
#include "document/media/SoundTestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <map>
#include <string>

namespace SoundEditorTest {

PL_FileSpec SoxSound(char const* name)
{
    static QTemporaryDir folder;
    static std::map<std::string, QStringList> const recipes{
        {"sine4.wav", {"-c", "1", "synth", "4", "sine", "440", "vol", "0.5"}},
        {"stereo1.wav", {"-c", "2", "synth", "1", "sine", "300", "sine", "700", "vol", "0.5"}},
        {"short.wav", {"-c", "1", "synth", "0.2", "sine", "500", "vol", "0.5"}},
    };
    static std::map<std::string, bool> made;
    QString const path = QDir(folder.path()).filePath(QString::fromUtf8(name));
    // A new name starts as false and a failed run leaves it so, which makes the next request try
    // sox again.
    if (!made[name]) {
        QStringList arguments{"-n", "-r", "8000", "-b", "16"};
        // A name without a recipe makes at() throw std::out_of_range.
        QStringList const& recipe = recipes.at(name);
        // The channel option describes the output file and must precede its path, while the
        // effects must follow it.
        arguments << recipe.mid(0, 2) << path << recipe.mid(2);
        made[name] = !RunTool("sox", arguments).isEmpty();
        EXPECT_TRUE(made[name]) << "sox could not make " << name;
    }
    return PL_FileSpec(path.toUtf8().constData());
}

std::vector<std::uint32_t> ChangeRecorder::Take()
{
    return std::exchange(m_bits, {});
}

SoundEditorFixture::~SoundEditorFixture()
{
    for (AS_DopeSheetSoundCell const& cell : m_cells)
        delete cell.GetSoundBuffer();
}

void SoundEditorFixture::AddClip(char const* sound, long startFrame, long stopFrame, float startTime, float stopTime)
{
    UT_SharedPtr<MMX_SoundData> data(new MMX_SoundData());
    // A failed assertion leaves only this method, with no cell added.
    ASSERT_TRUE(data->ImportFile_priv(SoxSound(sound), UT_String(sound)));
    MMX_SoundBufferDesc desc;
    desc.m_startFrame = static_cast<std::uint32_t>(startFrame);
    desc.m_stopFrame = static_cast<std::uint32_t>(stopFrame);
    desc.m_startTime = startTime;
    desc.m_stopTime = stopTime;
    std::unique_ptr<MMX_SoundBuffer> buffer = MMX_SoundBuffer::Create(data, desc);
    ASSERT_TRUE(buffer && buffer->ComputeFormat());
    m_cells.emplace_back(buffer.release());
}

} // namespace SoundEditorTest
