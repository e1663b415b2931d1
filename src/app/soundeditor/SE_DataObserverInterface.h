#pragma once

#include <cstdint>
#include <memory>

class SE_SoundLevelDlgData;

// The change bits of one notification of the sound level editor's model.
struct SE_UpdateData
{
    enum Bits : std::uint32_t
    {
        eSelection = 1,
        eTimeWindow = 2,
        eClipList = 4,
        eClipFrames = 8,
        eLooping = 16,
        eEnvelope = 32,
        eZoom = 64,
        eRange = 128,
    };

    std::uint32_t m_bits = 0;
};

// An observer of the sound level editor's model. It leaves the model it is attached to when it is destroyed, so a
// view closed while the editor stays open is never called again; a model destroyed first is simply forgotten.
class SE_DataObserverInterface
{
public:
    SE_DataObserverInterface() = default;
    SE_DataObserverInterface(const SE_DataObserverInterface&) = delete;
    SE_DataObserverInterface& operator=(const SE_DataObserverInterface&) = delete;
    virtual ~SE_DataObserverInterface();

    virtual void OnUpdateSoundData(const SE_UpdateData& data) = 0;

private:
    friend class SE_SoundLevelDlgData;

    // The model this observer is attached to, valid while the token lives.
    SE_SoundLevelDlgData* m_observed = nullptr;
    std::weak_ptr<const bool> m_observedAlive;
};
