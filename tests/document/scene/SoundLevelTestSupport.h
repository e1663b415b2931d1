#pragma once

#include "SceneTestSupport.h"

#include "document/media/MMX_SoundData.h"
#include "document/scene/AS_SoundLevel.h"
#include "foundation/shared/UT_SharedPtr.h"

#include <string>
#include <vector>

// The image of a WAV file (22050 Hz, 16-bit mono) holding that many sample frames, each of the value given, so
// that sounds of one length still differ by their bytes.
std::vector<unsigned char> WavBytes(unsigned long frames, std::int16_t value = 0);

// A project at 24 frames a second with one sound level, published as the open project.
class SoundProject : public OpenProject
{
protected:
    static constexpr int s_rate = 24;

    void SetUp() override;
    void TearDown() override;

    // A sound of the project's sound-file manager holding a WAV of that many seconds.
    UT_SharedPtr<MMX_SoundData> Sound(const char* name, float seconds, std::int16_t value = 0);
    // Places a sound of that many seconds at the frame; the frames of the new cell.
    long Place(const char* name, float seconds, long frame, std::int16_t value = 0);
    // The start and stop frame of every cell.
    static std::vector<std::pair<std::uint32_t, std::uint32_t>> SpansOf(const AS_SoundLevel& level);

    std::unique_ptr<AS_SoundLevel> m_level;
};
