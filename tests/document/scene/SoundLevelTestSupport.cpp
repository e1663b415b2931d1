/*
 * Makes constant-valued WAV images in memory and feeds them through the project's sound-file
 * manager into one sound level. Place imports what Sound creates, and SpansOf reads the resulting
 * cells back as frame pairs.
 */
#include "SoundLevelTestSupport.h"

#include "document/media/MMX_SoundWriter.h"
#include "document/scene/AS_SoundFileManager.h"

std::vector<unsigned char> WavBytes(unsigned long frames, std::int16_t value)
{
    MMX_SoundWriter writer(false, 22050, 16, 1);
    std::vector<std::int16_t> samples(frames, value);
    // One channel means one sample per frame, so the vector's size is also the frame count.
    writer.AddSamples(reinterpret_cast<const unsigned char*>(samples.data()), frames);
    unsigned long size = 0;
    const unsigned char* image = writer.GetData(size);
    return std::vector<unsigned char>(image, image + size);
}

void SoundProject::SetUp()
{
    // The base fixture comes first because it creates the project used below.
    OpenProject::SetUp();
    m_project->SettingsChanged(s_rate, m_project->GetCameraWidth(), m_project->GetCameraHeight());
    m_level.reset(AS_SoundLevel::BuildLevel(UT_String("Voice"), 3001));
}

void SoundProject::TearDown()
{
    // The fixture owns the level and releases it while the project still exists.
    m_level.reset();
    OpenProject::TearDown();
}

UT_SharedPtr<MMX_SoundData> SoundProject::Sound(const char* name, float seconds, std::int16_t value)
{
    // The cast drops any fraction of a frame: 1.5 seconds give 33075 frames.
    const std::vector<unsigned char> bytes = WavBytes(static_cast<unsigned long>(seconds * 22050), value);
    return m_project->GetSoundFileManager()->CreateWithPtr(UT_String(name), bytes.data(), bytes.size());
}

long SoundProject::Place(const char* name, float seconds, long frame, std::int16_t value)
{
    return m_level->Import(Sound(name, seconds, value), frame);
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> SoundProject::SpansOf(const AS_SoundLevel& level)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> spans;
    for (const AS_DopeSheetSoundCell& cell : level.GetCells())
        spans.emplace_back(cell.GetStartFrame(), cell.GetStopFrame());
    return spans;
}
