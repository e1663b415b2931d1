#pragma once

#include "app/soundeditor/SE_SoundLevelDlgData.h"
#include "document/scene/AS_DopeSheetSoundCell.h"
#include "foundation/files/PL_FileSpec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace SoundEditorTest {

// Sounds made by sox on first use in a temporary folder, at 8000 Hz:
// "sine4.wav" 4 s of a mono 440 Hz sine at half level, "stereo1.wav" 1 s of 300 Hz left and 700 Hz right at half
// level, "short.wav" 0.2 s of a mono sine. Fails the calling test when sox fails.
PL_FileSpec SoxSound(char const* name);

// Every notification's change bits, in order.
class ChangeRecorder : public SE_DataObserverInterface
{
public:
    void OnUpdateSoundData(SE_UpdateData const& data) override { m_bits.push_back(data.m_bits); }
    // The bits seen since the last call.
    std::vector<std::uint32_t> Take();

    std::vector<std::uint32_t> m_bits;
};

// A model at 24 frames per second over clips the test adds, with a recorder attached; the buffers are deleted with
// the fixture, as the sound level edit command would.
class SoundEditorFixture : public ::testing::Test
{
protected:
    static constexpr long s_frameRate = 24;

    SoundEditorFixture() { m_model.AttachObserver(&m_changes); }
    ~SoundEditorFixture() override;

    // A clip of the sound over frames start .. stop - 1, playing start time .. stop time; its format is known.
    void AddClip(char const* sound, long startFrame, long stopFrame, float startTime, float stopTime);

    std::vector<AS_DopeSheetSoundCell> m_cells;
    bool m_streamed = false;
    SE_SoundLevelDlgData m_model{m_cells, m_streamed, s_frameRate, 0x00336699};
    ChangeRecorder m_changes;
};

} // namespace SoundEditorTest
