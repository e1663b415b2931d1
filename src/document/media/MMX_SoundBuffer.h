#pragma once

#include "document/media/MMX_SoundBufferDesc.h"
#include "document/media/MMX_SoundData.h"
#include "foundation/shared/UT_SharedPtr.h"
#include "foundation/strings/UT_String.h"

#include <memory>
#include <utility>
#include <vector>

class MMX_SoundDataIterator;
class UT_Progress;

// The sound of one sound cell: a shared sound and the cell's stored properties. Every buffer alive is listed in a
// registry, in order of construction, through which a sound is found by name and all waveforms are recomputed.
class MMX_SoundBuffer
{
public:
    using WaveFormRange = std::pair<MMX_SoundData::WaveForm::const_iterator, MMX_SoundData::WaveForm::const_iterator>;

    explicit MMX_SoundBuffer(UT_SharedPtr<MMX_SoundData> const& sound);
    ~MMX_SoundBuffer();
    MMX_SoundBuffer(MMX_SoundBuffer const&) = delete;
    MMX_SoundBuffer& operator=(MMX_SoundBuffer const&) = delete;

    // A buffer for a newly imported sound, playing all of it once from frame 0; null without sound or when its
    // format cannot be had.
    static std::unique_ptr<MMX_SoundBuffer> Create(UT_SharedPtr<MMX_SoundData> const& sound, int frameRate);
    // A buffer with these properties; null without sound.
    static std::unique_ptr<MMX_SoundBuffer> Create(UT_SharedPtr<MMX_SoundData> const& sound,
                                                   MMX_SoundBufferDesc const& desc);
    // A new buffer over the same sound with the same properties; null for null.
    static std::unique_ptr<MMX_SoundBuffer> Clone(MMX_SoundBuffer const* other);

    // The first buffer, in registry order, whose sound has the name; null when none.
    static MMX_SoundBuffer* GetSoundBuffer(UT_String const& name);
    // The names of the sounds of all buffers, each once, ascending.
    static void GetSoundNameList(std::vector<UT_String>& names);
    static void ComputeAllWaveForm(UT_Progress* progress);
    // Every buffer alive, in order of construction.
    static std::vector<MMX_SoundBuffer*> const& GetRegistry();

    UT_String GetSoundName() const;
    std::uint32_t GetLoop() const { return m_desc.m_loopCount; }
    UT_SharedPtr<MMX_SoundData> const& GetSoundData() const { return m_sound; }
    MMX_SoundBufferDesc const& GetProperties() const { return m_desc; }
    // Copies every field, then repairs: a negative start time becomes 0, a stop frame below the start frame becomes
    // start frame + 1, a loop count of 0 becomes 1.
    void SetProperties(MMX_SoundBufferDesc const& desc);
    void SetEnvelope(MMX_EnvelopeDesc const& envelope);
    // The size the cell reports for its sound.
    int GetSize() const { return 64; }

    bool GetSoundFormat(MMX_SoundData::SoundFormat& format) const;
    // Fills in the sound's format from a decoder, once; false when no decoder takes the sound.
    bool ComputeFormat();
    // Loads the sound's waveform from its cache file or computes it; false when the sound cannot be decoded or the
    // progress was cancelled. A decoding error is reported to the user.
    bool ComputeWaveForm(UT_Progress* progress);
    // A sound with a waveform and a known format.
    bool IsDisplayable() const;
    // The pairs of the waveform between two times of the sound, for drawing; duration is stop - start after the stop
    // is lowered to the sound's length. A sound of no length gives an empty slice.
    bool GetWaveFormAmplitude(WaveFormRange& range, float start, float stop, float& duration, bool& stereo) const;

    MMX_SoundBufferDesc m_desc;

private:
    static std::vector<MMX_SoundBuffer*>& Registry();
    static void FillFormat(MMX_SoundData& sound, MMX_SoundDataIterator const& decoder);

    UT_SharedPtr<MMX_SoundData> m_sound;
};
